#pragma once
// Whether a screen state fills the whole frame: every pixel painted by the scene (nothing of the
// renderer's clear colour left, as a black band beside a backdrop too narrow for a long phone),
// and every colour layer, which dims or covers the screen, reaching each edge.
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/PixelBuffer.h"

namespace eng {
class Node;
}  // namespace eng

// The pixels of `frame` (drawn at one pixel per point over a transparent clear colour) that the
// scene left unpainted or only partly covered, as "<count> pixels in x a..b, y c..d" (top-down
// rows); empty when none is. A last column or row only partly inside `visible` is not judged.
std::string unpaintedPixels(const eng::PixelBuffer& frame, const eng::Size& visible);

struct ShortLayer {
    const eng::Node* node;
    eng::Rect box;  // world, design points
};

// The visible colour layers under `root` whose box does not cover `screen`.
std::vector<ShortLayer> shortColourLayers(const eng::Node* root, const eng::Rect& screen);
