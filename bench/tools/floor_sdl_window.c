/* The least an SDL2 window program costs: one 508 x 254 window, titled "floor",
 * filled and shown through SDL's window surface ten times a second, until it is
 * closed (or gets Alt+F4, as program_cost.sh sends). Measure it with
 *
 *   bench/program_cost.sh --first-title floor --main-title floor build/bench/floor_sdl_window
 */
#include <SDL.h>

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("floor", 0, 0, 508, 254, 0);
  if (!window) return 1;
  for (Uint32 frame = 0;; frame++) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) return 0;
      if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F4 && (event.key.keysym.mod & KMOD_ALT)) return 0;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface) {
      SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, frame & 0xFF, 0x80, 0x40));
      SDL_UpdateWindowSurface(window);
    }
    SDL_Delay(100);
  }
}
