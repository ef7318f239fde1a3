/*
 * Wraps SDL_ShowSimpleMessageBox in a presenter that holds the raw window pointer, so a window
 * given here must outlive the presenter.
 */
#include "engine/render/sdl/SdlMessageBox.h"

#include <SDL.h>

#include "engine/base/Log.h"

namespace eng {

MessageBox::Presenter sdlMessageBoxPresenter(SDL_Window* window) {
    return [window](const std::string& title, const std::string& text) {
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), window) != 0)
            log("MessageBox: no dialog could be shown: %s", SDL_GetError());
    };
}

}  // namespace eng
