/*
 * Draws a node's subtree inside a clip rectangle that visit pushes on the renderer beforehand and
 * pops afterwards. The rectangle is recomputed on each visit from region_ and the current
 * transforms, so changes to either show at the next visit.
 */
#include "engine/nodes/ClippingRectNode.h"

#include <algorithm>

namespace eng {

ClippingRectNode::ClippingRectNode() = default;

ClippingRectNode* ClippingRectNode::create() { return makeAutoreleased<ClippingRectNode>(); }

ClippingRectNode* ClippingRectNode::create(const Rect& clippingRegion) {
    return makeAutoreleased<ClippingRectNode>(clippingRegion);
}

bool ClippingRectNode::init() { return Node::init(); }

bool ClippingRectNode::init(const Rect& clippingRegion) {
    if (!init()) return false;
    region_ = clippingRegion;
    return true;
}

// All four corners are needed because rotation or mirroring can make any of them the extreme one.
// A 10 by 20 region at the origin, turned by 90 degrees, spans x from -20 to 0 and y from 0 to 10.
Rect ClippingRectNode::worldClippingRect(const Affine& nodeToWorld) const {
    const Vec2 pts[4] = {nodeToWorld.apply({region_.minX(), region_.minY()}),
                         nodeToWorld.apply({region_.maxX(), region_.minY()}),
                         nodeToWorld.apply({region_.maxX(), region_.maxY()}),
                         nodeToWorld.apply({region_.minX(), region_.maxY()})};
    float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (const Vec2& p : pts) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

void ClippingRectNode::visit(Renderer& renderer, const Affine& parentToWorld) {
    if (!isVisible()) return;
    if (!enabled_) return Node::visit(renderer, parentToWorld);
    // The region is in this node's own space, so its transform is combined with the parent's here;
    // Node::visit still receives the parent's alone.
    renderer.pushClip(worldClippingRect(parentToWorld.concat(getNodeToParentTransform())));
    Node::visit(renderer, parentToWorld);
    renderer.popClip();
}

}  // namespace eng
