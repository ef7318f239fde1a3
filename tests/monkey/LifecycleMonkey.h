#pragma once
// The app leaving the foreground at random moments, for a random while (and a random jump of
// the clock), and coming back, through the application object as the host calls it.
#include "tests/monkey/MonkeyRandom.h"

class KRApplication;

namespace monkey {

class TouchMonkey;

class LifecycleMonkey {
public:
    LifecycleMonkey(KRApplication& app, MonkeyRandom& random) : app_(app), random_(random) {}

    // One frame: maybe leaves (touches in progress are cancelled first) or comes back. True
    // while the app stays in the background, when the frame is not stepped.
    bool frame(TouchMonkey& touches);
    // Back in the foreground now, if away.
    void comeBack();
    bool inBackground() const { return framesLeft_ > 0; }
    long trips() const { return trips_; }

private:
    KRApplication& app_;
    MonkeyRandom& random_;
    int framesLeft_ = 0;
    long trips_ = 0;
};

}  // namespace monkey
