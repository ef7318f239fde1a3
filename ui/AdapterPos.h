#pragma once
// Screen-edge codes of layout rows: which edge or centre of the screen a design position is
// relative to, and the same nine codes read as anchor points.
#include "engine/base/Geometry.h"

enum AdapterPos {
    AdapterLeftBottom = 0,
    AdapterCenterBottom = 1,
    AdapterRightBottom = 2,
    AdapterLeftMiddle = 3,
    AdapterCenterMiddle = 4,
    AdapterRightMiddle = 5,
    AdapterLeftTop = 6,
    AdapterCenterTop = 7,
    AdapterRightTop = 8,
};

// The design position (x, y) moved with the edge named by `code` from a layout of `designSize`
// onto a screen of `screenSize`. Unknown codes keep the position (left, bottom).
eng::Vec2 getAdapterPositionHelper(int code, float x, float y, const eng::Size& designSize,
                                   const eng::Size& screenSize);

// The normalised anchor point of `code`; unknown codes give the centre.
eng::Vec2 getAnchorPointByAdapterPos(int code);
