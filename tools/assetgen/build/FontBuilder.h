#pragma once
// Draws a bitmap font with the stroke font and writes its BMFont text description.
#include <string>
#include <vector>

#include "manifest/Manifest.h"

namespace ag {

struct BuiltFont {
    bool ok = false;
    std::string error;
    std::string fnt;  // BMFont text format
    Image page;
};

BuiltFont buildFont(const FontEntry& font);

}  // namespace ag
