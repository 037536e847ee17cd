// The "COMBOBOX" class: a selection field with a list.
//
// The items live in a list box that the combo box creates and talks to with the LB_
// messages: for CBS_DROPDOWNLIST and CBS_DROPDOWN a "ComboLBox" popup that drops down
// under the field, for CBS_SIMPLE a list box that always shows below it. CBS_DROPDOWN
// and CBS_SIMPLE put an edit control in the field; CBS_DROPDOWNLIST draws the selected
// item there itself, highlighted while the box has the focus.
//
// A drop-down combo box is as tall as its field; the height it is created or moved
// with, less the field, is the most the open list may take (it shrinks to its items,
// and is at least one item tall). Opening sends CBN_DROPDOWN; picking an item sends
// CBN_SELENDOK, closes the list, then sends CBN_SELCHANGE if the selection changed,
// then CBN_CLOSEUP; a cancel (Esc, a click outside) sends CBN_SELENDCANCEL and
// CBN_CLOSEUP and keeps the selection. While the list is closed the arrow keys move
// the selection, each change sending CBN_SELCHANGE; F4 and Alt+Down open the list,
// and while it is open the arrows move its highlight, Enter picks and Esc cancels.
//
// Choices where the platform leaves room: the field of a drop-down list asks its
// parent for WM_CTLCOLORLISTBOX colours, the field of a box with an edit for
// WM_CTLCOLOREDIT (the colour requests of the list and the edit go up to the combo
// box's parent as well); the field is eight pixels taller than the font.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "user/controls/controls.h"
#include "user/controls/std_controls.h"

namespace user::controls {
namespace {

constexpr int kListId = 1000;
constexpr int kEditId = 1001;
constexpr int kEdge = 2;
constexpr int kFieldPadding = 8;  // field height over the font height
constexpr int kTextInset = 2;

// The edit of a CBS_DROPDOWN or CBS_SIMPLE box: an ordinary edit whose keys for the
// list go to the combo box first.
LRESULT CALLBACK ComboEditProc(HWND edit, UINT message, WPARAM wparam, LPARAM lparam);

class ComboBox final : public w32x::ControlState {
 public:
  ComboBox(HWND window, DWORD style) : ControlState(window), style_(style) {}

  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  // Keys that reach the edit of a CBS_DROPDOWN or CBS_SIMPLE box: true when the combo
  // box took them.
  bool EditKey(UINT message, WPARAM key, LPARAM flags);

 private:
  DWORD Kind() const { return style_ & CBS_DROPDOWNLIST; }
  bool DropsDown() const { return Kind() != CBS_SIMPLE; }
  bool Notify(WORD code) {
    NotifyParent(window(), code);
    return Alive();
  }
  LRESULT List(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) const {
    return list_ ? SendMessageA(list_, message, wparam, lparam) : CB_ERR;
  }

  bool Create(const CREATESTRUCTA* create);
  void Measure();
  void Layout();
  void FitToField();
  RECT ButtonRect() const;
  RECT FieldRect() const;
  RECT DropRect() const;  // screen coordinates
  int ItemHeight() const { return std::max(1, static_cast<int>(List(LB_GETITEMHEIGHT))); }

  // The messages by group (see Handle), and what they do.
  std::optional<LRESULT> WindowMessage(UINT message, WPARAM wparam, LPARAM lparam);
  std::optional<LRESULT> InputMessage(UINT message, WPARAM wparam, LPARAM lparam);
  std::optional<LRESULT> TextMessage(UINT message, WPARAM wparam, LPARAM lparam);
  std::optional<LRESULT> ItemMessage(UINT message, WPARAM wparam, LPARAM lparam);
  std::optional<LRESULT> FieldMessage(UINT message, WPARAM wparam, LPARAM lparam);
  void DestroyDropList();
  void KeepFieldHeight(WINDOWPOS* pos);
  void SetFont(WPARAM font, LPARAM redraw);
  void OnSetFocus();
  void OnKillFocus();
  void OnButtonDown(POINT p);
  void OnKeyDown(UINT vk);
  void OnChar(char ch);
  void OnChildNotification(HWND from, WORD code);
  void OnEditNotification(WORD code);
  void OnListNotification(WORD code);
  LRESULT SelectExact(LPARAM text);
  LRESULT CopySelectedText(char* out, size_t capacity) const;

