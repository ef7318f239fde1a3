#pragma once
// Writes a PixelBuffer to an RGBA PNG file (8 bits per channel, straight alpha) through libpng.
#include <string>

#include "engine/render/PixelBuffer.h"

namespace eng {

// False with the reason in `error` when the image is empty or the file cannot be written; a
// partly written file is removed.
bool writePng(const std::string& path, const PixelBuffer& image, std::string& error);

}  // namespace eng
