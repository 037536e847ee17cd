// The date-time picker's drop-down calendar: a popup with one month, a title with
// arrows to the months before and after, the days of the week from Monday, and six
// rows of days (those of the neighbouring months in grey). It holds the mouse while
// it is open: a click on a day picks it, a click anywhere outside closes it.
#include <cstdio>

#include "comctl/date.h"

namespace comctl {
namespace {

constexpr const char* kClassName = "DateTimePickDropDown";
constexpr int kMargin = 4;
constexpr int kColumns = 7;
constexpr int kRows = 6;
constexpr const char* kWeekdays[] = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};

// Pixel sizes derived from the font alone. The opener sizes the popup with them and the window
// computes them again from the same font, so drawing and hit testing fit the popup.
struct Metrics {
  int cell_width;
  int row_height;
  int title_height;
  int weekday_height;

  static Metrics For(HFONT font) {
    const int text = FontHeight(font);
    const int widest = std::max(TextWidth(font, "We"), TextWidth(font, "00"));
    // With text 16 high and a widest label of 20, cells are 28 by 19, the title 24 high and the
    // weekday row 20; Width then gives 204 and Height 167.
    return Metrics{widest + 8, text + 3, text + 8, text + 4};
  }
  int Width() const { return kColumns * cell_width + 2 * kMargin; }
  int Height() const { return kMargin + title_height + weekday_height + 1 + kRows * row_height + kMargin; }
  int GridTop() const { return kMargin + title_height + weekday_height + 1; }
};

// Handed over as the creation parameter and copied during WM_NCCREATE, so the opener can keep it
// on its stack.
struct OpenParams {
  HWND picker;
  SYSTEMTIME date;
  HFONT font;
};

// selected_ keeps the opening date while year_ and month_ follow the arrows. Picking sends the
// picker kCalendarPicked and destruction sends kCalendarClosed, so a pick is followed by a close.
class Calendar final : public Control {
 public:
  explicit Calendar(HWND window) : Control(window) {}

  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
      case WM_NCCREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
        if (const auto* params = create ? static_cast<const OpenParams*>(create->lpCreateParams) : nullptr) {
          picker_ = params->picker;
          selected_ = params->date;
          font_ = params->font;
          year_ = selected_.wYear;
          month_ = selected_.wMonth;
        }
        metrics_ = Metrics::For(font_);
        return DefWindowProcA(window(), message, wparam, lparam);
      }
      case WM_DESTROY:
        // Must be set before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED,
        // whose Close would otherwise call DestroyWindow a second time.
        closing_ = true;
        if (GetCapture() == window()) ReleaseCapture();
        if (picker_ && IsWindow(picker_)) SendMessageA(picker_, kCalendarClosed, 0, 0);
        return 0;
      case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
      case WM_ERASEBKGND:
        return TRUE;
      case WM_PAINT:
        Paint();
        return 0;
      case WM_LBUTTONDOWN:
        Click(PointFrom(lparam));
        return 0;
      case WM_RBUTTONDOWN:
        if (!Contains(Client(), PointFrom(lparam))) Close();
        return 0;
      case WM_KEYDOWN:
        if (wparam == VK_ESCAPE) Close();
        return 0;
      case WM_CAPTURECHANGED:
        // Losing the mouse to anyone else ends the calendar.
        if (reinterpret_cast<HWND>(lparam) != window()) Close();
        return 0;
      default:
        return DefWindowProcA(window(), message, wparam, lparam);
    }
  }

 private:
  // Calls DestroyWindow at most once. The flag is set first because WM_DESTROY and the loss of
  // capture arrive inside that call.
  void Close() {
    if (closing_) return;
    closing_ = true;
    DestroyWindow(window());
  }

  RECT TitleRect() const { return RECT{kMargin, kMargin, Client().right - kMargin, kMargin + metrics_.title_height}; }
  RECT ArrowRect(bool next) const {
    const RECT title = TitleRect();
    const int size = title.bottom - title.top - 4;
    const int top = title.top + 2;
    return next ? RECT{title.right - 2 - size, top, title.right - 2, top + size}
                : RECT{title.left + 2, top, title.left + 2 + size, top + size};
  }
  RECT CellRect(int cell) const {
    const int left = kMargin + (cell % kColumns) * metrics_.cell_width;
    const int top = metrics_.GridTop() + (cell / kColumns) * metrics_.row_height;
    return RECT{left, top, left + metrics_.cell_width, top + metrics_.row_height};
  }

  // The date shown in a grid cell: the month's days, with the end of the month before
  // and the start of the month after around them.
  SYSTEMTIME CellDate(int cell) const {
    // Turns a weekday counted from Sunday as 0 into a Monday-based column: 1 gives 0 and 0 gives
    // 6. For a month starting on a Wednesday lead is 2, so cell 2 is day 1 and cell 0 is day -1.
    const int lead = (DayOfWeek(year_, month_, 1) + 6) % 7;
    int year = year_, month = month_, day = cell - lead + 1;
    if (day < 1) {
      if (--month < 1) {
        month = 12;
        --year;
      }
      // month and year already name the earlier month here; if it has 31 days, day -1 becomes 30
      // and day 0 becomes 31.
      day += DaysInMonth(year, month);
    } else if (day > DaysInMonth(year_, month_)) {
      day -= DaysInMonth(year_, month_);
      if (++month > 12) {
        month = 1;
        ++year;
      }
    }
    // Copying selected_ keeps its time of day; the weekday is recomputed once the date is
    // replaced.
    SYSTEMTIME t = selected_;
    t.wYear = static_cast<WORD>(year);
    t.wMonth = static_cast<WORD>(month);
    t.wDay = static_cast<WORD>(day);
    SetDayOfWeek(t);
    return t;
  }

  // Wraps the year once, so delta must be -1 or 1. A month outside the supported years leaves the
  // view as it was.
  void ShowMonth(int delta) {
    int month = month_ + delta;
    int year = year_;
    if (month < 1) {
      month = 12;
      --year;
    } else if (month > 12) {
      month = 1;
      ++year;
    }
    if (year < kMinYear || year > kMaxYear) return;
    year_ = year;
    month_ = month;
    Invalidate();
  }

  void Click(POINT p) {
    if (!Contains(Client(), p)) {
      Close();
      return;
    }
    if (Contains(ArrowRect(false), p)) {
      ShowMonth(-1);
      return;
    }
    if (Contains(ArrowRect(true), p)) {
      ShowMonth(1);
      return;
    }
    // Points on the title, the weekday row or the margins match no cell and do nothing.
    for (int cell = 0; cell < kColumns * kRows; ++cell) {
      if (!Contains(CellRect(cell), p)) continue;
      SYSTEMTIME picked = CellDate(cell);
      // The first or last supported month can show days of an unsupported year; a click on one is
      // ignored and the calendar stays open.
      if (picked.wYear < kMinYear || picked.wYear > kMaxYear) return;
      // The send returns after the picker has handled the date, so the local stays valid. The
      // picker may destroy this window meanwhile, hence the Alive test.
      SendMessageA(picker_, kCalendarPicked, 0, reinterpret_cast<LPARAM>(&picked));
      if (Alive()) Close();
      return;
    }
  }

  void Paint() {
    PaintScope paint(window());
    const HDC dc = paint.dc();
    if (!dc) return;
    const RECT client = Client();
    FillSys(dc, client, COLOR_WINDOW);
    FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
    // Declared after paint, so the old font is back in the DC before EndPaint runs.
    SelectScope font(dc, FontOrDefault(font_));
    SetBkMode(dc, TRANSPARENT);

    RECT title = TitleRect();
    FillSys(dc, title, COLOR_ACTIVECAPTION);
    SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
    char text[32];
    std::snprintf(text, sizeof(text), "%s %d", MonthName(month_), year_);
    DrawTextA(dc, text, -1, &title, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    RECT previous = ArrowRect(false), next = ArrowRect(true);
    DrawFrameControl(dc, &previous, DFC_SCROLL, DFCS_SCROLLLEFT);
    DrawFrameControl(dc, &next, DFC_SCROLL, DFCS_SCROLLRIGHT);

    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    const int weekdayTop = kMargin + metrics_.title_height;
    for (int c = 0; c < kColumns; ++c) {
      RECT cell = CellRect(c);
      cell.top = weekdayTop;
      cell.bottom = weekdayTop + metrics_.weekday_height;
      DrawTextA(dc, kWeekdays[c], -1, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    const int rule = metrics_.GridTop() - 1;
    Line(dc, kMargin, rule, client.right - kMargin, rule, GetSysColor(COLOR_BTNSHADOW));

    for (int cell = 0; cell < kColumns * kRows; ++cell) {
      const SYSTEMTIME date = CellDate(cell);
      RECT box = CellRect(cell);
      // The month alone decides, since the grid covers at most three neighbouring months. The
      // highlight compares the full date and can fall on a neighbour's day.
      const bool inMonth = date.wMonth == month_;
      const bool selected =
          date.wYear == selected_.wYear && date.wMonth == selected_.wMonth && date.wDay == selected_.wDay;
      if (selected) {
        FillSys(dc, box, COLOR_HIGHLIGHT);
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      } else {
        SetTextColor(dc, GetSysColor(inMonth ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
      }
      std::snprintf(text, sizeof(text), "%d", date.wDay);
      DrawTextA(dc, text, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
  }

  HWND picker_ = nullptr;
  SYSTEMTIME selected_{};
  HFONT font_ = nullptr;
  Metrics metrics_{};
  int year_ = 2000;
  int month_ = 1;
  bool closing_ = false;
};

}  // namespace

bool RegisterCalendarClass() { return RegisterControlClass(kClassName, ControlProc<Calendar>, CS_SAVEBITS); }

HWND OpenDropDownCalendar(HWND picker, const SYSTEMTIME& date, const RECT& anchor, bool rightAlign, HFONT font) {
  if (!RegisterCalendarClass()) return nullptr;
  const Metrics metrics = Metrics::For(font);
  const int width = metrics.Width();
  const int height = metrics.Height();
  int x = rightAlign ? anchor.right - width : anchor.left;
  int y = anchor.bottom;
  // Above the picker when there is no room below it.
  if (y + height > GetSystemMetrics(SM_CYSCREEN)) y = anchor.top - height;
  // Keeps the popup on the screen horizontally. The inner max keeps the upper bound from going
  // below 0, as std::clamp requires; a popup wider than the screen starts at 0.
  x = std::clamp(x, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - width));
  OpenParams params{picker, date, font};
  const HWND popup = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName, nullptr, WS_POPUP, x, y, width,
                                     height, picker, nullptr, nullptr, &params);
  if (!popup) return nullptr;
  ShowWindow(popup, SW_SHOWNA);
  // The capture brings clicks outside the popup to its window procedure, which is how they close
  // it.
  SetCapture(popup);
  return popup;
}

}  // namespace comctl
