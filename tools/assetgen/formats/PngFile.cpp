/*
 * Converts between images and PNG bytes without touching the disk. encodePng uses libpng's classic
 * write interface, with a callback that appends to a vector, while decodePng uses the simplified
 * png_image interface, which converts other pixel formats to RGBA itself.
 */
#include "formats/PngFile.h"

#include <png.h>

#include <cstring>

namespace ag {
namespace {

// The io pointer is the output vector that encodePng registers with png_set_write_fn.
void appendToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void noFlush(png_structp) {}

}  // namespace

std::vector<uint8_t> encodePng(const Image& img) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return out;
    png_infop info = png_create_info_struct(png);
    // A libpng error during writing jumps back here with a nonzero value, so this branch is the
    // cleanup for a failure in the later calls too. The result is then empty.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return {};
    }
    png_set_write_fn(png, &out, appendToVector, noFlush);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, static_cast<png_uint_32>(img.width()), static_cast<png_uint_32>(img.height()), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const uint8_t* base = img.bytes().data();
    for (int y = 0; y < img.height(); ++y)
        png_write_row(png, const_cast<png_bytep>(base + static_cast<size_t>(y) * img.width() * 4));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

bool decodePng(const std::vector<uint8_t>& data, Image& out, std::string& error) {
    png_image image;
    // The simplified interface expects a zeroed struct with its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) {
        error = image.message;
        return false;
    }
    // The format must be chosen between the two calls: the first reads the header, the second
    // converts to what is set here. The stride of 0 passed there means tightly packed rows.
    image.format = PNG_FORMAT_RGBA;
    Image decoded(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, decoded.bytes().data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    out = std::move(decoded);
    return true;
}

}  // namespace ag
