// Whole-factor scaling: the factor each setting of the desktop asks for, and the blocks
// that a scaled rectangle becomes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "host/pixel_scale.h"

namespace {

// One row of the table below: a resolution and the whole factor expected for it, where 96 dpi is a
// factor of 1.
struct DpiCase {
  double dpi;
  int scale;
};

TEST(ScaleFromDpi, IsTheNearestWholeFactorWithHalvesRoundedDown) {
  // 144 / 96 is exactly 1.5 and rounds down to 1, while 144.5 is just above the half and gives 2;
  // 240 and 241 do the same around 2.5. The result stops at 4, though 960 would be 10, and doesn't
  // fall below 1 for a positive value. Zero and negative values give 0, which stands for no
  // answer.
  const DpiCase cases[] = {{96, 1},  {120, 1}, {144, 1}, {144.5, 2}, {168, 2}, {192, 2}, {240, 2},
                           {241, 3}, {288, 3}, {384, 4}, {960, 4},   {1, 1},   {0, 0},   {-96, 0}};
  for (const DpiCase& c : cases) EXPECT_EQ(host::ScaleFromDpi(c.dpi), c.scale) << c.dpi << " dpi";
}

TEST(ScaleFromXResources, ReadsXftDpiAmongOtherResources) {
  // The resource name has to match as a whole: a longer name with Xft.dpi at its start or its end
  // gives 0, as does a value that isn't a number.
  const struct {
    const char* resources;
    int scale;
  } cases[] = {
      {"Xft.dpi:\t192\n", 2},
      {"*customization:\t-color\nXft.antialias:\t1\nXft.dpi:\t288\nXft.hinting:\t1\n", 3},
      {"Xft.dpi:\t96", 1},  // the last line needs no newline
      {"Xft.dpi:\t144\n", 1},
      {"Xft.dpiX:\t192\nXcursor.size:\t48\n", 0},
      {"XXft.dpi:\t192\n", 0},
      {"Xft.dpi:\tlarge\n", 0},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(host::ScaleFromXResources(c.resources), c.scale) << c.resources;
  EXPECT_EQ(host::ScaleFromXResources(nullptr), 0);
}

// Sets (or, with nullopt, removes) an environment variable for one scope.
class ScopedVariable {
 public:
  // The old value is copied into a string because setenv may invalidate what getenv returned. The
  // name is kept as a bare pointer, so it must outlive the object; the callers pass literals.
  ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value->c_str(), 1) : unsetenv(name);
  }
  // An optional keeps "was unset" apart from "was empty", so either state is put back as it was.
  ~ScopedVariable() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(ScaleFromEnvironment, TakesVeldrawScaleFirstThenGdkScale) {
  // A usable VELDRAW_SCALE wins, even the 1 against GDK_SCALE 3. One that is empty or out of range
  // is passed over: "5" with GDK_SCALE 3 gives 3. GDK_SCALE is limited instead, so its "9" gives
  // 4.
  const struct {
    std::optional<std::string> own, gdk;
    int scale;
  } cases[] = {
      {std::nullopt, std::nullopt, 0},
      {"2", std::nullopt, 2},
      {"4", "1", 4},
      {"1", "3", 1},
      {std::nullopt, "2", 2},
      {"5", "3", 3},
      {"0", std::nullopt, 0},
      {"2x", std::nullopt, 0},
      {"", "2", 2},
      {std::nullopt, "9", 4},
      {std::nullopt, "-2", 0},
  };
  for (const auto& c : cases) {
    // Both variables are set or removed in every round, so the settings of the desktop that runs
    // the test can't leak into a case.
    ScopedVariable own("VELDRAW_SCALE", c.own);
    ScopedVariable gdk("GDK_SCALE", c.gdk);
    EXPECT_EQ(host::ScaleFromEnvironment(), c.scale)
        << "VELDRAW_SCALE " << c.own.value_or("unset") << ", GDK_SCALE " << c.gdk.value_or("unset");
  }
}

TEST(ScaleRect, MakesEachPixelABlockAndWritesNothingElse) {
  constexpr int kWidth = 7, kHeight = 5;
  std::vector<uint32_t> pixels(kWidth * kHeight);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0x00010203u * static_cast<uint32_t>(i + 1);
  // Rows of the source a little apart, as a view into a larger surface would be.
  std::vector<uint32_t> padded((kWidth + 3) * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) padded[y * (kWidth + 3) + x] = pixels[y * kWidth + x];
  }
  const host::PixelView view{padded.data(), kWidth, kHeight, (kWidth + 3) * 4};
  constexpr uint32_t kUntouched = 0xDEADBEEF;
  for (int scale = 1; scale <= host::kMaxScale; ++scale) {
    const host::Rect r{2, 1, 6, 4};
    // The target is wider than the block and has rows to spare on both sides.
    const int targetWidth = (r.right - r.left) * scale + 5;
    const int targetHeight = (r.bottom - r.top) * scale + 2;
    std::vector<uint32_t> target(targetWidth * targetHeight, kUntouched);
    // The block starts at row 1, column 1 of the target. That leaves a row above and below, one
    // column on the left and four on the right that must keep kUntouched.
    host::ScaleRect(view, r, scale, &target[targetWidth + 1], targetWidth * 4);
    for (int ty = 0; ty < targetHeight; ++ty) {
      for (int tx = 0; tx < targetWidth; ++tx) {
        const int bx = tx - 1, by = ty - 1;  // in the block
        const bool inBlock = bx >= 0 && by >= 0 && bx < (r.right - r.left) * scale && by < (r.bottom - r.top) * scale;
        // Maps a target pixel back to its source. At scale 2, (4, 3) is (3, 2) in the block, hence
        // one pixel right and one down from the rectangle's corner (2, 1): source pixel (3, 2),
        // index 17.
        const uint32_t want = inBlock ? pixels[(r.top + by / scale) * kWidth + r.left + bx / scale] : kUntouched;
        ASSERT_EQ(target[ty * targetWidth + tx], want)
            << "scale " << scale << ", first wrong pixel at (" << tx << ", " << ty << ")";
      }
    }
  }
}

// Plain integer division rounds towards zero and would turn -1 / 2 into 0, so a point just left of
// or above the window would land on its first pixel.
TEST(Unscale, RoundsTowardsMinusInfinity) {
  EXPECT_EQ(host::Unscale(0, 2), 0);
  EXPECT_EQ(host::Unscale(301, 2), 150);
  EXPECT_EQ(host::Unscale(5, 3), 1);
  EXPECT_EQ(host::Unscale(-1, 2), -1);
  EXPECT_EQ(host::Unscale(-2, 2), -1);
  EXPECT_EQ(host::Unscale(-3, 2), -2);
  EXPECT_EQ(host::Unscale(-7, 1), -7);
}

}  // namespace
