/*
 * Runs per-frame callbacks and keyed timers for opaque targets. Every new entry gets startFrame =
 * frame_ + 1, so it waits until beginFrame() sets a later number. updates_ stays sorted by
 * priority and then order, while timers_ runs in insertion order. Callbacks may schedule and
 * unschedule: during a pass, removal only sets a flag, new updates go to pendingUpdates_ and new
 * timers are appended past the count being walked. The end of the pass erases what was flagged.
 * paused_ is checked at call time and covers a target's updates and timers alike.
 */
#include "engine/director/Scheduler.h"

#include <algorithm>

namespace eng {

namespace {
constexpr double kTimeEpsilon = 1e-6;
// Enough for the nodes of a busy screen that leave the stage and come back.
constexpr size_t kMaxSpareNodes = 64;
}

Scheduler::UpdateEntry* Scheduler::findUpdate(const void* target) {
    for (auto& e : updates_)
        if (e.target == target && !e.removed) return &e;
    for (auto& e : pendingUpdates_)
        if (e.target == target && !e.removed) return &e;
    return nullptr;
}

Scheduler::TimerEntry* Scheduler::findTimer(const void* target, const std::string& key) {
    for (auto& t : timers_)
        if (t.target == target && !t.removed && t.key == key) return &t;
    return nullptr;
}

void Scheduler::scheduleUpdate(const void* target, int priority, Callback fn) {
    // The old entry is flagged first, so a target never has two live updates.
    unscheduleUpdate(target);
    UpdateEntry entry{target, priority, nextOrder_++, std::move(fn), frame_ + 1};
    // An insertion now would shift the entries that runUpdates() walks by index, and one could run
    // twice.
    if (inUpdates_) {
        pendingUpdates_.push_back(std::move(entry));
        return;
    }
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), entry,
                                [](const UpdateEntry& a, const UpdateEntry& b) {
                                    return a.priority < b.priority ||
                                           (a.priority == b.priority && a.order < b.order);
                                });
    updates_.insert(pos, std::move(entry));
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (auto& e : updates_)
        if (e.target == target) e.removed = true;
    for (auto& e : pendingUpdates_)
        if (e.target == target) e.removed = true;
    if (!inUpdates_) mergePending();
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    return const_cast<Scheduler*>(this)->findUpdate(target) != nullptr;
}

void Scheduler::schedule(const void* target, const std::string& key, Callback fn, float interval,
                         unsigned repeat, float delay) {
    unschedule(target, key);
    // A negative interval or delay counts as 0, and an interval of 0 fires every frame.
    TimerEntry t{target, key, std::move(fn), std::max(0.0, double(interval)), std::max(0.0, double(delay)),
                 repeat, 0, 0, false, frame_ + 1};
    t.delayDone = t.delay <= 0.0;
    timers_.push_back(std::move(t));
}

void Scheduler::scheduleOnce(const void* target, const std::string& key, Callback fn, float delay) {
    schedule(target, key, std::move(fn), 0.f, 0, delay);
    // A once-timer waits its delay as its interval.
    if (auto* t = findTimer(target, key)) {
        t->interval = t->delay;
        t->delay = 0;
        t->delayDone = true;
    }
}

void Scheduler::unschedule(const void* target, const std::string& key) {
    for (auto& t : timers_)
        if (t.target == target && t.key == key) t.removed = true;
    // Erasing during runTimers() would shift entries under its index and fixed count, so that pass
    // erases them itself at its end.
    if (!inTimers_)
        timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const TimerEntry& t) { return t.removed; }),
                      timers_.end());
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
    return const_cast<Scheduler*>(this)->findTimer(target, key) != nullptr;
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    unscheduleUpdate(target);
    for (auto& t : timers_)
        if (t.target == target) t.removed = true;
    if (!inTimers_)
        timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const TimerEntry& t) { return t.removed; }),
                      timers_.end());
    // Pausing is keyed by address: a later object at the same address must not start out paused.
    unpause(target);
}

