// The date-time picker ("SysDateTimePick32"): a sunken field that shows a date (or a
// time) as a row of fields: day, month, year, hours and so on, with the separators
// between them. It starts at the current local date and time.
//
// The format comes from the style: DTS_SHORTDATEFORMAT "dd/MM/yyyy" (the default, as
// is DTS_SHORTDATECENTURYFORMAT), DTS_LONGDATEFORMAT "dddd, d MMMM yyyy",
// DTS_TIMEFORMAT "HH:mm:ss"; DTM_SETFORMATA sets any other made of the platform's
// format letters (d, dd, ddd, dddd, M, MM, MMM, MMMM, y, yy, yyyy, h, hh, H, HH, m,
// mm, s, ss, t, tt, and 'quoted text').
//
// A click selects a field; Left and Right move to the next one, Up and Down step the
// selected field (wrapping within it), Home and End take its ends, digits type a new
// value. Every change by the user is reported as DTN_DATETIMECHANGE. On the right sits
// a drop-down button that opens a month calendar (F4 or Alt+Down do too; DTN_DROPDOWN
// and DTN_CLOSEUP frame it), or with DTS_UPDOWN a pair of arrows that step the
// selected field. DTS_SHOWNONE adds a check box; unchecked, the picker holds no date
// (GDT_NONE). Names of months and days are English.
#include <cctype>
#include <cstdio>
#include <vector>

#include "comctl/date.h"

