// The draw test under a long run: a million timer periods of 100 ms (a hundred million
// ms of virtual time, about 28 hours) on the headless host, with random input every few
// ticks: clicks on the button, the canvases, the logo and the bare form, key presses,
// and repaints of a random window with and without erasing. Afterwards the program has
// the GDI objects and the windows it had after start-up, the banner has advanced once
// per tick, and its resident memory has stayed within 2 MiB of what it was after the
// first 10,000 ticks.
//
//   VELDRAW_SOAK_TICKS  the number of ticks (default 1000000)
//   VELDRAW_SOAK_SEED   the seed of the input (default: a fresh one); the test prints
//                       the seed it used, and the same seed replays the same run
#include <gtest/gtest.h>

#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "app/program.h"
#include "app/scripted_run.h"
#include "w32x/clock.h"
#include "w32x/gdi_debug.h"
#include "w32x/headless.h"

#if defined(__SANITIZE_ADDRESS__)
#define SOAK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_UNDER_ASAN 1
#endif
#endif

namespace {

constexpr uint32_t kDefaultTicks = 1000000;
constexpr uint32_t kBaselineTicks = 10000;
// Not compared under AddressSanitizer, which keeps freed memory resident.
[[maybe_unused]] constexpr long kRssBound = 2L << 20;

uint64_t EnvNumber(const char* name, uint64_t fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtoull(text, nullptr, 0) : fallback;
}

long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

int WindowCount() {
  int count = static_cast<int>(w32x::FindTopLevelWindows().size());
  for (const HWND top : w32x::FindTopLevelWindows()) {
    EnumChildWindows(
        top, [](HWND, LPARAM n) { return ++*reinterpret_cast<int*>(n), TRUE; }, reinterpret_cast<LPARAM>(&count));
  }
  return count;
}

// The random input, one action after every few ticks.
class Soak {
 public:
  Soak(uint32_t ticks, uint64_t seed) : ticks_(ticks), random_(seed) {}

  // Runs from the host's idle handler: everything is painted and handled.
  void Step() {
    if (done_) {
      ADD_FAILURE() << "the program went on after its main window was closed";
      PostQuitMessage(1);
      return;
    }
    if (elapsed_ == 0) {
      gdiObjects_ = w32x::GdiLiveObjectCount();
      windows_ = WindowCount();
    }
    if (elapsed_ >= kBaselineTicks && rssBaseline_ == 0) rssBaseline_ = ResidentBytes();
    if (elapsed_ >= ticks_) {
      Finish();
      return;
    }
    const uint32_t ticks = std::min<uint32_t>(Uniform(1, 5), ticks_ - elapsed_);
    w32x::AdvanceVirtualClock(ticks * drawtest::TickPeriodMs);
    elapsed_ += ticks;
    Act();
  }

  uint32_t elapsed() const { return elapsed_; }

 private:
  uint32_t Uniform(uint32_t low, uint32_t high) { return std::uniform_int_distribution<uint32_t>(low, high)(random_); }

  void ClickIn(HWND window, int width, int height) {
    w32x::Click(window, static_cast<int>(Uniform(0, width - 1)), static_cast<int>(Uniform(0, height - 1)));
  }

  void Act() {
    switch (Uniform(0, 9)) {
      case 0:
        ClickIn(ToggleButton.Handle, 100, 30);
        break;
      case 1:
        ClickIn(Canvas1.Handle, 220, ClientHeight);
        break;
      case 2:
        ClickIn(Canvas2.Handle, FieldWidth, FieldHeight);
        break;
      case 3:
        ClickIn(Canvas3.Handle, 80, 80);
        break;
      case 4:
        ClickIn(LogoLabel.Handle, 80, 80);
        break;
      case 5:
        // The form's own area: right of canvas 2 and below canvas 3.
        w32x::Click(MainForm.Handle, static_cast<int>(Uniform(410, 501)), static_cast<int>(Uniform(95, 228)));
        break;
      case 6: {
        // Plain keys only: Alt and F10 would open the system keys' paths (Alt+F4 closes).
        static constexpr UINT keys[] = {VK_SPACE, VK_RETURN, VK_TAB, VK_ESCAPE, VK_LEFT, 'A', 'Z', '5', VK_F1, VK_F9};
        const UINT key = keys[Uniform(0, std::size(keys) - 1)];
        w32x::PressKey(key, key == VK_SPACE ? ' ' : key == VK_RETURN ? '\r' : 0);
        break;
      }
      default: {
        ControlRecord* const windows[] = {&MainForm, &LogoLabel, &ToggleButton, &Canvas1, &Canvas2, &Canvas3};
        const HWND window = windows[Uniform(0, std::size(windows) - 1)]->Handle;
        const BOOL erase = Uniform(0, 1);
        if (Uniform(0, 1)) {
          InvalidateRect(window, nullptr, erase);
        } else {
          const RECT part{static_cast<LONG>(Uniform(0, 100)), static_cast<LONG>(Uniform(0, 100)),
                          static_cast<LONG>(Uniform(100, 300)), static_cast<LONG>(Uniform(100, 300))};
          InvalidateRect(window, &part, erase);
        }
        break;
      }
    }
  }

