#pragma once
// The frame list of an atlas as an XML property list (format 2).
#include <string>
#include <vector>

#include "raster/Image.h"

namespace ag {

struct AtlasFrame {
    std::string name;
    PixelRect frame;            // x, y in the texture (y down); w, h of the picture as shown
    bool rotated = false;       // stored a quarter turn clockwise: the texture region is h x w
    double offsetX = 0, offsetY = 0;  // trimmed centre minus untrimmed centre, y up
    int sourceWidth = 0, sourceHeight = 0;
    PixelRect sourceColorRect;  // trimmed part inside the untrimmed picture (y down)
};

std::string writeAtlasPlist(const std::vector<AtlasFrame>& frames, const std::string& textureFileName,
                            int textureWidth, int textureHeight);

}  // namespace ag
