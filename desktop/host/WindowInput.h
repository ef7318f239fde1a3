#pragma once
// The window's events as host actions: the left mouse button is one touch (down, drags, up);
// left arrow, Z and Space a small jump, right arrow and X a large one, Enter the main button of
// the screen in front; B sends the app to the background and F brings it back (as do minimising
// and restoring the window), P opens or closes the tuning panel, N delivers a push notice, Esc
// or closing the window quits.
#include "desktop/host/HostActions.h"

namespace desktop {

class WindowInput {
public:
    // Handles every pending event.
    void poll(HostActions& host);
    // The window was uncovered or resized: its picture must be drawn again. Cleared on reading.
    bool takeRedrawRequest();

private:
    void key(int sym, HostActions& host);

    bool pressed_ = false;
    bool redraw_ = false;
};

}  // namespace desktop
