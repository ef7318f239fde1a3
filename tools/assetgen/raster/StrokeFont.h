#pragma once
// A small built-in stroke font (digits and a few symbols) for generated bitmap fonts.
#include <string>
#include <vector>

#include "raster/Shapes.h"

namespace ag {

// Glyph outlines on a grid 10 units tall (0 = cap top, 10 = baseline, y down).
struct StrokeGlyph {
    float width = 6.f;                         // advance width in grid units, without spacing
    std::vector<std::vector<Point>> strokes;   // polylines; a single point is a dot
};

// The characters the stroke font draws.
const std::string& strokeFontCharacters();
// False when `c` is not among them.
bool strokeGlyph(char c, StrokeGlyph& out);

}  // namespace ag
