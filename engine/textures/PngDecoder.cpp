/*
 * Checks the signature, reads the header, and decodes to RGBA through libpng's simplified API.
 * `out` is written only after the whole picture has decoded, so a failure leaves it unchanged.
 */
#include "engine/textures/PngDecoder.h"

#include <png.h>

#include <cstring>

namespace eng {

bool isPngData(const uint8_t* data, size_t size) { return size >= 8 && png_sig_cmp(data, 0, 8) == 0; }

bool decodePng(const uint8_t* data, size_t size, DecodedImage& out, std::string& error) {
    if (!isPngData(data, size)) {
        error = "not a PNG file";
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // The simplified API reports errors through `image.message` instead of jumping out.
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    // Checked before the pixels are allocated, so a header's claim can cost at most 8192 x 8192 x
    // 4 bytes, 256 MiB.
    if (image.width == 0 || image.height == 0 || image.width > kMaxImageSide || image.height > kMaxImageSide) {
        error = "unsupported size " + std::to_string(image.width) + "x" + std::to_string(image.height);
        png_image_free(&image);
        return false;
    }
    // Must be set before PNG_IMAGE_SIZE, which computes the buffer's size from the format: four
    // bytes a pixel here.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba = std::move(pixels);
    out.premultiplied = false;
    return true;
}

}  // namespace eng
