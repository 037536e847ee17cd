// Input: the host's events become queued mouse and keyboard messages.
//
// Events are taken from the host as they come but translated one at a time, when the
// queue is read and holds no input message that matches: a press that sets the
// capture thus decides where the release that followed it goes, as on the platform.
//
// Mouse messages go to the capture window, or else to the window under the cursor
// (hit testing with WM_NCHITTEST, passing through HTTRANSPARENT windows and skipping
// hidden and disabled children), in its client coordinates; non-client hits give the
// WM_NC* messages with screen coordinates. A press activates an inactive top-level
// window (WM_MOUSEACTIVATE), tells the ancestors (WM_PARENTNOTIFY) and becomes a
// double click for CS_DBLCLKS classes. Keyboard messages go to the focus window, or as
// system keys to the active window when nothing has focus. Disabled windows, the owner
// of a modal box included, get no input at all.
#include <cstdlib>

#include "user/keyboard_layout.h"
#include "user/window_system.h"

#define WM_NCRBUTTONDOWN 0x00A4
#define WM_NCRBUTTONUP 0x00A5
#define WM_NCRBUTTONDBLCLK 0x00A6
#define WM_NCMBUTTONDOWN 0x00A7
#define WM_NCMBUTTONUP 0x00A8
#define WM_NCMBUTTONDBLCLK 0x00A9
#define MA_NOACTIVATEANDEAT 4

