/*
 * Translates SDL window events into calls on the host. poll drains the queue, and pressed_ records
 * whether the left button is holding a touch, so moves and ends are sent only for a touch that
 * began here. The key handler consults the same flag. Redraw requests are gathered in a flag that
 * the caller collects with takeRedrawRequest.
 */
#include "desktop/host/WindowInput.h"

#include <SDL.h>

#include "engine/director/Director.h"

namespace desktop {

namespace {
eng::Vec2 toDesign(int x, int y) { return eng::Director::instance().frameToDesign(eng::Vec2(float(x), float(y))); }
}  // namespace

void WindowInput::poll(HostActions& host) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: host.quit(); break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && !pressed_) {
                    pressed_ = true;
                    host.touch(eng::TouchPhase::Began, toDesign(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                // Motion without the button held is mere hovering and sends nothing.
                if (pressed_) host.touch(eng::TouchPhase::Moved, toDesign(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && pressed_) {
                    pressed_ = false;
                    host.touch(eng::TouchPhase::Ended, toDesign(e.button.x, e.button.y));
                }
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) host.background();
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) host.foreground();
                // Several such events in one poll leave a single request.
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    redraw_ = true;
                // Leaving the window cancels the touch rather than ending it. With pressed_
                // cleared, a later button release is ignored, so the host does not get a second
                // end.
                if (e.window.event == SDL_WINDOWEVENT_LEAVE && pressed_) {
                    pressed_ = false;
                    host.touch(eng::TouchPhase::Cancelled, eng::Vec2());
                }
                break;
            case SDL_KEYDOWN:
                // Holding a key down makes SDL send repeats; skipping them gives one action per
                // press.
                if (!e.key.repeat) key(e.key.keysym.sym, host);
                break;
            default: break;
        }
    }
}

void WindowInput::key(int sym, HostActions& host) {
    switch (sym) {
        case SDLK_LEFT:
        case SDLK_z:
        case SDLK_SPACE:
            if (!pressed_) host.jump(false);  // the finger is the mouse's while it is held
            break;
        case SDLK_RIGHT:
        case SDLK_x:
            if (!pressed_) host.jump(true);
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            if (!pressed_) host.pressMainButton();
            break;
        case SDLK_ESCAPE: host.quit(); break;
        case SDLK_b: host.background(); break;
        case SDLK_f: host.foreground(); break;
        case SDLK_p: host.toggleTuningPanel(); break;
        case SDLK_n: host.push("top", ""); break;
        default: break;
    }
}

// Reading clears the request, so a second call returns false until another event sets it.
bool WindowInput::takeRedrawRequest() {
    const bool redraw = redraw_;
    redraw_ = false;
    return redraw;
}

}  // namespace desktop
