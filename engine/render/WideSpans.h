#pragma once
// Eight pixels at a time for the software target's spans, on processors that have AVX2 (found at
// run time; the four-pixel paths serve every other one), and sixteen for general filtered reads
// where AVX-512 runs. Each kernel draws the interior run of a
// span, where no read clamps, in groups of eight (the general filtered one its last few pixels
// too, as a group with the lanes past the run left out); the caller draws the rest. The bytes are
// those of the pixel-by-pixel reference: the same weights, roundings and caps, eight lanes wide.
#include <cstdint>

#include "engine/render/PixelMath.h"
#include "engine/render/TexelSampler.h"

namespace eng {

struct WideSpanKernels {
    // Up to `pixels` pixels from `d`, the reads at (u, v) + i (du, dv), all of them interior;
    // returns how many it drew.
    using Filtered = int (*)(uint8_t* d, int pixels, Fixed u, Fixed v, Fixed du, Fixed dv, const TexelSource& s,
                             pixel::Word color);
    // `groups` times eight pixels from `d`, one texel each from `t` on (or back from `t`, mirrored).
    using Nearest = void (*)(uint8_t* d, int groups, const uint8_t* t, pixel::Word color);

    // Each indexed by whether the quad colour tints the texels: [0] white, [1] any other.
    Filtered bilinear[2];          // draws every pixel
    Filtered alongRow[2];          // du is exactly one texel, dv 0; whole groups only
    Filtered alongRowMirrored[2];  // du is exactly minus one texel, dv 0; whole groups only
    Nearest nearest[2];
    Nearest nearestMirrored[2];
};

// The eight-pixel kernels, or null when this processor cannot run them.
const WideSpanKernels* eightPixelSpanKernels();

// The general filtered kernels sixteen pixels at a time (AVX-512), or null when this processor
// cannot run them.
const WideSpanKernels::Filtered* sixteenPixelBilinear();

// The widest kernels this processor runs: the eight-pixel ones with the sixteen-pixel general
// filtered ones in their place where it can; null without AVX2.
const WideSpanKernels* widestSpanKernels();

}  // namespace eng
