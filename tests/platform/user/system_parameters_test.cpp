// SystemParametersInfoA's common queries and the display's mode, against the classic
// 96-dpi platform's values and the host's screen.
#include "user_fixture.h"

namespace usertest {
namespace {

class SystemParametersTest : public UserTest {
 protected:
  // Resetting here rather than at the end of each test covers a test that a failed ASSERT leaves
  // early. No SPIF_SENDCHANGE is passed, so the windows still open hear nothing of it.
  void TearDown() override {
    // The settings last for the process: the classic values go back.
    SystemParametersInfoA(SPI_SETWORKAREA, 0, nullptr, 0);
    SystemParametersInfoA(SPI_SETBEEP, TRUE, nullptr, 0);
    SystemParametersInfoA(SPI_SETSCREENSAVETIMEOUT, 0, nullptr, 0);
    SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, FALSE, nullptr, 0);
    SystemParametersInfoA(SPI_SETMOUSEHOVERWIDTH, 4, nullptr, 0);
    SystemParametersInfoA(SPI_SETMOUSEHOVERHEIGHT, 4, nullptr, 0);
    SystemParametersInfoA(SPI_SETMOUSEHOVERTIME, 400, nullptr, 0);
    SystemParametersInfoA(SPI_SETMENUSHOWDELAY, 400, nullptr, 0);
    UserTest::TearDown();
  }
};

// Each setting reads back what was set; with SPIF_SENDCHANGE every top-level window,
// hidden ones too, hears of it with the action in wParam, and no child does.
TEST_F(SystemParametersTest, SettingsReadBackAndAreAnnouncedToTopLevelWindows) {
  // Each value differs from the one TearDown puts back, 600 against 0 or 9 against 4 for example,
  // so a set call that did nothing would show up in the read. The area is the text expected in the
  // announcement's lParam.
  struct Case {
    UINT set, get, value;
    const char* area;
  } cases[] = {
      {SPI_SETBEEP, SPI_GETBEEP, FALSE, "Sound"},
      {SPI_SETSCREENSAVETIMEOUT, SPI_GETSCREENSAVETIMEOUT, 600, "Desktop"},
      {SPI_SETSCREENSAVEACTIVE, SPI_GETSCREENSAVEACTIVE, TRUE, "Desktop"},
      {SPI_SETMOUSEHOVERWIDTH, SPI_GETMOUSEHOVERWIDTH, 9, "Mouse"},
      {SPI_SETMOUSEHOVERHEIGHT, SPI_GETMOUSEHOVERHEIGHT, 7, "Mouse"},
      {SPI_SETMOUSEHOVERTIME, SPI_GETMOUSEHOVERTIME, 250, "Mouse"},
      {SPI_SETMENUSHOWDELAY, SPI_GETMENUSHOWDELAY, 0, "Desktop"},
  };
  HWND shown = MakeTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // Without WS_VISIBLE this window is never shown, yet it must get the same announcement as the
  // visible one.
  HWND hidden = MakeTop(WS_POPUP);
  HWND child = MakeChild(shown, 1, 0, 0, 10, 10);
  for (const Case& c : cases) {
    ClearLog();
    ASSERT_TRUE(SystemParametersInfoA(c.set, c.value, nullptr, 0)) << c.set;
    EXPECT_TRUE(MessagesOf(shown, {WM_SETTINGCHANGE}).empty()) << "without SPIF_SENDCHANGE nothing is sent";
    // No case uses 12345, so a query that succeeds without writing its result is caught.
    UINT read = 12345;
    ASSERT_TRUE(SystemParametersInfoA(c.get, 0, &read, 0));
    EXPECT_EQ(read, c.value) << c.get;

    // The value is already in place from the first call, so this also requires the announcement to
    // go out when nothing actually changes.
    ASSERT_TRUE(SystemParametersInfoA(c.set, c.value, nullptr, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE));
    for (HWND h : {shown, hidden}) {
      const std::vector<Logged> sent = EntriesOf(h, WM_SETTINGCHANGE);
      ASSERT_EQ(sent.size(), 1u) << c.set;
      EXPECT_EQ(sent[0].wparam, c.set);
      ASSERT_NE(sent[0].lparam, 0);
      // The log holds only the pointer, not the text, so this comparison needs the string to be
      // still there after the call that sent it has returned.
      EXPECT_STREQ(reinterpret_cast<const char*>(sent[0].lparam), c.area);
    }
    EXPECT_TRUE(EntriesOf(child, WM_SETTINGCHANGE).empty());
  }
  // A query changes nothing, and a failed call announces nothing.
  ClearLog();
  RECT work{};
  EXPECT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, SPIF_SENDCHANGE));
  // A work area reaching to x 5000 is expected to be refused. The log was cleared once before the
  // query, so the check below covers both calls.
  RECT outside{0, 0, 5000, 100};
  EXPECT_FALSE(SystemParametersInfoA(SPI_SETWORKAREA, 0, &outside, SPIF_SENDCHANGE));
  EXPECT_TRUE(MessagesOf(shown, {WM_SETTINGCHANGE}).empty());
}

