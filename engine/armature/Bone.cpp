/*
 * Builds a bone from its data and keeps one child sprite in step with the chosen display. Display
 * changes from addDisplay, changeDisplayWithIndex and setMovementDisplay all end in showDisplay,
 * which alone sets displayIndex_ and creates the sprite when first needed. The picture is drawn
 * through drawDisplay, because visit does nothing here.
 */
#include "engine/armature/Bone.h"

#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"

namespace eng {

Bone* Bone::create(const BoneData& data) {
    return makeAutoreleased<Bone>(data);
}

bool Bone::init(const BoneData& data) {
    if (!Node::init()) return false;
    boneName_ = data.name;
    rest_ = data;
    drawZ_ = data.z;
    setName(data.name);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    // A missing frame (logged by the cache) leaves its display empty.
    SpriteFrameCache& cache = SpriteFrameCache::instance();
    // Each name takes a slot even when its lookup yields null, so the display indices in the data
    // still match.
    for (const std::string& frameName : data.displays) displays_.emplace_back(cache.getSpriteFrameByName(frameName));
    // Comes after the displays are filled, because it shows the rest display.
    resetToRest();
    return true;
}

SpriteFrame* Bone::getDisplayFrame(int index) const {
    if (index < 0 || size_t(index) >= displays_.size()) return nullptr;
    return displays_[size_t(index)].get();
}

void Bone::addDisplay(SpriteFrame* frame, int index) {
    if (!frame) {
        log("Bone '%s': no sprite frame to add as display %d", boneName_.c_str(), index);
        return;
    }
    // An appended frame lands at the end whatever index was asked for: with 2 displays, index 7
    // fills slot 2.
    if (index < 0 || size_t(index) >= displays_.size()) {
        displays_.emplace_back(frame);
        return;
    }
    displays_[size_t(index)] = frame;
    // The sprite still holds the replaced frame, so it must be refreshed.
    if (index == displayIndex_) showDisplay(index);
}

void Bone::addDisplay(const std::string& frameName, int index) {
    // A missing frame is logged by the cache and adds nothing.
    if (SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(frameName)) addDisplay(frame, index);
}

void Bone::changeDisplayWithIndex(int index, bool force) {
    // The size is cast to int because -1 compared with a size_t would become a huge number and be
    // refused.
    if (index < -1 || index >= int(displays_.size())) {
        log("Bone '%s': no display %d (it has %d)", boneName_.c_str(), index, int(displays_.size()));
        return;
    }
    displayForced_ = force;
    showDisplay(index);
}

void Bone::setMovementDisplay(int index) {
    if (!displayForced_) showDisplay(index);
}

void Bone::showDisplay(int index) {
    displayIndex_ = index;
    SpriteFrame* frame = getDisplayFrame(index);
    if (!frame) {
        // Hidden rather than removed, so the next display with a frame reuses the same sprite.
        if (sprite_) sprite_->setVisible(false);
        return;
    }
    if (!sprite_) {
        sprite_ = Sprite::createWithSpriteFrame(frame);
        if (!sprite_) return;
        sprite_->setAnchorPoint(Vec2(0.5f, 0.5f));
        sprite_->setPosition(Vec2());
        // Picks up an opacity that was set while there was no sprite.
        sprite_->setOpacity(displayOpacity_);
        addChild(sprite_);
    } else {
        sprite_->setSpriteFrame(frame);
    }
    sprite_->setVisible(true);
}

void Bone::setDisplayOpacity(uint8_t opacity) {
    displayOpacity_ = opacity;
    if (sprite_) sprite_->setOpacity(opacity);
}

void Bone::resetToRest() {
    setPosition(Vec2(rest_.x, rest_.y));
    setRotation(rest_.rotation);
    setScale(rest_.scaleX, rest_.scaleY);
    setDisplayOpacity(255);
    // Goes through the movement path, so a forced display survives the reset.
    setMovementDisplay(rest_.display);
}

bool Bone::getDisplayRect(Rect& out) const {
    if (!sprite_ || !sprite_->isVisible() || !isVisible()) return false;
    const Size size = sprite_->getContentSize();
    // Matches the centred anchor: a 40 by 20 picture gives (-20, -10, 40, 20).
    out = Rect(-size.width * 0.5f, -size.height * 0.5f, size.width, size.height);
    return true;
}

void Bone::drawDisplay(Renderer& renderer, const Affine& boneToWorld) {
    if (sprite_) sprite_->visit(renderer, boneToWorld);
}

void Bone::visit(Renderer&, const Affine&) {}

}  // namespace eng
