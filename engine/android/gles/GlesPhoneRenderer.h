#pragma once
// The phone's renderer: the engine's OpenGL ES renderer in the GL thread's context, which also
// draws the engine's off-screen pictures (screenshots, render-to-texture).
#include <memory>

#include "engine/android/PhoneRenderer.h"

namespace eng {

// Needs the surface's context current; null (logged by the renderer) when it cannot be made.
std::unique_ptr<PhoneRenderer> makeGlesPhoneRenderer();

}  // namespace eng