  void Paint();
  void SyncField();  // the field shows the selected item
  std::string SelectedText() const;
  bool SelectByUser(int index);
  bool MoveSelection(UINT vk);
  void Open();
  void Close(bool commit);
  void Toggle() {
    if (dropped_) {
      Close(true);
    } else {
      Open();
    }
  }

  DWORD style_;
  HWND list_ = nullptr;
  HWND edit_ = nullptr;
  HFONT font_ = nullptr;
  int text_height_ = 16;
  int field_height_ = 24;
  int drop_height_ = 0;
  bool dropped_ = false;
  bool focused_ = false;
  bool sizing_ = false;
  bool syncing_ = false;  // the field's edit is being set from the list
};

// ---------------------------------------------------------------------------
// Geometry

void ComboBox::Measure() {
  int averageWidth = 1;
  if (MeasureControlFont(window(), font_, &text_height_, &averageWidth)) field_height_ = text_height_ + kFieldPadding;
}

RECT ComboBox::ButtonRect() const {
  RECT client;
  GetClientRect(window(), &client);
  if (!DropsDown()) return RECT{client.right, 0, client.right, 0};
  const int size = GetSystemMetrics(SM_CXVSCROLL);
  return RECT{std::max<LONG>(kEdge, client.right - kEdge - size), kEdge, client.right - kEdge,
              std::max<LONG>(kEdge, std::min<LONG>(client.bottom, field_height_) - kEdge)};
}

RECT ComboBox::FieldRect() const {
  RECT client;
  GetClientRect(window(), &client);
  const RECT button = ButtonRect();
  const LONG bottom = std::min<LONG>(client.bottom, field_height_);
  return RECT{kEdge, kEdge, std::max<LONG>(kEdge, button.left), std::max<LONG>(kEdge, bottom - kEdge)};
}

RECT ComboBox::DropRect() const {
  RECT box;
  GetWindowRect(window(), &box);
  const int item = ItemHeight();
  const int count = std::max(1, static_cast<int>(List(LB_GETCOUNT)));
  const int room = std::max(1, (drop_height_ - kEdge) / item);
  const int height = std::min(count, room) * item + kEdge;
  RECT r{box.left, box.bottom, box.right, box.bottom + height};
  // Where the screen ends below the box, the list opens above it.
  if (r.bottom > GetSystemMetrics(SM_CYSCREEN) && box.top - height >= 0) {
    r.top = box.top - height;
    r.bottom = box.top;
  }
  return r;
}

void ComboBox::Layout() {
  RECT client;
  GetClientRect(window(), &client);
  if (edit_) {
    const RECT field = FieldRect();
    if (DropsDown()) {
      const int top = field.top + std::max(0, (static_cast<int>(field.bottom - field.top) - text_height_) / 2);
      MoveWindow(edit_, field.left + 1, top, std::max<LONG>(0, field.right - field.left - 2), text_height_, TRUE);
    } else {
      MoveWindow(edit_, 0, 0, client.right, field_height_, TRUE);
    }
  }
  if (list_ && !DropsDown()) {
    MoveWindow(list_, 0, field_height_, client.right, std::max<LONG>(0, client.bottom - field_height_), TRUE);
  }
}

// ---------------------------------------------------------------------------
// Set-up

bool ComboBox::Create(const CREATESTRUCTA* create) {
  const auto style = static_cast<DWORD>(create->style);
  DWORD listStyle = LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | (style & WS_VSCROLL);
  if (style & CBS_SORT) listStyle |= LBS_SORT;
  const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window(), GWLP_HINSTANCE));
  if (DropsDown()) {
    // The list is a popup owned by the top-level window, so it can reach past the
    // form; it belongs to the combo box all the same and goes with it.
    HWND owner = window();
    while (GetWindowLongA(owner, GWL_STYLE) & WS_CHILD) owner = GetParent(owner);
    list_ = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kComboListClass, nullptr,
                            WS_POPUP | WS_BORDER | listStyle, 0, 0, 0, 0, owner, nullptr, instance, window());
  } else {
    list_ = CreateWindowExA(0, "LISTBOX", nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER | listStyle, 0, 0, 0, 0, window(),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), instance, nullptr);
  }
  if (!list_) return false;
  if (Kind() != CBS_DROPDOWNLIST) {
    DWORD editStyle = WS_CHILD | WS_VISIBLE;
    if (style & CBS_AUTOHSCROLL) editStyle |= ES_AUTOHSCROLL;
    if (style & CBS_UPPERCASE) editStyle |= ES_UPPERCASE;
    if (style & CBS_LOWERCASE) editStyle |= ES_LOWERCASE;
    const DWORD editEx = DropsDown() ? 0 : WS_EX_CLIENTEDGE;
    edit_ = CreateWindowExA(editEx, "EDIT", create->lpszName, editStyle, 0, 0, 0, 0, window(),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), instance, nullptr);
    if (!edit_) return false;
    SetWindowLongPtrA(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ComboEditProc));
  }
  Measure();
  if (DropsDown()) {
    drop_height_ = std::max(0, create->cy - field_height_);
    // The scroll bar style belongs to the list; the box itself is as tall as its field.
    SetWindowLongA(window(), GWL_STYLE, static_cast<LONG>(StyleOf(window()) & ~(WS_VSCROLL | WS_HSCROLL)));
    sizing_ = true;
    SetWindowPos(window(), nullptr, 0, 0, create->cx, field_height_,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    sizing_ = false;
  }
  Layout();
  return true;
}

