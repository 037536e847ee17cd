// Showing an X11 window that must not take the keyboard focus (a menu, a tooltip).
#pragma once

#include <SDL.h>

namespace host::sdl {

// Shows `window` as SDL_ShowWindow does, but leaves the X input focus where it was.
// Without a window manager SDL gives every window it maps the focus; the focus then
// goes back to the window that had it, and the focus events of that round trip are
// taken out of the queue before SDL reads them, so that SDL neither moves its keyboard
// focus nor reports the keys still held as released and pressed again. Elsewhere than
// on X11 this is SDL_ShowWindow.
void ShowWithoutFocus(SDL_Window* window);

}  // namespace host::sdl
