/*
 * Rasterises shapes and strokes by asking, for each pixel centre, how far it lies from the shape's
 * edge and turning that distance into coverage. drawShape derives a distance function from the
 * style and box and hands it to paint, which clips to the image and blends. The figure is composed
 * of further drawShape calls plus directly painted eyes. drawStroke runs its own pixel loop,
 * because overlapping strokes of one colour must not add up. Distances are in pixels and negative
 * inside.
 */
#include "raster/Shapes.h"

#include <algorithm>
#include <cmath>

namespace ag {
namespace {

constexpr float kPi = 3.14159265358979f;

// Spreads the edge over one pixel: a distance of -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
float coverage(float d) { return std::clamp(0.5f - d, 0.f, 1.f); }

// Evaluates the distance at every pixel centre of `bounds` and paints fill and outline.
template <typename Distance>
void paint(Image& img, const PixelRect& bounds, const Distance& dist, Rgba fill, Rgba outline, float line) {
    // Clipping to the image here leaves the loops empty when the box lies wholly outside it.
    int x0 = std::max(0, bounds.x), y0 = std::max(0, bounds.y);
    int x1 = std::min(img.width(), bounds.x + bounds.w), y1 = std::min(img.height(), bounds.y + bounds.h);
    bool hasOutline = line > 0.f && outline.a > 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            float d = dist({x + 0.5f, y + 0.5f});
            // Coverage has already reached zero at 0.5, so this skips pixels without changing the
            // result.
            if (d > 1.f) continue;
            if (hasOutline) {
                // The outline colour covers the whole shape, then the fill goes on top with its
                // edge moved inwards by `line`. With line = 2, a pixel at d = -1 shows pure
                // outline and one at d = -3 gets the full fill. A translucent fill therefore lets
                // the outline colour show through.
                img.blend(x, y, outline, coverage(d));
                img.blend(x, y, fill, coverage(d + line));
            } else {
                img.blend(x, y, fill, coverage(d));
            }
        }
    }
}

// Taking absolute values folds the box into one quadrant. The box is shrunk by r and the result
// reduced by r, which rounds the corners. The square root measures points beyond the shrunken box,
// the min term those inside: with hw = 10, hh = 5, r = 0 the centre gives -5.
float boxDistance(Point p, float hw, float hh, float r) {
    float qx = std::fabs(p.x) - (hw - r), qy = std::fabs(p.y) - (hh - r);
    float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

// An estimate, not the exact distance: the ellipse equation's value divided by its slope, which is
// accurate near the edge where coverage is decided. The slope is zero at the centre, hence the
// separate return. A flat ellipse reports a huge distance, so nothing is painted.
float ellipseDistance(Point p, float a, float b) {
    if (a <= 0.f || b <= 0.f) return 1e9f;
    float k0 = std::sqrt((p.x / a) * (p.x / a) + (p.y / b) * (p.y / b));
    float k1 = std::sqrt((p.x / (a * a)) * (p.x / (a * a)) + (p.y / (b * b)) * (p.y / (b * b)));
    if (k1 == 0.f) return -std::min(a, b);
    return k0 * (k0 - 1.f) / k1;
}

// Builds corners in a unit square from -1 to 1, turns them, then scales to the half extents. Since
// scaling comes last, a turned shape is stretched along with a box that is not square. Kinds
// without corners give an empty list.
std::vector<Point> polygonFor(const ShapeStyle& s, float cx, float cy, float hw, float hh) {
    std::vector<Point> unit;
    switch (s.kind) {
        case ShapeKind::Diamond: unit = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}}; break;
        case ShapeKind::Triangle: unit = {{0, -1}, {1, 1}, {-1, 1}}; break;
        case ShapeKind::Star: {
            int n = std::max(3, s.points);
            for (int i = 0; i < 2 * n; ++i) {
                float r = (i % 2 == 0) ? 1.f : std::clamp(s.inner, 0.05f, 1.f);
                // Starts at the top and alternates tips with inner corners. Five tips make ten
                // corners, 36 degrees apart.
                float ang = -kPi / 2 + i * kPi / n;
                unit.push_back({r * std::cos(ang), r * std::sin(ang)});
            }
            break;
        }
        default: break;
    }
    float rad = s.rotation * kPi / 180.f, c = std::cos(rad), sn = std::sin(rad);
    std::vector<Point> out;
    for (Point u : unit) {
        // y grows downwards, so this turns clockwise on screen.
        float x = u.x * c - u.y * sn, y = u.x * sn + u.y * c;
        out.push_back({cx + x * hw, cy + y * hh});
    }
    return out;
}

