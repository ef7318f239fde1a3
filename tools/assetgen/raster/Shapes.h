#pragma once
// Anti-aliased filled shapes with an optional outline, drawn from signed distances.
#include <string>
#include <vector>

#include "raster/Image.h"

namespace ag {

enum class ShapeKind { None, Rect, RoundRect, Circle, Ellipse, Diamond, Star, Triangle, Ring, Figure };

bool parseShapeKind(const std::string& name, ShapeKind& out);

struct ShapeStyle {
    ShapeKind kind = ShapeKind::Rect;
    Rgba fill{255, 255, 255, 255};
    Rgba outline{0, 0, 0, 0};
    float lineWidth = 0.f;   // outline width in pixels, inside the shape's edge
    float radius = 0.f;      // corner radius of a rounded rectangle; 0 picks a fifth of the short side
    int points = 5;          // tips of a star
    float inner = 0.5f;      // inner radius of a star or a ring, as a fraction of the outer
    float rotation = 0.f;    // degrees clockwise, for polygons (diamond, star, triangle)
};

struct Point {
    float x = 0.f, y = 0.f;
};

// Signed distance (negative inside) of the pixel-space point p to a polygon.
float polygonDistance(const std::vector<Point>& poly, Point p);
// Distance of p to the segment a-b.
float segmentDistance(Point a, Point b, Point p);

// Paints a shape filling the box (in pixels). Figure draws a simple standing character.
void drawShape(Image& img, const ShapeStyle& style, const PixelRect& box);
// Paints a capsule of the given width along a-b.
void drawStroke(Image& img, Point a, Point b, float width, Rgba color);

}  // namespace ag
