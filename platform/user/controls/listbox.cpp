// The "LISTBOX" class and "ComboLBox", the list that a combo box drops down.
//
// A list box keeps its items (text and item data) and one of three selection models:
// single (one current item), LBS_MULTIPLESEL (each click toggles an item) and
// LBS_EXTENDEDSEL (Shift extends from the anchor, Ctrl toggles). Items are one font
// height tall, drawn in the parent's WM_CTLCOLORLISTBOX colours, the selected ones in
// the highlight colours. WS_VSCROLL gives a scroll bar while the items do not fit.
//
// Choices where the platform leaves room: LBS_SORT orders by the lower-case forms of
// the ANSI characters, byte by byte, and puts a new item after the items equal to it;
// LB_SETCURSEL with an index out of range removes the selection, as -1 does; the text
// stands two pixels inside the item.
//
// A ComboLBox is a top-level popup owned by its combo box. While it is open it holds
// the mouse capture: the highlight follows the pointer, releasing the button on an
// item picks it, and a press outside the list cancels; the combo box keeps the focus
// and the keyboard, and is told of both outcomes with kComboListNotify.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "user/controls/controls.h"
#include "user/controls/std_controls.h"

namespace user::controls {
namespace {

constexpr int kTextInset = 2;
constexpr int kDefaultTabDialogUnits = 32;

// Mouse coordinates of a mouse message's lParam.
POINT PointOf(LPARAM lparam) { return POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}; }

struct Item {
  std::string text;
  ULONG_PTR data = 0;
  bool selected = false;
};

class ListBox final : public w32x::ControlState {
 public:
  ListBox(HWND window, const CREATESTRUCTA* create, bool comboList)
      : ControlState(window),
        style_(create ? static_cast<DWORD>(create->style) : 0),
        combo_(comboList && create ? static_cast<HWND>(create->lpCreateParams) : nullptr) {}

  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  void EndDrag();

 private:
  int Count() const { return static_cast<int>(items_.size()); }
  bool Valid(int index) const { return index >= 0 && index < Count(); }
  bool Multiple() const { return style_ & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL); }
  bool Extended() const { return style_ & LBS_EXTENDEDSEL; }
  bool NotifyStyle() const { return (style_ & LBS_NOTIFY) && !combo_; }
  bool Selected(int index) const { return Multiple() ? items_[static_cast<size_t>(index)].selected : index == cur_; }

  int VisibleRows() const;  // whole rows
  int MaxTop() const { return std::max(0, Count() - VisibleRows()); }
  int ItemAt(POINT p) const;  // -1 below the last item
  RECT ItemRect(int index) const;

  void Measure();
  void FitHeight();
  void Changed();  // content or view changed: scroll bar and repaint
  void UpdateScrollBar();
  void Redraw() {
    if (redraw_) InvalidateRect(window(), nullptr, FALSE);
  }
  void RedrawItem(int index);
  void SetTop(int top);
  void ShowItem(int index);

  LRESULT Insert(int index, const char* text);
  LRESULT Delete(int index);
  void Reset();
  LRESULT Find(int start, const char* text, bool exact) const;

  bool Notify(WORD code);
  // Makes index the current item of a single-selection list; notifies the parent of
  // a change when `user` says the user made it. False if a notification destroyed us.
  bool SelectSingle(int index, bool user);
  void SelectRange(int from, int to, bool keepOthers);
  bool MoveByKey(int target, bool shift, bool ctrl);
  bool OnKeyDown(UINT vk);
  void OnChar(char ch);
  void OnButtonDown(POINT p, UINT keys, bool doubleClick);
  void OnMouseMove(POINT p);
  void OnScroll(int code);

  void SetFont(HFONT font);
  void OnFocus(bool gained);
  void OnCaptureChanged(HWND taker);
  void OnDragTimer();

  // The messages by group (see Handle).
  std::optional<LRESULT> WindowMessage(UINT message, WPARAM wparam);
  std::optional<LRESULT> InputMessage(UINT message, WPARAM wparam, LPARAM lparam);
  std::optional<LRESULT> ItemMessage(UINT message, WPARAM wparam, LPARAM lparam);
  std::optional<LRESULT> SelectionMessage(UINT message, WPARAM wparam, LPARAM lparam);
  std::optional<LRESULT> ComboListMessage(UINT message, WPARAM wparam);
  LRESULT Add(const char* text);
  LRESULT CopyItemText(int index, char* out) const;
  LRESULT SetItemHeight(int height);
  LRESULT SetTabStops(int count, const int* stops);
  LRESULT SetCurSel(int index);
  LRESULT SetSel(bool select, int index);
  LRESULT CopySelectedItems(int room, int* out) const;

