#include "engine/render/QuadRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/render/CachePrefetch.h"
#include "engine/render/PixelMath.h"
#include "engine/render/PixelVector.h"
#include "engine/render/WideSpans.h"

namespace eng {

PixelRect PixelRect::intersected(const PixelRect& o) const {
    PixelRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    if (r.empty()) r = PixelRect{r.x0, r.y0, r.x0, r.y0};
    return r;
}

namespace {

// Pixel index of the first pixel centre at or after `v`, kept inside [lo, hi].
int firstCentreAtOrAfter(float v, int lo, int hi) {
    const float c = std::ceil(v - 0.5f);
    if (!(c > float(lo))) return lo;
    if (!(c < float(hi))) return hi;
    return int(c);
}

}  // namespace

PixelRect pixelsCentredIn(Vec2 topLeft, Vec2 bottomRight, const PixelRect& outer) {
    const PixelRect r{firstCentreAtOrAfter(topLeft.x, outer.x0, outer.x1), firstCentreAtOrAfter(topLeft.y, outer.y0, outer.y1),
                      firstCentreAtOrAfter(bottomRight.x, outer.x0, outer.x1),
                      firstCentreAtOrAfter(bottomRight.y, outer.y0, outer.y1)};
    return r.intersected(outer);
}

namespace {

// Pixels a span needs left before a four-pixel step is taken: four, or more than any span when
// spans are drawn pixel by pixel.
constexpr int kNoGroups = 1 << 24;  // wider than any picture
int groupWidth = pixel4::kPixels;
// The wide kernels, when they are chosen and the processor runs them.
const WideSpanKernels* wideKernels = widestSpanKernels();
constexpr int kWide = 8;

// Texel coordinates as an affine function of the pixel position: u = u0 + dudx * x + dudy * y.
struct TexelMap {
    float u0 = 0, dudx = 0, dudy = 0;
    float v0 = 0, dvdx = 0, dvdy = 0;
};

// The mapping that takes pixel points a, b, c to texel points ta, tb, tc; false when a, b, c
// enclose no area.
bool mapFromTriangle(Vec2 a, Vec2 b, Vec2 c, Vec2 ta, Vec2 tb, Vec2 tc, TexelMap& m) {
    const Vec2 e1 = b - a, e2 = c - a;
    const float det = e1.cross(e2);
    if (!(std::fabs(det) > 1e-6f)) return false;
    // (s, t) with p = a + s * e1 + t * e2, as functions of p.
    const float dsdx = e2.y / det, dsdy = -e2.x / det;
    const float dtdx = -e1.y / det, dtdy = e1.x / det;
    const Vec2 d1 = tb - ta, d2 = tc - ta;
    m.dudx = d1.x * dsdx + d2.x * dtdx;
    m.dudy = d1.x * dsdy + d2.x * dtdy;
    m.dvdx = d1.y * dsdx + d2.y * dtdx;
    m.dvdy = d1.y * dsdy + d2.y * dtdy;
    m.u0 = ta.x - m.dudx * a.x - m.dudy * a.y;
    m.v0 = ta.y - m.dvdx * a.x - m.dvdy * a.y;
    return true;
}

bool near(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }

bool nearWhole(float v) { return near(v, std::round(v), 1e-3f); }

// One texel per pixel, unrotated, with pixel centres on texel centres: bilinear filtering would
// return the texels unchanged, so the cheaper nearest read gives the same picture.
bool mapsPixelsOntoTexels(const TexelMap& m) {
    constexpr float kTol = 1e-4f;
    if (!near(std::fabs(m.dudx), 1.f, kTol) || !near(std::fabs(m.dvdy), 1.f, kTol)) return false;
    if (!near(m.dudy, 0.f, kTol) || !near(m.dvdx, 0.f, kTol)) return false;
    return nearWhole(m.u0 + (m.dudx + m.dudy) * 0.5f - 0.5f) && nearWhole(m.v0 + (m.dvdx + m.dvdy) * 0.5f - 0.5f);
}

// One texel per pixel along each row, level, either way round (a picture moved by a fraction of
// a pixel, as scrolling scenery is, mirrored or not): within a row every read has the same weights.
bool stepsOneTexelAlongRows(const TexelMap& m) {
    constexpr float kTol = 1e-4f;
    return near(std::fabs(m.dudx), 1.f, kTol) && near(m.dvdx, 0.f, kTol);
}

struct SpanArgs {
    float uRow, vRow;  // texel coordinates at x = 0 of the row's centre line
    float dudx, dvdx;
    TexelSource source;
    pixel::Word color;  // premultiplied
};

using SpanKernel = void (*)(uint8_t* row, int x0, int x1, const SpanArgs& args);

void fillSpan(uint8_t* row, int x0, int x1, const SpanArgs& args) {
    const pixel::Word c = args.color;
    uint8_t* d = row + size_t(x0) * 4;
    uint8_t* const end = row + size_t(x1) * 4;
    if (pixel::alpha(c) == 255) {
        const pixel4::Bytes four = pixel4::fromWords(pixel4::Words{} + c);
        for (; end - d >= std::ptrdiff_t(groupWidth) * 4; d += 16) pixel4::store(d, four);
        for (; d < end; d += 4) pixel::store(d, c);
        return;
    }
    const pixel4::Lanes src = pixel4::splat(c);
    for (; end - d >= std::ptrdiff_t(groupWidth) * 4; d += 16) pixel4::store(d, pixel4::over(src, pixel4::load(d)));
    const uint32_t keep = 255 - pixel::alpha(c);
    for (; d < end; d += 4) pixel::store(d, pixel::addSaturated(c, pixel::scale(pixel::load(d), keep)));
}

// How texels are read: filtered between four; filtered with one step of exactly one texel along
// the row (when stepsOneTexelAlongRows holds); or one texel per pixel along the row (when
// mapsPixelsOntoTexels holds).
enum class Filter { Bilinear, Shifted, Exact };
// How the quad colour applies: white (nothing to do), a grey level equal to its alpha (plain
// opacity: every channel scales alike), or channel by channel.
enum class Tint { None, Uniform, PerChannel };

template <Tint T>
inline pixel::Word tinted(pixel::Word texel, pixel::Word color) {
    if (T == Tint::Uniform) return pixel::scale(texel, pixel::alpha(color));
    if (T == Tint::PerChannel) return pixel::modulate(texel, color);
    return texel;
}

template <Tint T>
inline void blendTexel(uint8_t* d, pixel::Word texel, pixel::Word color) {
    if (texel == 0) return;  // adds nothing
    const pixel::Word src = tinted<T>(texel, color);
    pixel::store(d, pixel::over(src, pixel::load(d)));
}

// Four texels blended at once; `tint` holds the quad colour's channels (unused when T is None).
template <Tint T>
inline void blendTexels(uint8_t* d, pixel4::Bytes texels, const pixel4::Lanes& tint) {
    if (pixel4::allZero(texels)) return;  // adds nothing
    if (T == Tint::None && pixel4::allOpaque(texels)) return pixel4::store(d, texels);
    pixel4::Lanes src = pixel4::widen(texels);
    if (T != Tint::None) src = pixel4::mul255(src, tint);
    pixel4::store(d, pixel4::over(src, pixel4::load(d)));
}

// Four filtered texels, still in 16-bit lanes, blended at once.
template <Tint T>
inline void blendLanes(uint8_t* d, pixel4::Lanes texels, const pixel4::Lanes& tint) {
    if (T != Tint::None) texels = pixel4::mul255(texels, tint);
    const pixel4::Bytes src = pixel4::narrow(texels);
    if (pixel4::allZero(src)) return;  // adds nothing
    if (pixel4::allOpaque(src)) return pixel4::store(d, src);
    pixel4::store(d, pixel4::over(texels, pixel4::load(d)));
}

template <Filter F, Tint T>
void textureSpan(uint8_t* row, int x0, int x1, const SpanArgs& args) {
    // Local copies: stores into the buffer could otherwise alias them and force reloads.
    const SpanArgs a = args;
    const TexelSource s = a.source;
    // Uniform tint scales every channel by the colour's alpha, which is every channel's value.
    const pixel4::Lanes tint = pixel4::splat(a.color);
    uint8_t* d = row + size_t(x0) * 4;
    int x = x0;
    if (F == Filter::Exact) {
        const float u = std::floor(a.uRow + a.dudx * (float(x0) + 0.5f));
        const float v = std::floor(a.vRow + a.dvdx * (float(x0) + 0.5f));
        const int step = a.dudx > 0 ? 1 : -1;
        const float last = u + float(step * (x1 - 1 - x0));
        const float w = float(s.width), h = float(s.height);
        if (u >= 0.f && u < w && last >= 0.f && last < w && v >= 0.f && v < h) {
            const uint8_t* t = s.texels + (size_t(v) * size_t(s.width) + size_t(u)) * 4;
            const std::ptrdiff_t texelStep = step * 4;
            if (wideKernels && x1 - x >= kWide) {
                const int groups = (x1 - x) / kWide;
                (step > 0 ? wideKernels->nearest : wideKernels->nearestMirrored)[T != Tint::None](d, groups, t, a.color);
                x += groups * kWide, d += groups * kWide * 4, t += groups * kWide * texelStep;
            }
            if (step > 0) {
                for (; x1 - x >= groupWidth; x += pixel4::kPixels, d += 16, t += 16) {
                    blendTexels<T>(d, pixel4::load(t), tint);
                }
            } else {
                for (; x1 - x >= groupWidth; x += pixel4::kPixels, d += 16, t -= 16) {
                    blendTexels<T>(d, pixel4::reversed(pixel4::load(t - 12)), tint);
                }
            }
            for (; x < x1; ++x, d += 4, t += texelStep) blendTexel<T>(d, pixel::load(t), a.color);
            return;
        }
        // Rounding put the row's ends outside the texture: read the nearest texels, clamped.
        for (; x < x1; ++x, d += 4) {
            const float xc = float(x) + 0.5f;
            blendTexel<T>(d, sampleNearest(s, a.uRow + a.dudx * xc, a.vRow + a.dvdx * xc), a.color);
        }
        return;
    }
    const float xc = float(x0) + 0.5f;
    Fixed u = toFixed(a.uRow + a.dudx * xc), v = toFixed(a.vRow + a.dvdx * xc);
    const bool shifted = F == Filter::Shifted;
    constexpr Fixed kTexel = Fixed(1) << 16;
    const Fixed du = shifted ? (a.dudx > 0 ? kTexel : -kTexel) : toFixedStep(a.dudx), dv = shifted ? 0 : toFixedStep(a.dvdx);
    const BilinearReader reader(s);
    // Where the row enters and leaves the picture, reads reach past its edge and clamp one by
    // one; the run in between reads four pixels at a time.
    for (; x < x1 && !reader.interior(u, v); ++x, d += 4, u += du, v += dv) blendTexel<T>(d, reader.sample(u, v), a.color);
    int runEnd = x1;
    while (runEnd > x && !reader.interior(u + Fixed(runEnd - 1 - x) * du, v + Fixed(runEnd - 1 - x) * dv)) --runEnd;
    if (wideKernels && runEnd - x >= kWide) {
        const WideSpanKernels::Filtered* kernels =
            !shifted ? wideKernels->bilinear : du > 0 ? wideKernels->alongRow : wideKernels->alongRowMirrored;
        const int drawn = kernels[T != Tint::None](d, runEnd - x, u, v, du, dv, s, a.color);
        x += drawn, d += drawn * 4, u += drawn * du, v += drawn * dv;
    }
    if (!shifted) {
        for (; runEnd - x >= groupWidth; x += pixel4::kPixels, d += 16, u += 4 * du, v += 4 * dv) {
            blendLanes<T>(d, reader.sampleFourInterior(u, v, du, dv), tint);
        }
    } else if (runEnd - x >= groupWidth) {
        // Every read of the row has the same weights; the texels move four at a time.
        const BilinearReader::RowWeights weights = reader.rowWeights(u, v);
        if (du > 0) {
            const uint8_t* t = reader.texelsAt(u, v);
            for (; runEnd - x >= groupWidth; x += pixel4::kPixels, d += 16, u += 4 * du, t += 16) {
                blendLanes<T>(d, reader.sampleFourAlongRow(t, weights), tint);
            }
        } else {  // mirrored: the same four reads from the other end, put back in pixel order
            const uint8_t* t = reader.texelsAt(u - 3 * kTexel, v);
            for (; runEnd - x >= groupWidth; x += pixel4::kPixels, d += 16, u += 4 * du, t -= 16) {
                blendLanes<T>(d, pixel4::reversed(reader.sampleFourAlongRow(t, weights)), tint);
            }
        }
    }
    for (; x < x1; ++x, d += 4, u += du, v += dv) blendTexel<T>(d, reader.sample(u, v), a.color);
}

template <Filter F>
SpanKernel kernelFor(Tint t) {
    switch (t) {
        case Tint::None: return textureSpan<F, Tint::None>;
        case Tint::Uniform: return textureSpan<F, Tint::Uniform>;
        case Tint::PerChannel: break;
    }
    return textureSpan<F, Tint::PerChannel>;
}

SpanKernel textureKernel(const TexelMap& map, Tint t) {
    if (mapsPixelsOntoTexels(map)) return kernelFor<Filter::Exact>(t);
    if (stepsOneTexelAlongRows(map)) return kernelFor<Filter::Shifted>(t);
    return kernelFor<Filter::Bilinear>(t);
}

Tint tintOf(Color4B c) {
    if (c == Color4B(255, 255, 255, 255)) return Tint::None;
    if (c.r == c.a && c.g == c.a && c.b == c.a) return Tint::Uniform;
    return Tint::PerChannel;
}

// A float row or column bound as a whole pixel index inside [lo, hi].
int clampToInt(float v, int lo, int hi) {
    if (!(v > float(lo))) return lo;
    if (!(v < float(hi))) return hi;
    return int(v);
}

// How far ahead fillConvex asks for the picture's pixels, and up to which span width (wider runs
// are read in an order the processor follows by itself).
constexpr int kRowsAhead = 2;
constexpr int kWidestPrefetchedSpan = 256;

struct Edge {
    float yTop, yBottom, xAtTop, slope;
};

// Calls `kernel` for every row span of the convex polygon `p` (n <= 4) whose pixel centres lie
// inside it and inside `clip`.
void fillConvex(PixelBuffer& target, const PixelRect& clip, const Vec2* p, int n, const TexelMap* map,
                SpanKernel kernel, SpanArgs args) {
    Edge edges[4];
    int count = 0;
    float yMin = p[0].y, yMax = p[0].y;
    for (int i = 0; i < n; ++i) {
        Vec2 a = p[i], b = p[(i + 1) % n];
        yMin = std::min(yMin, a.y);
        yMax = std::max(yMax, a.y);
        if (a.y == b.y) continue;
        // Ordered top to bottom, so an edge shared by two shapes gives the same x in both.
        if (b.y < a.y) std::swap(a, b);
        edges[count++] = {a.y, b.y, a.x, (b.x - a.x) / (b.y - a.y)};
    }
    const int rowBegin = clampToInt(std::ceil(yMin - 0.5f), clip.y0, clip.y1);
    const int rowEnd = clampToInt(std::ceil(yMax - 0.5f), clip.y0, clip.y1);
    const size_t stride = size_t(target.width) * 4;
    for (int y = rowBegin; y < rowEnd; ++y) {
        const float yc = float(y) + 0.5f;
        float left = INFINITY, right = -INFINITY;
        for (int i = 0; i < count; ++i) {
            const Edge& e = edges[i];
            if (yc < e.yTop || yc >= e.yBottom) continue;
            const float x = e.xAtTop + (yc - e.yTop) * e.slope;
            left = std::min(left, x);
            right = std::max(right, x);
        }
        if (!(left < right)) continue;
        const int x0 = clampToInt(std::ceil(left - 0.5f), clip.x0, clip.x1);
        const int x1 = clampToInt(std::ceil(right - 0.5f), clip.x0, clip.x1);
        if (x0 >= x1) continue;
        if (map) {
            args.uRow = map->u0 + map->dudy * yc;
            args.vRow = map->v0 + map->dvdy * yc;
        }
        uint8_t* const row = target.rgba.data() + size_t(y) * stride;
        // A short span's pixels a few rows down, as the rows below start near where this one does.
        if (x1 - x0 <= kWidestPrefetchedSpan && y + kRowsAhead < rowEnd) {
            prefetchRowPixels(row + kRowsAhead * stride, std::max(clip.x0, x0 - kPixelsPerLine / 2),
                              std::min(clip.x1, x1 + kPixelsPerLine / 2));
        }
        kernel(row, x0, x1, args);
    }
}

bool finite(const Vec2* v, int n) {
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(v[i].x) || !std::isfinite(v[i].y)) return false;
    }
    return true;
}

