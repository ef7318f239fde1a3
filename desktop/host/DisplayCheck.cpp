/*
 * Starts SDL's video briefly, judges by the name of the driver it picked whether windows would be
 * seen, and shuts it down again.
 */
#include "desktop/host/DisplayCheck.h"

#include <SDL.h>

#include <cstdlib>

namespace desktop {

bool showsWindows(const std::string& driver, bool chosenByEnvironment) {
    if (chosenByEnvironment) return true;
    return driver != "offscreen" && driver != "dummy" && driver != "evdev";
}

bool displayAvailable(std::string& reason) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        reason = SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    // An SDL_VIDEODRIVER that is set but empty counts as no choice, so an off-screen driver is
    // then refused.
    const bool shows = showsWindows(driver ? driver : "", chosen && chosen[0]);
    if (!shows) reason = std::string("only the ") + (driver ? driver : "?") + " video driver";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return shows;
}

}  // namespace desktop
