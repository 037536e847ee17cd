// The window system's own state and the calls between its files: classes, the window
// tree, the thread-shared queue, and the internal entry points of painting, input,
// focus, timers and the caret. Nothing outside platform/user includes this header.
//
// Threads: everything here belongs to the GUI thread (the first thread that uses the
// window system), except SharedState, which other threads reach through PostMessageA,
// InvalidateRect, PostQuitMessage and SendMessageA, always under its mutex.
#pragma once

#include <algorithm>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "host/host.h"
#include "host/pixel_memory.h"
#include "user/region.h"
#include "win32/kernel.h"
#include "win32/user.h"

namespace user {

// The classic metrics that the layout uses (GetSystemMetrics reports the same).
inline constexpr int kCaptionHeight = 19;
inline constexpr int kMenuHeight = 19;
inline constexpr int kBorderWidth = 1;
inline constexpr int kFixedFrameWidth = 3;
inline constexpr int kSizingFrameWidth = 4;
inline constexpr int kEdgeWidth = 2;
inline constexpr int kScrollBarSize = 16;
inline constexpr int kDoubleClickWidth = 4;
inline constexpr int kDoubleClickHeight = 4;
inline constexpr DWORD kDoubleClickMs = 500;
inline constexpr DWORD kCaretBlinkMs = 500;

// WINDOWPOS flags that the platform adds itself, so that DefWindowProcA's
// WM_WINDOWPOSCHANGED sends WM_MOVE and WM_SIZE only for what really changed.
constexpr UINT kSwpNoClientSize = 0x0800;
constexpr UINT kSwpNoClientMove = 0x1000;
constexpr UINT kSwpStateChanged = 0x8000;
// Internal only, stripped before any WINDOWPOS is built: the host itself reported the
// move or size, so the host surface must not be moved back.
constexpr UINT kSwpFromHost = 0x40000000;

// The message of the window system's own timers (scroll-bar auto-repeat).
constexpr UINT kWmSysTimer = 0x0118;

enum class ShowState : uint8_t { Normal, Minimized, Maximized };

struct WndClass {
  std::string name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int cls_extra = 0;
  int wnd_extra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON icon_small = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  LPCSTR menu_name = nullptr;  // as given: an integer resource or a pointer kept by the caller
  std::vector<uint8_t> extra;
  int windows = 0;  // live windows of the class; a class in use cannot be unregistered
};

struct ScrollBarState {
  int min = 0;
  int max = 100;
  UINT page = 0;
  int pos = 0;
  int track = 0;
  bool tracking = false;
};

// The pixels of a top-level window: the part inside the frame and caption that the
// host's window manager draws (menu bar, edges, scroll bars and client area). Also the
// off-screen desktop surface of GetDC(NULL).
struct Surface {
  host::PixelMemory pixels;
  int width = 0;
  int height = 0;
  host::SurfaceId host_id = 0;  // created on the first show
  uint32_t host_flags = 0;
  bool host_shown = false;
  host::SurfaceState host_state = host::SurfaceState::Normal;  // as last asked of the host
  host::PixelView View() { return pixels.View(width, height); }
};

struct Window {
  HWND handle = nullptr;
  WndClass* cls = nullptr;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD ex_style = 0;
  HINSTANCE instance = nullptr;
  LONG_PTR id = 0;  // the child id; for a top-level window its menu
  LONG_PTR user_data = 0;
  std::vector<uint8_t> extra;
  std::string text;

  Window* parent = nullptr;  // the desktop for top-level windows; null only for the desktop
  Window* owner = nullptr;
  std::vector<Window*> children;  // Z-order, topmost first

  RECT window{};  // in the parent's client coordinates (screen for top-level windows)
  RECT client{};  // likewise
  RECT normal{};  // where SW_RESTORE puts a maximized or minimized window
  ShowState state = ShowState::Normal;
  bool restore_maximized = false;  // minimized from maximized: SW_RESTORE maximizes again
  // The styles and menu the non-client layout was last computed from: style writes take
  // effect on the frame only with the next size change or SWP_FRAMECHANGED.
  DWORD frame_style = 0;
  DWORD frame_ex_style = 0;
  bool frame_menu = false;

