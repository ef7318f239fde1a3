#pragma once
// Geometry written as text in atlas descriptions: "{x,y}", "{w,h}" and "{{x,y},{w,h}}".
#include <string_view>

#include "engine/base/Geometry.h"

namespace eng {

// Each returns false, leaving `out` unchanged, unless the text holds exactly the expected count
// of finite numbers.
bool parseVec2Text(std::string_view text, Vec2& out);
bool parseSizeText(std::string_view text, Size& out);
bool parseRectText(std::string_view text, Rect& out);

}  // namespace eng
