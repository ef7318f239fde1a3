/*
 * Keeps the clock of timed actions and turns it into progress. A zero duration finishes on the
 * first step, before any division, which is how instant actions execute once.
 */
#include "engine/actions/Action.h"

namespace eng {

namespace {
// Steps of 1/60 s summed in floating point must still reach a duration like 0.3 s exactly.
constexpr double kTimeEpsilon = 1e-6;
}

void Action::startWithTarget(Node* target) {
    target_ = target;
    done_ = false;
}

void Action::stop() { target_ = nullptr; }

void IntervalAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

double IntervalAction::advance(double dt) {
    if (done_) return dt;
    elapsed_ += dt;
    if (elapsed_ + kTimeEpsilon >= duration_) {
        update(1.f);
        done_ = true;
        // With a duration of 0.3, reaching 0.32 leaves 0.02. Finishing within the epsilon can make
        // this negative, which would read as still running.
        double rest = elapsed_ - duration_;
        return rest > 0 ? rest : 0;
    }
    update(static_cast<float>(elapsed_ / duration_));
    return -1;
}

void InstantAction::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    executed_ = false;
}

void InstantAction::update(float t) {
    if (t >= 1.f && !executed_) {
        executed_ = true;
        execute();
    }
}

}  // namespace eng
