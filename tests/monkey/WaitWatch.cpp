/*
 * Times the wait layer from its show and hide events: each show queues the current frame, each
 * hide drops the oldest, and frame() keeps the longest wait it has seen.
 */
#include "tests/monkey/WaitWatch.h"

#include <algorithm>

#include "app/TovaGlobal.h"
#include "engine/director/Director.h"

namespace monkey {

namespace {
eng::Director& director() { return eng::Director::instance(); }
}  // namespace

WaitWatch::WaitWatch() {
    eng::EventDispatcher& events = director().eventDispatcher();
    show_ = events.addCustomEventListener(TovaGlobal::s_showWaitLayerEvent,
                                          [this](eng::EventCustom*) { raised_.push_back(director().getTotalFrames()); });
    hide_ = events.addCustomEventListener(TovaGlobal::s_hideWaitLayerEvent, [this](eng::EventCustom*) {
        if (!raised_.empty()) raised_.pop_front();
    });
}

// Both listeners capture this, so they must go before the object does.
WaitWatch::~WaitWatch() {
    director().eventDispatcher().removeEventListener(show_);
    director().eventDispatcher().removeEventListener(hide_);
}

// Raised at 100 and 160 and lowered once, the oldest wait at frame 220 is 60.
uint64_t WaitWatch::oldestUp() const { return raised_.empty() ? 0 : director().getTotalFrames() - raised_.front(); }

void WaitWatch::frame() { longest_ = std::max(longest_, oldestUp()); }

}  // namespace monkey