namespace user {
namespace {

void SetKey(uint8_t* keys, UINT vk, bool down) {
  if (vk > 0xFF) return;
  if (down) {
    if (!(keys[vk] & 0x80)) keys[vk] ^= 0x01;
    keys[vk] |= 0x80;
  } else {
    keys[vk] &= static_cast<uint8_t>(~0x80);
  }
}

// The left and right variants also move the generic key.
void SetKeyAndGeneric(uint8_t* keys, UINT vk, bool down) {
  SetKey(keys, vk, down);
  if (vk == VK_LSHIFT || vk == VK_RSHIFT) SetKey(keys, VK_SHIFT, down);
  if (vk == VK_LCONTROL || vk == VK_RCONTROL) SetKey(keys, VK_CONTROL, down);
  if (vk == VK_LMENU || vk == VK_RMENU) SetKey(keys, VK_MENU, down);
}

WPARAM MouseKeys(const uint8_t* keys) {
  WPARAM mk = 0;
  if (keys[VK_LBUTTON] & 0x80) mk |= MK_LBUTTON;
  if (keys[VK_RBUTTON] & 0x80) mk |= MK_RBUTTON;
  if (keys[VK_MBUTTON] & 0x80) mk |= MK_MBUTTON;
  if (keys[VK_SHIFT] & 0x80) mk |= MK_SHIFT;
  if (keys[VK_CONTROL] & 0x80) mk |= MK_CONTROL;
  return mk;
}

bool IsExtendedKey(UINT vk) { return ScanCodeOfKey(vk) >= 0xE000; }

// The time of the host event being translated.
DWORD g_event_time = 0;

void Queue(Window* w, UINT msg, WPARAM wparam, LPARAM lparam, POINT screen, char ch = 0) {
  System& sys = Sys();
  InputMessage im{MSG{w->handle, msg, wparam, lparam, g_event_time, screen}, ch};
  // Moves that nobody has taken yet collapse into the latest one.
  if ((msg == WM_MOUSEMOVE || msg == WM_NCMOUSEMOVE) && !sys.input.empty()) {
    InputMessage& last = sys.input.back();
    if (last.msg.message == msg && last.msg.hwnd == w->handle && last.msg.wParam == wparam) {
      last = im;
      return;
    }
  }
  sys.input.push_back(im);
}

struct ButtonMessages {
  UINT down, up, dblclk, nc_down, nc_up, nc_dblclk, vk;
};

const ButtonMessages* Buttons(int button) {
  static const ButtonMessages kLeft{WM_LBUTTONDOWN, WM_LBUTTONUP,       WM_LBUTTONDBLCLK, WM_NCLBUTTONDOWN,
                                    WM_NCLBUTTONUP, WM_NCLBUTTONDBLCLK, VK_LBUTTON};
  static const ButtonMessages kRight{WM_RBUTTONDOWN, WM_RBUTTONUP,       WM_RBUTTONDBLCLK, WM_NCRBUTTONDOWN,
                                     WM_NCRBUTTONUP, WM_NCRBUTTONDBLCLK, VK_RBUTTON};
  static const ButtonMessages kMiddle{WM_MBUTTONDOWN, WM_MBUTTONUP,       WM_MBUTTONDBLCLK, WM_NCMBUTTONDOWN,
                                      WM_NCMBUTTONUP, WM_NCMBUTTONDBLCLK, VK_MBUTTON};
  switch (button) {
    case 1:
      return &kLeft;
    case 2:
      return &kRight;
    case 3:
      return &kMiddle;
    default:
      return nullptr;
  }
}

Window* Descend(Window* w, POINT screen, int* hit) {
  const POINT co = ClientOrigin(w);
  const RECT client{co.x, co.y, co.x + Width(w->client), co.y + Height(w->client)};
  if (!RectContains(client, screen)) return nullptr;
  std::vector<Window*> children = w->children;
  for (Window* child : children) {
    if (!(child->style & WS_VISIBLE) || (child->style & WS_DISABLED)) continue;
    const POINT o = WindowOrigin(child);
    if (!RectContains(RECT{o.x, o.y, o.x + Width(child->window), o.y + Height(child->window)}, screen)) continue;
    if (!InShape(child, screen)) continue;
    WindowRef keep(child);
    if (Window* found = Descend(child, screen, hit)) return found;
    if (!keep.alive()) continue;
    const int h = HitTestWindow(child, screen);
    if (!keep.alive() || h == HTTRANSPARENT) continue;
    *hit = h;
    return child;
  }
  return nullptr;
}

Window* TopLevelAt(const host::Event& e, POINT* screen) {
  Window* top = TopLevelFromSurface(e.surface);
  if (!top) return nullptr;
  const POINT so = SurfaceOrigin(top);
  *screen = POINT{so.x + e.x, so.y + e.y};
  return top;
}

// The window that gets a mouse message at `screen`, or null (the message is dropped).
Window* MouseTarget(Window* top, POINT screen, int* hit) {
  System& sys = Sys();
  if (sys.capture) {
    *hit = HTCLIENT;
    return sys.capture;
  }
  if (!top || !VisibleInTree(top) || top->state == ShowState::Minimized || (top->style & WS_DISABLED)) {
    return nullptr;
  }
  return HitTestTree(top, screen, hit);
}

void QueueMouse(Window* target, int hit, UINT clientMsg, UINT ncMsg, POINT screen, WPARAM mk) {
  if (hit == HTCLIENT) {
    const POINT o = ClientOrigin(target);
    Queue(target, clientMsg, mk, MAKELPARAM(screen.x - o.x, screen.y - o.y), screen);
  } else {
    Queue(target, ncMsg, static_cast<WPARAM>(hit), MAKELPARAM(screen.x, screen.y), screen);
  }
}

void MouseMove(const host::Event& e) {
  System& sys = Sys();
  POINT screen{};
  Window* top = TopLevelAt(e, &screen);
  if (!top) return;
  screen = ConfineCursor(screen);
  SetCursorPosInternal(screen);
  int hit = HTNOWHERE;
  Window* target = MouseTarget(top, screen, &hit);
  if (!target) return;
  WindowRef keep(target);
  if (!sys.capture) {
    Send(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target->handle), MAKELPARAM(hit, WM_MOUSEMOVE));
    if (!keep.alive()) return;
  }
  QueueMouse(target, hit, WM_MOUSEMOVE, WM_NCMOUSEMOVE, screen, MouseKeys(sys.async_keys));
}

void MouseButton(const host::Event& e) {
  System& sys = Sys();
  const ButtonMessages* b = Buttons(e.button);
  if (!b) return;
  POINT screen{};
  Window* top = TopLevelAt(e, &screen);
  if (top) SetCursorPosInternal(screen = ConfineCursor(screen));
  else screen = CursorPos();
  SetKey(sys.async_keys, b->vk, e.down);
  int hit = HTNOWHERE;
  Window* target = MouseTarget(top, screen, &hit);
  if (!target) return;
  WindowRef keep(target);
  const WPARAM mk = MouseKeys(sys.async_keys);

  if (!e.down) {
    if (!sys.capture) {
      Send(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target->handle), MAKELPARAM(hit, b->up));
      if (!keep.alive()) return;
    }
    QueueMouse(target, hit, b->up, b->nc_up, screen, mk);
    return;
  }

