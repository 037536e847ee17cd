// The status bar: docking to the parent, parts and their texts, simple mode, the
// window text, clicks and what it draws.
#include <gtest/gtest.h>

#include <string>

#include "comctl_fixture.h"
#include "support/message_table.h"

namespace {

using comctl_test::ComctlTest;
using comctl_test::RectText;
using testsupport::Ptr;
using testsupport::RunMessageTable;

// Exercises the status bar control as a child of the fixture's form: where it docks, what its
// parts hold, what it reports to its parent and what it paints. SetUp creates a fresh bar with a
// single part for each test, and the tests then send it SB messages or ordinary window calls.
// Expected geometry is computed from the form's client area and the measured font, not from fixed
// numbers, so the docking checks compare BarInForm with DockedPlace. Pixel checks come after Show
// or Pump, when the painting is done.
constexpr int kId = 9;

// Holds the bar under test and the helpers that measure it. The parent form comes from the base
// fixture.
class StatusTest : public ComctlTest {
 protected:
  // The base runs first because the bar needs form as its parent. A failed assertion here keeps
  // the test body from running with a null handle.
  void SetUp() override {
    ComctlTest::SetUp();
    bar = CreateStatusWindowA(0x50000000, nullptr, form, kId);
    ASSERT_NE(bar, nullptr);
  }

  // The bar's height: its font's cell and 7 pixels of borders.
  static int ExpectedHeight() {
    // Measures the stock GUI font on a screen DC, so the result follows the fonts of the machine.
    // The old font is selected back before the DC is released.
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return tm.tmHeight + 7;
  }

