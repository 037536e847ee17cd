// Popup menus and the modal menu loop: a press on a bar entry that opens a popup, and
// TrackPopupMenu.
//
// Each open popup is a top-level WS_POPUP window of the class "#32768", topmost and
// never activated, that shows the items of one menu: text with its accelerator after
// a tab, separators, check marks, grey items and an arrow for items with a submenu;
// the item under the pointer is highlighted. While the loop runs a hidden window of
// its own holds the mouse capture, so every mouse message comes to the loop, which
// takes them and the keyboard messages out of the queue before anyone else sees them
// and dispatches the rest as usual. The owner gets WM_ENTERMENULOOP, WM_INITMENU,
// WM_INITMENUPOPUP before each popup opens, WM_MENUSELECT as the highlight moves and
// WM_EXITMENULOOP; a chosen item is posted to it as WM_COMMAND (id in the low word,
// 0 in the high word, lParam 0), or returned by TrackPopupMenu with TPM_RETURNCMD.
//
// Releasing the button over an item chooses it; a press outside every popup and the
// bar closes the loop and is taken by it; a press on the open bar entry closes it too.
// Esc closes the innermost popup, the arrows move the highlight (Left and Right go to
// the neighbouring bar entry), Enter chooses, and a mnemonic letter picks its item.
// F10 or a lone Alt starts the loop in keyboard mode: the bar's first entry selected
// and no popup open; Left and Right move along the bar, Down, Up or Enter open the
// selected entry's popup, a mnemonic opens its entry, and Esc, Alt or F10 leave. Esc in
// a popup opened from the bar goes back to the bar, its entry still selected.
//
// Choices where the platform leaves room: a submenu opens as soon as its item is
// highlighted; items are four pixels taller than the font, separators nine pixels;
// the check column and the arrow column are 16 pixels wide; owner-drawn items show
// nothing and menu breaks do not start new columns.
#include <algorithm>
#include <memory>
#include <vector>

#include "kernel/out_of_memory.h"
#include "user/menu_bar.h"
#include "user/menu_popup.h"
#include "win32/kernel.h"

namespace user::menus {
namespace {

constexpr char kPopupClass[] = "#32768";
constexpr char kCaptureClass[] = "MenuLoopCapture";

bool IsMouseMessage(UINT m) {
  return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= 0x00A9);
}

bool IsKeyMessage(UINT m) { return m >= WM_KEYFIRST && m <= WM_KEYLAST; }

// The mnemonic of a label: the character after a single '&', 0 for none.
char Mnemonic(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] != '&') return text[i + 1];
    ++i;
  }
  return 0;
}

char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

class MenuLoop {
 public:
  MenuLoop(HWND owner, UINT flags) : owner_(owner), flags_(flags) {}

  // From the bar: the popup of `entry` opens at once, or, with `open` false, the entry
  // is only selected (keyboard mode).
  void RunFromBar(HMENU bar, int entry, bool byKey, bool open);
  // TrackPopupMenu; false if the popup could not open.
  bool RunPopup(HMENU menu, int x, int y);
  bool has_choice() const { return has_choice_; }
  UINT chosen() const { return chosen_; }

  HWND owner() const { return owner_; }
  int bar_entry() const { return bar_entry_; }

 private:
  bool Notifies() const { return !(flags_ & TPM_NONOTIFY); }
  void Notify(UINT message, WPARAM wparam, LPARAM lparam) {
    if (Notifies() && IsWindow(owner_)) SendMessageA(owner_, message, wparam, lparam);
  }
  void Loop();
  void Finish();

  bool Open(HMENU menu, int openedFrom, const RECT& anchor, bool cascade);
  bool Layout(PopupView* view);
  void CloseFrom(size_t level);
  void SetHot(size_t level, int item, bool openSubmenu);
  void SelectBarEntry(int entry, bool open);
  // Opens the popup of the selected bar entry, its first item highlighted.
  void OpenBarEntryByKey();
  void Choose(UINT id) {
    chosen_ = id;
    has_choice_ = true;
    done_ = true;
  }
  void MenuSelect(HMENU menu, int index);

