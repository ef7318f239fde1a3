/*
 * Flattens the visible nodes under a layer into a list in the order they are drawn. The walk takes
 * two things down with it: the nearest enclosing editor layer, which supplies layout name, key,
 * button status and scrolling, and the clipping rectangle in force. Each node is visited after its
 * children of negative z and before the others, so a later entry is drawn over an earlier one. The
 * list holds plain node pointers and is valid only while the scene keeps those nodes.
 */
#include "desktop/gallery/LayoutElements.h"

#include <algorithm>

#include "engine/armature/Armature.h"
#include "engine/nodes/ClippingRectNode.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/NinePatchSprite.h"
#include "engine/nodes/Sprite.h"
#include "ui/TovaEditorBaseLayer.h"
#include "ui/TovaEditorConfig.h"
#include "ui/UnitType.h"

namespace {

// An armature is one picture: the bounds of all its bones' displays.
eng::Rect armatureBox(const eng::Node* node) {
    eng::Rect box;
    bool any = false;
    for (const eng::Node* child : node->getChildren()) {
        if (!child->isVisible()) continue;
        // Joins the child's own box with that of its descendants, since displays can hang at any
        // depth.
        for (const eng::Rect& r : {child->getWorldBoundingBox(), armatureBox(child)}) {
            if (r.size.width <= 0.f || r.size.height <= 0.f) continue;
            // Starts from the first real box. Joining with the initial empty one would pull in the
            // origin: a box of 20x20 at (100, 100) would grow to 120x120.
            if (!any) box = r;
            const float x0 = std::min(box.minX(), r.minX()), y0 = std::min(box.minY(), r.minY());
            const float x1 = std::max(box.maxX(), r.maxX()), y1 = std::max(box.maxY(), r.maxY());
            box = eng::Rect(x0, y0, x1 - x0, y1 - y0);
            any = true;
        }
    }
    return box;
}

bool inside(const eng::Rect& inner, const eng::Rect& outer) {
    return inner.minX() >= outer.minX() - 0.5f && inner.maxX() <= outer.maxX() + 0.5f &&
           inner.minY() >= outer.minY() - 0.5f && inner.maxY() <= outer.maxY() + 0.5f;
}

// An element without a key is named by the picture or font of its layout row: the n-th element
// of a sub-layer comes from the n-th row of that sub-layer that builds one.
std::string rowName(const TovaEditorBaseLayer* owner, const eng::Node* node) {
    for (const EditorShow& show : owner->getShows()) {
        // A sub-layer without a node has no tag to find its rows by.
        if (!show.node) continue;
        const auto at = std::find_if(show.elements.begin(), show.elements.end(),
                                     [&](const auto& element) { return element.get() == node; });
        if (at == show.elements.end()) continue;
        std::vector<const EditorData*> rows;
        // Keeps just the rows that build an element in this sub-layer, in their order, so that a
        // row's position matches the element's.
        for (const EditorData& row : TovaEditorConfig::getInstance()->getDataByName(owner->getLayoutName()))
            if (row.layer == show.node->getTag() && row.type != "layer" &&
                getUnitTypeOfString(row.type) != UnitTypeXiaoguotu)
                rows.push_back(&row);
        const size_t index = size_t(at - show.elements.begin());
        // The n-th row is trusted only when both counts agree; otherwise a wrong picture could be
        // named. The fallback gives the third element of a sub-layer keyed "list" the name
        // "list[2]".
        if (rows.size() == show.elements.size()) return rows[index]->fullpath;
        return show.key + "[" + std::to_string(index) + "]";
    }
    return {};
}

struct Walk {
    TovaEditorBaseLayer* root;
    std::vector<LayoutElement> elements;
    int order = 0;

    // Dialogs and full-screen panels opened on the state are states of their own.
    bool isOpenedOnTop(const eng::Node* node) const {
        // The root is exempt, so a dialog that swallows all touches can itself be the layer under
        // check.
        const auto* layer = dynamic_cast<const TovaEditorBaseLayer*>(node);
        return layer && layer != root && layer->getSwallow() == SwallowAll;
    }

