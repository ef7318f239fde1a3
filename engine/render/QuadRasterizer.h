#pragma once
// Turns one quad, already in pixel space (y down), into blended pixels of a PixelBuffer.
//
// Coverage is sampled at pixel centres with half-open edges (a centre exactly on the left or
// top edge is inside, on the right or bottom edge outside), so quads that share an edge never
// draw a pixel twice. A quad whose corners and texture coordinates form parallelograms (every
// sprite's) is filled as one shape with one affine texture mapping; any other is split into two
// triangles along the bottom-left / top-right diagonal.
#include "engine/base/Geometry.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/TexelSampler.h"

namespace eng {

// Pixels [x0, x1) x [y0, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    PixelRect intersected(const PixelRect& o) const;
};

// The pixels whose centres lie inside the rectangle from `topLeft` to `bottomRight` (pixel
// coordinates, y down), within `outer`: the rectangle a clip covers.
PixelRect pixelsCentredIn(Vec2 topLeft, Vec2 bottomRight, const PixelRect& outer);

struct RasterQuad {
    Vec2 corners[4];  // pixels: bottom-left, bottom-right, top-right, top-left as drawn
    Vec2 texels[4];   // texture coordinates in texels, (0, 0) at the texture's top-left
    Color4B color;    // premultiplied; multiplies every texel
};

// Draws `quad` into `target` inside `clip` (which must lie within the target). `source` holds
// premultiplied texels; null fills with the colour. Corners that are not finite draw nothing.
void rasterizeQuad(PixelBuffer& target, const PixelRect& clip, const RasterQuad& quad, const TexelSource* source);

// How spans are blended: the widest way this processor runs (the default: eight pixels at a
// time with AVX2, general filtered reads sixteen at a time with AVX-512; four otherwise), eight
// pixels at a time (AVX2; four where the processor lacks it), four pixels at a time, or every
// pixel one by one: the reference the wider paths must equal byte for byte.
enum class SpanPaths { Widest, EightPixels, FourPixels, PixelByPixel };
void setSpanPaths(SpanPaths paths);

// The most pixels a span step of this processor's widest paths draws: 16, 8 or 4.
int widestSpanPixels();

}  // namespace eng