  int LevelAt(POINT screen, int* item) const;
  int BarEntryAtScreen(POINT screen) const;
  void OnMouse(UINT message, POINT screen);
  void OnKey(UINT vk);
  void OnChar(char ch);
  int NextSelectable(const Menu& menu, int from, int step) const;

  HWND owner_;
  UINT flags_;
  HMENU bar_ = nullptr;
  int bar_entry_ = -1;
  bool bar_open_ = true;  // whether the selected bar entry shows its popup
  std::vector<std::unique_ptr<PopupView>> levels_;
  HWND capture_ = nullptr;
  bool done_ = false;
  bool has_choice_ = false;
  UINT chosen_ = 0;
};

MenuLoop* g_loop = nullptr;  // one menu loop at a time

// The running loop for the life of the object, however the loop ends: memory that runs
// out inside it unwinds through here.
class LoopScope {
 public:
  explicit LoopScope(MenuLoop* loop) { g_loop = loop; }
  ~LoopScope() { g_loop = nullptr; }
  LoopScope(const LoopScope&) = delete;
  LoopScope& operator=(const LoopScope&) = delete;
};

// ---------------------------------------------------------------------------
// Popups: layout and placement (painting is in menu_popup_draw.cpp)

bool MenuLoop::Layout(PopupView* view) {
  const Menu* menu = FindMenu(view->menu);
  if (!menu) return false;
  const HDC dc = GetDC(nullptr);
  if (!dc) return false;
  const HGDIOBJ oldFont = SelectObject(dc, MenuFont());
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  const int itemHeight = std::max<int>(tm.tmHeight + kItemPadding, kCheckColumn);
  int labelWidth = 0;
  int acceleratorWidth = 0;
  for (const MenuItem& item : menu->items) {
    if (item.type & MFT_SEPARATOR) continue;
    std::string label, accelerator;
    SplitLabel(item.text, &label, &accelerator);
    int w = LabelWidth(dc, label);
    if ((item.type & MFT_BITMAP) && item.bitmap) {
      BITMAP bm{};
      if (GetObjectA(item.bitmap, sizeof(bm), &bm)) w = bm.bmWidth;
    }
    labelWidth = std::max(labelWidth, w);
    acceleratorWidth = std::max(acceleratorWidth, LabelWidth(dc, accelerator));
  }
  SelectObject(dc, oldFont);
  ReleaseDC(nullptr, dc);

  const int inner =
      kCheckColumn + labelWidth + (acceleratorWidth ? kAcceleratorGap + acceleratorWidth : 0) + kArrowColumn;
  view->accelerator_x = kFrame + kCheckColumn + labelWidth + kAcceleratorGap;
  view->items.clear();
  int y = kFrame;
  for (const MenuItem& item : menu->items) {
    const int h = (item.type & MFT_SEPARATOR) ? kSeparatorHeight : itemHeight;
    view->items.push_back(RECT{kFrame, y, kFrame + inner, y + h});
    y += h;
  }
  view->size = SIZE{inner + 2 * kFrame, y + kFrame};
  return true;
}

// Places a popup below (or, for a cascade, beside) the anchor, inside the screen.
POINT Place(SIZE size, const RECT& anchor, bool cascade) {
  const int sw = GetSystemMetrics(SM_CXSCREEN);
  const int sh = GetSystemMetrics(SM_CYSCREEN);
  POINT p;
  if (cascade) {
    p = POINT{anchor.right - kFrame, anchor.top - kFrame};
    if (p.x + size.cx > sw) p.x = anchor.left - size.cx + kFrame;
    if (p.y + size.cy > sh) p.y = sh - size.cy;
  } else {
    p = POINT{anchor.left, anchor.bottom};
    if (p.y + size.cy > sh && anchor.top - size.cy >= 0) p.y = anchor.top - size.cy;
    if (p.x + size.cx > sw) p.x = sw - size.cx;
  }
  p.x = std::max<LONG>(0, p.x);
  p.y = std::max<LONG>(0, p.y);
  return p;
}

