/*
 * Splits an edge code into a column (code % 3) and a row (code / 3), so that each axis is shifted
 * or anchored on its own.
 */
#include "ui/AdapterPos.h"

namespace {

bool isKnown(int code) { return code >= AdapterLeftBottom && code <= AdapterRightTop; }

}  // namespace

eng::Vec2 getAdapterPositionHelper(int code, float x, float y, const eng::Size& designSize,
                                   const eng::Size& screenSize) {
    if (!isKnown(code)) return {x, y};
    const int column = code % 3;  // 0 left, 1 centre, 2 right
    const int row = code / 3;     // 0 bottom, 1 middle, 2 top
    const float dw = screenSize.width - designSize.width;
    const float dh = screenSize.height - designSize.height;
    // Code 5 has column 2 and row 1: from a 960x640 design to a 1136x640 screen, x moves by 176
    // and y by 0.
    const float px = column == 0 ? x : (column == 1 ? x + dw / 2.f : x + dw);
    const float py = row == 0 ? y : (row == 1 ? y + dh / 2.f : y + dh);
    return {px, py};
}

eng::Vec2 getAnchorPointByAdapterPos(int code) {
    if (!isKnown(code)) return {0.5f, 0.5f};
    return {0.5f * float(code % 3), 0.5f * float(code / 3)};
}
