/*
 * Small value types for points, sizes, rectangles, colours and 2D affine transforms, passed around
 * by copy and holding no shared state. Points and rectangles carry the arithmetic and hit tests,
 * while transforms map points and combine by matrix multiplication. Equality compares components
 * exactly, with no tolerance for rounding.
 */
#pragma once
// Plain geometry and colour value types used across the engine.
#include <cmath>
#include <cstdint>

namespace eng {

struct Vec2 {
    float x = 0.f, y = 0.f;
    constexpr Vec2() = default;
    constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(Vec2 o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(Vec2 o) const { return !(*this == o); }
    float lengthSquared() const { return x * x + y * y; }
    float length() const { return std::sqrt(lengthSquared()); }
    float dot(Vec2 o) const { return x * o.x + y * o.y; }
    float cross(Vec2 o) const { return x * o.y - y * o.x; }
    // A zero vector has no direction, so it comes back as zero instead of dividing by zero.
    Vec2 normalized() const { float l = length(); return l > 0.f ? Vec2{x / l, y / l} : Vec2{}; }
    // Rotates by `radians` counter-clockwise about `pivot`.
    Vec2 rotatedAbout(Vec2 pivot, float radians) const {
        float c = std::cos(radians), s = std::sin(radians);
        // The turn is made on the offset from the pivot, which is then added back: (2, 0) about
        // (1, 0) by a quarter turn has offset (1, 0), which becomes (0, 1) and gives (1, 1).
        Vec2 d = *this - pivot;
        return {pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c};
    }
};

struct Size {
    float width = 0.f, height = 0.f;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(Size o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(Size o) const { return !(*this == o); }
};

struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    float minX() const { return origin.x; }
    float minY() const { return origin.y; }
    float maxX() const { return origin.x + size.width; }
    float maxY() const { return origin.y + size.height; }
    float midX() const { return origin.x + size.width * 0.5f; }
    float midY() const { return origin.y + size.height * 0.5f; }
    bool containsPoint(Vec2 p) const {
        // All four edges count as inside, so a point on the border shared by two adjacent
        // rectangles is in both.
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    bool intersects(const Rect& o) const {
        // Tests for a gap on either axis and negates it. Rectangles that only touch do intersect:
        // with x spans 0 to 10 and 10 to 20, 10 < 10 is false, so no gap is found.
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t ar, uint8_t ag, uint8_t ab) : r(ar), g(ag), b(ab) {}
    constexpr bool operator==(Color3B o) const { return r == o.r && g == o.g && b == o.b; }
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t ar, uint8_t ag, uint8_t ab, uint8_t aa) : r(ar), g(ag), b(ab), a(aa) {}
    constexpr bool operator==(Color4B o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;
    static constexpr Affine identity() { return {}; }
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // (this * o): applies o first, then this.
    Affine concat(const Affine& o) const {
        Affine r;
        r.a = a * o.a + c * o.b;
        r.b = b * o.a + d * o.b;
        r.c = a * o.c + c * o.d;
        r.d = b * o.c + d * o.d;
        // The translation of o passes through this transform's linear part before its own is
        // added. With scale 2 and tx 5 here and tx 3 in o, tx is 2 * 3 + 5 = 11.
        r.tx = a * o.tx + c * o.ty + tx;
        r.ty = b * o.tx + d * o.ty + ty;
        return r;
    }
    Affine inverted() const {
        float det = a * d - b * c;
        // A transform that flattens the plane, such as a zero scale, cannot be undone; the result
        // is then the identity, which a caller cannot tell from a real inverse.
        if (det == 0.f) return {};
        float id = 1.f / det;
        Affine r;
        r.a = d * id;
        r.b = -b * id;
        r.c = -c * id;
        r.d = a * id;
        // The inverse translation is the original one negated and taken through the inverted
        // linear part. For scale 2 and tx 6, det is 4 and tx becomes (0 - 12) / 4 = -3, so 10 maps
        // back to 0.5 * 10 - 3 = 2.
        r.tx = (c * ty - d * tx) * id;
        r.ty = (b * tx - a * ty) * id;
        return r;
    }
};

constexpr float kPi = 3.14159265358979323846f;
inline float degToRad(float d) { return d * kPi / 180.f; }
inline float radToDeg(float r) { return r * 180.f / kPi; }

}  // namespace eng
