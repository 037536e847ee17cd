// The date-time picker: its date, formats, editing by mouse and keys, the drop-down
// calendar, the check box and its picture.
#include <gtest/gtest.h>

#include <string>

#include "comctl_fixture.h"
#include "support/message_table.h"

namespace {

using comctl_test::ComctlTest;
using comctl_test::RectText;
using testsupport::Ptr;
using testsupport::RunMessageTable;

constexpr int kId = 81;
// The members run year, month, day of week, day, hour, minute, second, millisecond; the 5 after
// the month is Friday, counted from Sunday as 0.
constexpr SYSTEMTIME kFriday{2026, 12, 5, 18, 10, 30, 5, 0};  // 18 December 2026, 10:30:05

class DateTimeTest : public ComctlTest {
 protected:
  void SetUp() override {
    // The base comes first, as it switches to the headless host and creates the form the pickers
    // are placed on.
    ComctlTest::SetUp();
    InitCommonControls();
  }

  // Gives the picker a fixed date and time so that results do not depend on the clock. The check
  // is an EXPECT because ASSERT cannot be used in a function that returns a value.
  HWND Make(DWORD extra = 0) {
    const HWND picker = Create(DATETIMEPICK_CLASSA, 0x50000000 | extra, 20, 20, 160, 22, kId);
    SYSTEMTIME t = kFriday;
    EXPECT_TRUE(SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&t)));
    return picker;
  }

  static std::string TextOf(HWND hwnd) {
    char text[64] = {};
    GetWindowTextA(hwnd, text, sizeof(text));
    return text;
  }

  // Also checks that the picker holds a date, so a test that expects none sends DTM_GETSYSTEMTIME
  // itself.
  static SYSTEMTIME Time(HWND picker) {
    SYSTEMTIME t{};
    EXPECT_EQ(SendMessageA(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t)), GDT_VALID);
    return t;
  }

  // Measures in the default GUI font, so click positions and highlight widths follow the font's
  // real metrics instead of fixed pixels. The old font is selected back before the DC is released.
  static int TextWidth(const char* text) {
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    GetTextExtentPoint32A(dc, text, static_cast<int>(strlen(text)), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size.cx;
  }

  // The notifications without the focus ones.
  static std::vector<UINT> Reports() {
    std::vector<UINT> out;
    for (UINT code : Codes()) {
      if (code != NM_SETFOCUS && code != NM_KILLFOCUS) out.push_back(code);
    }
    return out;
  }

  // The x of the middle of a field of "dd/MM/yyyy": the border (2), an inset (2),
  // then the texts before it.
  static int FieldX(const char* before, const char* field) { return 4 + TextWidth(before) + TextWidth(field) / 2; }
};

TEST_F(DateTimeTest, StartsAtTodayInTheShortFormat) {
  SYSTEMTIME before{}, after{};
  // The clock is read before and after creation, so a run that crosses midnight still matches one
  // of the two days.
  GetLocalTime(&before);
  const HWND picker = Create(DATETIMEPICK_CLASSA, 0x50000000, 20, 20, 160, 22, kId);
  GetLocalTime(&after);
  const SYSTEMTIME t = Time(picker);
  const bool sameDay = (t.wYear == before.wYear && t.wMonth == before.wMonth && t.wDay == before.wDay) ||
                       (t.wYear == after.wYear && t.wMonth == after.wMonth && t.wDay == after.wDay);
  EXPECT_TRUE(sameDay);
  char expected[24];
  std::snprintf(expected, sizeof(expected), "%02d/%02d/%04d", t.wDay, t.wMonth, t.wYear);
  EXPECT_EQ(TextOf(picker), expected);
}