  Region update;  // client coordinates
  bool erase = false;
  bool ncpaint = false;
  bool internal_paint = false;
  bool counted_for_paint = false;

  std::unique_ptr<Surface> surface;  // top-level windows and the desktop
  ScrollBarState scroll[2];          // SB_HORZ, SB_VERT
  HDC own_dc = nullptr;              // CS_OWNDC
  HMENU system_menu = nullptr;       // GetSystemMenu's copy, destroyed with the window
  // The icons given with WM_SETICON; the window does not own them.
  HICON icon_big = nullptr;
  HICON icon_small = nullptr;
  // The window's shape (SetWindowRgn), in window coordinates: it clips the window's
  // drawing, its children's and hit testing. Null: the whole window rectangle.
  std::unique_ptr<Region> shape;
  HRGN shape_handle = nullptr;  // the region object SetWindowRgn took, deleted with the window

  int refs = 0;
  bool created = false;     // WM_NCCREATE accepted the window: WM_DESTROY will follow
  bool destroying = false;  // DestroyWindow has begun
  bool destroyed = false;   // out of the tree and the handle table; freed with the last ref
  bool desktop = false;
};

// Keeps a Window's memory alive across calls that may destroy it (every message sent).
// After such a call, check `destroyed` before using the window again.
class WindowRef {
 public:
  explicit WindowRef(Window* w) : w_(w) {
    if (w_) ++w_->refs;
  }
  WindowRef(const WindowRef&) = delete;
  WindowRef& operator=(const WindowRef&) = delete;
  ~WindowRef();
  Window* get() const { return w_; }
  Window* operator->() const { return w_; }
  bool alive() const { return w_ && !w_->destroyed; }

 private:
  Window* w_;
};

// A cross-thread SendMessageA waiting for the GUI thread to run it.
struct CrossSend {
  HWND hwnd;
  UINT msg;
  WPARAM wparam;
  LPARAM lparam;
  LRESULT result = 0;
  bool done = false;
};

struct PendingInvalidate {
  HWND hwnd;
  RECT rect;
  bool whole;
  bool erase;
};

// What other threads may touch, under `mutex`.
struct SharedState {
  std::mutex mutex;
  std::condition_variable send_done;
  // Handle table: the GUI thread writes it under the mutex and reads it without;
  // other threads read it under the mutex.
  std::unordered_map<uintptr_t, Window*> handles;
  std::deque<MSG> posted;
  bool quit = false;
  int quit_code = 0;
  std::vector<PendingInvalidate> invalidations;
  std::deque<CrossSend*> sends;
  bool gui_waiting = false;  // the GUI thread sits in the host's Wait
  std::atomic<host::Host*> host{nullptr};
  std::atomic<std::thread::id> gui_thread{};
  std::atomic<int64_t> cursor{0};  // x in the low 32 bits, y in the high 32 bits
};
SharedState& Shared();

POINT CursorPos();
void SetCursorPosInternal(POINT p);
// The point inside ClipCursor's rectangle nearest to p (cursor.cpp).
POINT ConfineCursor(POINT p);
bool OnGuiThread();
// Wakes the GUI thread if it waits in the host (any thread).
void WakeGui();
// The same for a request that does not wait for the GUI thread (a post, an
// invalidation): inside a timer callback the wake goes when the callback returns, so
// all that one callback asks for is taken in one wake.
void WakeGuiSoon();

// One input message with what the host told us about it.
struct InputMessage {
  MSG msg;
  char ch = 0;  // the character a key press types, when the host reported one
};

struct DcRecord {
  HDC hdc = nullptr;
  Window* window = nullptr;
  enum class Kind : uint8_t { Client, Window, Paint } kind = Kind::Client;
  Region paint;  // Paint DCs: the update region at BeginPaint, client coordinates
  bool own = false;
};

struct System {
  host::Host* host = nullptr;
  Window* desktop = nullptr;
  int screen_w = 1024;
  int screen_h = 768;

