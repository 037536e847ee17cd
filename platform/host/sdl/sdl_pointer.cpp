// The pointer through SDL: one colour cursor made per cursor key, at the display's
// scale, and kept until the key is forgotten; warps through SDL's global warp.
#include <vector>

#include "host/sdl/sdl_host.h"

namespace host::sdl {

void SdlHost::SetPointer(uintptr_t key, const PointerImage& image) {
  if (!EnsureVideo()) return;
  if (!key || !image.argb || image.width <= 0 || image.height <= 0) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  auto it = cursors_.find(key);
  if (it == cursors_.end()) {
    // Each pixel a scale x scale block, as the surfaces' pixels are shown.
    const int width = image.width * scale_;
    const int height = image.height * scale_;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        pixels[static_cast<size_t>(y) * width + x] =
            image.argb[static_cast<size_t>(y / scale_) * image.width + x / scale_];
      }
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, image.hotX * scale_, image.hotY * scale_);
    SDL_FreeSurface(surface);
    if (!cursor) return;
    it = cursors_.emplace(key, cursor).first;
  }
  SDL_SetCursor(it->second);
  SDL_ShowCursor(SDL_ENABLE);
}

void SdlHost::ForgetPointer(uintptr_t key) {
  auto it = cursors_.find(key);
  if (it == cursors_.end()) return;
  // SDL puts its default cursor back if this one is showing.
  SDL_FreeCursor(it->second);
  cursors_.erase(it);
}

void SdlHost::WarpPointer(int x, int y) {
  if (EnsureVideo()) SDL_WarpMouseGlobal(x * scale_, y * scale_);
}

SDL_Cursor* SdlHost::CursorOf(uintptr_t key) const {
  auto it = cursors_.find(key);
  return it == cursors_.end() ? nullptr : it->second;
}

}  // namespace host::sdl