TEST_F(DateTimeTest, SetSystemTimeTakesValidDatesOnly) {
  const HWND picker = Make();
  EXPECT_EQ(TextOf(picker), "18/12/2026");
  EXPECT_EQ(Time(picker).wDayOfWeek, 5);
  // The refused values are 29 February in a common year, month 13, hour 24 and the year 1500.
  for (SYSTEMTIME bad : {SYSTEMTIME{2026, 2, 0, 29, 0, 0, 0, 0}, SYSTEMTIME{2026, 13, 0, 1, 0, 0, 0, 0},
                         SYSTEMTIME{2026, 1, 0, 1, 24, 0, 0, 0}, SYSTEMTIME{1500, 1, 0, 1, 0, 0, 0, 0}}) {
    EXPECT_FALSE(SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&bad)));
  }
  // 2028 is a leap year. Its 29 February is a Tuesday while the day of week passed is 0, so that
  // member is not what decides validity.
  SYSTEMTIME leap{2028, 2, 0, 29, 0, 0, 0, 0};
  EXPECT_TRUE(SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&leap)));
  EXPECT_EQ(TextOf(picker), "29/02/2028");
  EXPECT_FALSE(SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_NONE, 0)) << "only with DTS_SHOWNONE";
  // Without a structure to fill, the query answers GDT_ERROR even though the picker holds a date.
  EXPECT_EQ(SendMessageA(picker, DTM_GETSYSTEMTIME, 0, 0), GDT_ERROR);

  const HWND optional = Make(DTS_SHOWNONE);
  EXPECT_TRUE(SendMessageA(optional, DTM_SETSYSTEMTIME, GDT_NONE, 0));
  SYSTEMTIME t{};
  EXPECT_EQ(SendMessageA(optional, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t)), GDT_NONE);
}

struct FormatCase {
  DWORD style;
  const char* format;  // for DTM_SETFORMATA, or null
  const char* text;
};

TEST_F(DateTimeTest, FormatsFromTheStyleOrTheCaller) {
  // In the caller's formats a quoted run is literal and a doubled quote inside it stands for one,
  // so 'It''s' shows as It's. A single letter drops the leading zero, h counts to 12 and H to 24.
  const FormatCase cases[] = {
      {0, nullptr, "18/12/2026"},
      {DTS_SHORTDATECENTURYFORMAT, nullptr, "18/12/2026"},
      {DTS_LONGDATEFORMAT, nullptr, "Friday, 18 December 2026"},
      {DTS_TIMEFORMAT, nullptr, "10:30:05"},
      {0, "yyyy'-'MM'-'dd", "2026-12-18"},
      {0, "d MMM yy, h:mm tt", "18 Dec 26, 10:30 AM"},
      {0, "'It''s' ddd H.m.s", "It's Fri 10.30.5"},
  };
  for (const FormatCase& c : cases) {
    const HWND picker = Make(c.style);
    if (c.format) {
      EXPECT_TRUE(SendMessageA(picker, DTM_SETFORMATA, 0, reinterpret_cast<LPARAM>(c.format)));
    }
    EXPECT_EQ(TextOf(picker), c.text) << (c.format ? c.format : "style");
    DestroyWindow(picker);
  }
  const HWND picker = Make();
  // The month name alone differs from the style's text, so the comparison below fails if the null
  // format is ignored.
  SendMessageA(picker, DTM_SETFORMATA, 0, reinterpret_cast<LPARAM>("MMMM"));
  SendMessageA(picker, DTM_SETFORMATA, 0, 0);
  EXPECT_EQ(TextOf(picker), "18/12/2026") << "null goes back to the style's format";
}