  // Combo list behaviour.
  void TrackForCombo(bool open);
  bool ComboMouse(UINT message, POINT p);
  LRESULT ComboKey(UINT vk);

  void Paint();
  void DrawItemText(HDC dc, const Item& item, const RECT& rect);
  int TabStopAfter(int x) const;

  DWORD style_;  // as created: the selection model and sorting never change
  HWND combo_;   // the combo box this list serves, null for a plain list box
  std::vector<Item> items_;
  int cur_ = -1;     // the selection of a single-selection list
  int caret_ = 0;    // the item with the focus rectangle
  int anchor_ = -1;  // where an extended selection started
  int top_ = 0;
  HFONT font_ = nullptr;
  int item_height_ = 16;
  int ave_width_ = 8;
  std::vector<int> tabs_;  // dialog units; empty: every kDefaultTabDialogUnits
  bool focused_ = false;
  bool redraw_ = true;
  bool dragging_ = false;
  bool fitting_ = false;
  POINT drag_point_{};
  // An open combo list: the item under the pointer, and whether the capture is
  // being lent to the window system for the list's scroll bar.
  bool dropped_ = false;
  int hot_ = -1;
  bool lending_capture_ = false;
};

// ---------------------------------------------------------------------------
// Geometry

int ListBox::VisibleRows() const {
  RECT client;
  GetClientRect(window(), &client);
  return std::max(1, static_cast<int>(client.bottom - client.top) / item_height_);
}

int ListBox::ItemAt(POINT p) const {
  if (p.y < 0) return -1;
  const int index = top_ + p.y / item_height_;
  return index < Count() ? index : -1;
}

RECT ListBox::ItemRect(int index) const {
  RECT client;
  GetClientRect(window(), &client);
  const int y = (index - top_) * item_height_;
  return RECT{0, y, client.right, y + item_height_};
}

void ListBox::Measure() { MeasureControlFont(window(), font_, &item_height_, &ave_width_); }

