/*
 * Maps a layout row's type keyword to its element kind by comparing strings one by one, keeping no
 * state.
 */
#include "ui/UnitType.h"

// Callers cannot tell an unknown keyword from "png": "Btn" fails every comparison and falls
// through to UnitTypePng.
UnitType getUnitTypeOfString(const std::string& keyword) {
    if (keyword == "png") return UnitTypePng;
    if (keyword == "btn") return UnitTypeBtn;
    if (keyword == "9sprite") return UnitType9Sprite;
    if (keyword == "armature") return UnitTypeArmature;
    if (keyword == "FontBM") return UnitTypeFontBM;
    if (keyword == "FontTTF") return UnitTypeFontTTF;
    if (keyword == "xiaoguotu") return UnitTypeXiaoguotu;
    if (keyword == "Particle") return UnitTypeParticle;
    return UnitTypePng;
}