// ---------------------------------------------------------------------------
// Selection and the list

std::string ComboBox::SelectedText() const {
  const LRESULT index = List(LB_GETCURSEL);
  if (index < 0) return {};
  const LRESULT length = List(LB_GETTEXTLEN, static_cast<WPARAM>(index));
  if (length <= 0) return {};
  std::string text(static_cast<size_t>(length) + 1, '\0');
  List(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

void ComboBox::SyncField() {
  if (edit_) {
    syncing_ = true;
    SetWindowTextA(edit_, SelectedText().c_str());
    syncing_ = false;
    if (GetFocus() == edit_) SendMessageA(edit_, EM_SETSEL, 0, -1);
  }
  InvalidateRect(window(), nullptr, FALSE);
}

bool ComboBox::SelectByUser(int index) {
  const int count = static_cast<int>(List(LB_GETCOUNT));
  if (count <= 0) return true;
  index = std::clamp(index, 0, count - 1);
  if (index == List(LB_GETCURSEL)) return true;
  List(LB_SETCURSEL, static_cast<WPARAM>(index));
  SyncField();
  return Notify(CBN_SELCHANGE);
}

bool ComboBox::MoveSelection(UINT vk) {
  if (dropped_) {
    List(kComboListKey, vk);
    return true;
  }
  const int current = static_cast<int>(List(LB_GETCURSEL));
  const int page = std::max(1, (drop_height_ - kEdge) / ItemHeight() - 1);
  switch (vk) {
    case VK_UP:
    case VK_LEFT:
      return SelectByUser(current < 0 ? 0 : current - 1);
    case VK_DOWN:
    case VK_RIGHT:
      return SelectByUser(current + 1);
    case VK_PRIOR:
      return SelectByUser(current - page);
    case VK_NEXT:
      return SelectByUser(current + page);
    case VK_HOME:
      return SelectByUser(0);
    case VK_END:
      return SelectByUser(static_cast<int>(List(LB_GETCOUNT)) - 1);
    default:
      return true;
  }
}

void ComboBox::Open() {
  if (dropped_ || !DropsDown() || !list_) return;
  if (!Notify(CBN_DROPDOWN)) return;
  const RECT r = DropRect();
  dropped_ = true;
  SetWindowPos(list_, HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  List(kComboListTrack, TRUE);
  if (Alive()) InvalidateRect(window(), nullptr, FALSE);
}

void ComboBox::Close(bool commit) {
  if (!dropped_) return;
  dropped_ = false;
  const LRESULT hot = List(kComboListGetHot);
  List(kComboListTrack, FALSE);
  const LRESULT before = List(LB_GETCURSEL);
  const bool changed = commit && hot >= 0 && hot != before;
  if (changed) List(LB_SETCURSEL, static_cast<WPARAM>(hot));
  if (!Notify(commit ? CBN_SELENDOK : CBN_SELENDCANCEL)) return;
  ShowWindow(list_, SW_HIDE);
  if (!Alive()) return;
  if (changed) {
    SyncField();
    if (!Notify(CBN_SELCHANGE)) return;
  }
  InvalidateRect(window(), nullptr, FALSE);
  Notify(CBN_CLOSEUP);
}

bool ComboBox::EditKey(UINT message, WPARAM key, LPARAM flags) {
  const bool alt = (flags & (1 << 29)) != 0;
  if (message == WM_SYSKEYDOWN && alt && (key == VK_DOWN || key == VK_UP) && DropsDown()) {
    Toggle();
    return true;
  }
  if (message == WM_CHAR) return dropped_ && (key == '\r' || key == 0x1B);
  if (message != WM_KEYDOWN) return false;
  switch (key) {
    case VK_F4:
      if (!DropsDown()) return false;
      Toggle();
      return true;
    case VK_RETURN:
    case VK_ESCAPE:
      if (!dropped_) return false;
      Close(key == VK_RETURN);
      return true;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
      MoveSelection(static_cast<UINT>(key));
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------------------
// Painting

void ComboBox::Paint() {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(window(), &ps);
  if (!dc) return;
  RECT client;
  GetClientRect(window(), &client);
  const bool disabled = StyleOf(window()) & WS_DISABLED;
  if (!DropsDown()) {
    const HBRUSH brush = FieldColors(window(), dc, WM_CTLCOLOREDIT);
    // The parent may destroy the box while it answers; the paint DC goes with the
    // window.
    if (!Alive()) return;
    FillRect(dc, &client, brush);
    EndPaint(window(), &ps);
    return;
  }
  RECT frame = client;
  frame.bottom = std::min<LONG>(frame.bottom, field_height_);
  DrawEdge(dc, &frame, EDGE_SUNKEN, BF_RECT);
  RECT button = ButtonRect();
  DrawFrameControl(dc, &button, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | (disabled ? DFCS_INACTIVE : 0));

  const RECT field = FieldRect();
  HBRUSH brush;
  if (disabled) {
    brush = GetSysColorBrush(COLOR_BTNFACE);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  } else {
    brush = FieldColors(window(), dc, edit_ ? WM_CTLCOLOREDIT : WM_CTLCOLORLISTBOX);
    // The parent may destroy the box while it answers; the paint DC goes
    // with the window.
    if (!Alive()) return;
  }
  FillRect(dc, &field, brush);
  if (!edit_) {
    RECT box = field;
    InflateRect(&box, -1, -1);
    const bool highlighted = focused_ && !dropped_ && !disabled;
    if (highlighted) {
      FillRect(dc, &box, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    const std::string text = SelectedText();
    if (!text.empty()) {
      const HGDIOBJ oldFont = SelectControlFont(dc, font_);
      const int oldMode = SetBkMode(dc, TRANSPARENT);
      RECT textBox = box;
      textBox.left += kTextInset;
      DrawTextA(dc, text.data(), static_cast<int>(text.size()), &textBox,
                DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      SetBkMode(dc, oldMode);
      SelectObject(dc, oldFont);
    }
    if (highlighted) DrawFocusRect(dc, &box);
  }
  EndPaint(window(), &ps);
}

// ---------------------------------------------------------------------------
// Messages

// Handle gives each message to the group of messages it belongs to; a group answers
// nothing for a message that is not its own, and what no group answers goes to
// DefWindowProcA.
LRESULT ComboBox::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  if (const std::optional<LRESULT> answer = WindowMessage(message, wparam, lparam)) return *answer;
  if (const std::optional<LRESULT> answer = InputMessage(message, wparam, lparam)) return *answer;
  if (message == WM_COMMAND) {
    OnChildNotification(reinterpret_cast<HWND>(lparam), HIWORD(wparam));
    return 0;
  }
  if (const std::optional<LRESULT> answer = TextMessage(message, wparam, lparam)) return *answer;
  if (const std::optional<LRESULT> answer = ItemMessage(message, wparam, lparam)) return *answer;
  if (const std::optional<LRESULT> answer = FieldMessage(message, wparam, lparam)) return *answer;
  return DefWindowProcA(window(), message, wparam, lparam);
}

// The window's life, size, font and looks, and the colour requests of its children.
std::optional<LRESULT> ComboBox::WindowMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE:
      return Create(reinterpret_cast<const CREATESTRUCTA*>(lparam)) ? 0 : -1;
    case WM_DESTROY:
      DestroyDropList();
      return 0;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return TRUE;
    case WM_WINDOWPOSCHANGING:
      KeepFieldHeight(reinterpret_cast<WINDOWPOS*>(lparam));
      return std::nullopt;
    case WM_SIZE:
      Layout();
      InvalidateRect(window(), nullptr, FALSE);
      return 0;
    case WM_SETFONT:
      SetFont(wparam, lparam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_ENABLE:
      if (edit_) EnableWindow(edit_, static_cast<BOOL>(wparam));
      if (list_) EnableWindow(list_, static_cast<BOOL>(wparam));
      InvalidateRect(window(), nullptr, FALSE);
      return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC: {
      const HWND parent = GetParent(window());
      return parent ? SendMessageA(parent, message, wparam, lparam) : 0;
    }
    default:
      return std::nullopt;
  }
}

// Focus, the mouse, the keys, and the outcome of an open list.
std::optional<LRESULT> ComboBox::InputMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SETFOCUS:
      OnSetFocus();
      return 0;
    case WM_KILLFOCUS:
      OnKillFocus();
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS | (dropped_ ? DLGC_WANTALLKEYS : 0);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnButtonDown(POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(static_cast<UINT>(wparam));
      return 0;
    case WM_SYSKEYDOWN:
      if ((wparam == VK_DOWN || wparam == VK_UP) && (lparam & (1 << 29)) && DropsDown()) {
        Toggle();
        return 0;
      }
      return std::nullopt;
    case WM_CHAR:
      OnChar(static_cast<char>(wparam));
      return 0;
    case kComboListNotify:
      Close(wparam == kComboListChosen);
      return 0;
    default:
      return std::nullopt;
  }
}

// The text of the field: the edit's, or the selected item's for a drop-down list.
std::optional<LRESULT> ComboBox::TextMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SETTEXT:
      if (edit_) return SendMessageA(edit_, WM_SETTEXT, wparam, lparam);
      return SelectExact(lparam);
    case WM_GETTEXT:
      if (edit_) return SendMessageA(edit_, WM_GETTEXT, wparam, lparam);
      return CopySelectedText(reinterpret_cast<char*>(lparam), static_cast<size_t>(wparam));
    case WM_GETTEXTLENGTH:
      if (edit_) return SendMessageA(edit_, WM_GETTEXTLENGTH, 0, 0);
      return static_cast<LRESULT>(SelectedText().size());
    default:
      return std::nullopt;
  }
}

// The items, kept by the list: most CB_ messages are its LB_ messages.
std::optional<LRESULT> ComboBox::ItemMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case CB_ADDSTRING:
      return List(LB_ADDSTRING, 0, lparam);
    case CB_INSERTSTRING:
      return List(LB_INSERTSTRING, wparam, lparam);
    case CB_DELETESTRING: {
      const LRESULT selected = List(LB_GETCURSEL);
      const LRESULT result = List(LB_DELETESTRING, wparam);
      if (result != CB_ERR && selected == ToInt(wparam)) SyncField();
      return result;
    }
    case CB_RESETCONTENT:
      List(LB_RESETCONTENT);
      if (edit_) SetWindowTextA(edit_, "");
      InvalidateRect(window(), nullptr, FALSE);
      return CB_OKAY;
    case CB_GETCOUNT:
      return List(LB_GETCOUNT);
    case CB_SETCURSEL: {
      const LRESULT result = List(LB_SETCURSEL, wparam);
      SyncField();
      return result;
    }
    case CB_GETCURSEL:
      return List(LB_GETCURSEL);
    case CB_GETLBTEXT:
      return List(LB_GETTEXT, wparam, lparam);
    case CB_GETLBTEXTLEN:
      return List(LB_GETTEXTLEN, wparam);
    case CB_FINDSTRING:
      return List(LB_FINDSTRING, wparam, lparam);
    case CB_FINDSTRINGEXACT:
      return List(LB_FINDSTRINGEXACT, wparam, lparam);
    case CB_SELECTSTRING: {
      const LRESULT result = List(LB_SELECTSTRING, wparam, lparam);
      if (result != CB_ERR) SyncField();
      return result;
    }
    case CB_SETITEMDATA:
      return List(LB_SETITEMDATA, wparam, lparam);
    case CB_GETITEMDATA:
      return List(LB_GETITEMDATA, wparam);
    case CB_GETITEMHEIGHT:
      // -1 asks for the selection field.
      return ToInt(wparam) == -1 ? field_height_ : List(LB_GETITEMHEIGHT, wparam);
    case CB_SETITEMHEIGHT: {
      if (ToInt(wparam) != -1) return List(LB_SETITEMHEIGHT, wparam, lparam);
      // -1: the selection field, which a drop-down box is as tall as when closed.
      const int height = LOWORD(lparam);
      if (height <= 0 || height > 255) return CB_ERR;
      field_height_ = height;
      FitToField();
      Layout();
      InvalidateRect(window(), nullptr, TRUE);
      return 0;
    }
    default:
      return std::nullopt;
  }
}

// The drop-down list and the field's edit.
std::optional<LRESULT> ComboBox::FieldMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case CB_SHOWDROPDOWN:
      if (wparam) {
        Open();
      } else {
        Close(false);
      }
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return dropped_;
    case CB_GETDROPPEDCONTROLRECT: {
      RECT* out = reinterpret_cast<RECT*>(lparam);
      if (!out) return CB_ERR;
      *out = DropsDown() ? DropRect() : RECT{};
      if (!DropsDown() && list_) GetWindowRect(list_, out);
      return TRUE;
    }
    case CB_LIMITTEXT:
      // Always TRUE; a drop-down list has no edit for the limit to apply to.
      if (edit_) SendMessageA(edit_, EM_LIMITTEXT, wparam, 0);
      return TRUE;
    case CB_GETEDITSEL:
      if (!edit_) return CB_ERR;
      return SendMessageA(edit_, EM_GETSEL, wparam, lparam);
    case CB_SETEDITSEL: {
      if (!edit_) return CB_ERR;
      // The words are 16-bit positions, -1 as 0xFFFF.
      const auto word = [](WORD w) { return w == 0xFFFF ? -1 : static_cast<int>(w); };
      SendMessageA(edit_, EM_SETSEL, static_cast<WPARAM>(word(LOWORD(lparam))),
                   static_cast<LPARAM>(word(HIWORD(lparam))));
      return TRUE;
    }
    default:
      return std::nullopt;
  }
}

