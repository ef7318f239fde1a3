/*
 * Declares actions that turn progress into a property of the node. The end value or change is
 * fixed at creation and the start value is read in startWithTarget, so update must not run before
 * it.
 */
#pragma once
// Actions with a duration: wait, move, scale, rotate, fade. Start values are taken when the
// action first steps.
#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace eng {

// Only takes up time, as a gap in a Sequence for example; its update changes nothing.
class DelayTime : public IntervalAction {
public:
    static DelayTime* create(float duration);
    void update(float) override {}
    // For a kept delay, before it is run again.
    void setDuration(float duration) { duration_ = duration < 0 ? 0 : duration; }

private:
    explicit DelayTime(double d) : IntervalAction(d) {}
};

// Moves by an offset from wherever the target is at the start. MoveTo reuses its update and
// supplies its own delta_.
class MoveBy : public IntervalAction {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy(double d, Vec2 delta) : IntervalAction(d), delta_(delta) {}
    Vec2 delta_;
    Vec2 start_;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;

private:
    // The empty delta is filled in by startWithTarget, once the start position is known.
    MoveTo(double d, Vec2 end) : MoveBy(d, Vec2()), end_(end) {}
    Vec2 end_;
};

class ScaleTo : public IntervalAction {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    ScaleTo(double d, float sx, float sy) : IntervalAction(d), endX_(sx), endY_(sy) {}
    float endX_, endY_;
    // Overwritten with the node's current scale at each start.
    float startX_ = 1, startY_ = 1;
};

class RotateBy : public IntervalAction {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateBy(double d, float deg) : IntervalAction(d), delta_(deg) {}
    // A change, not an end angle: 90 on a node at 30 ends at 120.
    float delta_;
    float start_ = 0;
};

class FadeTo : public IntervalAction {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo(double d, uint8_t o) : IntervalAction(d), end_(o) {}
    uint8_t end_;
    uint8_t start_ = 255;
};

// Fades up from the current opacity, not from 0, so a node already at 255 shows no change.
struct FadeIn {
    static FadeTo* create(float duration) { return FadeTo::create(duration, 255); }
};
struct FadeOut {
    static FadeTo* create(float duration) { return FadeTo::create(duration, 0); }
};

}  // namespace eng
