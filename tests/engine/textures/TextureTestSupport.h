#pragma once
// Helpers for the texture tests: image files built in memory, a temporary folder, log capture.
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

namespace textest {

// A PNG of `width` x `height` pixels in the libpng simplified `format` (PNG_FORMAT_RGBA, ..._RGB,
// ..._GA, ..._GRAY); `pixels` holds the channels that format names, rows top first.
inline std::string encodePng(int width, int height, uint32_t format, const std::vector<uint8_t>& pixels) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr)) return {};
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr)) return {};
    out.resize(size);
    return out;
}

inline void putLe32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}
inline void putBe32(std::string& out, uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<char>(v >> (8 * i)));
}

constexpr uint64_t kRgba8888 = 0x0808080861626772ull;
constexpr uint64_t kRgb888 = 0x0008080800626772ull;

struct PvrHeader {
    uint32_t version = 0x03525650;
    uint32_t flags = 0;
    uint64_t format = kRgba8888;
    uint32_t channelType = 0;
    uint32_t height = 0, width = 0;
    uint32_t depth = 1, surfaces = 1, faces = 1, mipmaps = 1;
    uint32_t metadataSize = 0;
};

// A PVR v3 file: the header, `metadata` bytes, then `pixels`.
inline std::string encodePvr(const PvrHeader& h, const std::vector<uint8_t>& pixels, const std::string& metadata = "") {
    std::string out;
    putLe32(out, h.version);
    putLe32(out, h.flags);
    putLe32(out, static_cast<uint32_t>(h.format));
    putLe32(out, static_cast<uint32_t>(h.format >> 32));
    putLe32(out, 0);
    putLe32(out, h.channelType);
    putLe32(out, h.height);
    putLe32(out, h.width);
    putLe32(out, h.depth);
    putLe32(out, h.surfaces);
    putLe32(out, h.faces);
    putLe32(out, h.mipmaps);
    putLe32(out, h.metadataSize);
    out += metadata;
    out.append(pixels.begin(), pixels.end());
    return out;
}

// A CCZ container around `payload`; `statedLength` replaces the true length when not ~0.
inline std::string encodeCcz(const std::string& payload, uint32_t statedLength = ~0u, uint16_t type = 0) {
    std::string out = "CCZ!";
    out.push_back(static_cast<char>(type >> 8));
    out.push_back(static_cast<char>(type));
    out.push_back(0);
    out.push_back(2);
    putBe32(out, 0);
    putBe32(out, statedLength == ~0u ? static_cast<uint32_t>(payload.size()) : statedLength);
    uLongf bound = compressBound(static_cast<uLong>(payload.size()));
    std::string body(bound, '\0');
    compress2(reinterpret_cast<Bytef*>(body.data()), &bound, reinterpret_cast<const Bytef*>(payload.data()),
              static_cast<uLong>(payload.size()), 6);
    body.resize(bound);
    return out + body;
}

using mrtest::TempDir;

using LogCapture = mrtest::LogCapture;

}  // namespace textest