  bool eat = false;
  Window* targetTop = TopLevelOf(target);
  if (targetTop && targetTop != sys.active) {
    const LRESULT ma =
        Send(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(targetTop->handle), MAKELPARAM(hit, b->down));
    if (!keep.alive()) return;
    if (ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT) {
      WindowRef topRef(targetTop);
      Activate(targetTop, WA_CLICKACTIVE);
      if (!keep.alive()) return;
    }
    eat = ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT;
  }
  if (!sys.capture) {
    Send(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target->handle), MAKELPARAM(hit, b->down));
    if (!keep.alive()) return;
  }
  if (eat) return;

  // A second press of the same button on the same window, soon and near enough.
  const DWORD now = g_event_time;
  const bool nc = hit != HTCLIENT;
  const bool isDouble = sys.click_hwnd == target->handle && sys.click_msg == b->down &&
                        now - sys.click_time <= kDoubleClickMs &&
                        std::abs(screen.x - sys.click_pos.x) * 2 <= kDoubleClickWidth &&
                        std::abs(screen.y - sys.click_pos.y) * 2 <= kDoubleClickHeight;
  const bool wantsDouble = nc || (target->cls && (target->cls->style & CS_DBLCLKS));
  if (isDouble && wantsDouble) {
    sys.click_hwnd = nullptr;  // a third press starts over
    QueueMouse(target, hit, b->dblclk, b->nc_dblclk, screen, mk);
    return;
  }
  sys.click_hwnd = target->handle;
  sys.click_msg = b->down;
  sys.click_time = now;
  sys.click_pos = screen;
  if (!nc && !IsTop(target)) {
    NotifyParents(target, static_cast<WORD>(b->down), &screen);
    if (!keep.alive()) return;
  }
  QueueMouse(target, hit, b->down, b->nc_down, screen, mk);
}

Window* KeyboardTarget(bool* hasFocus) {
  System& sys = Sys();
  *hasFocus = sys.focus != nullptr;
  Window* target = sys.focus ? sys.focus : sys.active;
  if (!target || !EnabledForInput(target)) return nullptr;
  Window* top = TopLevelOf(target);
  if (top && (top->style & WS_DISABLED)) return nullptr;
  return target;
}

void MouseWheel(const host::Event& e) {
  System& sys = Sys();
  bool hasFocus = false;
  Window* target = KeyboardTarget(&hasFocus);
  if (!target) return;
  const POINT p = CursorPos();
  Queue(target, WM_MOUSEWHEEL, MAKEWPARAM(MouseKeys(sys.async_keys), static_cast<int16_t>(e.delta)),
        MAKELPARAM(p.x, p.y), p);
}

void Key(const host::Event& e, char ch) {
  System& sys = Sys();
  const UINT vk = e.vk & 0xFF;
  const bool wasDown = (sys.async_keys[vk] & 0x80) != 0;
  SetKeyAndGeneric(sys.async_keys, vk, e.down);
  bool hasFocus = false;
  Window* target = KeyboardTarget(&hasFocus);
  if (!target) return;
  const bool alt = (e.modifiers & host::kModAlt) || (sys.async_keys[VK_MENU] & 0x80) || vk == VK_MENU;
  const bool ctrl = (sys.async_keys[VK_CONTROL] & 0x80) != 0;
  const bool systemKey = !hasFocus || vk == VK_F10 || (alt && !ctrl) || (vk == VK_MENU && !ctrl);
  const UINT msg = e.down ? (systemKey ? WM_SYSKEYDOWN : WM_KEYDOWN) : (systemKey ? WM_SYSKEYUP : WM_KEYUP);
  uint32_t lparam = 1 | (ScanCodeOfKey(vk) & 0xFF) << 16;
  if (IsExtendedKey(vk)) lparam |= 1u << 24;
  if (alt) lparam |= 1u << 29;
  if (!e.down || wasDown || e.repeat) lparam |= 1u << 30;
  if (!e.down) lparam |= 1u << 31;
  Queue(target, msg, vk, static_cast<LPARAM>(static_cast<int32_t>(lparam)), CursorPos(), e.down ? ch : 0);
}

// Text that no key press took (typed by other means than a key): WM_CHAR of its own.
void Text(const host::Event& e) {
  if (!e.ch) return;
  bool hasFocus = false;
  Window* target = KeyboardTarget(&hasFocus);
  if (target) Queue(target, WM_CHAR, static_cast<unsigned char>(e.ch), 1, CursorPos());
}

void CloseRequest(const host::Event& e) {
  Window* top = TopLevelFromSurface(e.surface);
  if (!top || (top->style & WS_DISABLED)) return;
  const POINT p = CursorPos();
  Queue(top, WM_SYSCOMMAND, SC_CLOSE, MAKELPARAM(p.x, p.y), p);
}

void Moved(const host::Event& e) {
  Window* top = TopLevelFromSurface(e.surface);
  if (!top) return;
  const POINT so = SurfaceOrigin(top);
  const int dx = e.x - so.x, dy = e.y - so.y;
  if (dx == 0 && dy == 0) return;
  SetWindowPosInternal(top, nullptr, top->window.left + dx, top->window.top + dy, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | kSwpFromHost);
}

