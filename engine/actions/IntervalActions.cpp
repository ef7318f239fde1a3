/*
 * Each action reads its start value from the node in startWithTarget, and update(t) computes the
 * new value from that start and the progress t. Nothing is added up from step to step, so uneven
 * steps cause no drift and t = 1 gives the end value.
 */
#include "engine/actions/IntervalActions.h"

#include <cmath>

#include "engine/nodes/Node.h"

namespace eng {

DelayTime* DelayTime::create(float d) { return autoreleased(new DelayTime(d)); }

MoveBy* MoveBy::create(float d, const Vec2& delta) { return autoreleased(new MoveBy(d, delta)); }

void MoveBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (target_) target_->setPosition(start_ + delta_ * t);
}

MoveTo* MoveTo::create(float d, const Vec2& p) { return autoreleased(new MoveTo(d, p)); }

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // The base has just stored start_, which this needs. From (10, 0) to (30, 0) the delta is (20,
    // 0), so t = 0.5 gives (20, 0).
    delta_ = end_ - start_;
}

ScaleTo* ScaleTo::create(float d, float s) { return autoreleased(new ScaleTo(d, s, s)); }

ScaleTo* ScaleTo::create(float d, float sx, float sy) { return autoreleased(new ScaleTo(d, sx, sy)); }

void ScaleTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (target_) target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

RotateBy* RotateBy::create(float d, float deg) { return autoreleased(new RotateBy(d, deg)); }

void RotateBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

FadeTo* FadeTo::create(float d, uint8_t o) { return autoreleased(new FadeTo(d, o)); }

void FadeTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    float v = start_ + (float(end_) - float(start_)) * t;
    // Rounds to the nearest step instead of cutting off: fading from 255 to 0, t = 0.25 gives
    // 191.25, set as 191.
    target_->setOpacity(static_cast<uint8_t>(std::lround(v)));
}

}  // namespace eng