    bool isScrolling(const TovaEditorBaseLayer* owner, const eng::Node* node) const {
        // The sub-layer that contains the node decides: it scrolls if it has a speed or if the
        // whole layer is a sphere. A node outside the sub-layers does not scroll.
        for (const EditorShow& show : owner->getShows())
            if (show.node && show.node->isAncestorOf(node))
                return show.speed != 0.f || owner->getDesc().sphere;
        return false;
    }

    void add(eng::Node* node, TovaEditorBaseLayer* owner, const eng::Rect* clip) {
        LayoutElement element;
        element.node = node;
        // The order of these tests matters: a label that acts as a button stays a label and gets
        // the text checks, and a picture that acts as a button becomes a button. Other node types
        // are dropped, though visit() still walks their children.
        if (dynamic_cast<eng::Label*>(node)) element.kind = LayoutElement::Kind::Label;
        else if (owner && owner->isButton(node)) element.kind = LayoutElement::Kind::Button;
        else if (dynamic_cast<eng::Sprite*>(node) || dynamic_cast<eng::NinePatchSprite*>(node) ||
                 dynamic_cast<eng::Armature*>(node))
            element.kind = LayoutElement::Kind::Picture;
        else return;
        element.box = dynamic_cast<eng::Armature*>(node) ? armatureBox(node) : node->getWorldBoundingBox();
        // Nothing can be seen of an empty or fully transparent element, so it gets no entry.
        if (element.box.size.width <= 0.f || element.box.size.height <= 0.f || node->getDisplayedOpacity() == 0) return;
        // An element cut by the clip's edge is left out, because its full box would claim area
        // that is not drawn.
        if (clip && !inside(element.box, *clip)) return;
        element.layout = owner ? owner->getLayoutName() : std::string();
        element.key = owner ? owner->keyOf(node) : std::string();
        // Names are tried from the most to the least specific: the layer's key, the node's name,
        // the layout row. The allow list matches on the result, so a new key for an element also
        // calls for a change there.
        if (element.key.empty()) element.key = node->getName();
        if (element.key.empty() && owner) element.key = rowName(owner, node);
        if (element.key.empty()) element.key = "<unkeyed>";
        element.scrolling = owner && isScrolling(owner, node);
        // Counted only after the rejections above, so it equals the element's index in the list.
        element.order = order++;
        elements.push_back(element);
    }

    void visit(eng::Node* node, TovaEditorBaseLayer* owner, const eng::Rect* clip) {
        // Leaves out the whole subtree, not just the node.
        if (!node->isVisible() || isOpenedOnTop(node)) return;
        // A nested layer owns itself and what lies below it, so its elements are reported under
        // its own layout.
        if (auto* layer = dynamic_cast<TovaEditorBaseLayer*>(node)) owner = layer;
        // Lives in this call because clip may point to it while the children are visited.
        eng::Rect clipRect;
        if (auto* clipping = dynamic_cast<eng::ClippingRectNode*>(node)) {
            clipRect = worldClip(clipping);
            clip = &clipRect;
        }
        if (dynamic_cast<eng::Armature*>(node)) {  // its bones are not elements of their own
            add(node, owner, clip);
            return;
        }
        const std::vector<eng::Node*>& children = node->getChildren();
        size_t i = 0;
        // Relies on the children being sorted by z: the loop stops at the first one that is not
        // negative, and the node itself is added between the two groups.
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) visit(children[i], owner, clip);
        add(node, owner, clip);
        for (; i < children.size(); ++i) visit(children[i], owner, clip);
    }

    static eng::Rect worldClip(const eng::ClippingRectNode* node) {
        return node->worldClippingRect(node->getNodeToWorldTransform());
    }
};

}  // namespace

// A null root gives an empty list.
std::vector<LayoutElement> collectElements(TovaEditorBaseLayer* root) {
    Walk walk{root, {}};
    if (root) walk.visit(root, root, nullptr);
    return walk.elements;
}