LRESULT CALLBACK PopupProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_NCCREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
      SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
      break;
    }
    case WM_PAINT: {
      const auto* view = reinterpret_cast<const PopupView*>(GetWindowLongPtrA(window, 0));
      if (!view) break;
      PaintPopup(window, *view);
      return 0;
    }
    case WM_ERASEBKGND:
      return TRUE;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    default:
      break;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

// ---------------------------------------------------------------------------
// The loop

bool MenuLoop::Open(HMENU handle, int openedFrom, const RECT& anchor, bool cascade) {
  Notify(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(handle), MAKELPARAM(openedFrom, FALSE));
  if (!FindMenu(handle) || done_) return false;
  auto view = std::make_unique<PopupView>();
  view->menu = handle;
  view->opened_from = openedFrom;
  if (!Layout(view.get())) return false;
  const POINT at = Place(view->size, anchor, cascade);
  HWND owner = owner_;
  while (owner && (GetWindowLongA(owner, GWL_STYLE) & WS_CHILD)) owner = GetParent(owner);
  view->window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kPopupClass, nullptr, WS_POPUP, at.x, at.y,
                                 view->size.cx, view->size.cy, owner, nullptr, nullptr, view.get());
  if (!view->window) return false;
  const HWND window = view->window;
  levels_.push_back(std::move(view));
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  return true;
}

void MenuLoop::CloseFrom(size_t level) {
  while (levels_.size() > level) {
    if (levels_.back()->window) DestroyWindow(levels_.back()->window);
    levels_.pop_back();
  }
}

void MenuLoop::MenuSelect(HMENU handle, int index) {
  const Menu* menu = FindMenu(handle);
  if (!menu || index < 0 || static_cast<size_t>(index) >= menu->items.size()) return;
  const MenuItem& item = menu->items[static_cast<size_t>(index)];
  UINT flags = MF_HILITE | (item.state & (MF_GRAYED | MF_DISABLED | MF_CHECKED));
  if (item.type & MFT_SEPARATOR) flags |= MF_SEPARATOR;
  const bool popup = FindMenu(item.submenu) != nullptr;
  if (popup) flags |= MF_POPUP;
  // A popup item is named by its position, any other by its id.
  const UINT which = popup ? static_cast<UINT>(index) : item.id;
  Notify(WM_MENUSELECT, MAKEWPARAM(which, flags), reinterpret_cast<LPARAM>(handle));
}

void MenuLoop::SetHot(size_t level, int item, bool openSubmenu) {
  if (level >= levels_.size()) return;
  PopupView& view = *levels_[level];
  const Menu* menu = FindMenu(view.menu);
  if (!menu) {
    done_ = true;
    return;
  }
  // A menu changed while it is open may have fewer items than its layout.
  if (item >= static_cast<int>(std::min(menu->items.size(), view.items.size()))) item = -1;
  if (item >= 0 && (menu->items[static_cast<size_t>(item)].type & MFT_SEPARATOR)) item = -1;
  if (item == view.hot) {
    if (item < 0 || !openSubmenu || levels_.size() > level + 1) return;
  } else {
    CloseFrom(level + 1);
    view.hot = item;
    InvalidateRect(view.window, nullptr, FALSE);
    if (item >= 0) MenuSelect(view.menu, item);
  }
  if (item < 0 || !openSubmenu) return;
  const MenuItem& it = menu->items[static_cast<size_t>(item)];
  if (!Selectable(it) || !FindMenu(it.submenu)) return;
  RECT anchor = view.items[static_cast<size_t>(item)];
  MapWindowPoints(view.window, nullptr, reinterpret_cast<POINT*>(&anchor), 2);
  Open(it.submenu, item, anchor, true);
}

