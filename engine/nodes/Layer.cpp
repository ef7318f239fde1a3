/*
 * Gives a node the window's size and, for the colour variant, fills that area or a given one with
 * a single quad. The fill colour is kept as the node's own colour and opacity, so tints and fades
 * inherited from parents apply to it.
 */
#include "engine/nodes/Layer.h"

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"

namespace eng {

Layer::Layer() {
    // Position then means the bottom-left corner, while scaling and rotation still turn about the
    // centre.
    ignoreAnchorForPosition_ = true;
    anchorPoint_ = Vec2(0.5f, 0.5f);
}

Layer* Layer::create() { return makeAutoreleased<Layer>(); }

bool Layer::init() {
    setContentSize(Director::instance().getWinSize());
    return true;
}

LayerColor* LayerColor::create(const Color4B& color) {
    Size s = Director::instance().getWinSize();
    return create(color, s.width, s.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    // Built by hand because this init() takes arguments. The new reference goes to the autorelease
    // pool, or is dropped on failure.
    auto* l = new LayerColor();
    if (l->init(color, width, height)) {
        l->autorelease();
        return l;
    }
    l->release();
    return nullptr;
}

bool LayerColor::init() {
    Size s = Director::instance().getWinSize();
    return init(Color4B(0, 0, 0, 0), s.width, s.height);
}

bool LayerColor::init(const Color4B& color, float width, float height) {
    setContentSize(Size(width, height));
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const Affine& m) {
    if (displayedOpacity_ == 0) return;
    Quad q;
    float w = contentSize_.width, h = contentSize_.height;
    q.corners[0] = m.apply({0, 0});
    q.corners[1] = m.apply({w, 0});
    q.corners[2] = m.apply({w, h});
    q.corners[3] = m.apply({0, h});
    q.color = Color4B(displayedColor_.r, displayedColor_.g, displayedColor_.b, displayedOpacity_);
    renderer.drawQuad(nullptr, q);
}

}  // namespace eng
