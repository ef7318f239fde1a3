#pragma once
// Asks the caches for memory a quad is about to touch. A sprite reads a small block of a large
// atlas page whose rows lie far apart, and writes a short run of each of many picture rows: the
// processor's own prefetchers guess neither, so every first touch of a line waited on memory.
#include <cstddef>
#include <cstdint>

#include "engine/render/TexelSampler.h"

namespace eng {

constexpr int kCacheLine = 64;
constexpr int kPixelsPerLine = kCacheLine / 4;

// One line into the nearest cache. Written out for the processors the game runs on: GCC drops a
// loop that holds nothing but __builtin_prefetch calls as work without effect.
inline void prefetchLine(const uint8_t* p) {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" : : "m"(*p));
#elif defined(__aarch64__)
    asm volatile("prfm pldl1keep, %0" : : "Q"(*p));
#else
    __builtin_prefetch(p);
#endif
}

// The lines holding pixels [x0, x1) of the row at `row`.
inline void prefetchRowPixels(const uint8_t* row, int x0, int x1) {
    for (int x = x0 & ~(kPixelsPerLine - 1); x < x1; x += kPixelsPerLine) prefetchLine(row + size_t(x) * 4);
}

// Lines a quad's texel block may hold at most to be asked for at once: about what the nearest
// cache keeps. A larger block (a background, a picture shown shrunk) streams through the caches
// anyway and is read in an order the processor follows by itself.
constexpr int kMostTexelLines = 512;

// The texels [x0, x1) x [y0, y1) of `s` (kept within it), when that block is small enough. The
// block's lines are loaded, a byte each, rather than hinted: the processor drops prefetch hints
// when more are in flight than it tracks, and a sprite's block is several hundred lines.
inline void prefetchTexelBlock(const TexelSource& s, int x0, int y0, int x1, int y1) {
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    if (x1 > s.width) x1 = s.width;
    if (y1 > s.height) y1 = s.height;
    if (x0 >= x1 || y0 >= y1) return;
    const int first = x0 / kPixelsPerLine, perRow = (x1 - 1) / kPixelsPerLine - first + 1;
    if (perRow * (y1 - y0) > kMostTexelLines) return;
    const size_t stride = size_t(s.width) * 4;
    const uint8_t* row = s.texels + size_t(y0) * stride + size_t(first) * kCacheLine;
    uint8_t any = 0;
    for (int y = y0; y < y1; ++y, row += stride) {
        for (int i = 0; i < perRow; ++i) any |= *static_cast<const volatile uint8_t*>(row + i * kCacheLine);
    }
    asm volatile("" : : "r"(any));  // the loads are the work; their value is not needed
}

}  // namespace eng
