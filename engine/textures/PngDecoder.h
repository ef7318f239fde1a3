#pragma once
// PNG files to RGBA8888 with straight alpha, through libpng. Any colour type and bit depth.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/textures/DecodedImage.h"

namespace eng {

bool isPngData(const uint8_t* data, size_t size);
// False with the reason in `error` when the data is not a complete, valid PNG.
bool decodePng(const uint8_t* data, size_t size, DecodedImage& out, std::string& error);

}  // namespace eng