TEST_F(SystemParametersTest, MaximizedWindowsFillTheWorkArea) {
  const RECT area{0, 30, 800, 600};
  HWND h = MakeTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  ClearLog();
  // The parameter is a plain void pointer for getting and setting alike, hence the cast; a set
  // call only reads the rectangle.
  ASSERT_TRUE(SystemParametersInfoA(SPI_SETWORKAREA, 0, const_cast<RECT*>(&area), SPIF_SENDCHANGE));
  EXPECT_EQ(EntriesOf(h, WM_SETTINGCHANGE).size(), 1u);
  RECT work{};
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work.top, 30);
  EXPECT_EQ(work.right, 800);

  ShowWindow(h, SW_MAXIMIZE);
  RECT r{};
  GetWindowRect(h, &r);
  // The sizing frame lies just outside the work area.
  const int frame = GetSystemMetrics(SM_CXFRAME);
  // The frame is added on all four sides: with a frame of 4, the area {0,30,800,600} would give a
  // window at {-4,26,804,604}.
  EXPECT_EQ(r.left, area.left - frame);
  EXPECT_EQ(r.top, area.top - frame);
  EXPECT_EQ(r.right, area.right + frame);
  EXPECT_EQ(r.bottom, area.bottom + frame);
  // The normal position is reported in workspace coordinates.
  ShowWindow(h, SW_RESTORE);
  GetWindowRect(h, &r);
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  ASSERT_TRUE(GetWindowPlacement(h, &wp));
  // Workspace coordinates count from the work area's corner, so with the top 30 rows reserved a
  // window at screen y 80 is reported at 50.
  EXPECT_EQ(wp.rcNormalPosition.top, r.top - 30);

  // Null gives the whole screen back.
  ASSERT_TRUE(SystemParametersInfoA(SPI_SETWORKAREA, 0, nullptr, 0));
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work.top, 0);
  EXPECT_EQ(work.bottom, GetSystemMetrics(SM_CYSCREEN));
}

