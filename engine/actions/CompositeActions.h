/*
 * Declares wrappers that follow the start, advance and stop cycle of Action and add the state
 * needed to track their children. Children are held by reference count from creation on. The
 * progress fields are set again by startWithTarget, so they mean nothing before the first start.
 */
#pragma once
// Actions made of actions: sequence, spawn, repeat, repeat for ever, sine ease-out, and an
// action aimed at another node.
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"

namespace eng {

// Runs its children one after another; its duration is the sum of theirs.
class Sequence : public Action {
public:
    static Sequence* create(std::initializer_list<Action*> actions);
    static Sequence* create(const std::vector<Action*>& actions);
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    void stop() override;
    double duration() const override;

private:
    std::vector<RefPtr<Action>> actions_;
    // Index of the child whose turn it is; equals actions_.size() once all have finished.
    size_t current_ = 0;
    // Keeps advance from starting the current child twice, and stop from touching one that has not
    // started.
    bool currentStarted_ = false;
};

// Runs its children side by side and ends with the last; its duration is that of the longest.
class Spawn : public Action {
public:
    static Spawn* create(std::initializer_list<Action*> actions);
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    void stop() override;
    double duration() const override;

private:
    std::vector<RefPtr<Action>> actions_;
    // Uses the same indexes as actions_, and is sized at each start.
    std::vector<bool> finished_;
};

class Repeat : public Action {
public:
    static Repeat* create(Action* inner, unsigned times);
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    void stop() override;
    double duration() const override;

private:
    RefPtr<Action> inner_;
    unsigned times_ = 0;
    // Rounds completed since the start, up to times_.
    unsigned count_ = 0;
    bool innerStarted_ = false;
};

class RepeatForever : public Action {
public:
    static RepeatForever* create(Action* inner);
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    void stop() override;
    double duration() const override { return kForever; }

private:
    RefPtr<Action> inner_;
    bool innerStarted_ = false;
};

// Sine ease-out over an interval action: fast start, gentle end.
class EaseSineOut : public IntervalAction {
public:
    static EaseSineOut* create(IntervalAction* inner);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    explicit EaseSineOut(IntervalAction* inner);
    // Receives eased progress through update, on the time of this action.
    RefPtr<IntervalAction> inner_;
};

// Runs `action` on `target` whatever node runs this action.
class TargetedAction : public Action {
public:
    static TargetedAction* create(Node* target, Action* action);
    ~TargetedAction() override;
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    void stop() override;
    double duration() const override { return action_->duration(); }

private:
    Node* forced_ = nullptr;  // retained
    RefPtr<Action> action_;
};

}  // namespace eng
