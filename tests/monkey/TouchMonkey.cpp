/*
 * Plays random gestures into the director as touch events. start() picks a gesture, press() sends
 * Began and stores the finger, and later calls of frame() move it until its frames run out and it
 * ends or is cancelled. A new gesture starts only when no finger is down, so touches finish only
 * while frame() goes on being called, or through cancelAll().
 */
#include "tests/monkey/TouchMonkey.h"

#include <algorithm>

#include "engine/director/Director.h"

namespace monkey {

namespace {
constexpr double kGestureChance = 0.15;  // per frame without a touch down
constexpr double kButtonShare = 0.6;
constexpr int kFingerIds = 4;
eng::Director& director() { return eng::Director::instance(); }
}  // namespace

eng::Vec2 TouchMonkey::anywhere() {
    const eng::Size size = director().getVisibleSize();
    // A little beyond the edges too: touches there must do no harm either.
    return eng::Vec2(random_.between(-8.f, size.width + 8.f), random_.between(-8.f, size.height + 8.f));
}

void TouchMonkey::press(eng::Vec2 at, eng::Vec2 to, int frames, bool cancel) {
    Finger f;
    f.id = nextId_;
    // At most two fingers are down at a time, so cycling through four ids never gives both the
    // same one.
    nextId_ = (nextId_ + 1) % kFingerIds;
    f.at = at;
    // At least 1, as the step below divides by it.
    f.framesLeft = std::max(1, frames);
    // Over 3 frames a 30-point drag steps by 10: Moved at 10 and 20, then Ended at 20, since the
    // last frame sends no move.
    f.step = (to - at) * (1.f / static_cast<float>(f.framesLeft));
    f.cancel = cancel;
    fingers_.push_back(f);
    director().dispatchTouch(eng::TouchPhase::Began, f.id, at);
}

void TouchMonkey::start(const std::vector<eng::Vec2>& buttons) {
    const bool cancel = random_.chance(0.03);
    counts_.cancelled += cancel;
    if (!buttons.empty() && random_.chance(kButtonShare)) {
        const eng::Vec2 at = random_.pick(buttons);
        ++counts_.buttonTaps;
        press(at, at, random_.between(1, 3), cancel);
        return;
    }
    // 0 to 4 taps, 5 to 7 drags, and the rest puts two fingers down, of which only the first may
    // be cancelled.
    const int kind = random_.below(10);
    if (kind < 5) {
        const eng::Vec2 at = anywhere();
        ++counts_.taps;
        press(at, at, random_.between(1, 4), cancel);
    } else if (kind < 8) {
        ++counts_.drags;
        press(anywhere(), anywhere(), random_.between(3, 40), cancel);
    } else {
        ++counts_.multiTouches;
        press(anywhere(), anywhere(), random_.between(2, 20), cancel);
        press(anywhere(), anywhere(), random_.between(1, 20), false);
    }
}

void TouchMonkey::frame(const std::vector<eng::Vec2>& buttons) {
    for (Finger& f : fingers_) {
        if (--f.framesLeft > 0) {
            if (f.step != eng::Vec2()) {
                f.at = f.at + f.step;
                director().dispatchTouch(eng::TouchPhase::Moved, f.id, f.at);
            }
            continue;
        }
        director().dispatchTouch(f.cancel ? eng::TouchPhase::Cancelled : eng::TouchPhase::Ended, f.id, f.at);
    }
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.framesLeft <= 0; }),
                   fingers_.end());
    if (fingers_.empty() && random_.chance(kGestureChance)) start(buttons);
}

void TouchMonkey::cancelAll() {
    // Not added to counts_.cancelled, which counts the gestures drawn to end that way.
    for (const Finger& f : fingers_) director().dispatchTouch(eng::TouchPhase::Cancelled, f.id, f.at);
    fingers_.clear();
}

}  // namespace monkey
