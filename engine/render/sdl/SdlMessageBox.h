#pragma once
// The message box of the desktop window: SDL's own dialog with one "OK" button, modal to the
// window, shown until the button is pressed.
#include "engine/base/MessageBox.h"

struct SDL_Window;

namespace eng {

// A presenter for MessageBox that shows its boxes over `window` (null: a free-standing dialog).
MessageBox::Presenter sdlMessageBoxPresenter(SDL_Window* window);

}  // namespace eng