namespace comctl {
namespace {

// Turns a format string into a list of fields, then draws, hit-tests and edits one SYSTEMTIME
// through that list. Mouse, key and character input picks a field, works out a changed copy of the
// time and hands it to UserChange, which fits it to the month and the range, stores it and tells
// the parent. Values set by the program go through SetSystemTime or SetRange instead and send no
// notification. The selection is an index into the field list, so it is reset whenever the list is
// rebuilt. A notification can end in the window's destruction, so code that goes on after one
// checks Alive first.
constexpr int kInset = 2;  // from the sunken border to the first field
constexpr int kCheckBox = 13;

// Literal is also what ParseFormat falls back to for a letter it does not know, so such characters
// show up unchanged.
enum class Kind { Literal, Day, DayName, Month, Year, Hour12, Hour24, Minute, Second, AmPm };

struct Field {
  Kind kind = Kind::Literal;
  int letters = 0;      // how many times the format letter stands: "MMM" is 3
  std::string literal;  // the text of a literal
};

// Splits the format into runs of one repeated character. "dddd, d MMMM yyyy" gives seven fields:
// DayName, ", ", Day, " ", Month, " " and Year. FieldRects and the selection count literals too,
// so indexes refer to this full list.
std::vector<Field> ParseFormat(std::string_view format) {
  std::vector<Field> fields;
  // Neighbouring literal pieces are joined, so the comma and the space in ", " become one field
  // although they are separate runs.
  auto literal = [&](std::string_view text) {
    if (!fields.empty() && fields.back().kind == Kind::Literal) {
      fields.back().literal.append(text);
    } else {
      fields.push_back(Field{Kind::Literal, 0, std::string(text)});
    }
  };
  size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    if (c == '\'') {
      // A quoted text; two quotes in a row stand for one.
      size_t end = i + 1;
      std::string text;
      // Reading 'o''clock' with its quotes gives o'clock. A quotation that is never closed runs to
      // the end of the format; end is then format.size(), and i = end + 1 still stops the outer
      // loop.
      while (end < format.size()) {
        if (format[end] == '\'') {
          if (end + 1 < format.size() && format[end + 1] == '\'') {
            text.push_back('\'');
            end += 2;
            continue;
          }
          break;
        }
        text.push_back(format[end++]);
      }
      literal(text);
      i = end + 1;
      continue;
    }
    size_t run = 1;
    while (i + run < format.size() && format[i + run] == c) ++run;
    const int n = static_cast<int>(run);
    Kind kind = Kind::Literal;
    switch (c) {
      case 'd':
        // One or two letters are the day number, three or more the weekday name, which is a
        // different kind because it cannot be edited.
        kind = n >= 3 ? Kind::DayName : Kind::Day;
        break;
      case 'M':
        kind = Kind::Month;
        break;
      case 'y':
        kind = Kind::Year;
        break;
      case 'h':
        kind = Kind::Hour12;
        break;
      case 'H':
        kind = Kind::Hour24;
        break;
      case 'm':
        kind = Kind::Minute;
        break;
      case 's':
        kind = Kind::Second;
        break;
      case 't':
        kind = Kind::AmPm;
        break;
      default:
        break;
    }
    if (kind == Kind::Literal) {
      literal(format.substr(i, run));
    } else {
      // Four letters is the longest form FieldText tells apart, so longer runs count as four.
      fields.push_back(Field{kind, std::min(n, 4), {}});
    }
    i += run;
  }
  return fields;
}

// A weekday name follows from the date, so like a literal it can be neither selected nor typed
// into.
bool Editable(const Field& f) { return f.kind != Kind::Literal && f.kind != Kind::DayName; }

// The text of one field for the time t. Painting, measuring and WM_GETTEXT all use it, so they
// agree. A weekday name comes from t.wDayOfWeek, which must therefore have been brought up to date
// with SetDayOfWeek.
std::string FieldText(const Field& f, const SYSTEMTIME& t) {
  char text[32];
  auto number = [&](int value, bool twoDigits) {
    std::snprintf(text, sizeof(text), twoDigits ? "%02d" : "%d", value);
    return std::string(text);
  };
  // Hours 0 and 12 both show as 12, and 13 shows as 1.
  const int hour12 = t.wHour % 12 == 0 ? 12 : t.wHour % 12;
  switch (f.kind) {
    case Kind::Literal:
      return f.literal;
    case Kind::Day:
      return number(t.wDay, f.letters >= 2);
    case Kind::DayName: {
      const std::string name = DayName(t.wDayOfWeek);
      return f.letters == 3 ? name.substr(0, 3) : name;
    }
    case Kind::Month: {
      if (f.letters <= 2) return number(t.wMonth, f.letters == 2);
      const std::string name = MonthName(t.wMonth);
      return f.letters == 3 ? name.substr(0, 3) : name;
    }
    case Kind::Year:
      // Short years keep the last digits: 2005 shows as 5 with one letter and as 05 with two.
      if (f.letters == 1) return number(t.wYear % 10, false);
      if (f.letters == 2) return number(t.wYear % 100, true);
      std::snprintf(text, sizeof(text), "%04d", t.wYear);
      return text;
    case Kind::Hour12:
      return number(hour12, f.letters >= 2);
    case Kind::Hour24:
      return number(t.wHour, f.letters >= 2);
    case Kind::Minute:
      return number(t.wMinute, f.letters >= 2);
    case Kind::Second:
      return number(t.wSecond, f.letters >= 2);
    case Kind::AmPm:
      return f.letters == 1 ? (t.wHour < 12 ? "A" : "P") : (t.wHour < 12 ? "AM" : "PM");
  }
  return {};
}

// Brings value into low..high by going round. The second "+ span" is needed because % keeps the
// sign in C++: Wrap(0, 1, 31) has -1 % 31 = -1, then -1 + 31 = 30, and returns 31. Requires high
// >= low.
int Wrap(int value, int low, int high) {
  const int span = high - low + 1;
  return low + (((value - low) % span) + span) % span;
}

// One picker window. time_ stays a valid date even while the check box is off, so checking it
// again brings the old value back.
class DateTimePicker final : public Control {
 public:
  explicit DateTimePicker(HWND window) : Control(window) {}

  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
      case WM_CREATE:
        GetLocalTime(&time_);
        time_.wMilliseconds = 0;
        // SYSTEMTIME puts wDayOfWeek before wDay, so this fallback is Saturday, 1 January 2000,
        // midnight.
        if (!IsValidTime(time_)) time_ = SYSTEMTIME{2000, 1, 6, 1, 0, 0, 0, 0};
        SetDayOfWeek(time_);
        fields_ = ParseFormat(StyleFormat());
        return 0;
      case WM_DESTROY:
        // Set before the popup goes, because its closing sends kCalendarClosed back here, and the
        // parent should get no DTN_CLOSEUP from a control being destroyed.
        destroying_ = true;
        if (popup_) DestroyWindow(popup_);
        popup_ = nullptr;
        return 0;
      case WM_ERASEBKGND:
        // Paint covers the whole client area, so erasing first would only cause flicker.
        return TRUE;
      case WM_PAINT:
        Paint();
        return 0;
      case WM_STYLECHANGED:
        // A format set with DTM_SETFORMATA outlives style changes; otherwise the new style may
        // mean a different field list.
        if (!custom_format_) fields_ = ParseFormat(StyleFormat());
        selected_ = -1;
        Invalidate();
        return 0;
      case WM_ENABLE:
      case WM_SIZE:
        Invalidate();
        return 0;
      case WM_SETFONT:
        font_ = reinterpret_cast<HFONT>(wparam);
        if (LOWORD(lparam)) Invalidate();
        return 0;
      case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
      case WM_GETTEXT:
        return CopyText(Text(), reinterpret_cast<LPSTR>(lparam), static_cast<int>(wparam));
      case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(Text().size());
      case WM_GETDLGCODE:
        // Without this a dialog would take the arrow keys to move between its controls.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
      case WM_SETFOCUS:
        // A selection from an earlier focus is kept; the first time, the first editable field is
        // taken.
        if (selected_ < 0) selected_ = NextEditable(-1, 1);
        ResetTyping();
        Invalidate();
        Notify(NM_SETFOCUS);
        return 0;
      case WM_KILLFOCUS:
        ResetTyping();
        if (popup_) DestroyWindow(popup_);
        Invalidate();
        // Closing the popup sends DTN_CLOSEUP, and the parent may have destroyed this control
        // while handling it.
        if (Alive()) Notify(NM_KILLFOCUS);
        return 0;
      case WM_LBUTTONDOWN:
        ButtonDown(PointFrom(lparam));
        return 0;
      case WM_KEYDOWN:
        Key(static_cast<UINT>(wparam));
        return 0;
      case WM_SYSKEYDOWN:
        // Alt+Down arrives as a system key. The other Alt combinations go to the default handling,
        // which menus and Alt+F4 depend on.
        if (wparam == VK_DOWN) {
          DropDown();
          return 0;
        }
        return DefWindowProcA(window(), message, wparam, lparam);
      case WM_CHAR:
        Char(static_cast<char>(wparam));
        return 0;

