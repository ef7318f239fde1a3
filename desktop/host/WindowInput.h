#pragma once
// The window's events as host actions: the left mouse button is one touch (down, drags, up),
// B sends the app to the background and F brings it back (as do minimising and restoring the
// window), P opens or closes the tuning panel, N delivers a push notice, Esc or closing the
// window quits.
#include "desktop/host/HostActions.h"

namespace desktop {

class WindowInput {
public:
    // Handles every pending event.
    void poll(HostActions& host);

private:
    bool pressed_ = false;
};

}  // namespace desktop
