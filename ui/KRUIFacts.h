#pragma once
// What the layout UI is told about the device by the application's helper, which records it: the
// device language and the centre of the visible area. Until told: not Chinese, the design centre.
#include "engine/base/Geometry.h"

class KRUIFacts {
public:
    static void setChineseLanguage(bool chinese);
    static bool isChineseLanguage();
    static void setScreenCenter(eng::Vec2 center);
    static eng::Vec2 getScreenCenter();
};
