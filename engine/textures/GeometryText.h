#pragma once
// Geometry written as text in atlas descriptions: "{x,y}", "{w,h}" and "{{x,y},{w,h}}".
#include <string>

#include "engine/base/Geometry.h"

namespace eng {

// Each returns false, leaving `out` unchanged, unless the text holds exactly the expected count
// of finite numbers.
bool parseVec2Text(const std::string& text, Vec2& out);
bool parseSizeText(const std::string& text, Size& out);
bool parseRectText(const std::string& text, Rect& out);

}  // namespace eng