  // The bar's rectangle in the form's client coordinates. GetWindowRect gives screen coordinates,
  // and the rectangle's two corners are mapped as two points.
  RECT BarInForm() const {
    RECT r{};
    GetWindowRect(bar, &r);
    MapWindowPoints(HWND_DESKTOP, form, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }

  // The strip where a docked bar belongs: full client width, ending at the client's bottom. With a
  // client of 400 by 300 and a height of 20 it is {0, 280, 400, 300}. It reads the client area at
  // the time of the call, so call it again after resizing the form.
  RECT DockedPlace() const {
    RECT client{};
    GetClientRect(form, &client);
    return RECT{0, client.bottom - ExpectedHeight(), client.right, client.bottom};
  }

  // Asks for the length first, which is in the low word of the answer; the high word holds the
  // drawing style. The buffer has one extra byte for the terminator, which the final resize cuts
  // off again.
  std::string PartText(int part) const {
    const LRESULT length = SendMessageA(bar, SB_GETTEXTLENGTHA, part, 0);
    std::string text(LOWORD(length) + 1, '\0');
    SendMessageA(bar, SB_GETTEXTA, part, reinterpret_cast<LPARAM>(text.data()));
    text.resize(LOWORD(length));
    return text;
  }

  HWND bar = nullptr;
};

TEST_F(StatusTest, DocksAlongTheBottomAtTheParentsWidth) {
  Show();
  // Bounds the yardstick itself, since the docking tests trust ExpectedHeight: 18 to 24 means a
  // font cell of 11 to 17 pixels.
  EXPECT_GE(ExpectedHeight(), 18);
  EXPECT_LE(ExpectedHeight(), 24);
  const RECT place = BarInForm(), docked = DockedPlace();
  EXPECT_TRUE(EqualRect(&place, &docked)) << RectText(place) << " vs " << RectText(docked);
}

TEST_F(StatusTest, FollowsTheParentWhenMovedWithAnyCoordinates) {
  Show();
  SetWindowPos(form, nullptr, 0, 0, 500, 380, SWP_NOMOVE | SWP_NOZORDER);
  Pump();
  // The size and place given here are all zero, yet the bar must end up docked: a move makes it
  // work out its place from the parent.
  MoveWindow(bar, 0, 0, 0, 0, TRUE);
  Pump();
  RECT place = BarInForm(), docked = DockedPlace();
  EXPECT_TRUE(EqualRect(&place, &docked)) << RectText(place) << " vs " << RectText(docked);
  // Shows that the form really grew. Without this the comparison above would also pass if both had
  // kept their old width.
  EXPECT_GT(place.right, 420);

  SetWindowPos(form, nullptr, 0, 0, 300, 250, SWP_NOMOVE | SWP_NOZORDER);
  // The same with a smaller parent and coordinates that are neither zero nor sensible for a docked
  // bar; none of them may show in the result.
  MoveWindow(bar, 17, 3, 40, 90, TRUE);
  Pump();
  place = BarInForm();
  docked = DockedPlace();
  EXPECT_TRUE(EqualRect(&place, &docked)) << RectText(place) << " vs " << RectText(docked);
}

TEST_F(StatusTest, ASizeForwardedByTheParentRedocks) {
  Show();
  SetWindowPos(form, nullptr, 0, 0, 460, 300, SWP_NOMOVE | SWP_NOZORDER);
  RECT client{};
  GetClientRect(form, &client);
  // Stands in for a parent that passes its own WM_SIZE on to the bar. No MoveWindow is involved
  // here, so the message alone has to redock it.
  SendMessageA(bar, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  Pump();
  const RECT place = BarInForm(), docked = DockedPlace();
  EXPECT_TRUE(EqualRect(&place, &docked)) << RectText(place) << " vs " << RectText(docked);
}

TEST_F(StatusTest, WindowTextIsTheFirstPart) {
  EXPECT_TRUE(SendMessageA(bar, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>("Ready")));
  char text[32] = {};
  // The returned length leaves out the terminator.
  EXPECT_EQ(GetWindowTextA(bar, text, sizeof(text)), 5);
  EXPECT_STREQ(text, "Ready");
  EXPECT_EQ(GetWindowTextLengthA(bar), 5);

  // The link works in both directions: text set through the window lands in part 0.
  SetWindowTextA(bar, "Saved");
  EXPECT_EQ(PartText(0), "Saved");
  // A short buffer gets the text cut, terminated.
  char small[4] = {'x', 'x', 'x', 'x'};
  // Four bytes hold three characters and the terminator. The buffer starts full of 'x', so the
  // string comparison would fail if no terminator were written.
  EXPECT_EQ(GetWindowTextA(bar, small, sizeof(small)), 3);
  EXPECT_STREQ(small, "Sav");
}

TEST_F(StatusTest, PartsHoldTheirOwnTexts) {
  // Right edges of the parts in client pixels; -1 stretches the last part to the bar's right edge.
  const int edges[] = {100, 200, -1};
  ASSERT_TRUE(SendMessageA(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges)));
  int read[4] = {};
  // wParam is the room in the array, not the number of parts. The answer is the real count, so a
  // room of 0 with no array simply asks for it.
  EXPECT_EQ(SendMessageA(bar, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(read)), 3);
  EXPECT_EQ(read[0], 100);
  EXPECT_EQ(read[1], 200);
  EXPECT_EQ(read[2], -1);
  EXPECT_EQ(SendMessageA(bar, SB_GETPARTS, 0, 0), 3);

  EXPECT_TRUE(SendMessageA(bar, SB_SETTEXTA, 1, reinterpret_cast<LPARAM>("line 4")));
  // The drawing style is ORed into the part number and is stored with the text. It comes back in
  // the high word of the length answer.
  EXPECT_TRUE(SendMessageA(bar, SB_SETTEXTA, 2 | SBT_POPOUT, reinterpret_cast<LPARAM>("INS")));
  // Three parts are numbered 0 to 2, so 3 is the first index that must be refused.
  EXPECT_FALSE(SendMessageA(bar, SB_SETTEXTA, 3, reinterpret_cast<LPARAM>("none")));
  EXPECT_EQ(PartText(1), "line 4");
  EXPECT_EQ(SendMessageA(bar, SB_GETTEXTLENGTHA, 2, 0), MAKELRESULT(3, SBT_POPOUT));
  EXPECT_EQ(SendMessageA(bar, SB_GETTEXTA, 7, 0), 0);

  Show();
  RECT part{};
  ASSERT_TRUE(SendMessageA(bar, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&part)));
  RECT client{};
  GetClientRect(bar, &client);
  // Part 1 starts two pixels after the edge of part 0 at 100, which is the gap between parts, and
  // ends exactly at its own edge.
  EXPECT_EQ(part.left, 102);
  EXPECT_EQ(part.right, 200);
  EXPECT_EQ(part.top, 2);
  EXPECT_EQ(part.bottom, client.bottom);
  ASSERT_TRUE(SendMessageA(bar, SB_GETRECT, 2, reinterpret_cast<LPARAM>(&part)));
  EXPECT_EQ(part.right, client.right) << "-1 reaches the right edge";
  EXPECT_FALSE(SendMessageA(bar, SB_GETRECT, 3, reinterpret_cast<LPARAM>(&part)));