      case DTM_GETSYSTEMTIME: {
        auto* out = reinterpret_cast<SYSTEMTIME*>(lparam);
        if (!out) return GDT_ERROR;
        // When unchecked, the caller's structure is left as it was; the return value alone tells
        // that there is no date.
        if (!checked_) return GDT_NONE;
        *out = time_;
        return GDT_VALID;
      }
      case DTM_SETSYSTEMTIME:
        return SetSystemTime(static_cast<DWORD>(wparam), reinterpret_cast<const SYSTEMTIME*>(lparam));
      case DTM_GETRANGE: {
        auto* out = reinterpret_cast<SYSTEMTIME*>(lparam);
        if (!out) return 0;
        // The caller passes room for two times, the minimum first. A slot whose limit is not set
        // is not written, so the returned flags say which ones to read.
        if (has_min_) out[0] = min_;
        if (has_max_) out[1] = max_;
        return (has_min_ ? GDTR_MIN : 0) | (has_max_ ? GDTR_MAX : 0);
      }
      case DTM_SETRANGE:
        return SetRange(static_cast<DWORD>(wparam), reinterpret_cast<const SYSTEMTIME*>(lparam));
      case DTM_SETFORMATA:
        // Remembered for WM_STYLECHANGED. A null format goes back to the one the style gives.
        custom_format_ = lparam != 0;
        fields_ = ParseFormat(lparam ? std::string_view(reinterpret_cast<LPCSTR>(lparam)) : StyleFormat());
        // The old index may point past the new list or at a literal, so the selection starts again
        // at the first editable field, or at none without the focus.
        selected_ = HasFocus() ? NextEditable(-1, 1) : -1;
        ResetTyping();
        Invalidate();
        return TRUE;

