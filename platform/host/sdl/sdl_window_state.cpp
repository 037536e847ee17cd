// Minimizing, maximizing and restoring surfaces through the window manager. The
// window system has sized and placed the surface for the state before it asks; a
// window manager that maximizes to another size reports it back as a resize.
#include "host/sdl/sdl_host.h"

namespace host::sdl {

void SdlHost::SetSurfaceState(SurfaceId id, SurfaceState state) {
  Surface* surface = Find(id);
  if (!surface) return;
  surface->state = state;
  SDL_Window* window = surface->window;
  switch (state) {
    case SurfaceState::Minimized:
      SDL_MinimizeWindow(window);
      break;
    case SurfaceState::Maximized:
      // An icon comes back to the screen first, then takes the whole of it.
      if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window);
      SDL_MaximizeWindow(window);
      break;
    case SurfaceState::Normal:
      SDL_RestoreWindow(window);
      break;
  }
}

}  // namespace host::sdl