TEST_F(DateTimeTest, ClickSelectsAFieldAndArrowsStepIt) {
  const HWND picker = Make();
  Show();
  // The fixture's log keeps just the NMHDR at the start of the notification, so the hook copies
  // the whole structure while it is still valid.
  std::vector<NMDATETIMECHANGE> changes;
  SetHook([&](HWND, UINT msg, WPARAM, LPARAM lparam) -> std::optional<LRESULT> {
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lparam)->code == DTN_DATETIMECHANGE) {
      changes.push_back(*reinterpret_cast<NMDATETIMECHANGE*>(lparam));
    }
    return std::nullopt;
  });
  // The point is 4 pixels, the width of "18/" and half the width of "12" from the left: the middle
  // of the month.
  ASSERT_TRUE(w32x::Click(picker, FieldX("18/", "12"), 10));
  Pump();
  EXPECT_EQ(GetFocus(), picker);
  // Up takes month 12 to 1 without carrying into the year.
  w32x::PressKey(VK_UP);
  Pump();
  EXPECT_EQ(TextOf(picker), "18/01/2026") << "the month wraps within its field";
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].dwFlags, static_cast<DWORD>(GDT_VALID));
  EXPECT_EQ(changes[0].st.wMonth, 1);
  // The day of week is worked out for the new date, not carried over from the Friday set at first.
  EXPECT_EQ(changes[0].st.wDayOfWeek, 0) << "18 January 2026 is a Sunday";
  const auto notes = Messages(WM_NOTIFY);
  EXPECT_EQ(notes.back().wparam, static_cast<WPARAM>(kId));
  EXPECT_EQ(notes.back().header.idFrom, static_cast<UINT_PTR>(kId));

  // Left goes from month to day and Down makes 18 into 17; two Rights pass the month to the year,
  // where Down makes 2026 into 2025.
  w32x::PressKey(VK_LEFT);  // to the day
  w32x::PressKey(VK_DOWN);
  w32x::PressKey(VK_RIGHT);
  w32x::PressKey(VK_RIGHT);  // to the year
  w32x::PressKey(VK_DOWN);
  Pump();
  EXPECT_EQ(TextOf(picker), "17/01/2025");
  // End sets the selected field to its largest value, 9999 for the year.
  w32x::PressKey(VK_END);
  Pump();
  EXPECT_EQ(TextOf(picker), "17/01/9999");
}

TEST_F(DateTimeTest, TheDayFollowsAShorterMonth) {
  const HWND picker = Make();
  SYSTEMTIME t{2026, 1, 0, 31, 0, 0, 0, 0};
  SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&t));
  Show();
  ASSERT_TRUE(w32x::Click(picker, FieldX("31/", "01"), 10));
  // Stepping January to February leaves day 31 without a match, so it is cut to the month's last
  // day, 28 in 2026.
  w32x::PressKey(VK_UP);
  Pump();
  EXPECT_EQ(TextOf(picker), "28/02/2026");
}

TEST_F(DateTimeTest, DigitsTypeANewValue) {
  const HWND picker = Make();
  Show();
  ASSERT_TRUE(w32x::Click(picker, FieldX("", "18"), 10));
  Pump();
  w32x::TypeText("05");
  Pump();
  EXPECT_EQ(TextOf(picker), "05/12/2026");
  w32x::TypeText("34");  // 3, then 34 is no day: 4 starts over
  Pump();
  EXPECT_EQ(TextOf(picker), "04/12/2026");
  // Typing both digits leaves the day selected, so it takes two Rights to reach the year.
  w32x::PressKey(VK_RIGHT);
  w32x::PressKey(VK_RIGHT);
  w32x::TypeText("1999");
  Pump();
  EXPECT_EQ(TextOf(picker), "04/12/1999");
  EXPECT_EQ(Time(picker).wYear, 1999);
}

TEST_F(DateTimeTest, TheDropDownCalendarPicksADay) {
  const HWND picker = Make();
  Show();
  RECT client{};
  GetClientRect(picker, &client);
  // Six pixels in from the right edge falls on the drop-down button.
  ASSERT_TRUE(w32x::Click(picker, client.right - 6, 10));
  Pump();
  const HWND calendar = w32x::FindTopLevelWindow("DateTimePickDropDown");
  ASSERT_NE(calendar, nullptr);
  EXPECT_TRUE(IsWindowVisible(calendar));
  // Opening the calendar reports no date change.
  EXPECT_EQ(Reports(), (std::vector<UINT>{DTN_DROPDOWN}));
  RECT under{}, pickerRect{};
  GetWindowRect(calendar, &under);
  GetWindowRect(picker, &pickerRect);
  EXPECT_EQ(under.top, pickerRect.bottom);
  EXPECT_EQ(under.left, pickerRect.left);

  // The grid's rows fill the bottom of the calendar, seven days across; 1 December
  // 2026 is a Tuesday, the second column of the first row.
  RECT area{};
  GetClientRect(calendar, &area);
  const HDC dc = GetDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // The layout is rebuilt from the font: a row is the text height plus 3, and 4-pixel margins
  // surround the grid. Measuring six rows up from the bottom avoids needing the height of the
  // headings above.
  const int row = tm.tmHeight + 3;
  const int cell = (area.right - 8) / 7;
  const int gridTop = area.bottom - 4 - 6 * row;
  // Aims at the middle of the second column in the first row. With a client width of 148 a cell is
  // 20 wide, so x is 4 + 20 + 10 = 34.
  ASSERT_TRUE(w32x::Click(calendar, 4 + cell + cell / 2, gridTop + row / 2));
  Pump();
  EXPECT_FALSE(IsWindow(calendar));
  EXPECT_EQ(TextOf(picker), "01/12/2026");
  EXPECT_EQ(Time(picker).wHour, 10) << "the time stays";
  // The change is reported before the close, so a form handling DTN_CLOSEUP can already rely on
  // the new date.
  EXPECT_EQ(Reports(), (std::vector<UINT>{DTN_DROPDOWN, DTN_DATETIMECHANGE, DTN_CLOSEUP}));
}