void Resized(const host::Event& e) {
  Window* top = TopLevelFromSurface(e.surface);
  if (!top || e.width < 0 || e.height < 0) return;
  const Surface& s = *top->surface;
  const int dw = e.width - s.width, dh = e.height - s.height;
  if (dw == 0 && dh == 0) return;
  SetWindowPosInternal(top, nullptr, 0, 0, Width(top->window) + dw, Height(top->window) + dh,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | kSwpFromHost);
}

// The user minimized, maximized or restored the window with the window manager, which
// stands for the caption's buttons: the window gets the system command they send. A
// procedure that refuses it keeps the window as it was, and the host is asked to
// show it so again.
void StateChanged(const host::Event& e) {
  Window* top = TopLevelFromSurface(e.surface);
  if (!top || !top->surface) return;
  const ShowState wanted = e.state == host::SurfaceState::Minimized   ? ShowState::Minimized
                           : e.state == host::SurfaceState::Maximized ? ShowState::Maximized
                                                                      : ShowState::Normal;
  // The host is in that state now, whatever the window does with it.
  top->surface->host_state = e.state;
  if (wanted == top->state) return;
  const WPARAM command = wanted == ShowState::Minimized   ? SC_MINIMIZE
                         : wanted == ShowState::Maximized ? SC_MAXIMIZE
                                                          : SC_RESTORE;
  WindowRef keep(top);
  const POINT p = CursorPos();
  Send(top, WM_SYSCOMMAND, command, MAKELPARAM(p.x, p.y));
  if (keep.alive()) SyncHostState(top);
}

void Exposed(const host::Event& e) {
  Window* top = TopLevelFromSurface(e.surface);
  if (!top || !VisibleInTree(top)) return;
  // Surface to client coordinates: the surface starts inside the frame and caption.
  const NcLayout l = LayoutOf(top);
  const int dx = l.surface.left - (top->client.left - top->window.left);
  const int dy = l.surface.top - (top->client.top - top->window.top);
  const RECT r{e.x + dx, e.y + dy, e.x + e.width + dx, e.y + e.height + dy};
  Invalidate(top, &r, true, Children::All);
  if (HasNonClientPaint(top) &&
      (r.top < 0 || r.left < 0 || r.right > Width(top->client) || r.bottom > Height(top->client))) {
    top->ncpaint = true;
    UpdateNeedsPaint(top);
  }
}

void FocusGained(const host::Event& e) {
  Window* top = TopLevelFromSurface(e.surface);
  if (!top || !VisibleInTree(top)) return;
  // A menu, tooltip or drop-down list that the display focused anyway (a bare X server
  // focuses every window shown) is not activated: the display's focus goes back to the
  // active window, which keeps the keys.
  if (NeverActivated(top)) {
    const Window* active = Sys().active;
    if (active && active->surface && active->surface->host_id && active->surface->host_shown &&
        active->state != ShowState::Minimized) {
      Sys().host->FocusSurface(active->surface->host_id);
    }
    return;
  }
  if (top->style & WS_DISABLED) {
    // A disabled owner hands activation to its modal box.
    for (Window* other : Sys().desktop->children) {
      if (other->owner == top && VisibleInTree(other) && !(other->style & WS_DISABLED)) {
        Activate(other, WA_ACTIVE);
        return;
      }
    }
    return;
  }
  Activate(top, WA_ACTIVE);
}

// Whether the display's next focus change, among the events already taken from the
// host, gives the focus to a window that is never activated.
bool FocusGoesToInactiveWindow() {
  for (const host::Event& next : Sys().raw_input) {
    if (next.kind == host::EventKind::FocusLost) return false;
    if (next.kind != host::EventKind::FocusGained) continue;
    Window* top = TopLevelFromSurface(next.surface);
    return top && NeverActivated(top);
  }
  return false;
}

void FocusLost(const host::Event& e) {
  Window* top = TopLevelFromSurface(e.surface);
  // The focus that moves to the program's own menu or tooltip leaves the app active.
  if (top && top == Sys().active && !FocusGoesToInactiveWindow()) DeactivateApp();
}