  std::vector<std::unique_ptr<WndClass>> classes;
  ATOM next_atom = 0xC000;
  uint32_t next_handle = 0;

  Window* focus = nullptr;
  Window* active = nullptr;
  Window* capture = nullptr;
  HCURSOR cursor = nullptr;

  // Host events wait here and become messages only when the queue is read, so routing
  // (hit testing, capture, focus) sees the state that the earlier messages left.
  std::deque<host::Event> raw_input;
  std::deque<InputMessage> input;
  int windows_to_paint = 0;
  std::vector<DcRecord> dcs;

  // Keyboard state: bit 0x80 down, bit 0x01 toggled. `keys` follows the messages the
  // program has taken from the queue (GetKeyState), `async_keys` the host's events.
  uint8_t keys[256] = {};
  uint8_t async_keys[256] = {};

  // The last message taken from the queue: GetMessageTime, GetMessagePos, and the
  // character its key press typed for TranslateMessage.
  MSG last_msg{};
  char last_key_char = 0;

  // Double clicks: the last button press.
  HWND click_hwnd = nullptr;
  UINT click_msg = 0;
  DWORD click_time = 0;
  POINT click_pos{};
  bool click_was_double = false;

  int cross_send_depth = 0;  // InSendMessage

  // The settings SystemParametersInfoA changes, for the life of the process. The work
  // area is the whole screen until a program sets one, and again after the screen
  // changes size.
  bool work_area_set = false;
  RECT work_area{};
  BOOL beep = TRUE;
  UINT screen_save_timeout = 0;  // seconds
  BOOL screen_save_active = FALSE;
  UINT hover_width = 4;
  UINT hover_height = 4;
  UINT hover_time = 400;  // milliseconds
  UINT menu_show_delay = 400;
};

// The system, created on first use by the GUI thread.
System& Sys();

// The work area: where maximized windows go, in screen coordinates.
RECT WorkArea();
// WM_SETTINGCHANGE to every top-level window, for the setting `action` of the area
// `area` (null or a section name).
void BroadcastSettingChange(UINT action, const char* area);

// Handles.
Window* FromHandle(HWND hwnd);   // null for anything that is not a live window
Window* CheckWindow(HWND hwnd);  // same, setting ERROR_INVALID_WINDOW_HANDLE on failure
HWND AllocateHandle(Window* w);
void ReleaseHandle(Window* w);

// Messages.
LRESULT Send(Window* w, UINT msg, WPARAM wparam, LPARAM lparam);
// What a message returns whose procedure ran out of memory: FALSE for WM_NCCREATE
// and -1 for WM_CREATE, which refuse the window, 0 for every other message.
LRESULT FailedResult(UINT msg);
void PostInternal(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
void PurgePosted(HWND hwnd);

// The tree.
inline bool IsTop(const Window* w) { return w->parent && w->parent->desktop; }
Window* TopLevelOf(Window* w);
bool IsDescendant(const Window* ancestor, const Window* w);  // w below ancestor, not equal
bool VisibleInTree(const Window* w);                         // the window and every ancestor visible
bool EnabledForInput(const Window* w);                       // the window and its top-level enabled
POINT ClientOrigin(const Window* w);                         // screen coordinates
POINT WindowOrigin(const Window* w);
POINT SurfaceOrigin(const Window* top);  // screen coordinates of a top-level's surface (0, 0)
RECT ClientRectIn(const Window* w);      // (0, 0, width, height)
inline int Width(const RECT& r) { return r.right - r.left; }
inline int Height(const RECT& r) { return r.bottom - r.top; }

// Window positions and sizes stay inside these bounds wherever they come from (the
// arguments of CreateWindowExA and SetWindowPos, what WM_WINDOWPOSCHANGING,
// WM_GETMINMAXINFO and WM_NCCALCSIZE hand back, a rectangle sent with WM_NCCALCSIZE),
// so that the sums and differences of coordinates, down a deep tree of windows too,
// fit an int. A request past them gets the nearest value inside.
inline constexpr int kMaxPosition = 1 << 24;
inline constexpr int kMaxExtent = 1 << 24;
inline int BoundPosition(int v) { return std::clamp(v, -kMaxPosition, kMaxPosition); }
inline int BoundExtent(int v) { return std::clamp(v, 0, kMaxExtent); }
inline RECT BoundedRect(int x, int y, int cx, int cy) {
  x = BoundPosition(x);
  y = BoundPosition(y);
  return RECT{x, y, x + BoundExtent(cx), y + BoundExtent(cy)};
}
inline RECT BoundRect(const RECT& r) {
  return RECT{BoundPosition(r.left), BoundPosition(r.top), BoundPosition(r.right), BoundPosition(r.bottom)};
}
void LinkChild(Window* parent, Window* child, bool at_bottom);
void UnlinkChild(Window* child);
void DestroyWindowInternal(Window* w);
// WM_PARENTNOTIFY up the parent chain, stopping above a window with
// WS_EX_NOPARENTNOTIFY: the child's handle for WM_CREATE/WM_DESTROY, the point in each
// ancestor's client coordinates for button presses (`screen` given).
void NotifyParents(Window* child, WORD event, const POINT* screen);

// Non-client layout (nonclient.cpp), in window coordinates (0, 0 at the window's corner).
struct NcLayout {
  int frame = 0;
  RECT caption{};
  RECT surface{};  // top-level windows: what the surface holds
  RECT menu{};
  int edge = 0;
  RECT vscroll{};
  RECT hscroll{};
  RECT grip{};
  RECT client{};
};
NcLayout ComputeLayout(DWORD style, DWORD ex_style, bool menu, bool top, int width, int height);
NcLayout LayoutOf(const Window* w);  // from the styles the frame was last computed from
bool HasMenuBar(const Window* w);
bool HasNonClientPaint(const Window* w);
LRESULT DefNcCalcSize(Window* w, WPARAM wparam, LPARAM lparam);
LRESULT DefNcHitTest(Window* w, POINT screen);
void DefNcPaint(Window* w);
int HitTestWindow(Window* w, POINT screen);  // sends WM_NCHITTEST

// Geometry (window_pos.cpp).
BOOL SetWindowPosInternal(Window* w, HWND after, int x, int y, int cx, int cy, UINT flags);
BOOL ShowWindowInternal(Window* w, int cmd);
// Maximizes, minimizes or restores without touching visibility or activation.
void ChangeState(Window* w, ShowState state);
void GetMinMax(Window* w, MINMAXINFO* info);

// Surfaces (surface.cpp).
void AllocateSurface(Window* top);
// Follows the window's size, keeping what stays inside; false when memory for the new
// size ran out, and the surface kept its old pixels and size.
bool ResizeSurface(Window* top);
// A minimized window's surface stays shown: the host minimizes it (SyncHostState).
void ShowHostSurface(Window* top, bool show);
// Asks the host for the window's show state (minimized, maximized, normal) where the
// surface is shown and was last asked for another.
void SyncHostState(Window* top);
void MoveHostSurface(Window* top);
void UpdateHostTitle(Window* top);
void DestroySurface(Window* top);
void PresentRect(Window* top, const RECT& surface_rect);
Window* TopLevelFromSurface(host::SurfaceId id);
// Whether a top-level window is one the display's focus never activates: a topmost
// tool-window popup without a caption, as menus, tooltips and drop-down lists are
// (focus.cpp).
bool NeverActivated(const Window* top);
Surface* DesktopSurface();
// The host's screen changed size (display_change.cpp).
void DisplayChanged(const host::Event& e);

// Painting (paint.cpp). Which children an invalidation reaches: none, those under the
// area unless the window has WS_CLIPCHILDREN, or all of them.
enum class Children : uint8_t { None, Default, All };
void Invalidate(Window* w, const RECT* client_rect, bool erase, Children children);
void InvalidateFrame(Window* w);  // the whole window, frame included, children too
// The children under `area` (w's client coordinates), whatever w's style: what w's own
// drawing covered of them.
void InvalidateChildrenUnder(Window* w, const RECT& area);
void InvalidateUncovered(Window* parent, const RECT& rect_in_client, const Window* except);
void Validate(Window* w, const RECT* client_rect);
void Validate(Window* w, const Region* client_area);  // null: the whole client area
void UpdateNeedsPaint(Window* w);
Window* FindWindowToPaint(Window* within);  // null: any window
void PaintNow(Window* w, bool children);
void ForgetPaint(Window* w);      // the window only
void ForgetPaintTree(Window* w);  // the window and its descendants
void ApplyPendingInvalidations();

// Window shapes (shape.cpp).
bool InShape(const Window* w, POINT screen);  // always true for a window without a shape
// Null gives the window its whole rectangle back; `redraw` repaints what changed.
void SetWindowShape(Window* w, std::unique_ptr<Region> shape, bool redraw);
// The shape and the region object it came from go (the window is going).
void DropWindowShape(Window* w);

// Device contexts (dc.cpp).
Region VisibleRegion(Window* w, bool whole_window);  // surface coordinates
HDC AcquireDc(Window* w, DcRecord::Kind kind, const Region* paint);
bool ReleaseDcInternal(HDC hdc);
void RefreshDcs();
void FlushDcs();
void ReleaseWindowDcs(Window* w);

// Input and focus (input.cpp, focus.cpp).
// The window under a screen point within `root` (a top-level window), honouring
// HTTRANSPARENT and skipping hidden and disabled children; `hit` gets its hit code.
Window* HitTestTree(Window* root, POINT screen, int* hit);
void PumpHostEvents();
bool TakeInput(MSG* out, Window* filter_window, bool thread_only, UINT min, UINT max, bool remove);
void RecordRetrieved(const MSG& msg, char ch);
void DropInputFor(Window* w);
void Activate(Window* top, int how);
void DeactivateApp();
void WindowLeaving(Window* w);  // focus, activation and capture leave a hidden or dying window
HWND SetFocusInternal(Window* w);

// Timers and the caret.
bool TakeTimer(MSG* out, Window* filter_window, bool thread_only, UINT min, UINT max, bool remove);
int TimerWaitMs(DWORD now);  // -1: none
bool TimerProcIsLive(HWND hwnd, UINT_PTR id, TIMERPROC proc);
void KillWindowTimers(HWND hwnd);
UINT_PTR SetSystemTimer(HWND hwnd, UINT_PTR id, UINT elapse);
void KillSystemTimer(HWND hwnd, UINT_PTR id);
int CaretWaitMs(DWORD now);
void CaretTick(DWORD now);
void CaretHideForPaint(Window* w);
void CaretShowAfterPaint(Window* w);
void CaretWindowGone(Window* w);

// Scroll bars and the menu bar (scrollbar_nc.cpp, window_menu.cpp).
void PaintWindowScrollBars(Window* w, HDC window_dc, const NcLayout& layout);
void TrackWindowScrollBar(Window* w, int hit, POINT screen);
void PaintMenuBarInternal(Window* w, HDC window_dc, const NcLayout& layout);
void MenuBarMouseDown(Window* w, POINT screen);
// Alt with a letter on a window with a menu bar: opens the entry with that mnemonic.
bool MenuBarMnemonic(Window* w, char letter);
// F10 or a lone Alt on a window with a menu bar: the bar in keyboard mode.
void MenuBarKeyboard(Window* w);

// The system menu (system_menu.cpp).
void OpenSystemMenu(Window* w);
void MoveOrSizeByKeyboard(Window* w, bool size);
void DestroySystemMenu(Window* w);

// Classes (class.cpp).
WndClass* FindClass(LPCSTR name, HINSTANCE instance);
// The class background: a brush, or a system colour index + 1.
HBRUSH ClassBrush(HBRUSH background);

// Messages the system loop needs without going through the public filters.
bool PeekInternal(MSG* msg, HWND hwnd, UINT min, UINT max, UINT remove, bool wait);

}  // namespace user
