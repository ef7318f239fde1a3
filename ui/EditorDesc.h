#pragma once
// One row of "UIEditorDesc.xml": a layout's file name, design size and ring settings.
#include <string>

struct EditorDesc {
    std::string name;           // the layout's file name, also its key in the store
    float width = 0.f;          // design width in points
    float height = 0.f;         // design height in points
    bool sphere = false;        // true: sub-layers turn about a centre; false: they scroll sideways
    float circleX = 0.f;        // ring mode: x of the sub-layers as a fraction of the screen width
    float circleY = 0.f;        // ring mode: y of the sub-layers in points
    float rotationBegin = 0.f;  // ring mode: angle (degrees) at which an element wraps
    float rotationEnd = 0.f;    // ring mode: angle (degrees) to which it wraps
};
