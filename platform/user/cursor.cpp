// The cursor: the picture SetCursor asks for, shown on the host while the display count
// of ShowCursor is 0 or more, its position (SetCursorPos) and its confinement
// (ClipCursor).
//
// The host gets the cursor's pixels with straight alpha: opaque where the AND mask is
// 0, transparent where it is 1 and the colour 0. Choice: the pixels that invert the
// screen (mask 1, colour not 0) show opaque black, since a colour pointer cannot
// invert.
//
// Choice: the host has no confinement of its own that reaches beyond our windows (SDL
// confines only to one window, and only while it has the focus), so ClipCursor
// confines the position the window system sees and reports, and moves the pointer
// inside at once; the host's pointer itself may still leave the rectangle. The
// rectangle is kept as given, cut to the screen.
#include <algorithm>
#include <optional>
#include <vector>

#include "kernel/out_of_memory.h"
#include "user/image.h"
#include "user/window_system.h"
#include "win32/kernel.h"
#include "win32/user.h"

namespace user {
namespace {

constexpr DWORD kErrorInvalidCursorHandle = 1402;  // ERROR_INVALID_CURSOR_HANDLE

struct PointerState {
  int displayCount = 0;      // a mouse is installed: the cursor starts shown
  uintptr_t shown = 0;       // the cursor the host shows, 0 for none
  std::optional<RECT> clip;  // ClipCursor's rectangle, in screen coordinates
};

PointerState& Pointer() {
  (void)Sys();  // the cursor, like the windows, belongs to the GUI thread
  static PointerState state;
  return state;
}

// Tells the host what to show, if that changed.
void ShowOnHost() {
  System& sys = Sys();
  PointerState& p = Pointer();
  POINT hotspot{};
  const image::IconPixels* pixels =
      p.displayCount >= 0 && sys.cursor ? image::GetIconPixels(sys.cursor, &hotspot) : nullptr;
  const uintptr_t key = pixels ? reinterpret_cast<uintptr_t>(sys.cursor) : 0;
  if (key == p.shown) return;
  std::vector<uint32_t> argb;
  host::PointerImage picture;
  if (pixels) {
    argb.resize(pixels->xrgb.size());
    for (size_t i = 0; i < argb.size(); ++i) {
      if (!pixels->transparent[i]) argb[i] = 0xFF000000u | pixels->xrgb[i];
      else argb[i] = pixels->xrgb[i] ? 0xFF000000u : 0;
    }
    picture = host::PointerImage{argb.data(), pixels->width, pixels->height, static_cast<int>(hotspot.x),
                                 static_cast<int>(hotspot.y)};
  }
  sys.host->SetPointer(key, picture);
  p.shown = key;
}

RECT ScreenRect() {
  const System& sys = Sys();
  return RECT{0, 0, sys.screen_w, sys.screen_h};
}

}  // namespace

POINT ConfineCursor(POINT p) {
  const PointerState& state = Pointer();
  if (!state.clip) return p;
  const RECT& r = *state.clip;
  p.x = std::clamp(p.x, r.left, std::max(r.left, r.right - 1));
  p.y = std::clamp(p.y, r.top, std::max(r.top, r.bottom - 1));
  return p;
}

namespace image {

void ForgetCursorImage(HICON icon) {
  // Before the window system exists no cursor was ever shown (and icons may be made
  // and destroyed without one).
  if (!Shared().host.load()) return;
  PointerState& p = Pointer();
  const auto key = reinterpret_cast<uintptr_t>(icon);
  System& sys = Sys();
  if (p.shown == key) {
    sys.host->SetPointer(0, {});
    p.shown = 0;
  }
  if (sys.cursor == icon) sys.cursor = nullptr;
  sys.host->ForgetPointer(key);
}

}  // namespace image
}  // namespace user

using namespace user;

HCURSOR SetCursor(HCURSOR hCursor) try {
  System& sys = Sys();
  POINT hotspot{};
  if (hCursor && !image::GetIconPixels(hCursor, &hotspot)) {
    SetLastError(kErrorInvalidCursorHandle);
    return nullptr;
  }
  const HCURSOR previous = sys.cursor;
  sys.cursor = hCursor;
  ShowOnHost();
  return previous;
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

int ShowCursor(BOOL bShow) try {
  PointerState& p = Pointer();
  p.displayCount += bShow ? 1 : -1;
  ShowOnHost();
  return p.displayCount;
}
W32_CATCH_OUT_OF_MEMORY(Pointer().displayCount)

BOOL SetCursorPos(int x, int y) {
  const POINT p = ConfineCursor(POINT{x, y});
  SetCursorPosInternal(p);
  Sys().host->WarpPointer(p.x, p.y);
  return TRUE;
}

BOOL ClipCursor(const RECT* lpRect) {
  PointerState& p = Pointer();
  if (!lpRect) {
    p.clip.reset();
    return TRUE;
  }
  const RECT screen = ScreenRect();
  RECT r{std::max(lpRect->left, screen.left), std::max(lpRect->top, screen.top), std::min(lpRect->right, screen.right),
         std::min(lpRect->bottom, screen.bottom)};
  r.right = std::max(r.right, r.left);
  r.bottom = std::max(r.bottom, r.top);
  p.clip = r;
  // A cursor outside goes to the nearest point inside.
  const POINT now = CursorPos();
  const POINT inside = ConfineCursor(now);
  if (inside.x != now.x || inside.y != now.y) SetCursorPos(inside.x, inside.y);
  return TRUE;
}

BOOL GetClipCursor(LPRECT lpRect) {
  if (!lpRect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const PointerState& p = Pointer();
  *lpRect = p.clip ? *p.clip : ScreenRect();
  return TRUE;
}
