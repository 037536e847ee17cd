// A new screen size from the host: WM_DISPLAYCHANGE to the top-level windows, and the
// metrics that follow the screen.
#include "user_fixture.h"
#include "w32x/headless.h"

namespace usertest {
namespace {

class DisplayChangeTest : public UserTest {
 protected:
  // The size is put back through the host itself, so the next test starts from 1024 x 768. Pumping
  // comes before the base teardown, so messages caused by this change are handled while the
  // fixture still stands.
  void TearDown() override {
    Host().SetScreenSize(1024, 768);
    w32x::PumpUntilIdle();
    UserTest::TearDown();
  }
  static w32x::HeadlessHost& Host() { return w32x::InstallHeadlessHost(); }
};

TEST_F(DisplayChangeTest, TopLevelWindowsHearOfTheNewSizeWithTheBitsPerPixel) {
  HWND top = MakeTop();
  HWND hidden = MakeTop(WS_POPUP);
  HWND child = MakeChild(top, 1, 0, 0, 10, 10);
  // Messages from creating the windows are drained and forgotten first; otherwise they could slip
  // into the exact counts of one below.
  w32x::PumpUntilIdle();
  ClearLog();
  Host().SetScreenSize(1280, 1024);
  w32x::PumpUntilIdle();

  const HDC screen = GetDC(nullptr);
  const int bits = GetDeviceCaps(screen, BITSPIXEL);
  ReleaseDC(nullptr, screen);
  for (HWND hwnd : {top, hidden}) {
    const std::vector<Logged> sent = EntriesOf(hwnd, WM_DISPLAYCHANGE);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].wparam, static_cast<WPARAM>(bits));
    // The width travels in the low word and the height in the high one: 1280 x 1024 arrives as
    // 0x04000500.
    EXPECT_EQ(LOWORD(sent[0].lparam), 1280);
    EXPECT_EQ(HIWORD(sent[0].lparam), 1024);
  }
  EXPECT_TRUE(EntriesOf(child, WM_DISPLAYCHANGE).empty()) << "top-level windows only";
  // The work area followed the screen, and the windows hear of that too.
  for (HWND hwnd : {top, hidden}) {
    const std::vector<Logged> sent = EntriesOf(hwnd, WM_SETTINGCHANGE);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].wparam, static_cast<WPARAM>(SPI_SETWORKAREA));
  }
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(work.right, 1280);
  EXPECT_EQ(work.bottom, 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1024);
  RECT desktop{};
  GetWindowRect(GetDesktopWindow(), &desktop);
  EXPECT_EQ(desktop.right, 1280);
  EXPECT_EQ(desktop.bottom, 1024);

  // The same size again is no change.
  ClearLog();
  Host().SetScreenSize(1280, 1024);
  w32x::PumpUntilIdle();
  EXPECT_TRUE(EntriesOf(top, WM_DISPLAYCHANGE).empty());
}

TEST_F(DisplayChangeTest, AWindowDestroyedByAnotherOnesAnswerIsNotSentTo) {
  HWND first = MakeTop();
  HWND second = MakeTop();
  SetHook([&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // Whichever window hears first destroys the other, so the test relies on no order of delivery.
    if (msg == WM_DISPLAYCHANGE) DestroyWindow(hwnd == first ? second : first);
    return std::nullopt;
  });
  ClearLog();
  Host().SetScreenSize(800, 600);
  w32x::PumpUntilIdle();
  // The hook holds first and second by reference, and TearDown changes the size once more, so it
  // has to go before this scope ends.
  SetHook({});
  EXPECT_EQ(EntriesOf(first, WM_DISPLAYCHANGE).size() + EntriesOf(second, WM_DISPLAYCHANGE).size(), 1u);
}

}  // namespace
}  // namespace usertest