// Parts are painted from back to front: legs, body, head, eyes. The body covers the tops of the
// legs and the head overlaps the body, so the order matters.
void drawFigure(Image& img, const ShapeStyle& s, const PixelRect& box) {
    // Proportions of a stocky cartoon character: big head, round body, short legs, eyes.
    float w = static_cast<float>(box.w), h = static_cast<float>(box.h);
    float cx = box.x + w / 2;
    Rgba skin{255, 224, 189, 255};
    ShapeStyle part = s;
    // The kind must change before drawShape is called, or it would come straight back here without
    // end.
    part.kind = ShapeKind::RoundRect;
    // Zero makes drawShape choose the corner radius for the legs.
    part.radius = 0.f;
    int legW = static_cast<int>(w * 0.16f), legH = static_cast<int>(h * 0.2f);
    drawShape(img, part, {static_cast<int>(cx - w * 0.22f), box.y + static_cast<int>(h * 0.78f), legW, legH});
    drawShape(img, part, {static_cast<int>(cx + w * 0.06f), box.y + static_cast<int>(h * 0.78f), legW, legH});
    part.radius = w * 0.18f;
    drawShape(img, part, {box.x + static_cast<int>(w * 0.15f), box.y + static_cast<int>(h * 0.42f),
                          static_cast<int>(w * 0.7f), static_cast<int>(h * 0.42f)});
    ShapeStyle head = s;
    head.kind = ShapeKind::Circle;
    head.fill = skin;
    // The smaller limit wins so the head stays round: a 100 by 200 box gives min(70, 92) = 70.
    int hd = static_cast<int>(std::min(w * 0.7f, h * 0.46f));
    drawShape(img, head, {static_cast<int>(cx - hd / 2.f), box.y + static_cast<int>(h * 0.02f), hd, hd});
    float eyeY = box.y + h * 0.02f + hd * 0.5f, eyeR = std::max(1.f, hd * 0.08f);
    Rgba eye{30, 30, 30, 255};
    for (float ex : {cx - hd * 0.2f, cx + hd * 0.2f}) {
        auto dist = [=](Point p) { return std::hypot(p.x - ex, p.y - eyeY) - eyeR; };
        // The margin around each eye leaves room for the soft edge and for coordinates cut down to
        // whole pixels.
        paint(img, {static_cast<int>(ex - eyeR - 2), static_cast<int>(eyeY - eyeR - 2),
                    static_cast<int>(2 * eyeR + 5), static_cast<int>(2 * eyeR + 5)},
              dist, eye, {}, 0.f);
    }
}

}  // namespace

// Names must match exactly, including case. An unknown name leaves `out` as it was.
bool parseShapeKind(const std::string& name, ShapeKind& out) {
    static const std::pair<const char*, ShapeKind> kinds[] = {
        {"none", ShapeKind::None},       {"rect", ShapeKind::Rect},       {"rrect", ShapeKind::RoundRect},
        {"circle", ShapeKind::Circle},   {"ellipse", ShapeKind::Ellipse}, {"diamond", ShapeKind::Diamond},
        {"star", ShapeKind::Star},       {"triangle", ShapeKind::Triangle}, {"ring", ShapeKind::Ring},
        {"figure", ShapeKind::Figure},
    };
    for (const auto& k : kinds) {
        if (name == k.first) {
            out = k.second;
            return true;
        }
    }
    return false;
}

float segmentDistance(Point a, Point b, Point p) {
    float dx = b.x - a.x, dy = b.y - a.y, px = p.x - a.x, py = p.y - a.y;
    float len2 = dx * dx + dy * dy;
    // t is the position of the nearest point along the segment, held between the ends. For
    // (0,0)-(10,0) and p = (13,4), t is 1 and the distance is 5. A segment of no length is treated
    // as the point a.
    float t = len2 > 0.f ? std::clamp((px * dx + py * dy) / len2, 0.f, 1.f) : 0.f;
    return std::hypot(px - t * dx, py - t * dy);
}

float polygonDistance(const std::vector<Point>& poly, Point p) {
    float best = 1e9f;
    bool inside = false;
    // j trails i and starts at the last corner, which closes the polygon. An empty list skips the
    // loop and returns the large starting distance.
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        Point a = poly[j], b = poly[i];
        best = std::min(best, segmentDistance(a, b, p));
        // Counts edges crossed by a ray going right from p; an odd count means inside. The first
        // test lets through only edges whose ends lie on different sides of p.y, so the division
        // never meets a horizontal edge.
        if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x) inside = !inside;
    }
    return inside ? -best : best;
}