// Without LBS_NOINTEGRALHEIGHT the list is cut to a whole number of items.
void ListBox::FitHeight() {
  if ((style_ & LBS_NOINTEGRALHEIGHT) || combo_ || fitting_) return;
  RECT client, frame;
  GetClientRect(window(), &client);
  GetWindowRect(window(), &frame);
  const int height = client.bottom - client.top;
  const int extra = height % item_height_;
  if (extra == 0 || height < item_height_) return;
  fitting_ = true;
  SetWindowPos(window(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top - extra,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  fitting_ = false;
}

void ListBox::UpdateScrollBar() {
  // The window system takes WS_VSCROLL away while there is nothing to scroll, so the
  // style the list was created with decides.
  if (!(style_ & WS_VSCROLL) || !redraw_) return;
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  if (style_ & LBS_DISABLENOSCROLL) si.fMask |= SIF_DISABLENOSCROLL;
  si.nMin = 0;
  si.nMax = std::max(0, Count() - 1);
  si.nPage = static_cast<UINT>(VisibleRows());
  si.nPos = top_;
  SetScrollInfo(window(), SB_VERT, &si, TRUE);
}

void ListBox::Changed() {
  top_ = std::clamp(top_, 0, MaxTop());
  UpdateScrollBar();
  Redraw();
}

void ListBox::RedrawItem(int index) {
  if (!redraw_ || !Valid(index)) return;
  const RECT r = ItemRect(index);
  InvalidateRect(window(), &r, FALSE);
}

void ListBox::SetTop(int top) {
  top = std::clamp(top, 0, MaxTop());
  if (top == top_) return;
  top_ = top;
  UpdateScrollBar();
  Redraw();
}

void ListBox::ShowItem(int index) {
  if (!Valid(index)) return;
  if (index < top_) {
    SetTop(index);
  } else if (index >= top_ + VisibleRows()) {
    SetTop(index - VisibleRows() + 1);
  }
}

// ---------------------------------------------------------------------------
// Items

LRESULT ListBox::Insert(int index, const char* text) {
  if (!text) return LB_ERR;
  if (index < 0) index = Count();
  if (index > Count()) return LB_ERR;
  try {
    items_.insert(items_.begin() + index, Item{text, 0, false});
  } catch (const std::bad_alloc&) {
    return LB_ERRSPACE;
  }
  if (cur_ >= index) ++cur_;
  if (anchor_ >= index) ++anchor_;
  if (hot_ >= index) ++hot_;
  if (caret_ >= index && Count() > 1) ++caret_;
  Changed();
  return index;
}

LRESULT ListBox::Delete(int index) {
  if (!Valid(index)) return LB_ERR;
  items_.erase(items_.begin() + index);
  const auto shift = [index](int& value) {
    if (value == index) {
      value = -1;
    } else if (value > index) {
      --value;
    }
  };
  shift(cur_);
  shift(anchor_);
  shift(hot_);
  if (caret_ > index || caret_ >= Count()) caret_ = std::max(0, caret_ - 1);
  Changed();
  return Count();
}

void ListBox::Reset() {
  items_.clear();
  cur_ = -1;
  anchor_ = -1;
  hot_ = -1;
  caret_ = 0;
  top_ = 0;
  Changed();
}

LRESULT ListBox::Find(int start, const char* text, bool exact) const {
  if (!text || items_.empty()) return LB_ERR;
  // The search begins after `start` and wraps around; -1 searches from the top.
  const int first = Valid(start) ? start + 1 : 0;
  for (int n = 0; n < Count(); ++n) {
    const int i = (first + n) % Count();
    const char* item = items_[static_cast<size_t>(i)].text.c_str();
    if (exact ? CompareNoCase(item, text) == 0 : StartsWithNoCase(item, text)) return i;
  }
  return LB_ERR;
}

// ---------------------------------------------------------------------------
// Selection

bool ListBox::Notify(WORD code) {
  NotifyParent(window(), code);
  return Alive();
}

bool ListBox::SelectSingle(int index, bool user) {
  const int old = cur_;
  if (Valid(caret_)) RedrawItem(caret_);
  cur_ = index;
  if (Valid(index)) caret_ = index;
  ShowItem(index);
  if (old != index) {
    RedrawItem(old);
    RedrawItem(index);
    if (user && NotifyStyle()) return Notify(LBN_SELCHANGE);
  }
  return true;
}

void ListBox::SelectRange(int from, int to, bool keepOthers) {
  if (from > to) std::swap(from, to);
  for (int i = 0; i < Count(); ++i) {
    bool& selected = items_[static_cast<size_t>(i)].selected;
    if (i >= from && i <= to) {
      selected = true;
    } else if (!keepOthers) {
      selected = false;
    }
  }
  Redraw();
}

bool ListBox::MoveByKey(int target, bool shift, bool ctrl) {
  if (items_.empty()) return true;
  target = std::clamp(target, 0, Count() - 1);
  if (!Multiple()) return SelectSingle(target, true);
  RedrawItem(caret_);
  caret_ = target;
  ShowItem(target);
  RedrawItem(target);
  // In a multiple-selection list the keys move only the focus rectangle.
  if (!Extended() || ctrl) return true;
  if (shift && Valid(anchor_)) {
    SelectRange(anchor_, target, false);
  } else {
    anchor_ = target;
    SelectRange(target, target, false);
  }
  return NotifyStyle() ? Notify(LBN_SELCHANGE) : true;
}

bool ListBox::OnKeyDown(UINT vk) {
  if ((style_ & LBS_WANTKEYBOARDINPUT) && !combo_) {
    const HWND parent = GetParent(window());
    if (parent) {
      const LRESULT answer =
          SendMessageA(parent, WM_VKEYTOITEM, MAKEWPARAM(vk, caret_), reinterpret_cast<LPARAM>(window()));
      if (!Alive()) return false;
      // -2: the parent did everything; -1: the list does the default; otherwise an item.
      if (answer == -2) return true;
      if (answer >= 0) return MoveByKey(static_cast<int>(answer), false, false);
    }
  }
  const bool shift = KeyDown(VK_SHIFT);
  const bool ctrl = KeyDown(VK_CONTROL);
  const int page = std::max(1, VisibleRows() - 1);
  const int from = Multiple() || Valid(cur_) ? caret_ : -1;
  switch (vk) {
    case VK_UP:
    case VK_LEFT:
      return MoveByKey(from < 0 ? 0 : from - 1, shift, ctrl);
    case VK_DOWN:
    case VK_RIGHT:
      return MoveByKey(from + 1, shift, ctrl);
    case VK_PRIOR:
      return MoveByKey(from - page, shift, ctrl);
    case VK_NEXT:
      return MoveByKey(from + page, shift, ctrl);
    case VK_HOME:
      return MoveByKey(0, shift, ctrl);
    case VK_END:
      return MoveByKey(Count() - 1, shift, ctrl);
    case VK_SPACE:
      if (Multiple() && Valid(caret_)) {
        Item& item = items_[static_cast<size_t>(caret_)];
        item.selected = Extended() && !ctrl ? true : !item.selected;
        anchor_ = caret_;
        RedrawItem(caret_);
        return NotifyStyle() ? Notify(LBN_SELCHANGE) : true;
      }
      return true;
    default:
      return true;
  }
}

void ListBox::OnChar(char ch) {
  if (static_cast<unsigned char>(ch) < 0x20) return;
  // The next item whose text starts with the character, after the focus item.
  const char prefix[2] = {ch, 0};
  const LRESULT found = Find(Multiple() || Valid(cur_) ? caret_ : -1, prefix, false);
  if (found != LB_ERR) MoveByKey(static_cast<int>(found), false, false);
}

// ---------------------------------------------------------------------------
// Mouse

void ListBox::OnButtonDown(POINT p, UINT keys, bool doubleClick) {
  if (!combo_ && GetFocus() != window()) {
    SetFocus(window());
    if (!Alive()) return;
  }
  dragging_ = true;
  drag_point_ = p;
  // Taking the capture tells the window that had it, which may destroy us.
  SetCapture(window());
  if (!Alive()) return;
  const int index = ItemAt(p);
  if (index < 0) return;
  if (!Multiple()) {
    if (!SelectSingle(index, true)) return;
  } else {
    RedrawItem(caret_);
    caret_ = index;
    Item& item = items_[static_cast<size_t>(index)];
    if (!Extended()) {
      item.selected = !item.selected;
    } else if (keys & MK_CONTROL) {
      item.selected = !item.selected;
      anchor_ = index;
    } else if ((keys & MK_SHIFT) && Valid(anchor_)) {
      SelectRange(anchor_, index, false);
    } else {
      anchor_ = index;
      SelectRange(index, index, false);
    }
    RedrawItem(index);
    if (NotifyStyle() && !Notify(LBN_SELCHANGE)) return;
  }
  if (doubleClick && NotifyStyle()) Notify(LBN_DBLCLK);
}

void ListBox::OnMouseMove(POINT p) {
  if (!dragging_) return;
  drag_point_ = p;
  RECT client;
  GetClientRect(window(), &client);
  // Above or below the list the view keeps scrolling while the button is held.
  if (p.y < 0 || p.y >= client.bottom) {
    SetTimer(window(), kDragTimer, kDragTimerMs, nullptr);
    return;
  }
  KillTimer(window(), kDragTimer);
  const int index = ItemAt(p);
  if (index < 0) return;
  if (!Multiple()) {
    SelectSingle(index, true);
  } else if (Extended() && Valid(anchor_) && index != caret_) {
    RedrawItem(caret_);
    caret_ = index;
    SelectRange(anchor_, index, false);
    if (NotifyStyle()) Notify(LBN_SELCHANGE);
  }
}

void ListBox::EndDrag() {
  if (!dragging_) return;
  dragging_ = false;
  KillTimer(window(), kDragTimer);
  if (GetCapture() == window()) ReleaseCapture();
}

void ListBox::OnScroll(int code) {
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_TRACKPOS;
  GetScrollInfo(window(), SB_VERT, &si);
  const int page = std::max(1, VisibleRows() - 1);
  switch (code) {
    case SB_LINEUP:
      SetTop(top_ - 1);
      break;
    case SB_LINEDOWN:
      SetTop(top_ + 1);
      break;
    case SB_PAGEUP:
      SetTop(top_ - page);
      break;
    case SB_PAGEDOWN:
      SetTop(top_ + page);
      break;
    case SB_TOP:
      SetTop(0);
      break;
    case SB_BOTTOM:
      SetTop(MaxTop());
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      SetTop(si.nTrackPos);
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------
// The list of a combo box

void ListBox::TrackForCombo(bool open) {
  if (open == dropped_) return;
  dropped_ = open;
  if (open) {
    hot_ = cur_;
    top_ = std::clamp(Valid(cur_) ? cur_ : 0, 0, MaxTop());
    UpdateScrollBar();
    SetCapture(window());
  } else {
    hot_ = -1;
    if (GetCapture() == window()) ReleaseCapture();
  }
  if (Alive()) Redraw();
}

// Mouse input of an open combo list; false when it is not for the list at all.
bool ListBox::ComboMouse(UINT message, POINT p) {
  if (!combo_ || !dropped_) return false;
  RECT client;
  GetClientRect(window(), &client);
  const bool inside = PtInRect(&client, p);
  const auto setHot = [this](int index) {
    if (index == hot_ || index < 0) return;
    RedrawItem(hot_);
    hot_ = index;
    RedrawItem(hot_);
  };
  switch (message) {
    case WM_MOUSEMOVE:
      if (inside) setHot(ItemAt(p));
      return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (inside) {
        setHot(ItemAt(p));
        return true;
      }
      POINT screen = p;
      ClientToScreen(window(), &screen);
      RECT frame;
      GetWindowRect(window(), &frame);
      if (PtInRect(&frame, screen)) {
        // The list's own scroll bar: let the window system track it, then take the
        // mouse back.
        const LRESULT hit = SendMessageA(window(), WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
        lending_capture_ = true;
        ReleaseCapture();
        DefWindowProcA(window(), WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), MAKELPARAM(screen.x, screen.y));
        if (!Alive()) return true;
        lending_capture_ = false;
        if (dropped_ && !GetCapture()) SetCapture(window());
        return true;
      }
      SendMessageA(combo_, kComboListNotify, kComboListCanceled, 0);
      return true;
    }
    case WM_LBUTTONUP:
      // The release of the press that opened the list leaves it open, unless the
      // pointer was dragged onto an item.
      if (inside && ItemAt(p) >= 0) {
        setHot(ItemAt(p));
        SendMessageA(combo_, kComboListNotify, kComboListChosen, 0);
      }
      return true;
    default:
      return false;
  }
}

LRESULT ListBox::ComboKey(UINT vk) {
  if (items_.empty()) return LB_ERR;
  const int page = std::max(1, VisibleRows() - 1);
  const int from = Valid(hot_) ? hot_ : (Valid(cur_) ? cur_ : -1);
  int target = from;
  switch (vk) {
    case VK_UP:
      target = from < 0 ? 0 : from - 1;
      break;
    case VK_DOWN:
      target = from + 1;
      break;
    case VK_PRIOR:
      target = from - page;
      break;
    case VK_NEXT:
      target = from + page;
      break;
    case VK_HOME:
      target = 0;
      break;
    case VK_END:
      target = Count() - 1;
      break;
    default:
      break;
  }
  target = std::clamp(target, 0, Count() - 1);
  RedrawItem(hot_);
  hot_ = target;
  ShowItem(target);
  RedrawItem(hot_);
  return hot_;
}

// ---------------------------------------------------------------------------
// Painting

int ListBox::TabStopAfter(int x) const {
  const int unit = std::max(1, ave_width_);
  const auto toPixels = [unit](int dialogUnits) { return dialogUnits * unit / 4; };
  if (tabs_.size() > 1) {
    for (int stop : tabs_) {
      if (toPixels(stop) > x) return toPixels(stop);
    }
  }
  // One value repeats; none means every kDefaultTabDialogUnits.
  const int step = std::max(1, toPixels(tabs_.size() == 1 ? tabs_[0] : kDefaultTabDialogUnits));
  return (x / step + 1) * step;
}

void ListBox::DrawItemText(HDC dc, const Item& item, const RECT& rect) {
  const int x0 = rect.left + kTextInset;
  if (!(style_ & LBS_USETABSTOPS) || item.text.find('\t') == std::string::npos) {
    TextOutA(dc, x0, rect.top, item.text.data(), static_cast<int>(item.text.size()));
    return;
  }
  int x = 0;
  size_t start = 0;
  for (;;) {
    const size_t tab = item.text.find('\t', start);
    const size_t end = tab == std::string::npos ? item.text.size() : tab;
    const int count = static_cast<int>(end - start);
    if (count > 0) {
      TextOutA(dc, x0 + x, rect.top, item.text.data() + start, count);
      SIZE size{};
      GetTextExtentPoint32A(dc, item.text.data() + start, count, &size);
      x += size.cx;
    }
    if (tab == std::string::npos) break;
    x = TabStopAfter(x);
    start = tab + 1;
  }
}

void ListBox::Paint() {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(window(), &ps);
  if (!dc) return;
  RECT client;
  GetClientRect(window(), &client);
  const bool disabled = StyleOf(window()) & WS_DISABLED;
  // A combo box's list asks the combo box, which asks its own parent.
  const HBRUSH brush = FieldColors(window(), dc, WM_CTLCOLORLISTBOX, combo_);
  // The parent may destroy the list while it answers; the paint DC goes
  // with the window.
  if (!Alive()) return;
  FillRect(dc, &client, brush);
  const HGDIOBJ oldFont = SelectControlFont(dc, font_);
  const COLORREF text = disabled ? GetSysColor(COLOR_GRAYTEXT) : GetTextColor(dc);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const int rows = (client.bottom + item_height_ - 1) / item_height_;
  for (int i = top_; i < Count() && i < top_ + rows; ++i) {
    const RECT r = ItemRect(i);
    if (r.bottom <= ps.rcPaint.top || r.top >= ps.rcPaint.bottom) continue;
    const bool highlighted = dropped_ ? i == hot_ : Selected(i);
    if (highlighted) {
      FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
      SetTextColor(dc, text);
    }
    DrawItemText(dc, items_[static_cast<size_t>(i)], r);
  }
  if (focused_ && !combo_ && caret_ >= top_ && caret_ < top_ + rows) {
    const RECT r = ItemRect(caret_);
    DrawFocusRect(dc, &r);
  }
  SetBkMode(dc, oldMode);
  SelectObject(dc, oldFont);
  EndPaint(window(), &ps);
}

// ---------------------------------------------------------------------------
// Messages

// Handle gives each message to the group of messages it belongs to; a group answers
// nothing for a message that is not its own, and what no group answers goes to
// DefWindowProcA. An open combo list sees the mouse first.
LRESULT ListBox::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST && ComboMouse(message, PointOf(lparam))) return 0;
  if (const std::optional<LRESULT> answer = WindowMessage(message, wparam)) return *answer;
  if (const std::optional<LRESULT> answer = InputMessage(message, wparam, lparam)) return *answer;
  if (const std::optional<LRESULT> answer = ItemMessage(message, wparam, lparam)) return *answer;
  if (const std::optional<LRESULT> answer = SelectionMessage(message, wparam, lparam)) return *answer;
  if (const std::optional<LRESULT> answer = ComboListMessage(message, wparam)) return *answer;
  return DefWindowProcA(window(), message, wparam, lparam);
}

// The window's life, looks and focus.
std::optional<LRESULT> ListBox::WindowMessage(UINT message, WPARAM wparam) {
  switch (message) {
    case WM_CREATE:
      Measure();
      FitHeight();
      UpdateScrollBar();
      return 0;
    case WM_NCDESTROY:
      EndDrag();
      return std::nullopt;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return TRUE;
    case WM_SIZE:
      FitHeight();
      Changed();
      return 0;
    case WM_SETFONT:
      SetFont(reinterpret_cast<HFONT>(wparam));
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_SETREDRAW:
      redraw_ = wparam != 0;
      if (redraw_) Changed();
      return 0;
    case WM_ENABLE:
      InvalidateRect(window(), nullptr, FALSE);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      OnFocus(message == WM_SETFOCUS);
      return 0;
    case WM_MOUSEACTIVATE:
      // An open combo list never takes the activation from the form.
      if (combo_) return MA_NOACTIVATE;
      return std::nullopt;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default:
      return std::nullopt;
  }
}

// The keyboard, the mouse, the drag timer and the scroll bar.
std::optional<LRESULT> ListBox::InputMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_KEYDOWN:
      OnKeyDown(static_cast<UINT>(wparam));
      return 0;
    case WM_CHAR:
      OnChar(static_cast<char>(wparam));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnButtonDown(PointOf(lparam), static_cast<UINT>(wparam), message == WM_LBUTTONDBLCLK);
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(PointOf(lparam));
      return 0;
    case WM_LBUTTONUP:
      EndDrag();
      return 0;
    case WM_CAPTURECHANGED:
      OnCaptureChanged(reinterpret_cast<HWND>(lparam));
      return 0;
    case WM_TIMER:
      if (wparam == kDragTimer) OnDragTimer();
      return 0;
    case WM_MOUSEWHEEL:
      SetTop(top_ - static_cast<SHORT>(HIWORD(wparam)) / kWheelDelta * kWheelLines);
      return 0;
    case WM_VSCROLL:
      OnScroll(LOWORD(wparam));
      return 0;
    default:
      return std::nullopt;
  }
}

