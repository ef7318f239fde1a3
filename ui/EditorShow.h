#pragma once
// One built sub-layer of a layout-built layer: its node, scroll (or turn) speed, key, and the
// element nodes built into it in build order.
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/nodes/Node.h"

struct EditorShow {
    // Held so that a node a screen takes out of the tree stays valid here; the tree owns it.
    eng::RefPtr<eng::Node> node;
    float speed = 0.f;
    std::string key;
    std::vector<eng::RefPtr<eng::Node>> elements;
};
