#pragma once
// Element kinds of layout rows, by their "type" keyword.
#include <string>

enum UnitType {
    UnitTypePng = 0,        // "png": picture from a sprite frame
    UnitTypeBtn = 1,        // "btn": picture registered as a button
    UnitType9Sprite = 2,    // "9sprite": nine-patch picture
    UnitTypeArmature = 3,   // "armature": skeletal animation
    UnitTypeFontBM = 4,     // "FontBM": bitmap-font label
    UnitTypeFontTTF = 5,    // "FontTTF": TTF or system-font label
    UnitTypeXiaoguotu = 6,  // "xiaoguotu": not built
    UnitTypeParticle = 7,   // "Particle": not built
};

// Exact, case-sensitive keyword match; anything else (including "") is a picture.
UnitType getUnitTypeOfString(const std::string& keyword);