// The items: adding, removing, reading, finding, and their rows.
std::optional<LRESULT> ListBox::ItemMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  const int index = ToInt(wparam);
  switch (message) {
    case LB_ADDSTRING:
      return Add(reinterpret_cast<const char*>(lparam));
    case LB_INSERTSTRING:
      return Insert(index, reinterpret_cast<const char*>(lparam));
    case LB_DELETESTRING:
      return Delete(index);
    case LB_RESETCONTENT:
      Reset();
      return LB_OKAY;
    case LB_GETCOUNT:
      return Count();
    case LB_GETTEXT:
      return CopyItemText(index, reinterpret_cast<char*>(lparam));
    case LB_GETTEXTLEN:
      if (!Valid(index)) return LB_ERR;
      return static_cast<LRESULT>(items_[static_cast<size_t>(index)].text.size());
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
      return Find(index, reinterpret_cast<const char*>(lparam), message == LB_FINDSTRINGEXACT);
    case LB_SETITEMDATA:
      if (!Valid(index)) return LB_ERR;
      items_[static_cast<size_t>(index)].data = static_cast<ULONG_PTR>(lparam);
      return LB_OKAY;
    case LB_GETITEMDATA:
      if (!Valid(index)) return LB_ERR;
      return static_cast<LRESULT>(items_[static_cast<size_t>(index)].data);
    case LB_GETTOPINDEX:
      return top_;
    case LB_SETTOPINDEX:
      // An empty list takes index 0.
      if (!Valid(index) && !(index == 0 && items_.empty())) return LB_ERR;
      SetTop(index);
      return LB_OKAY;
    case LB_GETITEMRECT: {
      RECT* out = reinterpret_cast<RECT*>(lparam);
      if (!out || !(Valid(index) || (index == 0 && items_.empty()))) return LB_ERR;
      *out = ItemRect(index);
      return LB_OKAY;
    }
    case LB_GETITEMHEIGHT:
      return item_height_;
    case LB_SETITEMHEIGHT:
      return SetItemHeight(LOWORD(lparam));
    case LB_SETTABSTOPS:
      return SetTabStops(index, reinterpret_cast<const int*>(lparam));
    default:
      return std::nullopt;
  }
}