void MenuLoop::SelectBarEntry(int entry, bool open) {
  const Menu* bar = FindMenu(bar_);
  if (!bar || entry < 0 || static_cast<size_t>(entry) >= bar->items.size()) return;
  if (entry == bar_entry_ && (!levels_.empty() || !open)) return;
  CloseFrom(0);
  bar_open_ = open;
  bar_entry_ = entry;
  DrawMenuBar(owner_);
  MenuSelect(bar_, entry);
  const MenuItem& item = bar->items[static_cast<size_t>(entry)];
  RECT anchor;
  if (open && Selectable(item) && FindMenu(item.submenu) && BarEntryScreenRect(owner_, entry, &anchor)) {
    Open(item.submenu, entry, anchor, false);
  }
}

void MenuLoop::OpenBarEntryByKey() {
  SelectBarEntry(bar_entry_, true);
  if (levels_.empty()) return;
  if (const Menu* menu = FindMenu(levels_[0]->menu)) SetHot(0, NextSelectable(*menu, -1, 1), false);
}

int MenuLoop::LevelAt(POINT screen, int* item) const {
  *item = -1;
  for (size_t level = levels_.size(); level-- > 0;) {
    const PopupView& view = *levels_[level];
    RECT frame;
    if (!GetWindowRect(view.window, &frame) || !PtInRect(&frame, screen)) continue;
    POINT p = screen;
    ScreenToClient(view.window, &p);
    for (size_t i = 0; i < view.items.size(); ++i) {
      if (PtInRect(&view.items[i], p)) {
        *item = static_cast<int>(i);
        break;
      }
    }
    return static_cast<int>(level);
  }
  return -1;
}

int MenuLoop::BarEntryAtScreen(POINT screen) const {
  if (!bar_) return -1;
  RECT bar;
  if (!GetMenuBarRect(owner_, &bar) || !PtInRect(&bar, screen)) return -1;
  return BarEntryAt(owner_, POINT{screen.x - bar.left, screen.y - bar.top});
}

void MenuLoop::OnMouse(UINT message, POINT screen) {
  int item = -1;
  const int level = LevelAt(screen, &item);
  const int entry = level < 0 ? BarEntryAtScreen(screen) : -1;
  const bool right = (flags_ & TPM_RIGHTBUTTON) != 0;
  switch (message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
      if (level >= 0) {
        SetHot(static_cast<size_t>(level), item, true);
      } else if (entry >= 0 && entry != bar_entry_) {
        SelectBarEntry(entry, bar_open_);
      } else if (entry < 0 && !levels_.empty() && levels_.back()->hot >= 0) {
        // Off the menus the innermost highlight goes, unless it holds a submenu open.
        SetHot(levels_.size() - 1, -1, false);
      }
      return;
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
      if (level >= 0) {
        SetHot(static_cast<size_t>(level), item, true);
      } else if (entry >= 0) {
        // A press on the entry that shows its popup closes the loop; on a merely
        // selected one (keyboard mode) it opens the popup.
        if (entry == bar_entry_ && bar_open_) {
          done_ = true;
        } else {
          SelectBarEntry(entry, true);
        }
      } else {
        done_ = true;
      }
      return;
    case WM_RBUTTONUP:
    case WM_NCRBUTTONUP:
      if (!right) return;
      [[fallthrough]];
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP: {
      if (level >= 0 && item >= 0) {
        const Menu* menu = FindMenu(levels_[static_cast<size_t>(level)]->menu);
        if (!menu || static_cast<size_t>(item) >= menu->items.size()) return;
        const MenuItem& it = menu->items[static_cast<size_t>(item)];
        if (Selectable(it) && !FindMenu(it.submenu)) Choose(it.id);
        return;
      }
      // A bar entry without a popup is chosen where the button is released on it.
      const Menu* bar = FindMenu(bar_);
      if (bar && entry >= 0 && entry == bar_entry_ && levels_.empty()) {
        const MenuItem& it = bar->items[static_cast<size_t>(entry)];
        if (Selectable(it) && !FindMenu(it.submenu)) Choose(it.id);
      }
      return;
    }
    default:
      return;
  }
}