      case kCalendarPicked:
        if (const auto* picked = reinterpret_cast<const SYSTEMTIME*>(lparam)) {
          // Starting from time_ keeps the time of day, since the calendar supplies just a date.
          SYSTEMTIME next = time_;
          next.wYear = picked->wYear;
          next.wMonth = picked->wMonth;
          next.wDay = picked->wDay;
          checked_ = true;
          UserChange(next);
        }
        return 0;
      case kCalendarClosed:
        // Cleared before the parent is told, so that DropDown no longer takes the calendar for
        // open.
        popup_ = nullptr;
        if (!destroying_) {
          Invalidate();
          Notify(DTN_CLOSEUP);
        }
        return 0;
      default:
        return DefWindowProcA(window(), message, wparam, lparam);
    }
  }

 private:
  std::string_view StyleFormat() const {
    const DWORD style = Style();
    // This value contains both the 0x0008 bit and the DTS_LONGDATEFORMAT bit tested below, so it
    // has to be compared whole and first.
    if ((style & DTS_SHORTDATECENTURYFORMAT) == DTS_SHORTDATECENTURYFORMAT) return "dd/MM/yyyy";
    if (style & 0x0008) return "HH:mm:ss";  // DTS_TIMEFORMAT without the up-down bit
    if (style & DTS_LONGDATEFORMAT) return "dddd, d MMMM yyyy";
    return "dd/MM/yyyy";
  }
  bool UpDownLook() const { return (Style() & DTS_UPDOWN) != 0; }

  // The window text is built on demand from the fields, also while the check box is off.
  std::string Text() const {
    std::string text;
    for (const Field& f : fields_) text += FieldText(f, time_);
    return text;
  }

  // ---------------------------------------------------------------------------
  // Geometry.

  RECT Inner() const {
    // Two pixels a side are the thickness of the sunken edge that Paint draws.
    RECT r = Client();
    InflateRect(&r, -2, -2);
    return r;
  }
  RECT ButtonRect() const {
    const RECT inner = Inner();
    // In a control narrower than a scroll bar the button shrinks to the inner width instead of
    // reaching past the left border.
    return RECT{std::max<int>(inner.left, inner.right - GetSystemMetrics(SM_CXVSCROLL)), inner.top, inner.right,
                inner.bottom};
  }
  RECT CheckRect() const {
    const RECT inner = Inner();
    // Centres the box: in a client area 24 high, inner.top is 2 and the inner height 20, so top is
    // 2 + (20 - 13) / 2 = 5.
    const int top = inner.top + (inner.bottom - inner.top - kCheckBox) / 2;
    return RECT{inner.left + kInset, top, inner.left + kInset + kCheckBox, top + kCheckBox};
  }
  int FieldsLeft() const {
    const RECT inner = Inner();
    // Has to agree with CheckRect. Without the check box the fields start at 2 + 2 = 4; with it,
    // at 4 + 13 + 3 = 20, three pixels after the box.
    return inner.left + kInset + ((Style() & DTS_SHOWNONE) ? kCheckBox + 3 : 0);
  }

  // Each field's box, left to right.
  std::vector<RECT> FieldRects() const {
    // Boxes are measured from the current text, so they move when a value changes width, as "d"
    // does from 9 to 10. They are worked out anew for each click and each painting, and rects[i]
    // belongs to fields_[i].
    std::vector<RECT> rects;
    const RECT inner = Inner();
    int x = FieldsLeft();
    for (const Field& f : fields_) {
      const int width = TextWidth(font_, FieldText(f, time_));
      rects.push_back(RECT{x, inner.top, x + width, inner.bottom});
      x += width;
    }
    return rects;
  }

  int NextEditable(int from, int step) const {
    // Looks for the nearest editable field in the direction of step, passing over literals and
    // weekday names. In "dd/MM/yyyy" a step right from field 0 gives 2, and from -1 it gives 0.
    for (int i = from + step; i >= 0 && i < static_cast<int>(fields_.size()); i += step) {
      if (Editable(fields_[static_cast<size_t>(i)])) return i;
    }
    // With nothing further that way the selection stays put: right from the year, field 4, gives 4
    // again. The result is -1 when from is not an editable field itself.
    return from >= 0 && from < static_cast<int>(fields_.size()) && Editable(fields_[static_cast<size_t>(from)]) ? from
                                                                                                                : -1;
  }

  // ---------------------------------------------------------------------------
  // Values.

  void ClampToRange(SYSTEMTIME& t) const {
    // A limit replaces the whole value, time of day included. The day of the week is recomputed
    // even if no limit applied, which UserChange and SetRange rely on after changing the date.
    if (has_min_ && CompareTimes(t, min_) < 0) t = min_;
    if (has_max_ && CompareTimes(t, max_) > 0) t = max_;
    SetDayOfWeek(t);
  }

  LRESULT SetSystemTime(DWORD flag, const SYSTEMTIME* t) {
    if (flag == GDT_NONE) {
      // Only a picker with the check box can be without a date.
      if (!(Style() & DTS_SHOWNONE)) return FALSE;
      checked_ = false;
      Invalidate();
      return TRUE;
    }
    if (flag != GDT_VALID || !t || !IsValidTime(*t)) return FALSE;
    // A time outside the DTM_SETRANGE limits is refused, not moved into them.
    if ((has_min_ && CompareTimes(*t, min_) < 0) || (has_max_ && CompareTimes(*t, max_) > 0)) return FALSE;
    time_ = *t;
    // The caller's wDayOfWeek is not checked by IsValidTime, so it is worked out from the date.
    SetDayOfWeek(time_);
    checked_ = true;
    Invalidate();
    return TRUE;
  }

  // Choice: a shown time outside the new limits moves to the nearer one, since the
  // control shows only times within them.
  LRESULT SetRange(DWORD flags, const SYSTEMTIME* limits) {
    // Both limits are checked before either is stored, so a refused call leaves the old range
    // whole. A limit whose flag is missing is dropped; flags of 0 clear both, and limits may then
    // be null.
    if (!limits && flags) return FALSE;
    if ((flags & GDTR_MIN) && !IsValidTime(limits[0])) return FALSE;
    if ((flags & GDTR_MAX) && !IsValidTime(limits[1])) return FALSE;
    has_min_ = (flags & GDTR_MIN) != 0;
    has_max_ = (flags & GDTR_MAX) != 0;
    if (has_min_) min_ = limits[0];
    if (has_max_) max_ = limits[1];
    ClampToRange(time_);
    Invalidate();
    return TRUE;
  }

  // A change made by the user: kept within the range, shown and reported.
  void UserChange(SYSTEMTIME next) {
    // Stepping the month from 31 January would give 31 February, so the day is cut to the month's
    // last, 28 or 29. This comes before the clamping, whose comparison and weekday calculation
    // need a real date.
    if (next.wDay > DaysInMonth(next.wYear, next.wMonth))
      next.wDay = static_cast<WORD>(DaysInMonth(next.wYear, next.wMonth));
    ClampToRange(next);
    // Compared after clamping, so a step that the range cancels out is not reported. If checked_
    // is still false here, gaining a date counts as a change even when the date is the same.
    const bool changed = CompareTimes(next, time_) != 0 || !checked_;
    time_ = next;
    checked_ = true;
    Invalidate();
    if (!changed) return;
    NMDATETIMECHANGE info{};
    info.dwFlags = GDT_VALID;
    info.st = time_;
    // Sent last, after time_ and checked_ are stored: a parent that asks for the time in its
    // handler gets the new one, and no member is touched afterwards in case the control is gone.
    Notify(DTN_DATETIMECHANGE, &info.nmhdr);
  }

  // The DTS_SHOWNONE check box: unchecked, the picker holds no date.
  void ToggleCheck() {
    checked_ = !checked_;
    Invalidate();
    NMDATETIMECHANGE info{};
    info.dwFlags = checked_ ? GDT_VALID : GDT_NONE;
    // When unchecked, st stays all zero and dwFlags carries the answer.
    if (checked_) info.st = time_;
    Notify(DTN_DATETIMECHANGE, &info.nmhdr);
  }

  // Steps the field by `delta`, wrapping within it; years stop at their ends.
  void Adjust(int index, int delta) {
    // Covers the case of no selection, so callers can pass selected_ as it is. The step works on a
    // copy, and UserChange decides what is kept.
    if (index < 0) return;
    const Field& f = fields_[static_cast<size_t>(index)];
    SYSTEMTIME t = time_;
    switch (f.kind) {
      case Kind::Day:
        t.wDay = static_cast<WORD>(Wrap(t.wDay + delta, 1, DaysInMonth(t.wYear, t.wMonth)));
        break;
      case Kind::Month:
        t.wMonth = static_cast<WORD>(Wrap(t.wMonth + delta, 1, 12));
        break;
      case Kind::Year:
        t.wYear = static_cast<WORD>(std::clamp(t.wYear + delta, kMinYear, kMaxYear));
        break;
      case Kind::Hour12:
        // Moves within the current half of the day: 15 + 1 gives 12 + 4 = 16, and from 23 a step
        // up wraps to 12, not to midnight.
        t.wHour = static_cast<WORD>((t.wHour / 12) * 12 + Wrap(t.wHour % 12 + delta, 0, 11));
        break;
      case Kind::Hour24:
        t.wHour = static_cast<WORD>(Wrap(t.wHour + delta, 0, 23));
        break;
      case Kind::Minute:
        t.wMinute = static_cast<WORD>(Wrap(t.wMinute + delta, 0, 59));
        break;
      case Kind::Second:
        t.wSecond = static_cast<WORD>(Wrap(t.wSecond + delta, 0, 59));
        break;
      case Kind::AmPm:
        // There are just two values, so up and down both switch: 9 becomes 21, and 21 becomes 33 %
        // 24 = 9.
        t.wHour = static_cast<WORD>((t.wHour + 12) % 24);
        break;
      default:
        return;
    }
    UserChange(t);
  }

  // The field's lowest or highest value (Home, End).
  void ToEnd(int index, bool high) {
    // As in Adjust, a missing selection does nothing and the result goes through UserChange, so
    // Home on the year gives 1601 unless the range starts later.
    if (index < 0) return;
    const Field& f = fields_[static_cast<size_t>(index)];
    SYSTEMTIME t = time_;
    switch (f.kind) {
      case Kind::Day:
        t.wDay = static_cast<WORD>(high ? DaysInMonth(t.wYear, t.wMonth) : 1);
        break;
      case Kind::Month:
        t.wMonth = static_cast<WORD>(high ? 12 : 1);
        break;
      case Kind::Year:
        t.wYear = static_cast<WORD>(high ? kMaxYear : kMinYear);
        break;
      case Kind::Hour12:
        // Stays in the same half of the day. At 15 hours, End gives 23, shown as 11, and Home
        // gives 12, shown as 12.
        t.wHour = static_cast<WORD>((t.wHour / 12) * 12 + (high ? 11 : 0));
        break;
      case Kind::Hour24:
        t.wHour = static_cast<WORD>(high ? 23 : 0);
        break;
      case Kind::Minute:
        t.wMinute = static_cast<WORD>(high ? 59 : 0);
        break;
      case Kind::Second:
        t.wSecond = static_cast<WORD>(high ? 59 : 0);
        break;
      case Kind::AmPm:
        t.wHour = static_cast<WORD>(t.wHour % 12 + (high ? 12 : 0));
        break;
      default:
        return;
    }
    UserChange(t);
  }

  // How many digits TypeDigit collects before it starts over. A year written with three or more
  // letters takes four; a shorter one takes as many as it shows.
  int MaxDigits(const Field& f) const {
    if (f.kind == Kind::Year) return f.letters >= 3 ? 4 : f.letters;
    return 2;
  }

  // A typed number for a field: applied when valid, else false.
  bool ApplyTyped(const Field& f, int value) {
    // Returns false before anything has changed, so TypeDigit can try again with another number.
    // True means the number suited the field; UserChange may still move the result into the range
    // and may notify the parent.
    SYSTEMTIME t = time_;
    switch (f.kind) {
      case Kind::Day:
        if (value < 1 || value > DaysInMonth(t.wYear, t.wMonth)) return false;
        t.wDay = static_cast<WORD>(value);
        break;
      case Kind::Month:
        if (value < 1 || value > 12) return false;
        t.wMonth = static_cast<WORD>(value);
        break;
      case Kind::Year: {
        // Short years stay in the shown decade or century.
        int year = value;
        // With 2024 shown, typing 7 into a one-letter year gives 2020 + 7 = 2027, and typing 35
        // into a two-letter year gives 2000 + 35 = 2035.
        if (f.letters == 1) year = (t.wYear / 10) * 10 + value;
        else if (f.letters == 2) year = (t.wYear / 100) * 100 + value;
        if (year < kMinYear || year > kMaxYear) return false;
        t.wYear = static_cast<WORD>(year);
        break;
      }
      case Kind::Hour12:
        if (value < 1 || value > 12) return false;
        // value % 12 turns a typed 12 into the first hour of the half: 12 gives 0 in the morning
        // and 12 in the afternoon.
        t.wHour = static_cast<WORD>((t.wHour / 12) * 12 + value % 12);
        break;
      case Kind::Hour24:
        if (value > 23) return false;
        t.wHour = static_cast<WORD>(value);
        break;
      case Kind::Minute:
        if (value > 59) return false;
        t.wMinute = static_cast<WORD>(value);
        break;
      case Kind::Second:
        if (value > 59) return false;
        t.wSecond = static_cast<WORD>(value);
        break;
      default:
        return false;
    }
    UserChange(t);
    return true;
  }

  // Digits add up to a number for the selected field. A number that is not (yet)
  // valid waits for more digits while the field has room for them; once it is full,
  // the next digit starts a new number.
  void TypeDigit(int digit) {
    if (selected_ < 0) return;
    const Field& f = fields_[static_cast<size_t>(selected_)];
    if (f.kind == Kind::AmPm) return;
    const int room = MaxDigits(f);
    int value = typed_ * 10 + digit;
    int count = typed_digits_ + 1;
    // The field was already full: in a month holding 12, a typed 3 begins a new number.
    if (count > room) {
      value = digit;
      count = 1;
    }
    // The full number is not valid, so its last digit is tried alone: 1 then 3 in a month is not
    // 13 but 3. A first 0 has count 1 and just waits, so that 0 then 5 gives 5.
    if (!ApplyTyped(f, value) && count == room && count > 1) {
      value = digit;
      count = 1;
      ApplyTyped(f, value);
    }
    // ApplyTyped may have notified the parent, which may have destroyed the control; its members
    // must not be written then.
    if (!Alive()) return;
    typed_ = value;
    typed_digits_ = count;
  }

  // Forgets the digits so far. Called when the selection, the format or the focus changes, and
  // before a step by key, so that the next digit does not add to an old number.
  void ResetTyping() {
    typed_ = 0;
    typed_digits_ = 0;
  }

  void Select(int index) {
    // Choosing the same field again keeps the digits typed so far. An index of -1 means no
    // selection.
    if (index == selected_) return;
    selected_ = index;
    ResetTyping();
    Invalidate();
  }

  // ---------------------------------------------------------------------------
  // Input.

  void DropDown() {
    // No calendar opens for the arrow pair, while one is already open, or for a disabled control.
    if (UpDownLook() || popup_ || !IsWindowEnabled(window())) return;
    Notify(DTN_DROPDOWN);
    // DTN_DROPDOWN goes out before the calendar exists, so the parent can still change the time or
    // the range, or destroy the control.
    if (!Alive()) return;
    RECT anchor{};
    GetWindowRect(window(), &anchor);
    popup_ = OpenDropDownCalendar(window(), time_, anchor, (Style() & DTS_RIGHTALIGN) != 0, font_);
    // Repaints the button, which Paint draws pushed while popup_ is set.
    Invalidate();
  }

  void ButtonDown(POINT p) {
    // Taking the focus comes first: WM_SETFOCUS picks a field for the code below, and its
    // notification may destroy the control.
    if (!HasFocus()) {
      SetFocus(window());
      if (!Alive()) return;
    }
    if ((Style() & DTS_SHOWNONE) && Contains(CheckRect(), p)) {
      ToggleCheck();
      return;
    }
    // Tested before the fields, because long text can run under the button.
    const RECT button = ButtonRect();
    if (Contains(button, p)) {
      if (!UpDownLook()) {
        DropDown();
        return;
      }
      // Without a selection the arrows act on the first editable field. The upper half steps up
      // and the lower half down, split at the same middle as in Paint.
      const int field = selected_ >= 0 ? selected_ : NextEditable(-1, 1);
      Select(field);
      Adjust(field, p.y < (button.top + button.bottom) / 2 ? 1 : -1);
      return;
    }
    const std::vector<RECT> rects = FieldRects();
    for (size_t i = 0; i < rects.size(); ++i) {
      // A click on a literal or a weekday name leaves the selection as it was.
      if (Contains(rects[i], p) && Editable(fields_[i])) {
        Select(static_cast<int>(i));
        return;
      }
    }
  }

  void Key(UINT vk) {
    switch (vk) {
      case VK_LEFT:
        Select(NextEditable(selected_, -1));
        return;
      case VK_RIGHT:
        Select(NextEditable(selected_, 1));
        return;
      case VK_UP:
      case VK_DOWN:
        // Cleared before the step, so a digit typed next replaces the stepped value.
        ResetTyping();
        Adjust(selected_, vk == VK_UP ? 1 : -1);
        return;
      case VK_HOME:
      case VK_END:
        ResetTyping();
        ToEnd(selected_, vk == VK_END);
        return;
      case VK_F4:
        DropDown();
        return;
      case VK_ESCAPE:
        // popup_ is not cleared here; the kCalendarClosed message that the closing sends does
        // that.
        if (popup_) DestroyWindow(popup_);
        return;
      case VK_SPACE:
        if (Style() & DTS_SHOWNONE) ToggleCheck();
        return;
      default:
        return;
    }
  }

  void Char(char c) {
    if (c >= '0' && c <= '9') {
      TypeDigit(c - '0');
      return;
    }
    // Letters count in an AM/PM field alone.
    if (selected_ < 0 || fields_[static_cast<size_t>(selected_)].kind != Kind::AmPm) return;
    // The cast keeps characters above 127 from becoming negative, which tolower does not allow.
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower != 'a' && lower != 'p') return;
    SYSTEMTIME t = time_;
    // Sets the half instead of switching it: p turns 9 into 21 and leaves 21 alone, in which case
    // UserChange reports nothing.
    t.wHour = static_cast<WORD>(t.wHour % 12 + (lower == 'p' ? 12 : 0));
    UserChange(t);
  }

  // ---------------------------------------------------------------------------
  // Painting.

  void Paint() {
    PaintScope paint(window());
    const HDC dc = paint.dc();
    if (!dc) return;
    RECT client = Client();
    const bool enabled = IsWindowEnabled(window()) != FALSE;
    // BF_ADJUST shrinks client to the area inside the edge, so the fill below does not paint over
    // the border.
    DrawEdge(dc, &client, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    FillSys(dc, client, enabled ? COLOR_WINDOW : COLOR_BTNFACE);
    SelectScope font(dc, FontOrDefault(font_));
    SetBkMode(dc, TRANSPARENT);
    if (Style() & DTS_SHOWNONE) {
      RECT box = CheckRect();
      DrawFrameControl(dc, &box, DFC_BUTTON,
                       DFCS_BUTTONCHECK | (checked_ ? DFCS_CHECKED : 0) | (enabled ? 0 : DFCS_INACTIVE));
    }
    const bool grey = !enabled || !checked_;
    const std::vector<RECT> rects = FieldRects();
    const RECT button = ButtonRect();
    for (size_t i = 0; i < fields_.size(); ++i) {
      RECT box = rects[i];
      // Fields that would start under the button are not drawn, and the one that reaches it is cut
      // at its left edge.
      if (box.left >= button.left) break;
      box.right = std::min(box.right, button.left);
      // A disabled or unchecked picker shows its fields grey and without a highlight, though
      // selected_ is kept.
      const bool highlighted = static_cast<int>(i) == selected_ && HasFocus() && !grey;
      if (highlighted) FillSys(dc, box, COLOR_HIGHLIGHT);
      SetTextColor(dc, GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : grey ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
      const std::string text = FieldText(fields_[i], time_);
      DrawTextA(dc, text.data(), static_cast<int>(text.size()), &box,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    const UINT inactive = enabled ? 0 : DFCS_INACTIVE;
    if (UpDownLook()) {
      RECT up = button, down = button;
      up.bottom = down.top = (button.top + button.bottom) / 2;
      DrawFrameControl(dc, &up, DFC_SCROLL, DFCS_SCROLLUP | inactive);
      DrawFrameControl(dc, &down, DFC_SCROLL, DFCS_SCROLLDOWN | inactive);
    } else {
      RECT drop = button;
      DrawFrameControl(dc, &drop, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | (popup_ ? DFCS_PUSHED : 0) | inactive);
    }
  }

  // Kept valid, with wDayOfWeek matching the date; every path that changes it ends in
  // SetDayOfWeek.
  SYSTEMTIME time_{};
  bool checked_ = true;
  std::vector<Field> fields_;
  bool custom_format_ = false;
  // An index into fields_, or -1 for none. It must be set again whenever fields_ is rebuilt.
  int selected_ = -1;
  // The number being typed and how many digits it has. The count is needed as well, since 0 and 05
  // have leading zeros.
  int typed_ = 0;
  int typed_digits_ = 0;
  bool has_min_ = false;
  bool has_max_ = false;
  // Meaningful only while has_min_ is set, as max_ is with has_max_.
  SYSTEMTIME min_{};
  SYSTEMTIME max_{};
  HFONT font_ = nullptr;
  // Set by DropDown and cleared when the calendar says it has closed, so it also tells whether one
  // is open.
  HWND popup_ = nullptr;
  bool destroying_ = false;
};

}  // namespace

bool RegisterDateTimeClass() {
  // The calendar class comes first; if that fails, the picker class is not registered and the
  // result is false.
  return RegisterCalendarClass() && RegisterControlClass(DATETIMEPICK_CLASSA, ControlProc<DateTimePicker>, CS_DBLCLKS);
}

}  // namespace comctl