// The box sets both the size of the shape and the area painted. An empty box draws nothing.
void drawShape(Image& img, const ShapeStyle& s, const PixelRect& box) {
    if (box.w <= 0 || box.h <= 0) return;
    float hw = box.w / 2.f, hh = box.h / 2.f, cx = box.x + hw, cy = box.y + hh;
    auto draw = [&](const auto& dist) { paint(img, box, dist, s.fill, s.outline, s.lineWidth); };
    switch (s.kind) {
        case ShapeKind::None: return;
        case ShapeKind::Figure: drawFigure(img, s, box); return;
        case ShapeKind::Rect:
            draw([=](Point p) { return boxDistance({p.x - cx, p.y - cy}, hw, hh, 0.f); });
            return;
        case ShapeKind::RoundRect: {
            // A 40 by 20 box gives min(20, 10) * 0.4 = 4 when no radius is set. The cap below
            // keeps the shrunken box in boxDistance from going negative.
            float r = s.radius > 0.f ? s.radius : std::min(hw, hh) * 0.4f;
            r = std::min(r, std::min(hw, hh));
            draw([=](Point p) { return boxDistance({p.x - cx, p.y - cy}, hw, hh, r); });
            return;
        }
        case ShapeKind::Circle: {
            float r = std::min(hw, hh);
            draw([=](Point p) { return std::hypot(p.x - cx, p.y - cy) - r; });
            return;
        }
        case ShapeKind::Ellipse:
            draw([=](Point p) { return ellipseDistance({p.x - cx, p.y - cy}, hw, hh); });
            return;
        case ShapeKind::Ring: {
            // The 0.95 limit keeps a visible band. With outer = 10 and inner 0.5, mid is 7.5 and
            // half is 2.5, so the distance is zero at radii 5 and 10.
            float outer = std::min(hw, hh), in = outer * std::clamp(s.inner, 0.f, 0.95f);
            float mid = (outer + in) / 2, half = (outer - in) / 2;
            draw([=](Point p) { return std::fabs(std::hypot(p.x - cx, p.y - cy) - mid) - half; });
            return;
        }
        case ShapeKind::Diamond:
        case ShapeKind::Star:
        case ShapeKind::Triangle: {
            auto poly = polygonFor(s, cx, cy, hw, hh);
            // Holding poly by reference works because paint finishes before this block ends.
            draw([&poly](Point p) { return polygonDistance(poly, p); });
            return;
        }
    }
}

void drawStroke(Image& img, Point a, Point b, float width, Rgba color) {
    float r = width / 2.f;
    // One extra pixel on each side makes room for the soft edge. Width and height follow from the
    // far corner, once the near one is rounded down.
    PixelRect bounds{static_cast<int>(std::floor(std::min(a.x, b.x) - r - 1)),
                     static_cast<int>(std::floor(std::min(a.y, b.y) - r - 1)), 0, 0};
    bounds.w = static_cast<int>(std::ceil(std::max(a.x, b.x) + r + 1)) - bounds.x;
    bounds.h = static_cast<int>(std::ceil(std::max(a.y, b.y) + r + 1)) - bounds.y;
    // When a and b coincide this is the distance to a circle, so the stroke becomes a round dot.
    auto dist = [=](Point p) { return segmentDistance(a, b, p) - r; };
    // Strokes of one glyph overlap at the joints: keep the strongest coverage per pixel so the
    // joints do not darken twice.
    int x0 = std::max(0, bounds.x), y0 = std::max(0, bounds.y);
    int x1 = std::min(img.width(), bounds.x + bounds.w), y1 = std::min(img.height(), bounds.y + bounds.h);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            float c = coverage(dist({x + 0.5f, y + 0.5f}));
            if (c <= 0.f) continue;
            Rgba cur = img.at(x, y);
            uint8_t want = static_cast<uint8_t>(std::lround(c * color.a));
            if (cur.a >= want && cur.r == color.r && cur.g == color.g && cur.b == color.b) continue;
            // On an empty pixel or one of the same colour, the larger alpha is kept instead of
            // blending. Two opaque strokes that each half cover a pixel leave it at 128, where
            // blending would raise it to about 192. Over another colour the stroke is blended
            // normally.
            if (cur.a == 0 || (cur.r == color.r && cur.g == color.g && cur.b == color.b))
                img.set(x, y, {color.r, color.g, color.b, std::max(cur.a, want)});
            else
                img.blend(x, y, color, c);
        }
    }
}

}  // namespace ag
