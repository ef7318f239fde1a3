#pragma once
// Reads an atlas plist back (with expat) into frame records, for checks against the pixels.
#include <map>
#include <string>

namespace agtest {

struct RectI {
    int x = 0, y = 0, w = 0, h = 0;
};

struct PlistFrame {
    RectI frame, sourceColorRect;
    double offsetX = 0, offsetY = 0;
    int sourceW = 0, sourceH = 0;
    bool rotated = false;
};

struct PlistAtlas {
    bool ok = false;
    std::map<std::string, PlistFrame> frames;
    std::string textureFileName;
    int width = 0, height = 0;
    int format = 0;
};

PlistAtlas readPlistAtlas(const std::string& xml);

}  // namespace agtest