// The drop-down list is a top-level window of its own, so it goes with the box
// explicitly.
void ComboBox::DestroyDropList() {
  if (!list_ || !DropsDown()) return;
  const HWND list = list_;
  list_ = nullptr;
  dropped_ = false;
  DestroyWindow(list);
}

// A new height is taken as field plus list: the list keeps the rest, the box stays as
// tall as its field.
void ComboBox::KeepFieldHeight(WINDOWPOS* pos) {
  if (!DropsDown() || sizing_ || !pos || (pos->flags & SWP_NOSIZE) || pos->cy == field_height_) return;
  if (pos->cy > field_height_) drop_height_ = pos->cy - field_height_;
  pos->cy = field_height_;
}

// A drop-down box is as tall as its selection field; the list keeps the rest.
void ComboBox::FitToField() {
  if (!DropsDown()) return;
  RECT box;
  GetWindowRect(window(), &box);
  sizing_ = true;
  SetWindowPos(window(), nullptr, 0, 0, box.right - box.left, field_height_,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  sizing_ = false;
}

// WM_SETFONT: the list and the edit take the font too, and the field's height
// follows it.
void ComboBox::SetFont(WPARAM font, LPARAM redraw) {
  font_ = reinterpret_cast<HFONT>(font);
  if (list_) SendMessageA(list_, WM_SETFONT, font, redraw);
  if (edit_) SendMessageA(edit_, WM_SETFONT, font, redraw);
  Measure();
  FitToField();
  Layout();
  if (LOWORD(redraw)) InvalidateRect(window(), nullptr, TRUE);
}

// A box with an edit hands the focus to it; the edit's notifications tell the rest.
void ComboBox::OnSetFocus() {
  if (edit_) {
    SetFocus(edit_);
    return;
  }
  focused_ = true;
  InvalidateRect(window(), nullptr, FALSE);
  Notify(CBN_SETFOCUS);
}

void ComboBox::OnKillFocus() {
  if (edit_) return;
  focused_ = false;
  Close(false);
  if (!Alive()) return;
  InvalidateRect(window(), nullptr, FALSE);
  Notify(CBN_KILLFOCUS);
}

// A press takes the focus; on a drop-down list, or on the arrow, it opens or closes
// the list.
void ComboBox::OnButtonDown(POINT p) {
  const HWND focusTarget = edit_ ? edit_ : window();
  if (GetFocus() != focusTarget) {
    SetFocus(focusTarget);
    if (!Alive()) return;
  }
  const RECT button = ButtonRect();
  if (Kind() == CBS_DROPDOWNLIST || PtInRect(&button, p)) Toggle();
}

void ComboBox::OnKeyDown(UINT vk) {
  if (vk == VK_F4 && DropsDown()) {
    Toggle();
  } else if (dropped_ && (vk == VK_RETURN || vk == VK_ESCAPE)) {
    Close(vk == VK_RETURN);
  } else {
    MoveSelection(vk);
  }
}

// A character selects the next item that starts with it, in a box without an edit.
void ComboBox::OnChar(char ch) {
  if (edit_ || dropped_ || static_cast<unsigned char>(ch) < 0x20) return;
  const char prefix[2] = {ch, 0};
  const LRESULT found = List(LB_FINDSTRING, static_cast<WPARAM>(List(LB_GETCURSEL)), reinterpret_cast<LPARAM>(prefix));
  if (found >= 0) SelectByUser(static_cast<int>(found));
}

// WM_COMMAND from the box's own edit or simple list, turned into the box's own
// notifications.
void ComboBox::OnChildNotification(HWND from, WORD code) {
  if (from == edit_ && edit_) {
    OnEditNotification(code);
  } else if (from == list_ && list_ && !DropsDown()) {
    OnListNotification(code);
  }
}

void ComboBox::OnEditNotification(WORD code) {
  switch (code) {
    case EN_CHANGE:
      if (!syncing_) Notify(CBN_EDITCHANGE);
      break;
    case EN_UPDATE:
      if (!syncing_) Notify(CBN_EDITUPDATE);
      break;
    case EN_SETFOCUS:
      focused_ = true;
      SendMessageA(edit_, EM_SETSEL, 0, -1);
      if (Alive()) Notify(CBN_SETFOCUS);
      break;
    case EN_KILLFOCUS:
      // Focus moving into the box's own list is not a loss.
      if (GetFocus() == list_) break;
      focused_ = false;
      Close(false);
      if (Alive()) Notify(CBN_KILLFOCUS);
      break;
    default:
      break;
  }
}

void ComboBox::OnListNotification(WORD code) {
  switch (code) {
    case LBN_SELCHANGE:
      SyncField();
      if (Alive()) Notify(CBN_SELCHANGE);
      break;
    case LBN_DBLCLK:
      Notify(CBN_DBLCLK);
      break;
    case LBN_SETFOCUS:
      // The simple list shows the choice; the typing stays in the edit.
      if (edit_) SetFocus(edit_);
      break;
    default:
      break;
  }
}

// WM_SETTEXT of a drop-down list selects the item of exactly that text.
LRESULT ComboBox::SelectExact(LPARAM text) {
  const LRESULT found = List(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), text);
  if (found < 0) return CB_ERR;
  List(LB_SETCURSEL, static_cast<WPARAM>(found));
  SyncField();
  return TRUE;
}

