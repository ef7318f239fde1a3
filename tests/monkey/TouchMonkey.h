#pragma once
// Random touches over the visible area: taps, drags, two-finger touches and the odd cancelled
// touch, with the buttons of the current screen favoured so that every screen is reached.
#include <vector>

#include "engine/base/Geometry.h"
#include "tests/monkey/MonkeyRandom.h"

namespace monkey {

class TouchMonkey {
public:
    struct Counts {
        long taps = 0;
        long buttonTaps = 0;
        long drags = 0;
        long multiTouches = 0;
        long cancelled = 0;
    };

    explicit TouchMonkey(MonkeyRandom& random) : random_(random) {}

    // One frame: moves and ends the touches in progress, maybe starts a gesture (on one of
    // `buttons` more often than not).
    void frame(const std::vector<eng::Vec2>& buttons);
    // Cancels every touch in progress (the app leaves the foreground).
    void cancelAll();
    bool idle() const { return fingers_.empty(); }
    const Counts& counts() const { return counts_; }

private:
    struct Finger {
        int id = 0;
        eng::Vec2 at;
        eng::Vec2 step;     // moved by this every frame
        int framesLeft = 0;  // ended when it reaches 0
        bool cancel = false;
    };
    void start(const std::vector<eng::Vec2>& buttons);
    eng::Vec2 anywhere();
    void press(eng::Vec2 at, eng::Vec2 to, int frames, bool cancel);

    MonkeyRandom& random_;
    std::vector<Finger> fingers_;
    int nextId_ = 0;
    Counts counts_;
};

}  // namespace monkey