void Scheduler::pauseTarget(const void* target) {
    if (paused_.count(target)) return;
    if (spareNodes_.empty()) {
        paused_.insert(target);
        return;
    }
    auto node = std::move(spareNodes_.back());
    spareNodes_.pop_back();
    // Rewriting the value of a detached set node reuses its allocation for the new target.
    node.value() = target;
    paused_.insert(std::move(node));
}

void Scheduler::resumeTarget(const void* target) { unpause(target); }

void Scheduler::unpause(const void* target) {
    // extract() gives an empty handle for a target that is not paused, so resuming twice does
    // nothing. Beyond kMaxSpareNodes the node is freed with the handle.
    auto node = paused_.extract(target);
    if (node && spareNodes_.size() < kMaxSpareNodes) spareNodes_.push_back(std::move(node));
}

bool Scheduler::isTargetPaused(const void* target) const { return paused_.count(target) != 0; }

void Scheduler::mergePending() {
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](const UpdateEntry& e) { return e.removed; }),
                   updates_.end());
    if (pendingUpdates_.empty()) return;
    std::vector<UpdateEntry> pending;
    pending.swap(pendingUpdates_);
    for (auto& e : pending) {
        // Unscheduled or replaced before it ever ran.
        if (e.removed) continue;
        auto pos = std::upper_bound(updates_.begin(), updates_.end(), e,
                                    [](const UpdateEntry& a, const UpdateEntry& b) {
                                        return a.priority < b.priority ||
                                               (a.priority == b.priority && a.order < b.order);
                                    });
        updates_.insert(pos, std::move(e));
    }
}

void Scheduler::runUpdates(float dt) {
    inUpdates_ = true;
    // Entries added during this step wait in pendingUpdates_; indices stay valid.
    for (size_t i = 0; i < updates_.size(); ++i) {
        if (updates_[i].removed || updates_[i].startFrame > frame_ || paused_.count(updates_[i].target)) continue;
        Callback fn = updates_[i].fn;  // the callback may unschedule itself
        fn(dt);
    }
    inUpdates_ = false;
    mergePending();
}

void Scheduler::runTimers(float dt) {
    inTimers_ = true;
    size_t count = timers_.size();
    for (size_t i = 0; i < count; ++i) {
        TimerEntry* t = &timers_[i];
        // A skipped timer gathers no time, so a paused one resumes with the same wait left.
        if (t->removed || t->startFrame > frame_ || paused_.count(t->target)) continue;
        t->elapsed += dt;
        t->sinceLast += dt;
        if (!t->delayDone) {
            if (t->elapsed + kTimeEpsilon < t->delay) continue;
            t->delayDone = true;
            // The overshoot counts towards the first interval: with a delay of 0.5 and steps of
            // 0.3, the call comes at 0.6 and 0.1 is carried over.
            t->elapsed -= t->delay;
        } else {
            if (t->elapsed + kTimeEpsilon < t->interval) continue;
            // At most one call per frame, with the surplus kept: at interval 1, a step of 2.5
            // calls once, leaves 1.5 and calls again next frame. The epsilon can let elapsed pass
            // just short of the interval, hence the floor at 0.
            t->elapsed = t->interval > 0 ? std::max(0.0, t->elapsed - t->interval) : 0.0;
        }
        float since = float(t->sinceLast);
        t->sinceLast = 0;
        // A repeat of 2 gives three calls: it drops to 1, then to 0, and the third call finds 0
        // and is the last.
        bool last = t->repeat == 0;
        if (!last && t->repeat != kRepeatForever) --t->repeat;
        // Flagged before the call, so the callback already finds the key free and can schedule it
        // again.
        if (last) t->removed = true;
        Callback fn = t->fn;
        fn(since);
        // timers_ may have grown: re-fetch nothing by pointer after the call.
    }
    inTimers_ = false;
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const TimerEntry& t) { return t.removed; }),
                  timers_.end());
}

void Scheduler::clear() {
    spareNodes_.clear();
    updates_.clear();
    pendingUpdates_.clear();
    timers_.clear();
    paused_.clear();
    frame_ = 0;
}

}  // namespace eng
