#pragma once
// Actions change a node over time. Time runs from the first step the action gets (the
// action step of the frame after it was started) and every step adds that frame's dt; an
// action that finishes inside a step hands the rest of the step to whatever follows it, so
// sequences keep exact time. Instant actions run on the step that reaches them.
#include <limits>

#include "engine/base/Ref.h"

namespace eng {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Binds the action to its target and resets its clock; called when it first steps.
    virtual void startWithTarget(Node* target);
    // Advances by dt seconds. Returns the time left over once the action has finished (>= 0),
    // or a negative value while it is still running.
    virtual double advance(double dt) = 0;
    virtual void stop();
    virtual double duration() const = 0;
    bool isDone() const { return done_; }
    // Only its keeper holds the action: no node, sequence or frame still uses it, so it may be
    // run again (it restarts from its beginning). Kept actions spare a frame's allocations.
    bool isFreeToRerun() const { return referenceCount() == 1; }

    Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Action() = default;
    Node* target_ = nullptr;
    bool done_ = false;
    int tag_ = kInvalidTag;
};

// An action with a fixed duration, driven by its normalised progress t in [0, 1].
class IntervalAction : public Action {
public:
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    double duration() const override { return duration_; }
    // Applies progress t (0 at start, 1 at the end).
    virtual void update(float t) = 0;

protected:
    explicit IntervalAction(double duration) : duration_(duration < 0 ? 0 : duration) {}
    double duration_;
    double elapsed_ = 0;
};

// An action that happens at once.
class InstantAction : public IntervalAction {
public:
    void startWithTarget(Node* target) override;
    void update(float t) override;
    virtual void execute() = 0;

protected:
    InstantAction() : IntervalAction(0) {}
    bool executed_ = false;
};

constexpr double kForever = std::numeric_limits<double>::infinity();

}  // namespace eng
