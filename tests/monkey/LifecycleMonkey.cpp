#include "tests/monkey/LifecycleMonkey.h"

#include "scene/KRApplication.h"
#include "engine/base/Clock.h"
#include "tests/monkey/TouchMonkey.h"

namespace monkey {

namespace {
constexpr double kLeaveChance = 1.0 / 3000;  // per frame in the foreground
constexpr int kLongestAway = 300;            // frames
}  // namespace

bool LifecycleMonkey::frame(TouchMonkey& touches) {
    if (framesLeft_ > 0) {
        if (--framesLeft_ == 0) app_.applicationWillEnterForeground();
        return framesLeft_ > 0;
    }
    if (!random_.chance(kLeaveChance)) return false;
    ++trips_;
    touches.cancelAll();
    app_.applicationDidEnterBackground();
    // Away from a second to two days: timers and the day's gifts see the time jump.
    eng::Clock::advance(random_.chance(0.5) ? random_.between(1, 120) : random_.between(120, 2 * 86400));
    framesLeft_ = random_.between(1, kLongestAway);
    return true;
}

void LifecycleMonkey::comeBack() {
    if (framesLeft_ == 0) return;
    framesLeft_ = 0;
    app_.applicationWillEnterForeground();
}

}  // namespace monkey
