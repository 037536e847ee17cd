// The "EDIT" class, single-line and multi-line, and the engine of the rich edit class.
//
// The text model (characters, selection, undo, display lines) is EditBuffer and
// LineLayout; this file turns it into a window: painting, the caret, keyboard and
// mouse editing, scrolling of the view, the EM_ messages and the notifications to the
// parent. A change made by the user or by EM_REPLACESEL sends EN_UPDATE, is painted,
// and then sends EN_CHANGE.
//
// Choices where the platform leaves room: a multi-line edit with WS_HSCROLL or
// WS_VSCROLL scrolls in that direction as if ES_AUTOHSCROLL or ES_AUTOVSCROLL were
// set; the text sits one pixel inside the client area on the left and right (and at
// the top of a single-line edit that has room for it); tab stops are eight average
// character widths apart.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "user/controls/controls.h"
#include "user/controls/edit_buffer.h"
#include "user/controls/std_controls.h"
#include "win32/commctrl.h"

namespace user::controls {
namespace {

// Character limit in force until EM_LIMITTEXT changes it. SetText does not apply it, so text set
// by the program may be longer; it bounds typing, pasting and EM_REPLACESEL.
constexpr size_t kDefaultLimit = 32767;
// This and the next two are what SetLimit stores when the program asks for a limit of 0. Which one
// applies depends on rich_ first and multiline_ second.
constexpr size_t kSingleLineMaxLimit = 0x7FFFFFFE;
constexpr size_t kMultiLineMaxLimit = 0xFFFFFFFF;
constexpr size_t kRichZeroLimit = 64000;
constexpr int kMargin = 1;
constexpr int kTabChars = 8;
constexpr char kPasswordChar = '*';

// Puts text on the clipboard as CF_TEXT; the clipboard may be open elsewhere.
void CopyToClipboard(HWND window, const std::string& text) {
  // OpenClipboard fails while another window holds the clipboard open. The copy is then dropped
  // without a message and the old contents stay.
  if (!OpenClipboard(window)) return;
  // SetClipboardData requires movable memory, hence GMEM_MOVEABLE. The extra byte holds the NUL
  // that ends CF_TEXT.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  char* bytes = memory ? static_cast<char*>(GlobalLock(memory)) : nullptr;
  if (bytes) {
    std::memcpy(bytes, text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    // Emptied only once the new block is filled, so a failed allocation or lock leaves the
    // previous clipboard contents in place. Emptying also makes this window the clipboard owner,
    // which SetClipboardData needs.
    EmptyClipboard();
    // On success the system owns the block and it must not be freed here. Clearing the handle
    // turns the GlobalFree below into a no-op; on failure the handle is kept and freed there.
    if (SetClipboardData(CF_TEXT, memory)) memory = nullptr;
  }
  GlobalFree(memory);
  CloseClipboard();
}

// The clipboard's CF_TEXT, up to its NUL and never past its memory object.
std::string ClipboardText(HWND window) {
  std::string text;
  if (!OpenClipboard(window)) return text;
  // The handle still belongs to the clipboard: it is locked, copied from and unlocked, but not
  // freed. The copy has to be finished before CloseClipboard, after which the handle may become
  // invalid.
  if (HANDLE memory = GetClipboardData(CF_TEXT)) {
    if (const char* bytes = static_cast<const char*>(GlobalLock(memory))) {
      // GlobalSize may exceed the text, and the block need not contain a NUL, so the search is
      // bounded by it and the whole block is taken when none is found.
      const SIZE_T size = GlobalSize(memory);
      const char* end = static_cast<const char*>(std::memchr(bytes, '\0', size));
      text.assign(bytes, end ? end : bytes + size);
      GlobalUnlock(memory);
    }
  }
  CloseClipboard();
  return text;
}

// State of one edit window. buffer_ holds the text and selection, and layout_ is derived from it,
// so a change to the text, font, wrap width or mask needs Relayout before positions are converted.
// first_line_ and x_offset_ scroll over that layout and need ClampScroll once it has shrunk. User
// edits go through UserReplace or straight to Commit, which does these steps in order and tells
// the parent. A notification can destroy the window, so code that follows one checks the result of
// Notify or Alive.
class EditControl final : public w32x::ControlState {
 public:
  EditControl(HWND window, DWORD style, bool rich)
      : ControlState(window),
        created_style_(style),
        rich_(rich),
        multiline_(style & ES_MULTILINE),
        buffer_(multiline_, rich ? BreakStyle::Cr : BreakStyle::CrLf) {}

  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  void EndDrag();

 private:
  // Read from the window at each call, so style changes made after creation take effect.
  // multiline_ and created_style_ are the exceptions, being fixed by the constructor.
  DWORD Style() const { return StyleOf(window()); }
  bool ReadOnly() const { return Style() & ES_READONLY; }
  bool Password() const { return !multiline_ && (Style() & ES_PASSWORD); }
  bool AutoHScroll() const { return (Style() & ES_AUTOHSCROLL) || (multiline_ && (created_style_ & WS_HSCROLL)); }
  bool AutoVScroll() const { return multiline_ && ((Style() & ES_AUTOVSCROLL) || (created_style_ & WS_VSCROLL)); }
  // Wrapping and horizontal scrolling exclude each other: a multi-line edit wraps at the text
  // width exactly when it cannot scroll sideways.
  bool Wraps() const { return multiline_ && !AutoHScroll(); }
  bool SelectionShown() const { return focused_ || (Style() & ES_NOHIDESEL); }

  void Create(const CREATESTRUCTA* create);
  void SetFont(HFONT font, bool redraw);
  void Measure();
  void Relayout();
  void Reformat();
  int TextWidth() const { return std::max(0, static_cast<int>(format_.right - format_.left)); }
  int VisibleLines() const;
  int AlignOffset(size_t line) const;
  POINT PointOf(size_t pos) const;
  size_t PosAt(POINT p) const;
  bool ScrollToCaret();
  int MaxXOffset() const;
  void ClampScroll();
  void UpdateScrollBars();
  void UpdateCaret();
  // No background erase is requested, because Paint fills the whole client area itself.
  void Redraw() { InvalidateRect(window(), nullptr, FALSE); }

  void Paint();
  void PaintLine(HDC dc, size_t line, int y, COLORREF text, COLORREF back, int mode);

  bool Notify(WORD code);
  bool FitsView() const;
  // Inserts in place of the selection as the user does (limits, view fitting,
  // notifications); false when the control was destroyed by a notification.
  bool UserReplace(std::string_view text, bool typing);
  bool Commit(EditBuffer::Change change, bool scroll);
  void MoveCaret(size_t pos, bool extend, bool keepGoal = false);

  void OnChar(char ch);
  void OnKeyDown(UINT vk);
  void OnMouseDown(POINT p, bool extend);
  void OnMouseMove(POINT p);
  void OnDoubleClick(POINT p);
  void OnScroll(int bar, int code);

  void Copy() const;
  void Cut();
  void Paste();
  void Clear();

  LRESULT GetText(size_t size, char* out) const;
  void SetText(const char* text);
  LRESULT GetSel(DWORD* start, DWORD* end) const;
  void SetSel(int start, int end);
  LRESULT LineIndex(int line) const;
  LRESULT LineLength(int pos) const;
  LRESULT GetLine(int line, char* out) const;
  LRESULT LineFromChar(int pos) const;
  void SetLimit(size_t limit);

  DWORD created_style_;  // the scroll bars it was given, which the window system may hide
  bool rich_;
  // Must stay declared ahead of buffer_, whose initializer reads it; members are initialized in
  // declaration order.
  bool multiline_;
  EditBuffer buffer_;
  LineLayout layout_;
  TextMetrics metrics_;
  HFONT font_ = nullptr;
  int line_height_ = 16;
  int ave_width_ = 8;
  // The text rectangle in client coordinates, set by Reformat. Painting is clipped to it, and the
  // caret and hit tests are computed from its left and top.
  RECT format_{};
  // Pixels of text scrolled off to the left, from 0 to MaxXOffset().
  int x_offset_ = 0;
  // Index of the display line drawn at the top of format_. It counts wrapped lines, not
  // paragraphs, and stays 0 in a single-line edit.
  size_t first_line_ = 0;
  size_t limit_ = kDefaultLimit;
  bool modified_ = false;
  bool focused_ = false;
  bool dragging_ = false;
  // Last mouse position seen during a drag. The drag timer replays it, since a mouse that is held
  // still sends no moves.
  POINT drag_point_{};
  int goal_x_ = -1;  // the x that Up and Down keep, -1: the caret's own
  // Rich edit only.
  DWORD event_mask_ = 0;
  // While true, the rich edit paints with the current system window colour and ignores
  // background_.
  bool system_background_ = true;
  COLORREF background_ = 0;
};

// ---------------------------------------------------------------------------
// Set-up, metrics and layout

void EditControl::Create(const CREATESTRUCTA* create) {
  // The order matters: Reformat compares the client height with the measured line height, and
  // Relayout needs the character widths, the text width and the text. Initial text sends no
  // notification and leaves modified_ false.
  Measure();
  Reformat();
  if (create && create->lpszName) buffer_.SetText(create->lpszName);
  Relayout();
  UpdateScrollBars();
}

void EditControl::Measure() {
  // Each of the 256 byte values is measured on its own, so layout can add up widths from a table
  // without a device context. A character that cannot be measured gets the average width. If the
  // measurement fails as a whole, the tab width is left as it was.
  const bool measured = MeasureControlFont(window(), font_, &line_height_, &ave_width_, [this](HDC dc) {
    for (int c = 0; c < 256; ++c) {
      const char ch = static_cast<char>(c);
      SIZE size{};
      metrics_.advance[c] = GetTextExtentPoint32A(dc, &ch, 1, &size) ? size.cx : ave_width_;
    }
  });
  // With an average width of 7 pixels, the tab stops are 8 * 7 = 56 pixels apart.
  if (measured) metrics_.tab = kTabChars * ave_width_;
}

// Rebuilds the display lines from the current text. The mask is refreshed first because it changes
// the widths; a width of 0 is passed when lines are not to wrap. Scroll positions are not touched,
// so callers clamp them afterwards.
void EditControl::Relayout() {
  metrics_.mask = Password() ? kPasswordChar : 0;
  layout_.Build(buffer_.Text(), multiline_, metrics_, Wraps() ? TextWidth() : 0);
}

void EditControl::Reformat() {
  RECT client;
  GetClientRect(window(), &client);
  format_ = client;
  format_.left += kMargin;
  // The max keeps the rectangle from turning inside out in a very narrow window. A client 100
  // pixels wide gives 1 to 99, a text width of 98.
  format_.right = std::max(format_.left, client.right - kMargin);
  if (!multiline_ && client.bottom - client.top >= line_height_ + 2) format_.top += 1;
}

int EditControl::VisibleLines() const {
  // Counts whole lines only: 50 pixels at 16 per line show 3. The minimum of 1 keeps the paging
  // and scrolling arithmetic meaningful in a window lower than one line.
  return std::max(1, static_cast<int>(format_.bottom - format_.top) / line_height_);
}

// Extra left offset that centres or right-aligns a line within the text width. A line as wide as
// the view or wider gets 0, so it starts at the left edge and can be reached by scrolling. If both
// style bits are set, centring wins.
int EditControl::AlignOffset(size_t line) const {
  const DWORD align = Style() & (ES_CENTER | ES_RIGHT);
  if (align == ES_LEFT) return 0;
  const int room = TextWidth() - layout_.Line(line).width;
  if (room <= 0) return 0;
  // The caret needs a pixel after the last character of a right-aligned line.
  return align & ES_CENTER ? room / 2 : room - 1;
}

// Client position of the top left corner of a character. It may lie outside the view, so the row
// is computed signed: a position two lines above the top gives row -2.
POINT EditControl::PointOf(size_t pos) const {
  const size_t line = layout_.LineOf(pos);
  const int x = layout_.XOf(buffer_.Text(), line, pos, metrics_);
  const int row = static_cast<int>(line) - static_cast<int>(first_line_);
  return POINT{format_.left + AlignOffset(line) + x - x_offset_, format_.top + row * line_height_};
}

size_t EditControl::PosAt(POINT p) const {
  size_t line = 0;
  if (multiline_) {
    // Integer division rounds towards zero, so a point 5 pixels above the top would count as row
    // 0. The explicit -1 makes it the line above the view, which is what lets a drag scroll
    // upwards.
    const long row = p.y < format_.top ? -1 : (p.y - format_.top) / line_height_;
    const long index = static_cast<long>(first_line_) + row;
    // Clamping sends points above the first line or below the last to the nearest existing line;
    // the character is then chosen by x alone.
    line = static_cast<size_t>(std::clamp<long>(index, 0, static_cast<long>(layout_.Count()) - 1));
  }
  const int x = p.x - format_.left - AlignOffset(line) + x_offset_;
  return layout_.PosAt(buffer_.Text(), line, x, metrics_);
}

int EditControl::MaxXOffset() const {
  // One pixel past the widest line, where the caret stands at its end.
  return AutoHScroll() ? std::max(0, layout_.MaxWidth() + 1 - TextWidth()) : 0;
}

// Pulls both scroll positions back into range after the layout or the view changed. With 20 lines
// and 6 visible, first_line_ can be at most 14; when everything fits it becomes 0.
void EditControl::ClampScroll() {
  const size_t count = layout_.Count();
  const size_t visible = static_cast<size_t>(VisibleLines());
  first_line_ = std::min(first_line_, count > visible ? count - visible : 0);
  x_offset_ = std::clamp(x_offset_, 0, MaxXOffset());
}

// Moves the view as little as needed vertically, and by a third of the width horizontally, until
// the caret is visible. It updates the scroll bars and repaints only if something moved, and
// leaves the system caret to the caller's UpdateCaret.
bool EditControl::ScrollToCaret() {
  const size_t oldFirst = first_line_;
  const int oldX = x_offset_;
  const size_t caret = buffer_.Caret();
  const size_t line = layout_.LineOf(caret);
  if (multiline_) {
    const size_t visible = static_cast<size_t>(VisibleLines());
    if (line < first_line_) first_line_ = line;
    if (line >= first_line_ + visible) first_line_ = line - visible + 1;
  }
  if (AutoHScroll()) {
    const int width = TextWidth();
    const int x = AlignOffset(line) + layout_.XOf(buffer_.Text(), line, caret, metrics_);
    // Leaving the view on the left brings a third of the width into view beyond the
    // caret; leaving it on the right does the same, never past the end of the text.
    const int step = std::max(1, width / 3);
    if (x < x_offset_) x_offset_ = std::max(0, x - step);
    // With a width of 300 and an offset of 0, a caret at x 300 gives an offset of 100 if the text
    // is long enough, so the caret appears at 200. MaxXOffset holds the view back near the end of
    // the text.
    if (x >= x_offset_ + width) x_offset_ = std::min(x - width + step, MaxXOffset());
  }
  const bool moved = oldFirst != first_line_ || oldX != x_offset_;
  if (moved) {
    UpdateScrollBars();
    Redraw();
  }
  return moved;
}

void EditControl::UpdateScrollBars() {
  const DWORD style = created_style_;
  if (!multiline_) return;
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  // SIF_DISABLENOSCROLL greys a bar that has nothing to scroll instead of removing it, so the
  // client width, and with it the wrapping, does not change as text comes and goes.
  si.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
  if (style & WS_VSCROLL) {
    si.nMin = 0;
    // The largest position a scroll bar reaches is nMax - nPage + 1, here the line count minus the
    // visible lines, the same bound ClampScroll uses.
    si.nMax = static_cast<int>(layout_.Count()) - 1;
    si.nPage = static_cast<UINT>(VisibleLines());
    si.nPos = static_cast<int>(first_line_);
    SetScrollInfo(window(), SB_VERT, &si, TRUE);
  }
  if (style & WS_HSCROLL) {
    si.nMin = 0;
    // A widest line of 500 in a view of 300 gives a last position of 500 - 300 + 1 = 201, equal to
    // MaxXOffset. For short text the lower bound of TextWidth() - 1 makes the last position 0.
    si.nMax = std::max(layout_.MaxWidth(), TextWidth() - 1);
    si.nPage = static_cast<UINT>(TextWidth());
    si.nPos = x_offset_;
    SetScrollInfo(window(), SB_HORZ, &si, TRUE);
  }
}

void EditControl::UpdateCaret() {
  // The system caret is shared by the windows of a thread's input queue, so it may be moved only
  // while this edit has the focus and has created it.
  if (!focused_) return;
  const POINT p = PointOf(buffer_.Caret());
  SetCaretPos(p.x, p.y);
}

void EditControl::SetFont(HFONT font, bool redraw) {
  font_ = font;
  // Same dependency chain as in Create: metrics, then rectangle, then lines, then scroll
  // positions.
  Measure();
  Reformat();
  Relayout();
  ClampScroll();
  ScrollToCaret();
  UpdateScrollBars();
  // A caret's height is fixed when it is created, so a new line height needs a new caret.
  // CreateCaret makes it hidden, hence ShowCaret after it is positioned.
  if (focused_) {
    DestroyCaret();
    CreateCaret(window(), nullptr, 1, line_height_);
    UpdateCaret();
    ShowCaret(window());
  }
  if (redraw) Redraw();
}

// ---------------------------------------------------------------------------
// Painting

void EditControl::Paint() {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(window(), &ps);
  if (!dc) return;
  RECT client;
  GetClientRect(window(), &client);
  const DWORD style = Style();
  const bool disabled = style & WS_DISABLED;
  HBRUSH brush;
  HBRUSH ownBrush = nullptr;
  if (rich_) {
    const COLORREF back = system_background_ ? GetSysColor(COLOR_WINDOW) : background_;
    ownBrush = CreateSolidBrush(back);
    brush = ownBrush;
    SetBkColor(dc, back);
    SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    SetBkMode(dc, OPAQUE);
  } else {
    // Read-only and disabled edits ask for the colours of a static field.
    brush = FieldColors(window(), dc, (disabled || (style & ES_READONLY)) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
    // The parent may destroy the edit while it answers; the paint DC goes
    // with the window.
    if (!Alive()) return;
    if (disabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  }
  // The whole client area is filled, including the margins outside format_, since WM_ERASEBKGND
  // does nothing.
  FillRect(dc, &client, brush);
  if (ownBrush) DeleteObject(ownBrush);

  const HGDIOBJ oldFont = SelectControlFont(dc, font_);
  // Saved after the font is selected, so RestoreDC removes the clip region while the old font
  // still has to be put back separately.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, format_.left, format_.top, format_.right, format_.bottom);
  // Read back from the DC because the parent may have chosen them while answering the colour
  // message. PaintLine returns to these after drawing selected text.
  const COLORREF text = GetTextColor(dc);
  const COLORREF back = GetBkColor(dc);
  const int mode = GetBkMode(dc);
  // One line more than the whole visible ones, to draw the line cut off at the bottom edge.
  const size_t last = std::min(layout_.Count(), first_line_ + static_cast<size_t>(VisibleLines()) + 1);
  for (size_t line = first_line_; line < last; ++line) {
    const int y = format_.top + static_cast<int>(line - first_line_) * line_height_;
    // Lines wholly outside the update rectangle are skipped; y only grows, so the first one below
    // it ends the loop.
    if (y >= ps.rcPaint.bottom) break;
    if (y + line_height_ <= ps.rcPaint.top) continue;
    PaintLine(dc, line, y, text, back, mode);
  }
  RestoreDC(dc, saved);
  SelectObject(dc, oldFont);
  EndPaint(window(), &ps);
}

// Draws a line as runs that are uniformly selected or unselected and contain no tab. For "ab", a
// tab and "cd" with characters 1 to 4 selected, it draws "a" plain, "b" highlighted, a highlighted
// gap, "c" highlighted and "d" plain. pen is the x within the line, which tab widths depend on.
void EditControl::PaintLine(HDC dc, size_t line, int y, COLORREF text, COLORREF back, int mode) {
  const DisplayLine& l = layout_.Line(line);
  const std::string& chars = buffer_.Text();
  const bool showSel = SelectionShown() && buffer_.HasSelection();
  const size_t selStart = buffer_.SelStart();
  const size_t selEnd = buffer_.SelEnd();
  const int x0 = format_.left + AlignOffset(line) - x_offset_;
  const COLORREF selText = GetSysColor(COLOR_HIGHLIGHTTEXT);
  const COLORREF selBack = GetSysColor(COLOR_HIGHLIGHT);
  std::string run;
  int pen = 0;
  size_t i = l.start;
  while (i < l.end) {
    const bool selected = showSel && i >= selStart && i < selEnd;
    // A tab is not drawn as a character: its width runs to the next stop, and only a selected one
    // needs painting, as the background is already filled. In a password edit it is masked like
    // other characters.
    if (!metrics_.mask && chars[i] == '\t') {
      const int advance = metrics_.Advance('\t', pen);
      if (selected) {
        const RECT gap{x0 + pen, y, x0 + pen + advance, y + line_height_};
        // A system colour brush is owned by the system and must not be deleted.
        const HBRUSH highlight = GetSysColorBrush(COLOR_HIGHLIGHT);
        FillRect(dc, &gap, highlight);
      }
      pen += advance;
      ++i;
      continue;
    }
    size_t j = i;
    int width = 0;
    while (j < l.end && (metrics_.mask || chars[j] != '\t') && (showSel && j >= selStart && j < selEnd) == selected) {
      width += metrics_.Advance(static_cast<unsigned char>(chars[j]), pen + width);
      ++j;
    }
    if (metrics_.mask) {
      // One mask character stands for each real one, so positions in the text and on the screen
      // still correspond.
      run.assign(j - i, metrics_.mask);
    } else {
      run.assign(chars, i, j - i);
    }
    if (selected) {
      SetTextColor(dc, selText);
      SetBkColor(dc, selBack);
      SetBkMode(dc, OPAQUE);
    } else {
      SetTextColor(dc, text);
      SetBkColor(dc, back);
      SetBkMode(dc, mode);
    }
    TextOutA(dc, x0 + pen, y, run.data(), static_cast<int>(run.size()));
    pen += width;
    i = j;
  }
  SetTextColor(dc, text);
  SetBkColor(dc, back);
  SetBkMode(dc, mode);
}

// ---------------------------------------------------------------------------
// Changes and notifications

bool EditControl::Notify(WORD code) {
  if (rich_) {
    const DWORD needed = code == EN_CHANGE                            ? ENM_CHANGE
                         : code == EN_UPDATE                          ? ENM_UPDATE
                         : (code == EN_HSCROLL || code == EN_VSCROLL) ? ENM_SCROLL
                                                                      : 0;
    if (needed && !(event_mask_ & needed)) return true;
  }
  NotifyParent(window(), code);
  return Alive();
}

bool EditControl::FitsView() const {
  // The strict comparison leaves one pixel for the caret after the last character: in a text width
  // of 98, a line of 97 fits and one of 98 does not.
  if (!multiline_) return AutoHScroll() || layout_.MaxWidth() < TextWidth();
  if (AutoVScroll()) return true;
  return static_cast<int>(layout_.Count()) <= VisibleLines();
}

// After the buffer changed: lay out, scroll, paint and tell the parent.
bool EditControl::Commit(EditBuffer::Change change, bool scroll) {
  // An edit that changed nothing, such as Backspace at the start of the text, sends no
  // notifications and does not mark the text as modified.
  if (!change.changed) return true;
  modified_ = true;
  goal_x_ = -1;
  Relayout();
  // Clamping comes before ScrollToCaret because deleting text can leave the old scroll positions
  // beyond the new layout.
  ClampScroll();
  if (scroll) ScrollToCaret();
  UpdateScrollBars();
  Redraw();
  UpdateCaret();
  // The parent may destroy the edit in either notification, so a false result here skips both the
  // painting and EN_CHANGE.
  if (!Notify(EN_UPDATE)) return false;
  UpdateWindow(window());
  return Notify(EN_CHANGE);
}

bool EditControl::UserReplace(std::string_view text, bool typing) {
  // Only a view that cannot scroll limits what fits; the copy is kept for that case.
  const bool bounded = multiline_ ? !AutoVScroll() : !AutoHScroll();
  // Copying the whole buffer costs time on long text, so a view that can scroll gets an empty
  // placeholder instead.
  EditBuffer before = bounded ? buffer_ : EditBuffer(multiline_, buffer_.Breaks());
  EditBuffer::Change change = buffer_.Replace(text, limit_, true, typing);
  // FitsView judges by layout_, and a parent that answers EN_MAXTEXT may ask about lines, so the
  // layout has to match the buffer before either.
  if (change.changed) Relayout();
  if (bounded && change.changed && !FitsView()) {
    // Keep as much of the insertion as the view can show: the longest prefix that fits.
    const std::string inner = before.Inward(text);
    size_t low = 0;
    size_t high = inner.size();
    while (low < high) {
      // Rounding up guarantees progress when high is low + 1. For 5 characters of which 3 fit, it
      // tries 3, which fits, then 4, which does not, and stops at 3.
      const size_t mid = (low + high + 1) / 2;
      // Each attempt starts again from the copy, which puts back the replaced selection along with
      // the text.
      buffer_ = before;
      buffer_.Replace(std::string_view(inner).substr(0, mid), limit_, true, typing);
      Relayout();
      if (FitsView()) {
        low = mid;
      } else {
        high = mid - 1;
      }
    }
    // The last attempt tried may have been one that did not fit, so the chosen prefix is inserted
    // afresh. The result is marked truncated so that EN_MAXTEXT is sent even when limit_ was not
    // reached.
    buffer_ = before;
    change = buffer_.Replace(std::string_view(inner).substr(0, low), limit_, true, typing);
    change.truncated = true;
    Relayout();
  }
  if (change.truncated) {
    // The beep marks input that was refused entirely; a partial insertion only sends EN_MAXTEXT.
    if (!change.changed) MessageBeep(0);
    if (!Notify(EN_MAXTEXT)) return false;
  }
  return Commit(change, true);
}

// Moves the caret, either dropping the selection or extending it from its existing anchor.
// keepGoal is for vertical movement, which must remember its column. A repaint is needed only if
// there was a selection before or is one now, apart from what ScrollToCaret requests.
void EditControl::MoveCaret(size_t pos, bool extend, bool keepGoal) {
  const size_t anchor = extend ? buffer_.Anchor() : pos;
  const bool hadSelection = buffer_.HasSelection();
  buffer_.Select(anchor, pos);
  if (!keepGoal) goal_x_ = -1;
  ScrollToCaret();
  if (hadSelection || buffer_.HasSelection()) Redraw();
  UpdateCaret();
}

// ---------------------------------------------------------------------------
// Keyboard

void EditControl::OnChar(char ch) {
  // Unsigned, so that characters from 0x80 up are not taken for control characters by the
  // comparisons with 0x20 below.
  const auto c = static_cast<unsigned char>(ch);
  switch (c) {
    case 0x01:  // Ctrl+A
      buffer_.Select(0, buffer_.Length());
      goal_x_ = -1;
      ScrollToCaret();
      Redraw();
      UpdateCaret();
      return;
    case 0x03:
      Copy();
      return;  // Ctrl+C
    case 0x16:
      Paste();
      return;  // Ctrl+V
    case 0x18:
      Cut();
      return;   // Ctrl+X
    case 0x1A:  // Ctrl+Z
      if (!ReadOnly()) Handle(EM_UNDO, 0, 0);
      return;
    default:
      break;
  }
  if (ReadOnly()) {
    // Beeps only for keys that would have edited the text; other control characters are ignored
    // quietly.
    if (c >= 0x20 || c == '\b' || c == '\r' || c == '\t') MessageBeep(0);
    return;
  }
  if (c == '\b') {
    Commit(buffer_.DeleteBackward(true), true);
    return;
  }
  // Both codes insert the buffer's own line break, whichever of them arrived, so the text keeps a
  // single break style.
  if (c == '\r' || c == '\n') {
    if (!multiline_) {
      MessageBeep(0);
      return;
    }
    UserReplace(buffer_.Break(), false);
    return;
  }
  if (c == '\t') {
    if (multiline_) UserReplace("\t", true);
    return;
  }
  // Control characters not handled above are dropped, which includes those from unassigned Ctrl
  // combinations.
  if (c < 0x20) return;
  const DWORD style = Style();
  // Filters typed characters only; Paste does not look at ES_NUMBER.
  if ((style & ES_NUMBER) && (c < '0' || c > '9')) {
    MessageBeep(0);
    return;
  }
  if (style & ES_UPPERCASE) ch = AnsiUpper(ch);
  if (style & ES_LOWERCASE) ch = AnsiLower(ch);
  UserReplace(std::string_view(&ch, 1), true);
}

void EditControl::OnKeyDown(UINT vk) {
  const bool shift = KeyDown(VK_SHIFT);
  const bool ctrl = KeyDown(VK_CONTROL);
  const size_t caret = buffer_.Caret();
  const size_t line = layout_.LineOf(caret);
  switch (vk) {
    case VK_LEFT:
    case VK_RIGHT: {
      const bool left = vk == VK_LEFT;
      size_t pos;
      // A plain arrow key collapses the selection to its edge without stepping further: with 2 to
      // 5 selected, Left goes to 2 and Right to 5.
      if (!shift && !ctrl && buffer_.HasSelection()) {
        pos = left ? buffer_.SelStart() : buffer_.SelEnd();
      } else if (ctrl) {
        pos = left ? buffer_.PrevWordStart(caret) : buffer_.NextWordStart(caret);
      } else {
        pos = left ? buffer_.PrevChar(caret) : buffer_.NextChar(caret);
      }
      MoveCaret(pos, shift);
      return;
    }
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
      if (!multiline_) {
        // A single line moves as Left and Right.
        if (vk == VK_UP || vk == VK_DOWN) OnKeyDown(vk == VK_UP ? VK_LEFT : VK_RIGHT);
        return;
      }
      // A page is one line less than the view, so one line stays in sight as context: 10 visible
      // lines move by 9.
      const long step = (vk == VK_UP || vk == VK_DOWN) ? 1 : std::max(1, VisibleLines() - 1);
      const long dir = (vk == VK_UP || vk == VK_PRIOR) ? -1 : 1;
      const long target =
          std::clamp<long>(static_cast<long>(line) + dir * step, 0, static_cast<long>(layout_.Count()) - 1);
      // The goal is taken when a run of vertical moves begins and then kept, so passing through a
      // short line does not lose the column. It includes the alignment offset, which is subtracted
      // again for the target line because each line has its own.
      if (goal_x_ < 0) goal_x_ = layout_.XOf(buffer_.Text(), line, caret, metrics_) + AlignOffset(line);
      if (vk == VK_PRIOR || vk == VK_NEXT) {
        // Paging moves the view with the caret.
        const long first = std::clamp<long>(static_cast<long>(first_line_) + dir * step, 0,
                                            std::max<long>(0, static_cast<long>(layout_.Count()) - VisibleLines()));
        if (static_cast<size_t>(first) != first_line_) {
          first_line_ = static_cast<size_t>(first);
          UpdateScrollBars();
          Redraw();
        }
      }
      const size_t t = static_cast<size_t>(target);
      const size_t pos = layout_.PosAt(buffer_.Text(), t, goal_x_ - AlignOffset(t), metrics_);
      MoveCaret(pos, shift, true);
      return;
    }
    case VK_HOME:
      MoveCaret(ctrl ? 0 : layout_.Line(line).start, shift);
      return;
    case VK_END:
      MoveCaret(ctrl ? buffer_.Length() : layout_.Line(line).end, shift);
      return;
    case VK_DELETE:
      // The older clipboard keys: Shift+Delete cuts, Ctrl+Insert copies and Shift+Insert pastes.
      // Cut and Paste check for read-only themselves.
      if (shift) {
        Cut();
      } else if (ReadOnly()) {
        MessageBeep(0);
      } else {
        Commit(buffer_.DeleteForward(true), true);
      }
      return;
    case VK_INSERT:
      if (ctrl) Copy();
      if (shift) Paste();
      return;
    default:
      return;
  }
}

// ---------------------------------------------------------------------------
// Mouse

void EditControl::OnMouseDown(POINT p, bool extend) {
  // SetFocus runs WM_SETFOCUS before it returns, which creates the caret and notifies the parent.
  // The parent may destroy the edit there, hence the Alive check.
  if (GetFocus() != window()) {
    SetFocus(window());
    if (!Alive()) return;
  }
  MoveCaret(PosAt(p), extend);
  dragging_ = true;
  drag_point_ = p;
  // Capture keeps mouse messages coming when the pointer leaves the window, so the drag can scroll
  // and the button release is not missed.
  SetCapture(window());
}

void EditControl::OnMouseMove(POINT p) {
  if (!dragging_) return;
  drag_point_ = p;
  MoveCaret(PosAt(p), true);
  // Outside the text the view keeps scrolling while the button is held.
  const bool outside = p.x < format_.left || p.x >= format_.right || p.y < format_.top || p.y >= format_.bottom;
  if (outside) {
    // Setting a timer with the same window and identifier restarts the existing one, so repeated
    // moves outside do not pile up timers.
    SetTimer(window(), kDragTimer, kDragTimerMs, nullptr);
  } else {
    KillTimer(window(), kDragTimer);
  }
}

// Selects the word under the pointer. It does not set dragging_, so moving the mouse with the
// button still down leaves the word selected.
void EditControl::OnDoubleClick(POINT p) {
  size_t start, end;
  buffer_.WordAt(PosAt(p), &start, &end);
  buffer_.Select(start, end);
  goal_x_ = -1;
  ScrollToCaret();
  Redraw();
  UpdateCaret();
}

void EditControl::EndDrag() {
  if (!dragging_) return;
  // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back into Handle before it
  // returns.
  dragging_ = false;
  KillTimer(window(), kDragTimer);
  if (GetCapture() == window()) ReleaseCapture();
}

void EditControl::OnScroll(int bar, int code) {
  if (!multiline_) return;
  // The parent is told before the view moves. If it destroys the edit, nothing below may run.
  if (!Notify(bar == SB_VERT ? EN_VSCROLL : EN_HSCROLL)) return;
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  // The thumb position is fetched as a full integer because the message carries only 16 bits of
  // it, too few for long texts.
  si.fMask = SIF_TRACKPOS;
  GetScrollInfo(window(), bar, &si);
  if (bar == SB_VERT) {
    const long visible = VisibleLines();
    long first = static_cast<long>(first_line_);
    switch (code) {
      case SB_LINEUP:
        --first;
        break;
      case SB_LINEDOWN:
        ++first;
        break;
      case SB_PAGEUP:
        first -= visible;
        break;
      case SB_PAGEDOWN:
        first += visible;
        break;
      case SB_TOP:
        first = 0;
        break;
      case SB_BOTTOM:
        first = static_cast<long>(layout_.Count());
        break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION:
        first = si.nTrackPos;
        break;
      default:
        // Other codes, such as SB_ENDSCROLL, leave the view alone and need no repaint.
        return;
    }
    first_line_ = static_cast<size_t>(std::max<long>(0, first));
  } else {
    const int step = std::max(1, ave_width_);
    switch (code) {
      case SB_LINELEFT:
        x_offset_ -= step;
        break;
      case SB_LINERIGHT:
        x_offset_ += step;
        break;
      case SB_PAGELEFT:
        x_offset_ -= TextWidth();
        break;
      case SB_PAGERIGHT:
        x_offset_ += TextWidth();
        break;
      case SB_LEFT:
        x_offset_ = 0;
        break;
      case SB_RIGHT:
        x_offset_ = layout_.MaxWidth();
        break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION:
        x_offset_ = si.nTrackPos;
        break;
      default:
        return;
    }
  }
  // Scrolling moves only the view. The text position of the caret stays, so UpdateCaret may place
  // it outside the visible area.
  ClampScroll();
  UpdateScrollBars();
  Redraw();
  UpdateCaret();
}

// ---------------------------------------------------------------------------
// Clipboard

void EditControl::Copy() const {
  // A password edit keeps its text to itself.
  if (Password() || !buffer_.HasSelection()) return;
  CopyToClipboard(
      window(),
      buffer_.Outward(
          std::string_view(buffer_.Text()).substr(buffer_.SelStart(), buffer_.SelEnd() - buffer_.SelStart())));
}

void EditControl::Cut() {
  if (Password() || ReadOnly() || !buffer_.HasSelection()) return;
  Copy();
  // Replacing the selection with nothing deletes it. The current length is passed as the limit, so
  // the deletion does not depend on limit_, which may be smaller than text set by the program.
  Commit(buffer_.Replace({}, buffer_.Length(), true), true);
}

void EditControl::Paste() {
  if (ReadOnly()) return;
  std::string text = ClipboardText(window());
  // Nothing to paste (no text, or the clipboard open elsewhere) keeps the selection.
  if (text.empty()) return;
  const DWORD style = Style();
  // The case styles are applied here as OnChar does for single characters, so pasted and typed
  // text follow the same rule.
  if (style & ES_UPPERCASE) std::transform(text.begin(), text.end(), text.begin(), AnsiUpper);
  if (style & ES_LOWERCASE) std::transform(text.begin(), text.end(), text.begin(), AnsiLower);
  UserReplace(text, false);
}

void EditControl::Clear() {
  if (ReadOnly() || !buffer_.HasSelection()) return;
  Commit(buffer_.Replace({}, buffer_.Length(), true), true);
}

// ---------------------------------------------------------------------------
// Messages

LRESULT EditControl::GetText(size_t size, char* out) const {
  if (!out || size == 0) return 0;
  const std::string text = buffer_.Outward(buffer_.Text());
  // size counts the terminating zero: a buffer of 4 receives "hel" from "hello" and the result is
  // 3.
  const size_t count = std::min(size - 1, text.size());
  std::memcpy(out, text.data(), count);
  out[count] = '\0';
  return static_cast<LRESULT>(count);
}

// Replaces the text and returns to a fresh state: unmodified and scrolled to the start. It sends
// no notifications itself; WM_SETTEXT decides whether to.
void EditControl::SetText(const char* text) {
  buffer_.SetText(text ? text : "");
  modified_ = false;
  goal_x_ = -1;
  first_line_ = 0;
  x_offset_ = 0;
  Relayout();
  UpdateScrollBars();
  Redraw();
  UpdateCaret();
}

LRESULT EditControl::GetSel(DWORD* start, DWORD* end) const {
  const size_t s = buffer_.SelStart();
  const size_t e = buffer_.SelEnd();
  if (start) *start = static_cast<DWORD>(s);
  if (end) *end = static_cast<DWORD>(e);
  // The result packs both ends into 16 bits each, so larger positions return -1. The two output
  // values hold the full positions either way.
  if (s > 0xFFFF || e > 0xFFFF) return -1;
  return MAKELRESULT(s, e);
}

void EditControl::SetSel(int start, int end) {
  const size_t length = buffer_.Length();
  if (start < 0) {
    // -1 (or any negative start) removes the selection and leaves the caret.
    buffer_.Select(buffer_.Caret(), buffer_.Caret());
  } else {
    // A negative end means the end of the text, so 0 and -1 select everything. The view is not
    // scrolled; programs send EM_SCROLLCARET for that.
    const size_t e = end < 0 ? length : static_cast<size_t>(end);
    buffer_.Select(static_cast<size_t>(start), e);
  }
  goal_x_ = -1;
  Redraw();
  UpdateCaret();
}

LRESULT EditControl::LineIndex(int line) const {
  // A negative line asks for the line with the caret. A line past the last returns -1.
  if (line < 0) return static_cast<LRESULT>(layout_.Line(layout_.LineOf(buffer_.Caret())).start);
  if (static_cast<size_t>(line) >= layout_.Count()) return -1;
  return static_cast<LRESULT>(layout_.Line(static_cast<size_t>(line)).start);
}

LRESULT EditControl::LineLength(int pos) const {
  if (!multiline_) return static_cast<LRESULT>(buffer_.Length());
  if (pos < 0) {
    // The characters of the selected lines that are not selected.
    const DisplayLine& first = layout_.Line(layout_.LineOf(buffer_.SelStart()));
    const DisplayLine& last = layout_.Line(layout_.LineOf(buffer_.SelEnd()));
    const size_t before = buffer_.SelStart() - first.start;
    // The end of the selection can lie beyond the visible end of its line, in the line break, and
    // the unsigned subtraction would then wrap. For "hello" with 2 to 4 selected, the result is 2
    // + 1 = 3.
    const size_t after = last.end > buffer_.SelEnd() ? last.end - buffer_.SelEnd() : 0;
    return static_cast<LRESULT>(before + after);
  }
  if (static_cast<size_t>(pos) > buffer_.Length()) return 0;
  const DisplayLine& l = layout_.Line(layout_.LineOf(static_cast<size_t>(pos)));
  return static_cast<LRESULT>(l.end - l.start);
}

LRESULT EditControl::GetLine(int line, char* out) const {
  if (!out) return 0;
  WORD size;
  // The caller passes the buffer's size in its first two bytes. It is read with memcpy because the
  // buffer need not be aligned, and before the line overwrites it.
  std::memcpy(&size, out, sizeof(size));
  if (!multiline_) line = 0;
  if (line < 0 || static_cast<size_t>(line) >= layout_.Count() || size == 0) return 0;
  const DisplayLine& l = layout_.Line(static_cast<size_t>(line));
  const size_t count = std::min<size_t>(size, l.end - l.start);
  // The line is copied without a terminating zero, as the platform does.
  std::memcpy(out, buffer_.Text().data() + l.start, count);
  return static_cast<LRESULT>(count);
}

LRESULT EditControl::LineFromChar(int pos) const {
  if (pos < 0) return static_cast<LRESULT>(layout_.LineOf(buffer_.SelStart()));
  // Positions past the end of the text are treated as the end and so give the last line.
  return static_cast<LRESULT>(layout_.LineOf(std::min(static_cast<size_t>(pos), buffer_.Length())));
}

void EditControl::SetLimit(size_t limit) {
  if (limit == 0) limit = rich_ ? kRichZeroLimit : multiline_ ? kMultiLineMaxLimit : kSingleLineMaxLimit;
  limit_ = limit;
}

LRESULT EditControl::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE:
      Create(reinterpret_cast<const CREATESTRUCTA*>(lparam));
      return 0;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return TRUE;  // the paint fills the whole field
    case WM_SIZE:
      // A new size changes the wrap width and the number of visible lines, so everything derived
      // from them is rebuilt in dependency order.
      Reformat();
      Relayout();
      ClampScroll();
      UpdateScrollBars();
      Redraw();
      UpdateCaret();
      return 0;
    case WM_SETFONT:
      SetFont(reinterpret_cast<HFONT>(wparam), LOWORD(lparam) != 0);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_SETTEXT: {
      SetText(reinterpret_cast<const char*>(lparam));
      // A multi-line edit tells nothing of text set by the program.
      if (!multiline_ || rich_) {
        if (!Notify(EN_UPDATE)) return TRUE;
        UpdateWindow(window());
        if (!Notify(EN_CHANGE)) return TRUE;
      }
      return TRUE;
    }
    case WM_GETTEXT:
      return GetText(static_cast<size_t>(wparam), reinterpret_cast<char*>(lparam));
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(buffer_.OutwardLength());
    case WM_SETFOCUS:
      // Set before UpdateCaret, which does nothing without the focus.
      focused_ = true;
      CreateCaret(window(), nullptr, 1, line_height_);
      UpdateCaret();
      ShowCaret(window());
      // The selection may be hidden while unfocused, so gaining or losing the focus changes how it
      // is drawn.
      if (buffer_.HasSelection()) Redraw();
      Notify(EN_SETFOCUS);
      return 0;
    case WM_NCDESTROY:
      EndDrag();
      break;
    case WM_KILLFOCUS:
      focused_ = false;
      EndDrag();
      DestroyCaret();
      if (buffer_.HasSelection()) Redraw();
      Notify(EN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
    case WM_STYLECHANGED:
      // The mask and wrapping are derived from the window style, so a style change needs a new
      // layout before painting.
      Relayout();
      ClampScroll();
      Redraw();
      return 0;
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      if (multiline_) {
        code |= DLGC_WANTALLKEYS;
        const MSG* msg = reinterpret_cast<const MSG*>(lparam);
        if (msg && (msg->message == WM_KEYDOWN || msg->message == WM_CHAR)) {
          const WPARAM key = msg->wParam;
          // Giving up these keys lets the dialog manager use them to cancel, change focus or press
          // the default button. With ES_WANTRETURN, Enter stays with the edit and inserts a line
          // break.
          if (key == VK_ESCAPE || key == VK_TAB || (key == VK_RETURN && !(Style() & ES_WANTRETURN))) {
            code &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS);
          }
        }
      }
      return code;
    }
    case WM_CHAR:
      OnChar(static_cast<char>(wparam));
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(static_cast<UINT>(wparam));
      return 0;
    case WM_LBUTTONDOWN:
      OnMouseDown(POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}, (wparam & MK_SHIFT) != 0);
      return 0;
    case WM_LBUTTONDBLCLK:
      OnDoubleClick(POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
      return 0;
    case WM_LBUTTONUP:
      EndDrag();
      return 0;
    case WM_CAPTURECHANGED:
      // The capture went to another window or was released, so the drag is over. The message can
      // also name this window, when it sets the capture again, and then the drag continues.
      if (reinterpret_cast<HWND>(lparam) != window()) {
        dragging_ = false;
        KillTimer(window(), kDragTimer);
      }
      return 0;
    case WM_TIMER:
      if (wparam == kDragTimer) {
        if (dragging_) {
          // Replaying a point outside the view scrolls it at each tick. Above the top it moves one
          // line at a time; below, further away is faster: with 6 visible lines of 16 pixels in a
          // view 100 high, y 120 is row 7 and moves the view by 2.
          MoveCaret(PosAt(drag_point_), true);
        } else {
          KillTimer(window(), kDragTimer);
        }
      }
      return 0;
    case WM_MOUSEWHEEL: {
      if (!multiline_) return 0;
      // The wheel delta is signed, so the high word passes through SHORT; positive means away from
      // the user and scrolls up.
      const int delta = static_cast<SHORT>(HIWORD(wparam));
      const int lines = delta / kWheelDelta * kWheelLines;
      // Each step notifies the parent, which may destroy the edit, so the loop checks Alive before
      // the next one.
      for (int i = 0; i < std::abs(lines) && Alive(); ++i) OnScroll(SB_VERT, lines > 0 ? SB_LINEUP : SB_LINEDOWN);
      return 0;
    }
    case WM_VSCROLL:
    case WM_HSCROLL:
      OnScroll(message == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wparam));
      return 0;
    case WM_COPY:
      Copy();
      return 0;
    case WM_CUT:
      Cut();
      return 0;
    case WM_PASTE:
      Paste();
      return 0;
    case WM_CLEAR:
      Clear();
      return 0;
    case WM_UNDO:
    case EM_UNDO: {
      if (!buffer_.Undo()) return FALSE;
      // Undo reports only success, so a change is made up here to pass the result through the same
      // layout, painting and notifications as other edits.
      EditBuffer::Change change;
      change.changed = true;
      Commit(change, true);
      return TRUE;
    }
    case EM_CANUNDO:
      return buffer_.CanUndo();
    case EM_GETSEL:
      return GetSel(reinterpret_cast<DWORD*>(wparam), reinterpret_cast<DWORD*>(lparam));
    case EM_SETSEL:
      SetSel(ToInt(wparam), ToInt(lparam));
      return 0;
    case EM_REPLACESEL: {
      const char* text = reinterpret_cast<const char*>(lparam);
      if (!text) return 0;
      // Uses limit_ but, unlike UserReplace, does not test whether the result fits the view.
      // wparam says whether the change can be undone.
      EditBuffer::Change change = buffer_.Replace(text, limit_, wparam != 0);
      if (change.truncated && !Notify(EN_MAXTEXT)) return 0;
      Commit(change, true);
      return 0;
    }
    case EM_LIMITTEXT:
      SetLimit(static_cast<size_t>(static_cast<uint32_t>(wparam)));
      return 0;
    case EM_GETLIMITTEXT:
      return static_cast<LRESULT>(limit_);
    case EM_GETLINECOUNT:
      return static_cast<LRESULT>(layout_.Count());
    case EM_LINEINDEX:
      return LineIndex(ToInt(wparam));
    case EM_LINELENGTH:
      return LineLength(ToInt(wparam));
    case EM_GETLINE:
      return GetLine(ToInt(wparam), reinterpret_cast<char*>(lparam));
    case EM_LINEFROMCHAR:
      return LineFromChar(ToInt(wparam));
    case EM_SETREADONLY: {
      const DWORD style = Style();
      // Stored in the window style, where ReadOnly() and Paint look for it. The redraw is needed
      // because a read-only edit can have other colours.
      SetWindowLongA(window(), GWL_STYLE, static_cast<LONG>(wparam ? style | ES_READONLY : style & ~ES_READONLY));
      Redraw();
      return TRUE;
    }
    case EM_GETMODIFY:
      return modified_;
    case EM_SETMODIFY:
      modified_ = wparam != 0;
      return 0;
    case EM_SCROLLCARET:
      ScrollToCaret();
      UpdateCaret();
      return TRUE;
    case EM_GETFIRSTVISIBLELINE:
      if (multiline_) return static_cast<LRESULT>(first_line_);
      // For a single line the message asks for the first visible character instead, found from the
      // scroll offset.
      return static_cast<LRESULT>(layout_.PosAt(buffer_.Text(), 0, x_offset_, metrics_));
    case EM_GETRECT:
      if (lparam) *reinterpret_cast<RECT*>(lparam) = format_;
      return 0;
    default:
      break;
  }
  // Reached only by messages the common part did not handle. A plain edit passes these to the
  // default procedure.
  if (rich_) {
    switch (message) {
      case EM_SETEVENTMASK: {
        const DWORD previous = event_mask_;
        event_mask_ = static_cast<DWORD>(lparam);
        return static_cast<LRESULT>(previous);
      }
      case EM_GETEVENTMASK:
        return static_cast<LRESULT>(event_mask_);
      case EM_SETBKGNDCOLOR: {
        // Returns the colour that was in effect, resolving the system colour to its value. A
        // nonzero wparam selects the system colour again, whatever lparam holds.
        const COLORREF previous = system_background_ ? GetSysColor(COLOR_WINDOW) : background_;
        system_background_ = wparam != 0;
        background_ = static_cast<COLORREF>(lparam);
        Redraw();
        return static_cast<LRESULT>(previous);
      }
      default:
        break;
    }
  }
  return DefWindowProcA(window(), message, wparam, lparam);
}

}  // namespace

// Shared by the plain and the rich class; the flag is stored in the control when it is created.
// The nothrow allocation yields null when memory runs out instead of throwing through the window
// procedure.
LRESULT EditProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam, bool rich) {
  return w32x::RunControl<EditControl>(window, message, wparam, lparam, [&](const CREATESTRUCTA* create) {
    return new (std::nothrow) EditControl(window, CreatedStyle(create), rich);
  });
}

namespace {

LRESULT CALLBACK PlainEditProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return EditProc(window, message, wparam, lparam, false);
}

}  // namespace

// CS_DBLCLKS is needed for WM_LBUTTONDBLCLK; without it a double click would arrive as two plain
// clicks and select no word.
void RegisterEditClass() { RegisterControlClass("EDIT", PlainEditProc, CS_DBLCLKS, IDC_IBEAM); }

}  // namespace user::controls