// The selection, set and read by the program.
std::optional<LRESULT> ListBox::SelectionMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case LB_SETCURSEL:
      return SetCurSel(ToInt(wparam));
    case LB_GETCURSEL:
      if (Multiple()) return caret_;
      return Valid(cur_) ? cur_ : LB_ERR;
    case LB_SELECTSTRING: {
      if (Multiple()) return LB_ERR;
      const LRESULT found = Find(ToInt(wparam), reinterpret_cast<const char*>(lparam), false);
      if (found != LB_ERR) SelectSingle(static_cast<int>(found), false);
      return found;
    }
    case LB_SETSEL:
      return SetSel(wparam != 0, ToInt(lparam));
    case LB_GETSEL: {
      const int index = ToInt(wparam);
      if (!Valid(index)) return LB_ERR;
      return Selected(index) ? 1 : 0;
    }
    case LB_GETSELCOUNT:
      if (!Multiple()) return LB_ERR;
      return std::count_if(items_.begin(), items_.end(), [](const Item& item) { return item.selected; });
    case LB_GETSELITEMS:
      return CopySelectedItems(ToInt(wparam), reinterpret_cast<int*>(lparam));
    default:
      return std::nullopt;
  }
}

// What the combo box asks of its list.
std::optional<LRESULT> ListBox::ComboListMessage(UINT message, WPARAM wparam) {
  switch (message) {
    case kComboListTrack:
      TrackForCombo(wparam != 0);
      return 0;
    case kComboListKey:
      return ComboKey(static_cast<UINT>(wparam));
    case kComboListGetHot:
      return Valid(hot_) ? hot_ : LB_ERR;
    default:
      return std::nullopt;
  }
}