int MenuLoop::NextSelectable(const Menu& menu, int from, int step) const {
  const int count = static_cast<int>(menu.items.size());
  if (count == 0) return -1;
  int i = from;
  for (int n = 0; n < count; ++n) {
    i = ((i + step) % count + count) % count;
    if (!(menu.items[static_cast<size_t>(i)].type & MFT_SEPARATOR)) return i;
  }
  return -1;
}

void MenuLoop::OnKey(UINT vk) {
  const Menu* bar = FindMenu(bar_);
  const auto neighbourEntry = [&](int step) {
    if (!bar || bar->items.empty()) return;
    const int next = NextSelectable(*bar, bar_entry_ < 0 ? 0 : bar_entry_, step);
    if (next < 0) return;
    SelectBarEntry(next, bar_open_);
    if (!levels_.empty()) {
      const Menu* menu = FindMenu(levels_[0]->menu);
      if (menu) SetHot(0, NextSelectable(*menu, -1, 1), false);
    }
  };
  PopupView* inner = levels_.empty() ? nullptr : levels_.back().get();
  const Menu* menu = inner ? FindMenu(inner->menu) : nullptr;
  const MenuItem* hot = menu && inner->hot >= 0 && static_cast<size_t>(inner->hot) < menu->items.size()
                            ? &menu->items[static_cast<size_t>(inner->hot)]
                            : nullptr;
  switch (vk) {
    case VK_ESCAPE:
      if (levels_.size() > 1) {
        CloseFrom(levels_.size() - 1);
      } else if (bar && !levels_.empty()) {
        CloseFrom(0);
        bar_open_ = false;
        DrawMenuBar(owner_);
      } else {
        done_ = true;
      }
      return;
    case VK_MENU:
    case VK_F10:
      done_ = true;
      return;
    case VK_UP:
    case VK_DOWN:
      if (bar && levels_.empty()) {
        OpenBarEntryByKey();
      } else if (menu)
        SetHot(levels_.size() - 1,
               NextSelectable(*menu, inner->hot < 0 && vk == VK_DOWN ? -1 : inner->hot, vk == VK_UP ? -1 : 1), false);
      return;
    case VK_LEFT:
      if (levels_.size() > 1) {
        CloseFrom(levels_.size() - 1);
      } else {
        neighbourEntry(-1);
      }
      return;
    case VK_RIGHT:
      if (hot && FindMenu(hot->submenu)) {
        SetHot(levels_.size() - 1, inner->hot, true);
        if (levels_.back().get() != inner) {
          const Menu* sub = FindMenu(levels_.back()->menu);
          if (sub) SetHot(levels_.size() - 1, NextSelectable(*sub, -1, 1), false);
        }
      } else {
        neighbourEntry(1);
      }
      return;
    case VK_RETURN:
      if (hot) {
        if (!Selectable(*hot)) return;
        if (FindMenu(hot->submenu)) {
          OnKey(VK_RIGHT);
        } else {
          Choose(hot->id);
        }
      } else if (bar && levels_.empty() && bar_entry_ >= 0 && static_cast<size_t>(bar_entry_) < bar->items.size()) {
        const MenuItem& it = bar->items[static_cast<size_t>(bar_entry_)];
        if (!Selectable(it)) return;
        if (FindMenu(it.submenu)) {
          OpenBarEntryByKey();
        } else {
          Choose(it.id);
        }
      }
      return;
    default:
      return;
  }
}

