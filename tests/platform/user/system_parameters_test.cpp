// SystemParametersInfoA's common queries and the display's mode, against the classic
// 96-dpi platform's values and the host's screen.
#include "user_fixture.h"

namespace usertest {
namespace {

class SystemParametersTest : public UserTest {};

TEST_F(SystemParametersTest, WorkAreaWheelAndNonClientMetrics) {
  RECT work = {};
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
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
  older.cbSize = sizeof older - sizeof(int);
  older.iPaddedBorderWidth = 77;
  EXPECT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, older.cbSize, &older, 0));
  EXPECT_EQ(older.iPaddedBorderWidth, 77);  // not written
  NONCLIENTMETRICSA wrong = {};
  wrong.cbSize = 12;
  EXPECT_FALSE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, 12, &wrong, 0));
  EXPECT_FALSE(SystemParametersInfoA(0x7FFF, 0, &lines, 0));
  EXPECT_FALSE(SystemParametersInfoA(SPI_GETWORKAREA, 0, nullptr, 0));
}

TEST_F(SystemParametersTest, IconAndMinimizedMetricsFollowTheSystemMetrics) {
  ICONMETRICSA icons = {};
  icons.cbSize = sizeof icons;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETICONMETRICS, sizeof icons, &icons, 0));
  EXPECT_EQ(icons.iHorzSpacing, GetSystemMetrics(SM_CXICONSPACING));
  MINIMIZEDMETRICS minimized = {};
  minimized.cbSize = sizeof minimized;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETMINIMIZEDMETRICS, sizeof minimized, &minimized, 0));
  EXPECT_EQ(minimized.iWidth, GetSystemMetrics(SM_CXMINIMIZED));
  EXPECT_EQ(minimized.iArrange, ARW_HIDE);
}

TEST_F(SystemParametersTest, TheDisplayHasOneModeTheCurrentOne) {
  DEVMODEA mode = {};
  mode.dmSize = sizeof mode;
  ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode));
  EXPECT_EQ(mode.dmPelsWidth, static_cast<DWORD>(GetSystemMetrics(SM_CXSCREEN)));
  EXPECT_EQ(mode.dmPelsHeight, static_cast<DWORD>(GetSystemMetrics(SM_CYSCREEN)));
  EXPECT_EQ(mode.dmBitsPerPel, 32u);
  EXPECT_EQ(mode.dmSize, sizeof(DEVMODEA));
  EXPECT_NE(mode.dmFields & DM_PELSWIDTH, 0u);
  DEVMODEA first = {};
  first.dmSize = sizeof first;
  EXPECT_TRUE(EnumDisplaySettingsA(nullptr, 0, &first));
  EXPECT_EQ(first.dmPelsWidth, mode.dmPelsWidth);
  EXPECT_FALSE(EnumDisplaySettingsA(nullptr, 1, &first));  // the end of the list
}

}  // namespace
}  // namespace usertest
