/*
 * Describes a small set of characters as polylines, to be drawn as strokes. strokeGlyph looks up
 * one character and builds its lines from literal points and sampled arcs, on a grid where y grows
 * downwards and digits stand 10 units tall. Nothing is painted here; the caller scales and draws
 * the result.
 */
#include "raster/StrokeFont.h"

#include <cmath>

namespace ag {
namespace {

constexpr float kPi = 3.14159265358979f;

// Points along an elliptic arc; angles in degrees, 0 = right, 90 = down (y grows downwards).
std::vector<Point> arc(float cx, float cy, float rx, float ry, float from, float to, int steps = 24) {
    std::vector<Point> pts;
    // Both ends are included, so the arc has steps + 1 points: 0 to 360 in 24 steps is one every
    // 15 degrees. A `from` larger than `to` runs the arc backwards, and angles past 360 simply
    // wrap.
    for (int i = 0; i <= steps; ++i) {
        float a = (from + (to - from) * i / steps) * kPi / 180.f;
        pts.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return pts;
}

// The two runs become one stroke, so a straight line links the last point of a to the first of b.
std::vector<Point> join(std::vector<Point> a, const std::vector<Point>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

// Must list the same characters as the cases in strokeGlyph; a new glyph needs an entry in both.
const std::string& strokeFontCharacters() {
    static const std::string chars = "0123456789+-x/:.,% ";
    return chars;
}

// g is reset first, so an unknown character returns false with a default glyph, not the previous
// one. Cases that set no width keep the StrokeGlyph default.
bool strokeGlyph(char c, StrokeGlyph& g) {
    g = StrokeGlyph{};
    switch (c) {
        case '0': g.strokes = {arc(3, 5, 3, 5, 0, 360, 40)}; break;
        case '1':
            g.width = 4;
            g.strokes = {{{0.4f, 2.2f}, {2.6f, 0}, {2.6f, 10}}};
            break;
        // The arc runs from the left over the top to 35 degrees past the right side, then a
        // straight line drops to the lower left corner and the base follows.
        case '2': g.strokes = {join(arc(3, 3, 3, 3, 180, 395), {{0, 10}, {6, 10}})}; break;
        case '3': g.strokes = {join(arc(3, 2.6f, 2.8f, 2.6f, 200, 450), arc(3, 7.4f, 3, 2.6f, 270, 520))}; break;
        case '4': g.strokes = {{{4.6f, 10}, {4.6f, 0}, {0, 7}, {6, 7}}}; break;
        case '5': g.strokes = {join({{5.6f, 0}, {0.6f, 0}, {0.3f, 4.6f}}, arc(3, 6.9f, 3, 3.1f, 228, 510))}; break;
        // The stem's arc ends at (0, 7), the leftmost point of the loop, so the two strokes meet
        // there.
        case '6': g.strokes = {arc(3, 7, 3, 3, 0, 360, 32), join({{4.8f, 0}}, arc(5.6f, 7, 5.6f, 7, 240, 180))}; break;
        case '7': g.strokes = {{{0, 0}, {6, 0}, {2.2f, 10}}}; break;
        case '8': g.strokes = {arc(3, 2.5f, 2.6f, 2.5f, 0, 360, 32), arc(3, 7.4f, 3, 2.6f, 0, 360, 32)}; break;
        case '9': g.strokes = {arc(3, 3, 3, 3, 0, 360, 32), join(arc(0.4f, 3, 5.6f, 7, 0, 60), {{1.2f, 10}})}; break;
        case '+': g.strokes = {{{0.5f, 5.5f}, {5.5f, 5.5f}}, {{3, 3}, {3, 8}}}; break;
        case '-': g.strokes = {{{0.8f, 5.5f}, {5.2f, 5.5f}}}; break;
        case 'x': g.strokes = {{{1, 3.5f}, {5, 8.5f}}, {{5, 3.5f}, {1, 8.5f}}}; break;
        case '/':
            g.width = 5;
            g.strokes = {{{4.6f, 0}, {0.4f, 10}}};
            break;
        case ':':
            g.width = 1.2f;
            // Each dot is a stroke of a single point, so code that walks strokes in pairs of
            // points must handle that case.
            g.strokes = {{{0.6f, 3.5f}}, {{0.6f, 9.2f}}};
            break;
        case '.':
            g.width = 1.2f;
            g.strokes = {{{0.6f, 9.2f}}};
            break;
        case ',':
            g.width = 1.6f;
            g.strokes = {{{1.1f, 9}, {0.3f, 11}}};
            break;
        case '%':
            g.width = 7;
            g.strokes = {arc(1.6f, 2, 1.6f, 2, 0, 360, 20), arc(5.4f, 8, 1.6f, 2, 0, 360, 20), {{6.4f, 0}, {0.6f, 10}}};
            break;
        // Has a width but no strokes, so it moves the text along without drawing.
        case ' ': g.width = 3; break;
        default: return false;
    }
    return true;
}

}  // namespace ag