  void Finish() {
    done_ = true;
    EXPECT_EQ(w32x::GdiLiveObjectCount(), gdiObjects_) << "GDI objects after start-up and at the end";
    EXPECT_EQ(WindowCount(), windows_) << "windows after start-up and at the end";
    EXPECT_EQ(Banner.SourceX, static_cast<int32_t>(elapsed_ % (LastBannerOffset + 1))) << "one step per tick";
    {
      const std::lock_guard<std::mutex> lock(BallLock);
      EXPECT_TRUE(PrevBallRadius >= MinBallRadius && PrevBallRadius <= MaxBallRadius) << PrevBallRadius;
      EXPECT_TRUE(PrevBallX > 0 && PrevBallX < FieldWidth && PrevBallY > 0 && PrevBallY < FieldHeight);
    }
    // The canvas and the caption still agree with the flag.
    EXPECT_EQ(IsWindowVisible(Canvas1.Handle) != FALSE, CanvasVisible == 1);
    const long rss = ResidentBytes();
    std::printf("soak: %u ticks; resident %ld KiB after %u ticks, %ld KiB at the end\n", elapsed_, rssBaseline_ / 1024,
                kBaselineTicks, rss / 1024);
#if defined(SOAK_UNDER_ASAN)
    // AddressSanitizer keeps freed memory in quarantine, so the resident size grows by
    // design; LeakSanitizer checks for lost memory at exit instead.
    std::printf("soak: resident size not compared under AddressSanitizer\n");
#else
    if (elapsed_ > kBaselineTicks) {
      EXPECT_LE(rss - rssBaseline_, kRssBound) << "resident memory grew";
    }
#endif
    w32x::RequestClose(MainForm.Handle);
  }

  const uint32_t ticks_;
  std::mt19937_64 random_;
  uint32_t elapsed_ = 0;
  bool done_ = false;
  int gdiObjects_ = 0;
  int windows_ = 0;
  long rssBaseline_ = 0;
};

TEST(Soak, AMillionTicksWithInputLeaveObjectsWindowsAndMemoryAsAfterStartUp) {
  const uint32_t ticks = static_cast<uint32_t>(EnvNumber("VELDRAW_SOAK_TICKS", kDefaultTicks));
  const uint64_t seed = EnvNumber("VELDRAW_SOAK_SEED", std::random_device{}());
  std::printf("soak: %u ticks, seed %" PRIu64 " (replay with VELDRAW_SOAK_SEED=%" PRIu64 ")\n", ticks, seed, seed);
  std::fflush(stdout);
  SCOPED_TRACE("VELDRAW_SOAK_SEED=" + std::to_string(seed));

  Soak soak(ticks, seed);
  std::vector<w32x::ScriptStep> steps;
  steps.push_back([] { ASSERT_TRUE(drawtest::DismissProbeBox()); });
  steps.push_back([&soak] { w32x::InstallHeadlessHost().SetIdleHandler([&soak] { soak.Step(); }); });
  // The start-up tick count comes from the seed too, and with it the ball's walk.
  EXPECT_EQ(drawtest::RunScripted(static_cast<uint32_t>(1000 + seed % 100000), std::move(steps)), 0);
  EXPECT_EQ(soak.elapsed(), ticks);
}

}  // namespace