TEST_F(DateTimeTest, AClickOutsideClosesTheCalendar) {
  const HWND picker = Make();
  Show();
  RECT client{};
  GetClientRect(picker, &client);
  ASSERT_TRUE(w32x::Click(picker, client.right - 6, 10));
  Pump();
  const HWND calendar = w32x::FindTopLevelWindow("DateTimePickDropDown");
  ASSERT_NE(calendar, nullptr);
  // Coordinates are relative to the calendar, so a negative x lies to its left. Closing this way
  // sends DTN_CLOSEUP without a date change.
  ASSERT_TRUE(w32x::Click(calendar, -100, 50));
  Pump();
  EXPECT_FALSE(IsWindow(calendar));
  EXPECT_EQ(TextOf(picker), "18/12/2026");
  EXPECT_EQ(Reports(), (std::vector<UINT>{DTN_DROPDOWN, DTN_CLOSEUP}));
}

TEST_F(DateTimeTest, UpDownLookStepsTheSelectedField) {
  const HWND picker = Make(DTS_UPDOWN);
  Show();
  RECT client{};
  GetClientRect(picker, &client);
  // In a control 22 pixels high, y 5 is in the upper half, on the up arrow. No field was clicked
  // before, so the day steps from 18 to 19.
  ASSERT_TRUE(w32x::Click(picker, client.right - 6, 5));
  Pump();
  EXPECT_EQ(TextOf(picker), "19/12/2026") << "the first field is the selected one";
  EXPECT_EQ(w32x::FindTopLevelWindow("DateTimePickDropDown"), nullptr);
}

TEST_F(DateTimeTest, TheCheckBoxTakesTheDateAwayAndBack) {
  const HWND picker = Make(DTS_SHOWNONE);
  Show();
  std::vector<DWORD> flags;
  SetHook([&](HWND, UINT msg, WPARAM, LPARAM lparam) -> std::optional<LRESULT> {
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lparam)->code == DTN_DATETIMECHANGE) {
      flags.push_back(reinterpret_cast<NMDATETIMECHANGE*>(lparam)->dwFlags);
    }
    return std::nullopt;
  });
  // Make stored a date, so the box starts checked and the first click clears it.
  ASSERT_TRUE(w32x::Click(picker, 10, 10));
  Pump();
  SYSTEMTIME t{};
  EXPECT_EQ(SendMessageA(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t)), GDT_NONE);
  // Waits beyond the usual 500 ms double-click time, so the next press counts as a separate click.
  Wait(600);
  ASSERT_TRUE(w32x::Click(picker, 10, 10));
  Pump();
  EXPECT_EQ(SendMessageA(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t)), GDT_VALID);
  EXPECT_EQ(flags, (std::vector<DWORD>{GDT_NONE, GDT_VALID}));
}

