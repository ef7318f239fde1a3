#pragma once
// A picture decoded from a file, before it becomes a Texture.
#include <cstdint>
#include <vector>

namespace eng {

// Largest width or height accepted from an image file; bigger claims are treated as damage.
constexpr uint32_t kMaxImageSide = 8192;

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, top row first
    bool premultiplied = false;
};

}  // namespace eng