// Translates the oldest waiting host event. The character a key press types comes as a
// Text event right behind it and travels with the press.
void TranslateNext() {
  System& sys = Sys();
  const host::Event e = sys.raw_input.front();
  sys.raw_input.pop_front();
  char ch = 0;
  if (e.kind == host::EventKind::Key && e.down && !sys.raw_input.empty() &&
      sys.raw_input.front().kind == host::EventKind::Text) {
    ch = sys.raw_input.front().ch;
    sys.raw_input.pop_front();
  }
  g_event_time = e.time;
  switch (e.kind) {
    case host::EventKind::MouseMove:
      MouseMove(e);
      break;
    case host::EventKind::MouseButton:
      MouseButton(e);
      break;
    case host::EventKind::MouseWheel:
      MouseWheel(e);
      break;
    case host::EventKind::Key:
      Key(e, ch);
      break;
    case host::EventKind::Text:
      Text(e);
      break;
    case host::EventKind::CloseRequest:
      CloseRequest(e);
      break;
    case host::EventKind::Moved:
      Moved(e);
      break;
    case host::EventKind::Resized:
      Resized(e);
      break;
    case host::EventKind::Exposed:
      Exposed(e);
      break;
    case host::EventKind::FocusGained:
      FocusGained(e);
      break;
    case host::EventKind::FocusLost:
      FocusLost(e);
      break;
    case host::EventKind::DisplayChanged:
      DisplayChanged(e);
      break;
    case host::EventKind::StateChanged:
      StateChanged(e);
      break;
  }
}

bool MatchesFilter(const MSG& m, Window* filter, UINT min, UINT max) {
  if (!(min == 0 && max == 0)) {
    const bool in = min <= max ? (m.message >= min && m.message <= max) : (m.message >= min || m.message <= max);
    if (!in) return false;
  }
  if (!filter) return true;
  Window* w = FromHandle(m.hwnd);
  return w && (w == filter || IsDescendant(filter, w));
}

// GetKeyState follows the messages the program has taken.
void NoteRetrievedInput(const MSG& m) {
  System& sys = Sys();
  switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      SetKeyAndGeneric(sys.keys, static_cast<UINT>(m.wParam), true);
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      SetKeyAndGeneric(sys.keys, static_cast<UINT>(m.wParam), false);
      break;
    default:
      if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST && m.message != WM_MOUSEWHEEL) {
        SetKey(sys.keys, VK_LBUTTON, (m.wParam & MK_LBUTTON) != 0);
        SetKey(sys.keys, VK_RBUTTON, (m.wParam & MK_RBUTTON) != 0);
        SetKey(sys.keys, VK_MBUTTON, (m.wParam & MK_MBUTTON) != 0);
      }
      break;
  }
}

}  // namespace

Window* HitTestTree(Window* root, POINT screen, int* hit) {
  if (!InShape(root, screen)) return nullptr;
  WindowRef keep(root);
  if (Window* found = Descend(root, screen, hit)) return found;
  if (!keep.alive()) return nullptr;
  const int h = HitTestWindow(root, screen);
  if (!keep.alive() || h == HTTRANSPARENT || h == HTNOWHERE) return nullptr;
  *hit = h;
  return root;
}

void PumpHostEvents() {
  System& sys = Sys();
  host::Event e;
  while (sys.host->PollEvent(&e)) sys.raw_input.push_back(e);
}

bool TakeInput(MSG* out, Window* filter, bool threadOnly, UINT min, UINT max, bool remove) {
  if (threadOnly) return false;
  System& sys = Sys();
  for (;;) {
    for (auto it = sys.input.begin(); it != sys.input.end();) {
      if (!FromHandle(it->msg.hwnd)) {
        it = sys.input.erase(it);
        continue;
      }
      if (!MatchesFilter(it->msg, filter, min, max)) {
        ++it;
        continue;
      }
      *out = it->msg;
      if (remove) {
        const char ch = it->ch;
        sys.input.erase(it);
        NoteRetrievedInput(*out);
        RecordRetrieved(*out, ch);
      }
      return true;
    }
    if (sys.raw_input.empty()) return false;
    TranslateNext();
    // A filter window that the translation destroyed matches nothing any more.
    if (filter && filter->destroyed) return false;
  }
}

void DropInputFor(Window* w) {
  std::erase_if(Sys().input, [&](const InputMessage& im) { return im.msg.hwnd == w->handle; });
}

}  // namespace user

using namespace user;

BOOL GetCursorPos(LPPOINT lpPoint) {
  if (!lpPoint) return FALSE;
  *lpPoint = CursorPos();
  return TRUE;
}

SHORT GetKeyState(int nVirtKey) {
  if (nVirtKey < 0 || nVirtKey > 0xFF) return 0;
  const uint8_t k = Sys().keys[nVirtKey];
  return static_cast<SHORT>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

SHORT GetAsyncKeyState(int vKey) {
  if (vKey < 0 || vKey > 0xFF) return 0;
  return (Sys().async_keys[vKey] & 0x80) ? static_cast<SHORT>(0x8000) : 0;
}
