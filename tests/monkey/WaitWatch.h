#pragma once
// Watches the wait layer's raises and lowerings over a run, in the game's frames: the oldest
// wait still up must be younger than a bound. Raises and lowerings carry no tag, so they pair
// first in, first out; the waits still up are then taken to be the newest raises, which can
// only make them look younger: a wait older than the bound is always a wait that stayed up.
#include <cstdint>
#include <deque>

#include "engine/events/EventListener.h"

namespace monkey {

class WaitWatch {
public:
    WaitWatch();
    ~WaitWatch();
    WaitWatch(const WaitWatch&) = delete;
    WaitWatch& operator=(const WaitWatch&) = delete;

    // Frames the oldest wait still up has lasted (0 when none is up); the longest seen so far.
    uint64_t oldestUp() const;
    uint64_t longestUp() const { return longest_; }
    // Call once a frame.
    void frame();

private:
    std::deque<uint64_t> raised_;  // the frame of each wait still up, oldest first
    uint64_t longest_ = 0;
    eng::EventListenerCustom* show_ = nullptr;
    eng::EventListenerCustom* hide_ = nullptr;
};

}  // namespace monkey
