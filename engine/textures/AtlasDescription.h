#pragma once
// The frames of an atlas property list and the texture it names.
//
// Each entry of "frames" is a dictionary: "frame" "{{x,y},{w,h}}" is the picture's place in the
// texture (pixels, origin top-left) with the size of the picture as shown; "rotated" true means
// it is stored a quarter turn clockwise, so it covers h x w texture pixels; "offset" "{x,y}" is
// the trimmed picture's centre minus the untrimmed centre (y up); "sourceSize" "{w,h}" is the
// untrimmed size. "metadata" names the texture in "textureFileName".
#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/textures/PropertyList.h"

namespace eng {

struct AtlasFrameDescription {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
};

struct AtlasDescription {
    std::vector<AtlasFrameDescription> frames;
    std::string textureFileName;  // "" when the metadata names none
};

// False (logged, naming `plistName`) when the top value has no "frames" dictionary. A frame
// whose fields cannot be read is left out with one log line.
bool readAtlasDescription(const PlistValue& root, const std::string& plistName, AtlasDescription& out);

// The same read straight from the property list's events, with no tree in between: the same
// frames, verdict and log lines as parsePropertyList(File) followed by readAtlasDescription.
// `name` (the file's path for the file) names the list when it is malformed, `plistName` the
// atlas in the other log lines. `out` is left as it was on failure.
bool readAtlasDescriptionText(const char* data, size_t size, const std::string& name, const std::string& plistName,
                              AtlasDescription& out);
bool readAtlasDescriptionFile(const std::string& path, const std::string& plistName, AtlasDescription& out);

}  // namespace eng