TEST_F(SystemParametersTest, WorkAreaWheelAndNonClientMetrics) {
  RECT work = {};
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  // Work area and screen agree only while no work area is set, so this depends on TearDown having
  // undone what an earlier test set.
  EXPECT_EQ(work.right - work.left, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(work.bottom - work.top, GetSystemMetrics(SM_CYSCREEN));
  UINT lines = 0;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
  EXPECT_EQ(lines, 3u);

  NONCLIENTMETRICSA m = {};
  m.cbSize = sizeof m;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0));
  EXPECT_EQ(m.iCaptionHeight + 1, GetSystemMetrics(SM_CYCAPTION));  // the caption's bottom border
  EXPECT_EQ(m.iScrollWidth, GetSystemMetrics(SM_CXVSCROLL));
  // The menu height, like the caption height, leaves out one border line that the system metric
  // includes.
  EXPECT_EQ(m.iMenuHeight + 1, GetSystemMetrics(SM_CYMENU));
  EXPECT_EQ(m.iBorderWidth, 1);
  EXPECT_EQ(m.lfCaptionFont.lfWeight, FW_BOLD);
  EXPECT_NE(m.lfMessageFont.lfFaceName[0], '\0');
  // The message font is one a program can make and use.
  HFONT font = CreateFontIndirectA(&m.lfMessageFont);
  EXPECT_NE(font, nullptr);
  DeleteObject(font);

  // The older size without iPaddedBorderWidth is taken; other sizes are refused.
  NONCLIENTMETRICSA older = {};
  // iPaddedBorderWidth is the last member, so taking one int off the size ends the structure just
  // before it. The 77 stored there is a marker: it survives only if the call keeps to the size it
  // was given.
  older.cbSize = sizeof older - sizeof(int);
  older.iPaddedBorderWidth = 77;
  EXPECT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, older.cbSize, &older, 0));
  EXPECT_EQ(older.iPaddedBorderWidth, 77);  // not written
  NONCLIENTMETRICSA wrong = {};
  wrong.cbSize = 12;
  EXPECT_FALSE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, 12, &wrong, 0));
  // Two more refusals follow the wrong size: an unknown action, and a query with nowhere to put
  // its answer.
  EXPECT_FALSE(SystemParametersInfoA(0x7FFF, 0, &lines, 0));
  EXPECT_FALSE(SystemParametersInfoA(SPI_GETWORKAREA, 0, nullptr, 0));
}

TEST_F(SystemParametersTest, IconAndMinimizedMetricsFollowTheSystemMetrics) {
  ICONMETRICSA icons = {};
  icons.cbSize = sizeof icons;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETICONMETRICS, sizeof icons, &icons, 0));
  // The same figure is read by two routes, so the structure and GetSystemMetrics cannot drift
  // apart unnoticed.
  EXPECT_EQ(icons.iHorzSpacing, GetSystemMetrics(SM_CXICONSPACING));
  MINIMIZEDMETRICS minimized = {};
  minimized.cbSize = sizeof minimized;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETMINIMIZEDMETRICS, sizeof minimized, &minimized, 0));
  EXPECT_EQ(minimized.iWidth, GetSystemMetrics(SM_CXMINIMIZED));
  EXPECT_EQ(minimized.iArrange, ARW_HIDE);
}

TEST_F(SystemParametersTest, TheDisplayHasOneModeTheCurrentOne) {
  DEVMODEA mode = {};
  // The caller has to fill in dmSize before the call, since it tells the function how large a
  // structure it may write.
  mode.dmSize = sizeof mode;
  ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode));
  EXPECT_EQ(mode.dmPelsWidth, static_cast<DWORD>(GetSystemMetrics(SM_CXSCREEN)));
  EXPECT_EQ(mode.dmPelsHeight, static_cast<DWORD>(GetSystemMetrics(SM_CYSCREEN)));
  EXPECT_EQ(mode.dmBitsPerPel, 32u);
  EXPECT_EQ(mode.dmSize, sizeof(DEVMODEA));
  EXPECT_NE(mode.dmFields & DM_PELSWIDTH, 0u);
  DEVMODEA first = {};
  first.dmSize = sizeof first;
  // Index 0 is the first entry of the mode list, while ENUM_CURRENT_SETTINGS is a special value
  // outside it; both must describe the same width. Index 1 failing is what shows that the list has
  // a single entry.
  EXPECT_TRUE(EnumDisplaySettingsA(nullptr, 0, &first));
  EXPECT_EQ(first.dmPelsWidth, mode.dmPelsWidth);
  EXPECT_FALSE(EnumDisplaySettingsA(nullptr, 1, &first));  // the end of the list
}

}  // namespace
}  // namespace usertest
