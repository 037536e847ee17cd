// Start-up: the window layout, the probe, the message box before the animations, the
// seed and the exit code.
#include <gtest/gtest.h>

#include <strings.h>

#include "program_view.h"
#include "w32x/gdi_debug.h"

namespace {

using namespace programtest;

struct LayoutRow {
  const char* name;
  ControlRecord* record;
  int32_t id;
  const char* className;
  uint32_t style;
  RECT rect;  // in the main form's client area
};

TEST(Startup, BuildsTheFinalLayout) {
  RunAfterTheBox({[] {
    EXPECT_EQ(ClientHeight, 229);
    RECT client{};
    GetClientRect(MainForm.Handle, &client);
    EXPECT_EQ(client.right, 502);
    EXPECT_EQ(client.bottom, ClientHeight);

    RECT form{};
    GetWindowRect(MainForm.Handle, &form);
    EXPECT_EQ(form.left, 80);
    EXPECT_EQ(form.top, 80);
    EXPECT_EQ(form.right - form.left, 508);
    EXPECT_EQ(form.bottom - form.top, 254);
    EXPECT_EQ(WindowText(MainForm.Handle), MainTitle);
    // The system adds WS_EX_WINDOWEDGE to a captioned window.
    EXPECT_EQ(static_cast<uint32_t>(GetWindowLongA(MainForm.Handle, GWL_EXSTYLE)) & ~WS_EX_WINDOWEDGE, 0x00010000u);
    EXPECT_EQ(MainForm.ExStyle, 0x00010000u);

    const LayoutRow rows[] = {
        {"main form", &MainForm, 0, "Velnorix5743", 0x01CA0000, {}},
        {"logo label", &LogoLabel, 1, "STATIC", 0x5000010E, {10, 10, 90, 90}},
        {"toggle button", &ToggleButton, 2, "BUTTON", 0x50010000, {100, 10, 200, 40}},
        {"canvas 1", &Canvas1, 3, "STATIC", 0x5000010D, {0, 0, 220, ClientHeight}},
        {"canvas 2", &Canvas2, 4, "STATIC", 0x5000010D, {210, 10, 400, ClientHeight - 18 + 10}},
        {"canvas 3", &Canvas3, 5, "STATIC", 0x5000010D, {410, 10, 490, 90}},
    };
    for (const LayoutRow& row : rows) {
      SCOPED_TRACE(row.name);
      ControlRecord& record = *row.record;
      EXPECT_EQ(record.ControlId, row.id);
      EXPECT_EQ(ControlAt(row.id), &record);
      char className[64] = {};
      GetClassNameA(record.Handle, className, sizeof className);
      EXPECT_EQ(strcasecmp(className, row.className), 0) << className;
      EXPECT_EQ(record.Style, row.style);
      EXPECT_TRUE(IsWindowVisible(record.Handle));
      if (record.Style & WS_CHILD) {
        // Every window shows, so its style carries WS_VISIBLE as creation gave it.
        EXPECT_EQ(static_cast<uint32_t>(GetWindowLongA(record.Handle, GWL_STYLE)), row.style);
        const RECT r = RectInClient(record.Handle);
        EXPECT_EQ(r.left, row.rect.left);
        EXPECT_EQ(r.top, row.rect.top);
        EXPECT_EQ(r.right, row.rect.right);
        EXPECT_EQ(r.bottom, row.rect.bottom);
      }
    }
    EXPECT_EQ(LastControlId, 5);
    EXPECT_EQ(ControlAt(6), nullptr);

    // The picture label took its picture's size; its record keeps the defaults.
    EXPECT_EQ(LogoLabel.Width, 480);
    EXPECT_EQ(LogoLabel.Height, 320);

    EXPECT_EQ(WindowText(ToggleButton.Handle), HideCanvasCaption);
    EXPECT_EQ(CanvasVisible, 1);
    EXPECT_EQ(FieldWidth, 190);
    EXPECT_EQ(FieldHeight, ClientHeight - 18);
    EXPECT_EQ(ProbeColour, Face);

    // The font object's handle follows the 60-byte LOGFONTA unaligned: read it by value.
    const HFONT font = CanvasFont.FontHandle;
    EXPECT_NE(font, nullptr);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(Canvas1.Handle, WM_GETFONT, 0, 0)), font);
    EXPECT_EQ(Canvas1.Font, font);
    EXPECT_STREQ(CanvasFont.LogFont.lfFaceName, "FixedSys");

    testsupport::Image banner = testsupport::Capture(Banner.MemoryDc);
    EXPECT_EQ(banner.width, 320);
    EXPECT_EQ(banner.height, 80);
  }});
}

// The form's style as the record has it; the window's own style shows the same frame.
TEST(Startup, MainFormHasAFixedFrameAndNoMaximizeBox) {
  RunAfterTheBox({[] {
    const uint32_t style = static_cast<uint32_t>(GetWindowLongA(MainForm.Handle, GWL_STYLE));
    EXPECT_EQ(style & WS_THICKFRAME, 0u);
    EXPECT_EQ(style & WS_MAXIMIZEBOX, 0u);
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX),
              static_cast<uint32_t>(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX));
    EXPECT_EQ(MainForm.Style & WS_MAXIMIZE, static_cast<uint32_t>(WS_MAXIMIZE));
  }});
}

