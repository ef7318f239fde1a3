#pragma once
// Per-frame updates (ordered by priority, then by scheduling order) and keyed timers.
// Targets are opaque owners (usually nodes): pausing a target pauses all of its entries.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace eng {

class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned kRepeatForever = ~0u;

    // One per-frame update per target; scheduling again replaces it (and its priority).
    void scheduleUpdate(const void* target, int priority, Callback fn);
    void unscheduleUpdate(const void* target);
    bool isUpdateScheduled(const void* target) const;

    // A timer under (target, key): first call after `delay` (or `interval` when delay is 0),
    // then every `interval` seconds, `repeat` further times. Scheduling an existing key
    // replaces it. The callback gets the time since its previous call.
    void schedule(const void* target, const std::string& key, Callback fn, float interval,
                  unsigned repeat = kRepeatForever, float delay = 0.f);
    void scheduleOnce(const void* target, const std::string& key, Callback fn, float delay);
    void unschedule(const void* target, const std::string& key);
    bool isScheduled(const void* target, const std::string& key) const;

    void unscheduleAllForTarget(const void* target);
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Frame steps, called by the director in this order after beginFrame(). Anything scheduled
    // during a frame (or between frames) first runs in the next frame.
    void beginFrame(uint64_t frame) { frame_ = frame; }
    void runUpdates(float dt);
    void runTimers(float dt);

    void clear();

private:
    struct UpdateEntry {
        const void* target;
        int priority;
        uint64_t order;
        Callback fn;
        uint64_t startFrame;
        bool removed = false;
    };
    struct TimerEntry {
        const void* target;
        std::string key;
        Callback fn;
        double interval;
        double delay;
        unsigned repeat;      // further calls after the next one
        double elapsed = 0;
        double sinceLast = 0;
        bool delayDone;
        uint64_t startFrame;
        bool removed = false;
    };

    void mergePending();
    void unpause(const void* target);
    UpdateEntry* findUpdate(const void* target);
    TimerEntry* findTimer(const void* target, const std::string& key);

    std::vector<UpdateEntry> updates_;
    std::vector<UpdateEntry> pendingUpdates_;
    std::vector<TimerEntry> timers_;
    std::unordered_set<const void*> paused_;
    // Set entries of targets resumed or let go, kept so that pausing again (a node leaving the
    // stage and coming back) costs no allocation.
    std::vector<std::unordered_set<const void*>::node_type> spareNodes_;
    uint64_t nextOrder_ = 0;
    uint64_t frame_ = 0;
    bool inUpdates_ = false;
    bool inTimers_ = false;
};

}  // namespace eng