TEST_F(DateTimeTest, DrawsASunkenFieldWithTheSelectedFieldHighlighted) {
  const HWND picker = Make();
  Show();
  // Focus is given without a click, which leaves the first field, the day, selected.
  SetFocus(picker);
  Pump();
  EXPECT_EQ(w32x::ClientPixel(picker, 0, 10), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(w32x::ClientPixel(picker, 80, 2), GetSysColor(COLOR_WINDOW));
  const RECT highlight = InkBox(picker, GetSysColor(COLOR_HIGHLIGHT));
  // The text starts after the 2-pixel border and the 2-pixel inset, the same origin FieldX uses.
  EXPECT_EQ(highlight.left, 4) << RectText(highlight);
  EXPECT_EQ(highlight.right, 4 + TextWidth("18")) << RectText(highlight);
  // Starts right of the highlight and stops at 120, short of the button, so the pixels counted
  // belong to the month and year.
  const RECT rest{highlight.right, 2, 120, 20};
  EXPECT_GT(CountPixels(picker, GetSysColor(COLOR_WINDOWTEXT), &rest), 20) << "the other fields' text";
}

// The range messages: limits set, read back and kept, and DTM_SETSYSTEMTIME failing
// for a time outside them, as documented.
TEST_F(DateTimeTest, RangeMessagesAnswerAsDocumented) {
  const HWND picker = Make();
  // Noon lies inside the day, and the day of week is left at 0.
  const auto day = [](WORD year, WORD month, WORD dayOfMonth) {
    return SYSTEMTIME{year, month, 0, dayOfMonth, 12, 0, 0, 0};
  };
  SYSTEMTIME december[2] = {day(2026, 12, 1), day(2026, 12, 31)};
  // The second element stays zero because GDTR_MIN alone is passed with it; in badMax the first is
  // unused in the same way.
  SYSTEMTIME fromChristmas[2] = {day(2026, 12, 25), {}};
  SYSTEMTIME badMax[2] = {{}, day(2026, 13, 1)};
  SYSTEMTIME read[2] = {};
  SYSTEMTIME january = day(2027, 1, 5), christmasEve = day(2026, 12, 24);
  const auto date = [&] {
    const SYSTEMTIME t = Time(picker);
    // Packs the date into one number for comparison: 18 December 2026 becomes 20261218.
    return t.wYear * 10000 + t.wMonth * 100 + t.wDay;
  };
  // The rows share one picker and depend on their order. The date stays at the 18th until the 24th
  // is accepted, and the new minimum then moves it to the 25th. Setting that minimum alone also
  // drops the December maximum, as the next GETRANGE shows. Clearing both limits is what lets the
  // last row accept the January date refused earlier.
  RunMessageTable(picker, {
                              {"GETRANGE: no limits at first", DTM_GETRANGE, 0, Ptr(read), 0},
                              {"SETRANGE both", DTM_SETRANGE, GDTR_MIN | GDTR_MAX, Ptr(december), TRUE},
                              {"GETRANGE: both, filled in", DTM_GETRANGE, 0, Ptr(read), GDTR_MIN | GDTR_MAX,
                               [&] {
                                 EXPECT_EQ(read[0].wDay, 1);
                                 EXPECT_EQ(read[1].wDay, 31);
                                 EXPECT_EQ(read[1].wMonth, 12);
                               }},
                              {"SETSYSTEMTIME past the maximum fails", DTM_SETSYSTEMTIME, GDT_VALID, Ptr(&january),
                               FALSE, [&] { EXPECT_EQ(date(), 20261218) << "unchanged"; }},
                              {"SETSYSTEMTIME inside the range", DTM_SETSYSTEMTIME, GDT_VALID, Ptr(&christmasEve), TRUE,
                               [&] { EXPECT_EQ(date(), 20261224); }},
                              {"SETRANGE a minimum past the time: the time moves up to it", DTM_SETRANGE, GDTR_MIN,
                               Ptr(fromChristmas), TRUE, [&] { EXPECT_EQ(date(), 20261225); }},
                              {"GETRANGE: the minimum only", DTM_GETRANGE, 0, Ptr(read), GDTR_MIN,
                               [&] { EXPECT_EQ(read[0].wDay, 25); }},
                              {"SETRANGE an invalid maximum fails", DTM_SETRANGE, GDTR_MAX, Ptr(badMax), FALSE},
                              {"GETRANGE: unchanged", DTM_GETRANGE, 0, Ptr(read), GDTR_MIN},
                              {"SETRANGE a limit without the array fails", DTM_SETRANGE, GDTR_MIN, 0, FALSE},
                              {"SETRANGE none: no limits", DTM_SETRANGE, 0, 0, TRUE},
                              {"GETRANGE: none", DTM_GETRANGE, 0, Ptr(read), 0},
                              {"SETSYSTEMTIME anywhere again", DTM_SETSYSTEMTIME, GDT_VALID, Ptr(&january), TRUE},
                          });
}

}  // namespace