bool isParallelogram(const Vec2* v, float tolerance) {
    return near(v[0].x + v[2].x, v[1].x + v[3].x, tolerance) && near(v[0].y + v[2].y, v[1].y + v[3].y, tolerance);
}

void fillTextured(PixelBuffer& target, const PixelRect& clip, const Vec2* p, int n, Vec2 a, Vec2 b, Vec2 c,
                  Vec2 ta, Vec2 tb, Vec2 tc, const TexelSource& source, Color4B color) {
    TexelMap map;
    if (!mapFromTriangle(a, b, c, ta, tb, tc, map)) return;
    SpanArgs args{0, 0, map.dudx, map.dvdx, source, pixel::pack(color)};
    // The block of texels the shape reads, asked for at once: its rows are a page's width apart.
    float uMin = INFINITY, uMax = -INFINITY, vMin = INFINITY, vMax = -INFINITY;
    for (int i = 0; i < n; ++i) {
        const float u = map.u0 + map.dudx * p[i].x + map.dudy * p[i].y, v = map.v0 + map.dvdx * p[i].x + map.dvdy * p[i].y;
        uMin = std::min(uMin, u), uMax = std::max(uMax, u), vMin = std::min(vMin, v), vMax = std::max(vMax, v);
    }
    const float kFar = 1e6f;  // beyond any texture; keeps the casts defined
    prefetchTexelBlock(source, int(std::floor(clampf(uMin, -kFar, kFar) - 0.5f)), int(std::floor(clampf(vMin, -kFar, kFar) - 0.5f)),
                       int(std::floor(clampf(uMax, -kFar, kFar) - 0.5f)) + 2, int(std::floor(clampf(vMax, -kFar, kFar) - 0.5f)) + 2);
    fillConvex(target, clip, p, n, &map,
               textureKernel(map, tintOf(color)), args);
}

}  // namespace