TEST(Startup, ShowsTheMessageBoxBeforeEitherAnimationStarts) {
  const uint32_t seed = SeedFromTickCount(TickCount);
  std::vector<w32x::ScriptStep> steps;
  steps.push_back([seed] {
    const HWND box = drawtest::FindProbeBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(WindowText(box), "veldraw");
    EXPECT_NE(GetWindowLongA(box, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);  // system modal
    // The box draws its text itself: look for it among the text outputs of every DC.
    bool drawn = false;
    for (const std::string& line : w32x::StopDcRecording(nullptr)) {
      drawn = drawn || (line.find("TextOutA(") != std::string::npos &&
                        line.find("\"CANVAS is transparent\",21") != std::string::npos);
    }
    EXPECT_TRUE(drawn) << "the message was not drawn";

    EXPECT_TRUE(IsWindowVisible(MainForm.Handle));
    EXPECT_FALSE(IsWindowVisible(Canvas3.Handle));
    EXPECT_EQ(Timer.Enabled, 0);
    EXPECT_EQ(RandomSeed, seed);
  });
  // A second with the box up: nothing moves and no number is drawn.
  steps.push_back(w32x::WaitMs(1000));
  steps.push_back([seed] {
    ASSERT_NE(drawtest::FindProbeBox(), nullptr);
    EXPECT_EQ(Banner.SourceX, 0);
    const BallState ball = ReadBall();
    EXPECT_EQ(ball.painted, (BallSet{100, 100, 8}));
    EXPECT_EQ(ball.pending, (BallSet{100, 100, 8}));
    EXPECT_EQ(RandomSeed, seed);
    EXPECT_FALSE(IsWindowVisible(Canvas3.Handle));
  });
  steps.push_back(Dismiss());
  steps.push_back([] {
    EXPECT_EQ(drawtest::FindProbeBox(), nullptr);
    EXPECT_TRUE(IsWindowVisible(Canvas3.Handle));
    EXPECT_EQ(Timer.Enabled, 1);
    // The banner shows its first square.
    const testsupport::Image banner = testsupport::Crop(testsupport::Capture(Banner.MemoryDc), 0, 0, 80, 80);
    EXPECT_TRUE(testsupport::SameImage(ClientArea(410, 10, 490, 90), banner, "banner_after_the_box"));
  });
  // The timer's period: nothing at 99 ms, the first tick at 100.
  steps.push_back(w32x::WaitMs(99));
  steps.push_back([] { EXPECT_EQ(Banner.SourceX, 0); });
  steps.push_back(w32x::WaitMs(1));
  steps.push_back([] { EXPECT_EQ(Banner.SourceX, 1); });
  steps.push_back(Close());
  w32x::StartDcRecording(nullptr);
  EXPECT_EQ(drawtest::RunScripted(TickCount, std::move(steps)), 0);
  EXPECT_TRUE(w32x::ScriptFinished());
}

struct SeedCase {
  uint32_t tickCount;
  uint32_t seed;
};

void PrintTo(const SeedCase& c, std::ostream* os) { *os << c.tickCount << " ms"; }

class Seed : public ::testing::TestWithParam<SeedCase> {};

TEST_P(Seed, IsTheTickCountInSecondsRoundedHalfToEven) {
  ResetFloatingPoint();
  EXPECT_EQ(SeedFromTickCount(GetParam().tickCount), GetParam().seed);
}

INSTANTIATE_TEST_SUITE_P(TickCounts, Seed,
                         ::testing::Values(SeedCase{0, 0}, SeedCase{500, 0}, SeedCase{1499, 1}, SeedCase{1500, 2},
                                           SeedCase{2500, 2}, SeedCase{3500, 4}, SeedCase{2147483647, 2147484},
                                           SeedCase{2147483648u, 4292819812u}, SeedCase{4294966295u, 4294967295u},
                                           SeedCase{4294967295u, 0}));

// Start-up seeds the generator from the tick count it reads.
class StartupSeed : public ::testing::TestWithParam<SeedCase> {};

TEST_P(StartupSeed, ComesFromTheClock) {
  const SeedCase c = GetParam();
  std::vector<w32x::ScriptStep> steps;
  steps.push_back([c] { EXPECT_EQ(RandomSeed, c.seed); });
  steps.push_back(Dismiss());
  steps.push_back(Close());
  EXPECT_EQ(drawtest::RunScripted(c.tickCount, std::move(steps)), 0);
}

INSTANTIATE_TEST_SUITE_P(TickCounts, StartupSeed,
                         ::testing::Values(SeedCase{3500, 4}, SeedCase{2147483648u, 4292819812u}));

// The real entry routine ends the process with the main routine's result.
TEST(Exit, CodeIsZeroAfterTheMainWindowIsClosed) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        w32x::UseHeadlessTesting(TickCount);
        w32x::RunScript(
            {[] { drawtest::DismissProbeBox(); }, w32x::WaitMs(300), [] { w32x::RequestClose(MainForm.Handle); }});
        EntryRoutine();
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
