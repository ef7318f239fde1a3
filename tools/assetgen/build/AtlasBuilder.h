#pragma once
// Renders an atlas's frames, trims and turns them as asked, and packs them onto one page.
#include <string>
#include <vector>

#include "formats/AtlasPlist.h"
#include "manifest/Manifest.h"
#include "raster/Caption.h"

namespace ag {

struct BuiltAtlas {
    bool ok = false;
    std::string error;
    Image page;                      // straight alpha
    std::vector<AtlasFrame> frames;  // manifest order
};

BuiltAtlas buildAtlas(const AtlasEntry& atlas, CaptionFont* font);

// The file name (no folder) of the atlas's texture, as the plist names it.
std::string textureFileName(const AtlasEntry& atlas);

}  // namespace ag
