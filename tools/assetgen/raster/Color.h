#pragma once
// Colour values as the manifest writes them.
#include <string>

#include "raster/Image.h"

namespace ag {

// Accepts "#rgb", "#rrggbb", "#rrggbbaa", "hsv(h,s,v)" (h in degrees, s and v in percent),
// "hsva(h,s,v,a)" (a 0..255) and a few names ("white", "black", "red", "none", ...).
bool parseColor(const std::string& text, Rgba& out);

}  // namespace ag