  // Fewer parts drop the texts of those that went.
  const int two[] = {150, -1};
  // Part 1 survives with its text although its edge moves from 200 to -1. Part 2 is gone, so its
  // length and its style both read as 0.
  ASSERT_TRUE(SendMessageA(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(two)));
  EXPECT_EQ(PartText(1), "line 4");
  EXPECT_EQ(SendMessageA(bar, SB_GETTEXTLENGTHA, 2, 0), 0);
}

TEST_F(StatusTest, BadPartRequestsFail) {
  // 257 entries is one more than the 256 parts a bar can have. The array is really that long, so
  // the count is what gets refused.
  const int edges[257] = {};
  EXPECT_FALSE(SendMessageA(bar, SB_SETPARTS, 0, reinterpret_cast<LPARAM>(edges)));
  EXPECT_FALSE(SendMessageA(bar, SB_SETPARTS, 257, reinterpret_cast<LPARAM>(edges)));
  EXPECT_FALSE(SendMessageA(bar, SB_SETPARTS, 2, 0));
  // The refused calls left the bar as it was created, with one part.
  EXPECT_EQ(SendMessageA(bar, SB_GETPARTS, 0, 0), 1);
}

TEST_F(StatusTest, SimpleModeShowsItsOwnText) {
  SendMessageA(bar, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>("part zero"));
  // Simple mode keeps a text of its own under SB_SIMPLEID. The window text follows the mode, and
  // the text of part 0 is kept meanwhile and returns when the mode is switched off.
  SendMessageA(bar, SB_SIMPLE, TRUE, 0);
  EXPECT_TRUE(SendMessageA(bar, SB_ISSIMPLE, 0, 0));
  SendMessageA(bar, SB_SETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>("menu help"));
  char text[32] = {};
  GetWindowTextA(bar, text, sizeof(text));
  EXPECT_STREQ(text, "menu help");
  SendMessageA(bar, SB_SIMPLE, FALSE, 0);
  GetWindowTextA(bar, text, sizeof(text));
  EXPECT_STREQ(text, "part zero");
}

TEST_F(StatusTest, DrawsSunkenPartsOnTheFaceWithTheirText) {
  SendMessageA(bar, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>("Ready"));
  Show();
  RECT client{};
  GetClientRect(bar, &client);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  // Above the part boxes: the face; then the box's sunken edge.
  for (int x = 0; x < client.right; x += 37) {
    EXPECT_EQ(w32x::ClientPixel(bar, x, 0), face) << x;
    EXPECT_EQ(w32x::ClientPixel(bar, x, 1), face) << x;
  }
  // A sunken box is dark along its top and left edges and light along the bottom. The top edge is
  // at row 2, just under the border.
  EXPECT_EQ(w32x::ClientPixel(bar, 20, 2), shadow);
  EXPECT_EQ(w32x::ClientPixel(bar, 0, 10), shadow);
  EXPECT_EQ(w32x::ClientPixel(bar, 20, client.bottom - 1), light);
  const RECT ink = InkBox(bar, GetSysColor(COLOR_BTNTEXT));
  // The text has to begin inside the box's left edge, and a word as short as "Ready" must end well
  // before x = 60.
  EXPECT_GE(ink.left, 3);
  EXPECT_LT(ink.right, 60);
  EXPECT_GT(ink.bottom, ink.top) << "the text shows";
}

TEST_F(StatusTest, SizeGripDrawsRidgesInTheCorner) {
  const HWND grip = CreateStatusWindowA(0x50000000 | SBARS_SIZEGRIP, "x", form, kId + 1);
  // Both bars dock to the same strip of the form, so the fixture's own bar is hidden to keep it
  // from covering the one with the grip.
  ShowWindow(bar, SW_HIDE);
  Show();
  RECT client{};
  GetClientRect(grip, &client);
  const RECT corner{client.right - 12, client.bottom - 12, client.right, client.bottom};
  // Lower limits, so the test asks for light and dark ridges in the 12 by 12 corner without fixing
  // their exact shape.
  EXPECT_GT(CountPixels(grip, GetSysColor(COLOR_BTNHIGHLIGHT), &corner), 3);
  EXPECT_GT(CountPixels(grip, GetSysColor(COLOR_BTNSHADOW), &corner), 6);
  // The part that reaches the right edge stops before the grip.
  RECT part{};
  SendMessageA(grip, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&part));
  EXPECT_EQ(part.right, client.right - 12);
}

