#include "engine/render/PngWriter.h"

#include <png.h>

#include <cstring>

namespace eng {

bool writePng(const std::string& path, const PixelBuffer& image, std::string& error) {
    if (image.empty()) {
        error = "empty image";
        return false;
    }
    const std::vector<uint8_t> straight = toStraightAlpha(image);
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    // The simplified API reports errors through `png.message` instead of jumping out, and
    // removes the file itself when writing fails after opening it.
    if (!png_image_write_to_file(&png, path.c_str(), 0, straight.data(), 0, nullptr)) {
        error = png.message[0] ? png.message : "cannot write the file";
        png_image_free(&png);
        return false;
    }
    return true;
}

}  // namespace eng