void ListBox::SetFont(HFONT font) {
  font_ = font;
  Measure();
  FitHeight();
  Changed();
}

void ListBox::OnFocus(bool gained) {
  focused_ = gained;
  if (!gained) EndDrag();
  RedrawItem(caret_);
  if (!combo_) Notify(gained ? LBN_SETFOCUS : LBN_KILLFOCUS);
}

void ListBox::OnCaptureChanged(HWND taker) {
  if (taker == window()) return;
  dragging_ = false;
  KillTimer(window(), kDragTimer);
  if (combo_ && dropped_ && !lending_capture_) SendMessageA(combo_, kComboListNotify, kComboListCanceled, 0);
}

// Held above or below the list, a drag scrolls one row a tick and the selection
// follows to the row at the edge.
void ListBox::OnDragTimer() {
  if (!dragging_) {
    KillTimer(window(), kDragTimer);
    return;
  }
  if (drag_point_.y < 0) {
    SetTop(top_ - 1);
    OnMouseMove(POINT{drag_point_.x, 0});
    if (!Alive()) return;
    drag_point_.y = -1;
  } else {
    SetTop(top_ + 1);
    RECT client;
    GetClientRect(window(), &client);
    OnMouseMove(POINT{drag_point_.x, client.bottom - 1});
    if (!Alive()) return;
    drag_point_.y = client.bottom;
  }
  if (dragging_) SetTimer(window(), kDragTimer, kDragTimerMs, nullptr);
}