TEST_F(StatusTest, ClickReportsNmClickWithTheControlsId) {
  const int edges[] = {100, -1};
  SendMessageA(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges));
  // 99 is no part of this bar, so the final check fails if the click is never reported.
  DWORD_PTR part = 99;
  // The part number is read while the notification is being delivered, because the structure
  // behind lParam belongs to the sender and need not outlive the message.
  SetHook([&](HWND, UINT msg, WPARAM, LPARAM lparam) -> std::optional<LRESULT> {
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lparam)->code == NM_CLICK) {
      part = reinterpret_cast<NMMOUSE*>(lparam)->dwItemSpec;
    }
    return std::nullopt;
  });
  Show();
  // x = 150 is right of the edge at 100, which puts the click in part 1.
  ASSERT_TRUE(w32x::Click(bar, 150, 10));
  Pump();
  const auto notes = Messages(WM_NOTIFY);
  // One click must give exactly one notification. The assertion also guards the indexing below.
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].header.code, static_cast<UINT>(NM_CLICK));
  EXPECT_EQ(notes[0].wparam, static_cast<WPARAM>(kId));
  EXPECT_EQ(notes[0].header.idFrom, static_cast<UINT_PTR>(kId));
  EXPECT_EQ(notes[0].header.hwndFrom, bar);
  EXPECT_EQ(part, 1u);
}

// The border, minimum height and colour messages, with their documented answers and
// what they change.
TEST_F(StatusTest, MessagesAnswerAsDocumented) {
  const int widths[] = {100, 200, -1};
  ASSERT_TRUE(SendMessageA(bar, SB_SETPARTS, 3, Ptr(widths)));
  Show();
  // Starts at -1, so an entry the control leaves unfilled cannot match a real border width.
  int borders[3] = {-1, -1, -1};
  const COLORREF back = RGB(10, 200, 30);
  const auto height = [&] {
    RECT r;
    GetWindowRect(bar, &r);
    return static_cast<int>(r.bottom - r.top);
  };
  // The rows depend on their order. GETBORDERS fills borders, which a later row uses. A minimum
  // height is stored at once but changes the bar only at the next WM_SIZE: 60 with a vertical
  // border of 2 gives 64. A minimum of 1 is less than the font needs, so the font's height wins
  // again.
  RunMessageTable(bar, {
                           {"GETBORDERS", SB_GETBORDERS, 0, Ptr(borders), TRUE,
                            [&] {
                              // Checks the reported borders against the real layout: the first box
                              // starts at the horizontal and vertical border, and the space
                              // between boxes 0 and 1 is the third value.
                              RECT first{}, second{};
                              SendMessageA(bar, SB_GETRECT, 0, Ptr(&first));
                              SendMessageA(bar, SB_GETRECT, 1, Ptr(&second));
                              EXPECT_EQ(first.left, borders[0]) << "the horizontal border";
                              EXPECT_EQ(first.top, borders[1]) << "the vertical border";
                              EXPECT_EQ(second.left - first.right, borders[2]) << "the border between parts";
                            }},
                           {"GETBORDERS without an array", SB_GETBORDERS, 0, 0, FALSE},
                           {"SETMINHEIGHT: taller than the font once sized", SB_SETMINHEIGHT, 60, 0, std::nullopt,
                            [&] { EXPECT_EQ(height(), ExpectedHeight()) << "not before WM_SIZE"; }},
                           {"WM_SIZE applies it: wParam plus the vertical border twice", WM_SIZE, 0, 0, std::nullopt,
                            [&] { EXPECT_EQ(height(), 60 + 2 * borders[1]); }},
                           {"SETMINHEIGHT below the font's height", SB_SETMINHEIGHT, 1, 0, std::nullopt},
                           {"WM_SIZE: back to the font's height", WM_SIZE, 0, 0, std::nullopt,
                            [&] { EXPECT_EQ(height(), ExpectedHeight()); }},
                           {"SETBKCOLOR: the previous colour, CLR_DEFAULT at first", SB_SETBKCOLOR, 0,
                            static_cast<LPARAM>(back), static_cast<LRESULT>(CLR_DEFAULT),
                            [&] {
                              // The repaint has to be done before the pixels are counted; the next
                              // row pumps for the same reason, to see the colour gone.
                              Pump();
                              EXPECT_GT(CountPixels(bar, back), 0);
                            }},
                           {"SETBKCOLOR CLR_DEFAULT", SB_SETBKCOLOR, 0, static_cast<LPARAM>(CLR_DEFAULT),
                            static_cast<LRESULT>(back),
                            [&] {
                              Pump();
                              EXPECT_EQ(CountPixels(bar, back), 0);
                            }},
                       });
}

}  // namespace
