// The caret: one per GUI thread, drawn by inverting its rectangle in the owning
// window's DC, so drawing it twice restores the pixels. It blinks every 500 ms, and only
// while it is shown: a hidden caret or no caret costs no wake-ups. BeginPaint hides it
// and EndPaint shows it again, so painting never leaves a stale caret behind.
#include "kernel/out_of_memory.h"
#include "user/window_system.h"

namespace user {
namespace {

struct Caret {
  bool exists = false;
  HWND hwnd = nullptr;
  HBITMAP bitmap = nullptr;  // null: solid; (HBITMAP)1: grey; else the shape
  int width = 0;
  int height = 0;
  POINT pos{};
  // The caret is visible only at 0. Hides nest: after two HideCaret calls, two ShowCaret calls are
  // needed to bring it back.
  int hide_count = 0;
  bool drawn = false;
  // Records that the hide came from painting, so that EndPaint undoes that hide and never one made
  // by the program.
  bool hidden_for_paint = false;
  DWORD next_blink = 0;
};

Caret& TheCaret() {
  static Caret caret;
  return caret;
}

// Each branch is an XOR or inversion, so the same call draws and erases. It erases properly only
// while hwnd, pos, size and bitmap are those of the last draw. When the window or DC can't be had,
// it returns before flipping drawn, which then still tells what is on the screen.
void Toggle(Caret& c) {
  Window* w = FromHandle(c.hwnd);
  if (!w) return;
  HDC dc = AcquireDc(w, DcRecord::Kind::Client, nullptr);
  if (!dc) return;
  if (c.bitmap == reinterpret_cast<HBITMAP>(1)) {
    HGDIOBJ old = SelectObject(dc, GetStockObject(GRAY_BRUSH));
    PatBlt(dc, c.pos.x, c.pos.y, c.width, c.height, PATINVERT);
    SelectObject(dc, old);
  } else if (c.bitmap) {
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, c.bitmap);
    BitBlt(dc, c.pos.x, c.pos.y, c.width, c.height, mem, 0, 0, SRCINVERT);
    SelectObject(mem, old);
    DeleteDC(mem);
  } else {
    PatBlt(dc, c.pos.x, c.pos.y, c.width, c.height, DSTINVERT);
  }
  ReleaseDcInternal(dc);
  c.drawn = !c.drawn;
}

void Undraw(Caret& c) {
  if (c.drawn) Toggle(c);
}

// Restarts the blink period even if the caret was drawn already, so a caret just shown or moved
// stays visible for a full period.
void Draw(Caret& c) {
  if (!c.drawn) Toggle(c);
  c.next_blink = GetTickCount() + kCaretBlinkMs;
}

bool Owns(const Caret& c, HWND hwnd) { return c.exists && (!hwnd || hwnd == c.hwnd); }

void Hide(Caret& c) {
  if (c.hide_count == 0) Undraw(c);
  ++c.hide_count;
}

void Show(Caret& c) {
  if (c.hide_count == 0) return;
  if (--c.hide_count == 0) Draw(c);
}

}  // namespace

int CaretWaitMs(DWORD now) {
  const Caret& c = TheCaret();
  if (!c.exists || c.hide_count > 0) return -1;
  // The signed difference survives the wrap of the tick count: next_blink 0x64 and now 0xFFFFFFF0
  // give 0x74, 116 ms to wait. An overdue blink gives 0, as -1 means no wait is needed for the
  // caret.
  const int32_t until = static_cast<int32_t>(c.next_blink - now);
  return until > 0 ? until : 0;
}

void CaretTick(DWORD now) {
  Caret& c = TheCaret();
  if (!c.exists || c.hide_count > 0 || static_cast<int32_t>(c.next_blink - now) > 0) return;
  Toggle(c);
  // Counts from now, not from the missed time, so a late tick causes one toggle and no burst of
  // catching up.
  c.next_blink = now + kCaretBlinkMs;
}

void CaretHideForPaint(Window* w) {
  Caret& c = TheCaret();
  if (!c.exists || c.hwnd != w->handle || c.hidden_for_paint) return;
  c.hidden_for_paint = true;
  Hide(c);
}

void CaretShowAfterPaint(Window* w) {
  Caret& c = TheCaret();
  if (!c.exists || c.hwnd != w->handle || !c.hidden_for_paint) return;
  c.hidden_for_paint = false;
  Show(c);
}

void CaretWindowGone(Window* w) {
  Caret& c = TheCaret();
  if (c.exists && c.hwnd == w->handle) c = Caret{};
}

}  // namespace user

using namespace user;

BOOL CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight) try {
  Window* w = CheckWindow(hWnd);
  if (!w || w->desktop) return FALSE;
  // The old caret must be erased while its window, place and shape are still known. It stays
  // destroyed even if the bitmap check below fails.
  DestroyCaret();
  Caret& c = TheCaret();
  c = Caret{};
  c.exists = true;
  c.hwnd = hWnd;
  c.bitmap = hBitmap;
  if (hBitmap && hBitmap != reinterpret_cast<HBITMAP>(1)) {
    BITMAP bm{};
    if (GetObjectA(hBitmap, sizeof(bm), &bm) != sizeof(bm)) {
      c = Caret{};
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    c.width = bm.bmWidth;
    c.height = bm.bmHeight;
  } else {
    c.width = nWidth > 0 ? nWidth : GetSystemMetrics(SM_CXBORDER);
    c.height = nHeight > 0 ? nHeight : GetSystemMetrics(SM_CYBORDER);
  }
  c.hide_count = 1;  // a new caret is hidden until ShowCaret
  return TRUE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL DestroyCaret(void) {
  Sys();
  Caret& c = TheCaret();
  if (!c.exists) return FALSE;
  Undraw(c);
  c = Caret{};
  return TRUE;
}

BOOL ShowCaret(HWND hWnd) {
  Sys();
  Caret& c = TheCaret();
  if (!Owns(c, hWnd)) return FALSE;
  Show(c);
  return TRUE;
}

BOOL HideCaret(HWND hWnd) {
  Sys();
  Caret& c = TheCaret();
  if (!Owns(c, hWnd)) return FALSE;
  Hide(c);
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  Sys();
  Caret& c = TheCaret();
  if (!c.exists) return FALSE;
  if (c.pos.x == x && c.pos.y == y) return TRUE;
  // Erase before pos changes, or the second inversion would hit other pixels and leave the old
  // caret behind.
  Undraw(c);
  c.pos = POINT{x, y};
  if (c.hide_count == 0) Draw(c);
  return TRUE;
}

BOOL GetCaretPos(LPPOINT lpPoint) {
  Sys();
  if (!lpPoint) return FALSE;
  const Caret& c = TheCaret();
  if (!c.exists) return FALSE;
  *lpPoint = c.pos;
  return TRUE;
}
