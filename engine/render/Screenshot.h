#pragma once
// One picture of what the director shows, for headless runs.
#include <string>

#include "engine/base/Geometry.h"

namespace eng {

// Draws the running scene once into an off-screen frame of `framePixels` and writes it to
// `path` as an RGBA PNG. The visible area fills the frame; when the frame's width-to-height
// ratio differs from the director's, it is scaled to fit from the bottom-left corner. False
// (logged) without a running scene, for an unusable size, or when the file cannot be written.
// Does not step a frame.
bool saveScreenshot(const std::string& path, Size framePixels);

}  // namespace eng