void MenuLoop::OnChar(char ch) {
  if (static_cast<unsigned char>(ch) < 0x20) return;
  const auto find = [ch](const Menu& menu) {
    for (size_t i = 0; i < menu.items.size(); ++i) {
      const char m = Mnemonic(menu.items[i].text);
      if (m && Fold(m) == Fold(ch)) return static_cast<int>(i);
    }
    return -1;
  };
  if (!levels_.empty()) {
    const Menu* menu = FindMenu(levels_.back()->menu);
    if (!menu) return;
    const int index = find(*menu);
    if (index < 0) return;
    const MenuItem& it = menu->items[static_cast<size_t>(index)];
    SetHot(levels_.size() - 1, index, true);
    if (Selectable(it) && !FindMenu(it.submenu)) Choose(it.id);
    return;
  }
  if (const Menu* bar = FindMenu(bar_)) {
    const int index = find(*bar);
    if (index < 0) return;
    const MenuItem& it = bar->items[static_cast<size_t>(index)];
    if (Selectable(it) && !FindMenu(it.submenu)) {
      Choose(it.id);
      return;
    }
    bar_entry_ = index;
    OpenBarEntryByKey();
  }
}

void MenuLoop::Loop() {
  capture_ = CreateWindowExA(0, kCaptureClass, nullptr, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  if (!capture_) return;
  SetCapture(capture_);
  MSG msg;
  while (!done_) {
    if (!IsWindow(owner_) || GetCapture() != capture_) break;
    if (!GetMessageA(&msg, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (IsMouseMessage(msg.message)) {
      POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
      const bool nc = msg.message >= WM_NCMOUSEMOVE && msg.message <= 0x00A9;
      if (!nc && msg.message != WM_MOUSEWHEEL) ClientToScreen(msg.hwnd, &p);
      OnMouse(msg.message, p);
      continue;
    }
    if (IsKeyMessage(msg.message)) {
      if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
        TranslateMessage(&msg);
        // Alt or F10 held down since before the loop (the press that started it, or one
        // reported again when a window appeared) does not end the loop: only a new
        // press does.
        const UINT vk = static_cast<UINT>(msg.wParam);
        if ((vk == VK_MENU || vk == VK_F10) && (msg.lParam & (1 << 30))) continue;
        OnKey(vk);
      } else if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
        OnChar(static_cast<char>(msg.wParam));
      }
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  const HWND capture = capture_;
  capture_ = nullptr;
  if (GetCapture() == capture) ReleaseCapture();
  DestroyWindow(capture);
}

void MenuLoop::Finish() {
  CloseFrom(0);
  const bool hadBar = bar_entry_ >= 0;
  bar_entry_ = -1;
  if (hadBar && IsWindow(owner_)) DrawMenuBar(owner_);
  Notify(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  Notify(WM_EXITMENULOOP, bar_ ? FALSE : TRUE, 0);
}

void MenuLoop::RunFromBar(HMENU bar, int entry, bool byKey, bool open) {
  bar_ = bar;
  Notify(WM_ENTERMENULOOP, FALSE, 0);
  Notify(WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
  if (FindMenu(bar) && IsWindow(owner_)) {
    SelectBarEntry(entry, open);
    // From the keyboard the popup opens with its first item highlighted.
    if (byKey && !levels_.empty()) {
      if (const Menu* menu = FindMenu(levels_[0]->menu)) SetHot(0, NextSelectable(*menu, -1, 1), false);
    }
    if (!levels_.empty() || !bar_open_) Loop();
  }
  Finish();
  if (has_choice_ && IsWindow(owner_)) PostMessageA(owner_, WM_COMMAND, MAKEWPARAM(chosen_, 0), 0);
}

bool MenuLoop::RunPopup(HMENU menu, int x, int y) {
  Notify(WM_ENTERMENULOOP, TRUE, 0);
  Notify(WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
  bool opened = false;
  if (FindMenu(menu) && IsWindow(owner_)) {
    // The alignment flags say which side of the popup (x, y) names.
    PopupView probe;
    probe.menu = menu;
    if (Layout(&probe)) {
      if (flags_ & TPM_RIGHTALIGN) {
        x -= probe.size.cx;
      } else if (flags_ & TPM_CENTERALIGN) {
        x -= probe.size.cx / 2;
      }
      if (flags_ & TPM_BOTTOMALIGN) {
        y -= probe.size.cy;
      } else if (flags_ & TPM_VCENTERALIGN) {
        y -= probe.size.cy / 2;
      }
      opened = Open(menu, 0, RECT{x, y, x, y}, false);
    }
  }
  if (opened) Loop();
  Finish();
  return opened;
}

LRESULT CALLBACK CaptureProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcA(window, message, wparam, lparam);
}

}  // namespace

void RegisterPopupClass() {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_SAVEBITS | CS_GLOBALCLASS;
  wc.lpfnWndProc = PopupProc;
  wc.cbWndExtra = sizeof(LONG_PTR);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = kPopupClass;
  RegisterClassExA(&wc);

  WNDCLASSEXA capture{};
  capture.cbSize = sizeof(capture);
  capture.style = CS_GLOBALCLASS;
  capture.lpfnWndProc = CaptureProc;
  capture.lpszClassName = kCaptureClass;
  RegisterClassExA(&capture);
}

int TrackedBarEntry(HWND window) { return g_loop && g_loop->owner() == window ? g_loop->bar_entry() : -1; }

static void TrackBarFrom(HWND window, int entry, bool byKey, bool open) {
  if (g_loop) return;
  const HMENU bar = GetMenu(window);
  const Menu* menu = FindMenu(bar);
  if (!menu || entry < 0 || static_cast<size_t>(entry) >= menu->items.size()) return;
  const MenuItem& item = menu->items[static_cast<size_t>(entry)];
  if (open && !FindMenu(item.submenu)) {
    // An entry without a popup is a command of its own.
    if (Selectable(item)) PostMessageA(window, WM_COMMAND, MAKEWPARAM(item.id, 0), 0);
    return;
  }
  if (open && !Selectable(item)) return;
  MenuLoop loop(window, 0);
  const LoopScope running(&loop);
  loop.RunFromBar(bar, entry, byKey, open);
}

void TrackBar(HWND window, int entry) { TrackBarFrom(window, entry, false, true); }

void TrackBarByKeyboard(HWND window) {
  if (g_loop) return;
  const Menu* menu = FindMenu(GetMenu(window));
  if (!menu) return;
  for (size_t i = 0; i < menu->items.size(); ++i) {
    if (!(menu->items[i].type & MFT_SEPARATOR)) {
      TrackBarFrom(window, static_cast<int>(i), true, false);
      return;
    }
  }
}

bool TrackBarByMnemonic(HWND window, char letter) {
  if (g_loop) return false;
  const Menu* menu = FindMenu(GetMenu(window));
  if (!menu) return false;
  for (size_t i = 0; i < menu->items.size(); ++i) {
    const char m = Mnemonic(menu->items[i].text);
    if (m && Fold(m) == Fold(letter)) {
      TrackBarFrom(window, static_cast<int>(i), true, true);
      return true;
    }
  }
  return false;
}

}  // namespace user::menus

using namespace user::menus;

BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int /*nReserved*/, HWND hWnd, const RECT* /*prcRect*/) try {
  if (!CheckMenu(hMenu)) return FALSE;
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (g_loop) {
    SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
    return FALSE;
  }
  MenuLoop loop(hWnd, uFlags);
  bool opened;
  {
    const LoopScope running(&loop);
    opened = loop.RunPopup(hMenu, x, y);
  }
  if (uFlags & TPM_RETURNCMD) return loop.has_choice() ? static_cast<BOOL>(loop.chosen()) : 0;
  if (loop.has_choice() && !(uFlags & TPM_NONOTIFY) && IsWindow(hWnd)) {
    PostMessageA(hWnd, WM_COMMAND, MAKEWPARAM(loop.chosen(), 0), 0);
  }
  return opened ? TRUE : FALSE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)
