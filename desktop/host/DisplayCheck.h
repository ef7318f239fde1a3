#pragma once
// Whether a window would be seen. SDL falls back to its off-screen and dummy video drivers when
// there is no display; a window there is never shown, so the host runs headless instead, unless
// SDL_VIDEODRIVER asks for such a driver on purpose.
#include <string>

namespace desktop {

// True for a video driver that shows windows (given whether SDL_VIDEODRIVER chose it).
bool showsWindows(const std::string& driver, bool chosenByEnvironment);

// Starts SDL's video and tells whether its driver shows windows; the reason when not.
bool displayAvailable(std::string& reason);

}  // namespace desktop