// LB_ADDSTRING: at the end, or with LBS_SORT after the items that sort equal to it.
LRESULT ListBox::Add(const char* text) {
  if (!text) return LB_ERR;
  int index = Count();
  if (style_ & LBS_SORT) {
    const auto it = std::upper_bound(items_.begin(), items_.end(), text, [](const char* t, const Item& item) {
      return CompareNoCase(t, item.text.c_str()) < 0;
    });
    index = static_cast<int>(it - items_.begin());
  }
  return Insert(index, text);
}

LRESULT ListBox::CopyItemText(int index, char* out) const {
  if (!Valid(index) || !out) return LB_ERR;
  const std::string& text = items_[static_cast<size_t>(index)].text;
  std::memcpy(out, text.c_str(), text.size() + 1);
  return static_cast<LRESULT>(text.size());
}

LRESULT ListBox::SetItemHeight(int height) {
  if (height <= 0 || height > 255) return LB_ERR;
  item_height_ = height;
  Changed();
  return LB_OKAY;
}

LRESULT ListBox::SetTabStops(int count, const int* stops) {
  if (count < 0 || (count > 0 && !stops)) return FALSE;
  tabs_.assign(stops, stops + count);
  Redraw();
  return TRUE;
}

LRESULT ListBox::SetCurSel(int index) {
  if (Multiple()) return LB_ERR;
  if (!Valid(index)) {
    SelectSingle(-1, false);
    return LB_ERR;
  }
  SelectSingle(index, false);
  return index;
}

