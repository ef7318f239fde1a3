/*
 * Drives child actions through one protocol: startWithTarget, advance on each step, then stop. A
 * negative result from advance means still running; zero or more means finished, with that much of
 * the step unused. Sequence and the repeats pass this rest on within the same call, so no time is
 * lost between children. EaseSineOut works differently and feeds changed progress to its child's
 * update. A child's call-back can stop the wrapper itself, which is why the loops look at target_
 * again after a child has run.
 */
#include "engine/actions/CompositeActions.h"

#include <algorithm>
#include <cmath>

#include "engine/nodes/Node.h"

namespace eng {

// ---- Sequence ----

Sequence* Sequence::create(std::initializer_list<Action*> actions) {
    return create(std::vector<Action*>(actions));
}

Sequence* Sequence::create(const std::vector<Action*>& actions) {
    auto* s = new Sequence();
    // Null pointers are skipped, so the list may hold fewer children than were passed.
    for (Action* a : actions)
        if (a) s->actions_.emplace_back(a);
    return autoreleased(s);
}

// No child starts here. Each starts when its turn comes, so a MoveTo placed after a MoveBy reads
// the position the MoveBy left.
void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

double Sequence::advance(double dt) {
    if (done_) return dt;
    double remaining = dt;
    while (current_ < actions_.size()) {
        RefPtr<Action> a = actions_[current_];
        if (!currentStarted_) {
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        Node* target = target_;
        double left = a->advance(remaining);
        if (left < 0) return -1;
        a->stop();
        // The step may have stopped this sequence (a call-back that stops all actions).
        if (target_ != target || done_) return left;
        ++current_;
        currentStarted_ = false;
        // If the child returns 0.02 from a step of 0.05, the next child starts at once and
        // advances by 0.02.
        remaining = left;
    }
    done_ = true;
    return remaining;
}

void Sequence::stop() {
    // Earlier children were stopped as they finished and later ones have not started, so only the
    // current one can need stopping.
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    currentStarted_ = false;
    Action::stop();
}

double Sequence::duration() const {
    double d = 0;
    for (const auto& a : actions_) d += a->duration();
    return d;
}

// ---- Spawn ----

Spawn* Spawn::create(std::initializer_list<Action*> actions) {
    auto* s = new Spawn();
    for (Action* a : actions)
        if (a) s->actions_.emplace_back(a);
    return autoreleased(s);
}

void Spawn::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    // All children start before any of them advances, so none sees a node already changed by
    // another's step.
    for (auto& a : actions_) a->startWithTarget(target);
}

double Spawn::advance(double dt) {
    if (done_) return dt;
    double leftover = dt;
    bool all = true;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        RefPtr<Action> a = actions_[i];
        double left = a->advance(dt);
        if (left < 0) {
            all = false;
        } else {
            finished_[i] = true;
            a->stop();
            // The smallest rest belongs to the child that ran longest: rests of 0.04 and 0.01 give
            // 0.01. Children finished in earlier steps were skipped above and do not count.
            leftover = std::min(leftover, left);
        }
        if (!target_) return -1;  // stopped from inside
    }
    if (!all) return -1;
    done_ = true;
    return leftover;
}

// finished_ is empty until the first start, so the size check keeps an early stop away from
// children that never started.
void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (i < finished_.size() && !finished_[i]) actions_[i]->stop();
    Action::stop();
}

double Spawn::duration() const {
    double d = 0;
    for (const auto& a : actions_) d = std::max(d, a->duration());
    return d;
}

// ---- Repeat ----

Repeat* Repeat::create(Action* inner, unsigned times) {
    auto* r = new Repeat();
    r->inner_ = inner;
    r->times_ = times;
    return autoreleased(r);
}

void Repeat::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    count_ = 0;
    innerStarted_ = false;
}

// Each round starts the inner action afresh, so a MoveBy goes on from where the last round ended.
// With times_ at 0 or no inner action the loop is skipped and the whole dt comes back unused.
double Repeat::advance(double dt) {
    if (done_) return dt;
    double remaining = dt;
    while (count_ < times_ && inner_) {
        if (!innerStarted_) {
            inner_->startWithTarget(target_);
            innerStarted_ = true;
        }
        double left = inner_->advance(remaining);
        if (left < 0) return -1;
        inner_->stop();
        innerStarted_ = false;
        ++count_;
        remaining = left;
        // Stopped from inside: another round would start the inner action on a null target.
        if (!target_) return remaining;
    }
    done_ = true;
    return remaining;
}

void Repeat::stop() {
    if (innerStarted_ && inner_) inner_->stop();
    innerStarted_ = false;
    Action::stop();
}

double Repeat::duration() const { return inner_ ? inner_->duration() * times_ : 0; }

// ---- RepeatForever ----

RepeatForever* RepeatForever::create(Action* inner) {
    auto* r = new RepeatForever();
    r->inner_ = inner;
    return autoreleased(r);
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    innerStarted_ = false;
}

// Returns -1 on every path, so it runs until something stops it. One step holds at most 1000
// rounds; time left after those is dropped.
double RepeatForever::advance(double dt) {
    if (!inner_) return -1;
    double remaining = dt;
    // An inner action without duration runs once per step, not endlessly within one.
    for (int guard = 0; guard < 1000; ++guard) {
        if (!innerStarted_) {
            inner_->startWithTarget(target_);
            innerStarted_ = true;
        }
        double left = inner_->advance(remaining);
        if (left < 0) return -1;
        inner_->stop();
        innerStarted_ = false;
        if (!target_ || inner_->duration() <= 0) return -1;
        remaining = left;
    }
    return -1;
}

void RepeatForever::stop() {
    if (innerStarted_ && inner_) inner_->stop();
    innerStarted_ = false;
    Action::stop();
}

// ---- EaseSineOut ----

EaseSineOut::EaseSineOut(IntervalAction* inner) : IntervalAction(inner ? inner->duration() : 0), inner_(inner) {}

EaseSineOut* EaseSineOut::create(IntervalAction* inner) { return autoreleased(new EaseSineOut(inner)); }

void EaseSineOut::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

// Only the inner action's update is called, not its advance. At t = 1/3 it gets sin(30 degrees) =
// 0.5, half its way after a third of the time; at t = 1 it gets 1.
void EaseSineOut::update(float t) {
    if (inner_) inner_->update(std::sin(t * 3.14159265358979f / 2.f));
}

void EaseSineOut::stop() {
    if (inner_) inner_->stop();
    IntervalAction::stop();
}

// ---- TargetedAction ----

TargetedAction* TargetedAction::create(Node* target, Action* action) {
    auto* t = new TargetedAction();
    t->forced_ = target;
    if (target) target->retain();
    t->action_ = action;
    return autoreleased(t);
}

TargetedAction::~TargetedAction() {
    // Balances the retain in create.
    if (forced_) forced_->release();
}

// The inner action is started directly, not added to the manager under forced_, so pausing or
// removing the actions of forced_ does not reach it.
void TargetedAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (action_) action_->startWithTarget(forced_);
}

double TargetedAction::advance(double dt) {
    // With no action or no node the step is handed back whole, which callers read as finished.
    if (!action_ || !forced_) return dt;
    double left = action_->advance(dt);
    if (left >= 0) done_ = true;
    return left;
}

void TargetedAction::stop() {
    if (action_) action_->stop();
    Action::stop();
}

}  // namespace eng