void setSpanPaths(SpanPaths paths) {
    groupWidth = paths == SpanPaths::PixelByPixel ? kNoGroups : pixel4::kPixels;
    wideKernels = paths == SpanPaths::Widest ? widestSpanKernels() : paths == SpanPaths::EightPixels ? eightPixelSpanKernels() : nullptr;
}

int widestSpanPixels() { return sixteenPixelBilinear() ? 16 : eightPixelSpanKernels() ? 8 : pixel4::kPixels; }

void rasterizeQuad(PixelBuffer& target, const PixelRect& clip, const RasterQuad& quad, const TexelSource* source) {
    if (clip.empty() || target.empty()) return;
    const Color4B c = quad.color;
    if ((c.r | c.g | c.b | c.a) == 0) return;  // adds nothing under either blend
    const Vec2* p = quad.corners;
    if (!finite(p, 4)) return;
    const bool shape = isParallelogram(p, 1e-3f);
    if (!source) {
        SpanArgs args{0, 0, 0, 0, TexelSource{}, pixel::pack(c)};
        if (shape) return fillConvex(target, clip, p, 4, nullptr, fillSpan, args);
        const Vec2 first[3] = {p[0], p[1], p[2]}, second[3] = {p[0], p[2], p[3]};
        fillConvex(target, clip, first, 3, nullptr, fillSpan, args);
        fillConvex(target, clip, second, 3, nullptr, fillSpan, args);
        return;
    }
    if (!source->texels || source->width <= 0 || source->height <= 0) return;
    const Vec2* t = quad.texels;
    if (!finite(t, 4)) return;
    if (shape && isParallelogram(t, 1e-3f)) {
        fillTextured(target, clip, p, 4, p[0], p[1], p[3], t[0], t[1], t[3], *source, c);
        return;
    }
    const Vec2 first[3] = {p[0], p[1], p[2]}, second[3] = {p[0], p[2], p[3]};
    fillTextured(target, clip, first, 3, p[0], p[1], p[2], t[0], t[1], t[2], *source, c);
    fillTextured(target, clip, second, 3, p[0], p[2], p[3], t[0], t[2], t[3], *source, c);
}

}  // namespace eng
