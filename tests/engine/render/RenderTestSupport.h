/*
 * Builds small textures from lists of colours and inspects rendered images pixel by pixel.
 * Textures go through one builder that flattens the colours to RGBA bytes. Images can be matched
 * against a filled rectangle, reduced to a bounding box or a count, or compared by single colours
 * with a tolerance. The PNG reader returns the same buffer type as the renderer, so saved files go
 * through the same checks.
 */
#pragma once
// Helpers for the software-target tests: in-memory textures, pixel comparisons and PNG reads.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/QuadRasterizer.h"
#include "engine/textures/Texture.h"

namespace rendertest {

// Expects w * h texels, row by row. `premultiplied` only labels the data: the colours are passed
// on as given, not multiplied here.
inline eng::Texture* textureOf(int w, int h, const std::vector<eng::Color4B>& texels, bool premultiplied = false) {
    std::vector<uint8_t> bytes;
    for (const eng::Color4B& c : texels) bytes.insert(bytes.end(), {c.r, c.g, c.b, c.a});
    return eng::Texture::createWithRGBA(w, h, std::move(bytes), premultiplied);
}

inline eng::Texture* solidTexture(int w, int h, eng::Color4B c, bool premultiplied = false) {
    return textureOf(w, h, std::vector<eng::Color4B>(size_t(w) * size_t(h), c), premultiplied);
}

inline std::string str(eng::Color4B c) {
    // to_string() promotes the 8-bit channels to int, so they print as numbers and not as
    // characters.
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

// Every pixel is `inside` within `rect` and `outside` elsewhere; reports the first few misses.
inline testing::AssertionResult onlyRectIs(const eng::PixelBuffer& img, eng::PixelRect rect, eng::Color4B inside,
                                           eng::Color4B outside) {
    int misses = 0;
    std::string first;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            // Half-open on both axes: {10, 23, 40, 43} holds columns 10 to 39 and rows 23 to 42.
            const bool in = x >= rect.x0 && x < rect.x1 && y >= rect.y0 && y < rect.y1;
            const eng::Color4B want = in ? inside : outside, got = img.pixel(x, y);
            if (got == want) continue;
            if (++misses <= 3) {
                first += " (" + std::to_string(x) + "," + std::to_string(y) + ")=" + str(got) + " want " + str(want);
            }
        }
    }
    if (misses == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << misses << " pixels differ:" << first;
}

// The smallest pixel rectangle holding every pixel that differs from `background`.
inline eng::PixelRect boundsOfNot(const eng::PixelBuffer& img, eng::Color4B background) {
    // Starts inside out so that the first differing pixel sets all four edges. If none differs, it
    // comes back unchanged as {width, height, 0, 0}.
    eng::PixelRect r{img.width, img.height, 0, 0};
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            if (img.pixel(x, y) == background) continue;
            r.x0 = std::min(r.x0, x);
            r.y0 = std::min(r.y0, y);
            // The right and bottom edges are exclusive: a lone pixel at (9, 628) gives {9, 628,
            // 10, 629}.
            r.x1 = std::max(r.x1, x + 1);
            r.y1 = std::max(r.y1, y + 1);
        }
    }
    return r;
}

inline int countNot(const eng::PixelBuffer& img, eng::Color4B background) {
    int n = 0;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) n += img.pixel(x, y) == background ? 0 : 1;
    }
    return n;
}

// A PNG file read with libpng as straight RGBA; empty when it cannot be read.
inline eng::PixelBuffer readPng(const std::string& path) {
    png_image png;
    // libpng's simplified API needs the struct zeroed and its version set before reading begins.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return {};
    // Chosen after the header is read, this makes libpng convert whatever the file stores to four
    // 8-bit channels.
    png.format = PNG_FORMAT_RGBA;
    eng::PixelBuffer out(int(png.width), int(png.height));
    // A row stride of 0 means tightly packed rows, so `out` needs width * height * 4 bytes.
    if (!png_image_finish_read(&png, nullptr, out.rgba.data(), 0, nullptr)) {
        png_image_free(&png);
        return {};
    }
    return out;
}

// The channels are promoted to int before subtracting, so 100 against 101 gives -1 and not a
// wrapped 255.
inline bool near(eng::Color4B a, eng::Color4B b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

}  // namespace rendertest