// LB_SETSEL: one item of a multiple-selection list, or every item for index -1.
LRESULT ListBox::SetSel(bool select, int index) {
  if (!Multiple()) return LB_ERR;
  if (index == -1) {
    for (Item& item : items_) item.selected = select;
    Redraw();
    return LB_OKAY;
  }
  if (!Valid(index)) return LB_ERR;
  items_[static_cast<size_t>(index)].selected = select;
  RedrawItem(index);
  return LB_OKAY;
}

LRESULT ListBox::CopySelectedItems(int room, int* out) const {
  if (!Multiple()) return LB_ERR;
  if (!out || room <= 0) return 0;
  int n = 0;
  for (int i = 0; i < Count() && n < room; ++i) {
    if (items_[static_cast<size_t>(i)].selected) out[n++] = i;
  }
  return n;
}

template <bool kComboList>
LRESULT CALLBACK ListBoxProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return w32x::RunControl<ListBox>(window, message, wparam, lparam, [&](const CREATESTRUCTA* create) {
    return new (std::nothrow) ListBox(window, create, kComboList);
  });
}

}  // namespace

void RegisterListBoxClasses() {
  RegisterControlClass("LISTBOX", ListBoxProc<false>, CS_DBLCLKS, IDC_ARROW);
  RegisterControlClass(kComboListClass, ListBoxProc<true>, CS_SAVEBITS, IDC_ARROW);
}

}  // namespace user::controls
