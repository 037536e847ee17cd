// The program's resources, embedded into this test the way the program embeds
// them, and found by the names the program uses.
#include <gtest/gtest.h>

#include <span>

#include "formats/bmp.h"
#include "formats/ico.h"
#include "win32.h"

namespace {

// Gives a view into the module's own image, not a copy, so nothing is freed and the bytes stay
// valid while the module is loaded. A name that isn't found gives an empty span.
std::span<const uint8_t> Resource(LPCSTR name, LPCSTR type) {
  HRSRC found = FindResourceA(GetModuleHandleA(nullptr), name, type);
  if (!found) return {};
  const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(nullptr, found)));
  return {bytes, SizeofResource(nullptr, found)};
}

// A failed parse is recorded without ending the test, as a fatal assertion can't be used in a
// function that returns a value. Callers therefore assert the size before they index any pixels.
formats::Dib Bitmap(LPCSTR name) {
  const formats::Result<formats::Dib> dib = formats::ParseDib(Resource(name, RT_BITMAP));
  EXPECT_TRUE(dib) << name << ": " << dib.error();
  return dib ? *dib : formats::Dib{};
}

// Every channel must reach 0x80 on its own: 0x80FF80 is light, 0x80FF7F is not, because of its
// blue.
bool IsLight(uint32_t xrgb) {
  return (xrgb >> 16 & 0xFF) >= 0x80 && (xrgb >> 8 & 0xFF) >= 0x80 && (xrgb & 0xFF) >= 0x80;
}

TEST(AppResources, BannerIsLightLetteringOnBlack) {
  const formats::Dib dib = Bitmap("velpic1");
  // Fatal, because the window below indexes with a fixed stride of 320 and 80 rows.
  ASSERT_EQ(dib.width, 320);
  ASSERT_EQ(dib.height, 80);
  EXPECT_EQ(dib.bit_count, 8);
  EXPECT_EQ(dib.palette_size, 256u);
  const std::vector<uint32_t> pixels = formats::ToXrgb(dib);
  EXPECT_EQ(pixels.front(), 0u);
  EXPECT_EQ(pixels.back(), 0u);
  for (uint32_t p : pixels) {
    ASSERT_TRUE(p == 0 || IsLight(p)) << std::hex << p;
  }
  // The 80-pixel window that slides over the banner shows something different at
  // every offset where it lies inside the picture.
  auto window = [&](int offset) {
    std::vector<uint32_t> w;
    for (int y = 0; y < 80; ++y) w.insert(w.end(), &pixels[y * 320 + offset], &pixels[y * 320 + offset + 80]);
    return w;
  };
  // The last pair is 239 and 240, and 240 + 80 = 320 is the right edge. Only neighbouring offsets
  // are compared, so each single step must change the picture.
  for (int offset = 0; offset < 240; ++offset) EXPECT_NE(window(offset), window(offset + 1)) << offset;
}

TEST(AppResources, LogoIsAPictureOnLightGrey) {
  const formats::Dib dib = Bitmap("vel_norix");
  ASSERT_EQ(dib.width, 80);
  ASSERT_EQ(dib.height, 80);
  EXPECT_EQ(dib.bit_count, 8);
  EXPECT_EQ(dib.palette_size, 256u);
  const std::vector<uint32_t> pixels = formats::ToXrgb(dib);
  const uint32_t ground = pixels[0];
  EXPECT_TRUE(IsLight(ground));
  EXPECT_EQ(ground >> 16 & 0xFF, ground & 0xFF);  // grey: equal channels
  EXPECT_EQ(ground >> 8 & 0xFF, ground & 0xFF);
  // With index row * 80 + column, these are the other three corners: 79, 6320 and 6399.
  for (size_t corner : {size_t{79}, size_t{80 * 79}, size_t{80 * 80 - 1}}) EXPECT_EQ(pixels[corner], ground);
  // The centre must differ, or a plain grey square would pass.
  EXPECT_NE(pixels[40 * 80 + 40], ground);
}

TEST(AppResources, IconGroupHoldsOneSixteenPixelTrueColourIcon) {
  const auto group = formats::ParseIconGroup(Resource("AppIco", RT_GROUP_ICON));
  ASSERT_TRUE(group) << group.error();
  ASSERT_EQ(group->size(), 1u);
  const formats::IconGroupEntry& entry = (*group)[0];
  EXPECT_EQ(entry.entry.width, 16);
  EXPECT_EQ(entry.entry.height, 16);
  EXPECT_EQ(entry.entry.bit_count, 24);

  // The group holds only a directory; its entry's id names the separate resource with the image.
  const std::span<const uint8_t> bytes = Resource(MAKEINTRESOURCEA(entry.id), RT_ICON);
  EXPECT_EQ(bytes.size(), entry.entry.bytes_in_res);
  const formats::Result<formats::IconImage> icon = formats::ParseIconImage(bytes);
  ASSERT_TRUE(icon) << icon.error();
  EXPECT_EQ(icon->color.width, 16);
  EXPECT_EQ(icon->color.height, 16);
  EXPECT_EQ(icon->color.bit_count, 24);
  // Checking both corners and the middle rules out a mask that is all transparent or all opaque.
  EXPECT_TRUE(icon->Transparent(0, 0));
  EXPECT_TRUE(icon->Transparent(15, 15));
  EXPECT_FALSE(icon->Transparent(8, 8));
}

}  // namespace
