#pragma once
// Atlas textures: a version-3 PVR texture (RGBA8888, premultiplied) inside a zlib "CCZ!" container.
#include <cstdint>
#include <string>
#include <vector>

#include "raster/Image.h"

namespace ag {

constexpr size_t kPvrHeaderSize = 52;
constexpr size_t kCczHeaderSize = 16;

// PVR v3 file: 52-byte little-endian header then the rows, top first. Pixels are stored as given;
// `premultiplied` only sets the header flag.
std::vector<uint8_t> encodePvr(const Image& img, bool premultiplied);
std::vector<uint8_t> encodeCcz(const std::vector<uint8_t>& payload);

// Reverse of the two above, for checks: false and `error` on any malformed field.
bool decodeCcz(const std::vector<uint8_t>& data, std::vector<uint8_t>& payload, std::string& error);
bool decodePvr(const std::vector<uint8_t>& data, Image& out, bool& premultiplied, std::string& error);

}  // namespace ag