LRESULT ComboBox::CopySelectedText(char* out, size_t capacity) const {
  if (!out || capacity == 0) return 0;
  const std::string text = SelectedText();
  const size_t count = std::min(capacity - 1, text.size());
  std::memcpy(out, text.data(), count);
  out[count] = '\0';
  return static_cast<LRESULT>(count);
}

LRESULT CALLBACK ComboEditProc(HWND edit, UINT message, WPARAM wparam, LPARAM lparam) {
  // The keys run on the combo box's state from the edit's message, so the state is
  // held: the box may be destroyed by a notification they cause.
  if (ComboBox* combo = w32x::ControlState::Of<ComboBox>(GetParent(edit))) {
    const w32x::ControlState::Hold hold(*combo);
    if (combo->EditKey(message, wparam, lparam)) return 0;
  }
  return EditProc(edit, message, wparam, lparam, false);
}

LRESULT CALLBACK ComboBoxProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return w32x::RunControl<ComboBox>(window, message, wparam, lparam, [&](const CREATESTRUCTA* create) {
    return new (std::nothrow) ComboBox(window, CreatedStyle(create));
  });
}

}  // namespace

void RegisterComboBoxClass() { RegisterControlClass("COMBOBOX", ComboBoxProc, CS_DBLCLKS, IDC_ARROW); }

}  // namespace user::controls
