#pragma once
// What a player sees of one screen state: the visible pictures, buttons and labels under a
// layout-built layer (with the cards and cells built into it, not the dialogs and panels opened
// on it), each with its place on screen, its drawing order and the layout and key it comes from.
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

class TovaEditorBaseLayer;
namespace eng {
class Node;
class Label;
}  // namespace eng

struct LayoutElement {
    enum class Kind { Picture, Button, Label };
    eng::Node* node = nullptr;
    Kind kind = Kind::Picture;
    std::string layout;  // of the layout-built layer that holds it
    std::string key;     // its key there; its name or "<unkeyed>" when it has none
    eng::Rect box;       // world bounds, design points
    int order = 0;       // drawing order: later draws over earlier
    bool scrolling = false;  // in a sub-layer that scrolls or turns (a backdrop's wrap-around)
};

// In drawing order. Elements under a clipping rectangle are kept only when they lie wholly
// inside it (rows scrolled half out of a list strip are not judged).
std::vector<LayoutElement> collectElements(TovaEditorBaseLayer* root);
