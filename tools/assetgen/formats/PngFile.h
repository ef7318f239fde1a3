#pragma once
// RGBA PNG encoding and decoding in memory (libpng).
#include <cstdint>
#include <string>
#include <vector>

#include "raster/Image.h"

namespace ag {

// Encodes 8-bit RGBA with fixed settings and no time stamp, so equal pixels give equal bytes.
std::vector<uint8_t> encodePng(const Image& img);
// Decodes any PNG into RGBA; false (and `error` set) when the data is not a PNG.
bool decodePng(const std::vector<uint8_t>& data, Image& out, std::string& error);

}  // namespace ag
