// LoadBitmapA, LoadIconA, LoadCursorA, LoadImageA and the icon calls, over resource
// tables registered for the test and the pictures the system draws itself.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "support/canvas.h"
#include "support/dib_fixtures.h"
#include "kernel/resource_table.h"
#include "w32x/gdi_debug.h"
#include "w32x/testing.h"
#include "win32.h"

namespace {

using fixtures::Bytes;
using testsupport::Canvas;

// The icon sizes come from the window system's metrics; it runs on the headless host.
class Headless : public ::testing::Environment {
 public:
  void SetUp() override { w32x::UseHeadlessTesting(); }
};
// Registration happens while the program's statics are set up, ahead of the first test. The
// pointer exists so that the call has somewhere to run; GoogleTest owns the environment and
// deletes it.
const auto* const kHeadless = ::testing::AddGlobalTestEnvironment(new Headless);

// The RT_ macros of the Windows headers are pointers made from these numbers, while the resource
// table takes the bare integers.
constexpr uint16_t kRtBitmap = 2;
constexpr uint16_t kRtIcon = 3;
constexpr uint16_t kRtGroupIcon = 14;

// An RT_GROUP_ICON: the directory of square images with their RT_ICON ids.
Bytes IconGroup(const std::vector<std::pair<int, uint16_t>>& images, uint16_t bitCount) {
  Bytes b;
  fixtures::Put16(b, 0);
  fixtures::Put16(b, 1);
  fixtures::Put16(b, static_cast<uint32_t>(images.size()));
  for (const auto& [size, id] : images) {
    b.push_back(static_cast<uint8_t>(size));
    b.push_back(static_cast<uint8_t>(size));
    b.push_back(0);
    b.push_back(0);
    fixtures::Put16(b, 1);
    fixtures::Put16(b, bitCount);
    fixtures::Put32(b, 0);
    fixtures::Put16(b, id);
  }
  return b;
}

const std::vector<uint32_t> kIconColours = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00808080};

// A small module's worth of resources, registered around each test. The table entries point into
// the byte vectors held here, so these must not be resized or reassigned between SetUp and
// TearDown.
class Images : public ::testing::Test {
 protected:
  void SetUp() override {
    fixtures::DibSpec spec;
    spec.width = 4;
    spec.height = 3;
    spec.bit_count = 8;
    bitmap8 = fixtures::PackedDib(spec, {0, 1, 2, 3, 10, 20, 30, 40, 255, 254, 253, 252});
    truncated = bitmap8;
    // The pixels are 12 bytes, 4 x 3 at one byte each, so losing 5 leaves the header and palette
    // whole but the rows short.
    truncated.resize(truncated.size() - 5);
    icon16 = fixtures::IconImage(16, 24, kIconColours);
    icon32 = fixtures::IconImage(32, 24, kIconColours);
    group_both = IconGroup({{16, 1}, {32, 2}}, 24);
    group_small = IconGroup({{16, 1}}, 24);
    // No RT_ICON 77 is registered, so this group is well formed but leads nowhere.
    group_missing = IconGroup({{32, 77}}, 24);
    // An entry goes by its name, or by its number when the name is null. The group directories
    // refer to the icons by the numbers 1 and 2.
    table = {
        {nullptr, kRtBitmap, "PIC8", 0, bitmap8.data(), static_cast<uint32_t>(bitmap8.size())},
        {nullptr, kRtBitmap, "BROKEN", 0, truncated.data(), static_cast<uint32_t>(truncated.size())},
        {nullptr, kRtIcon, nullptr, 1, icon16.data(), static_cast<uint32_t>(icon16.size())},
        {nullptr, kRtIcon, nullptr, 2, icon32.data(), static_cast<uint32_t>(icon32.size())},
        {nullptr, kRtGroupIcon, "BOTH", 0, group_both.data(), static_cast<uint32_t>(group_both.size())},
        {nullptr, kRtGroupIcon, "SMALL", 0, group_small.data(), static_cast<uint32_t>(group_small.size())},
        {nullptr, kRtGroupIcon, "MISSING", 0, group_missing.data(), static_cast<uint32_t>(group_missing.size())},
    };
    kernel::RegisterResources(table.data(), table.size());
    module = GetModuleHandleA(nullptr);
  }
  // The table is identified by the address it was registered with, so the vector must not have
  // moved since then.
  void TearDown() override { kernel::UnregisterResources(table.data()); }

  // The colour and mask bitmaps of an icon, read back.
  void ReadIcon(HICON icon, w32x::PixelImage* color, w32x::PixelImage* mask, ICONINFO* infoOut = nullptr) {
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    ASSERT_TRUE(w32x::ReadPixels(info.hbmColor, color));
    ASSERT_TRUE(w32x::ReadPixels(info.hbmMask, mask));
    if (infoOut) *infoOut = info;
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
  }

  Bytes bitmap8, truncated, icon16, icon32, group_both, group_small, group_missing;
  std::vector<kernel::ResourceEntry> table;
  HMODULE module = nullptr;
};

TEST_F(Images, LoadBitmapGivesA32BitDisplayBitmapOfAnyResourceDepth) {
  // The resource is registered as "PIC8", so this also shows that names match without regard to
  // case.
  const HBITMAP bitmap = LoadBitmapA(module, "pic8");
  ASSERT_NE(bitmap, nullptr);
  BITMAP bm{};
  ASSERT_EQ(GetObjectA(bitmap, sizeof(bm), &bm), static_cast<int>(sizeof(bm)));
  EXPECT_EQ(bm.bmWidth, 4);
  EXPECT_EQ(bm.bmHeight, 3);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  EXPECT_EQ(bm.bmBits, nullptr) << "a DDB, not a DIB section";
  w32x::PixelImage pixels;
  ASSERT_TRUE(w32x::ReadPixels(bitmap, &pixels));
  // These are the palette indices given to the fixture, top row first. Entry 6, index 30, is the
  // pixel at x = 6 % 4 = 2, y = 6 / 4 = 1.
  const uint32_t indices[] = {0, 1, 2, 3, 10, 20, 30, 40, 255, 254, 253, 252};
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(pixels.At(i % 4, i / 4), fixtures::PaletteXrgb(indices[i])) << "pixel " << i;
  }
  EXPECT_TRUE(DeleteObject(bitmap));
}

TEST_F(Images, BitmapsThatAreMissingOrMalformedAreNotLoaded) {
  // The count is taken first and compared at the end, so a load that fails halfway and leaves a
  // bitmap behind is noticed.
  const int bitmaps = w32x::GdiLiveObjectCount(OBJ_BITMAP);
  EXPECT_EQ(LoadBitmapA(module, "nothing"), nullptr);
  EXPECT_EQ(LoadBitmapA(module, "broken"), nullptr);
  EXPECT_EQ(LoadBitmapA(module, nullptr), nullptr);
  // A null instance asks the system; it has no bitmap 1 and no names.
  EXPECT_EQ(LoadBitmapA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
  EXPECT_EQ(LoadBitmapA(nullptr, "pic8"), nullptr);
  EXPECT_EQ(w32x::GdiLiveObjectCount(OBJ_BITMAP), bitmaps);
}

TEST(SystemBitmaps, ArrowsAndTheCheckMarkAreDrawnTheOthersAreNull) {
  struct Case {
    int id;
    int size;
  };
  for (const Case k : {Case{OBM_UPARROW, 16}, Case{OBM_DNARROW, 16}, Case{OBM_LFARROW, 16}, Case{OBM_RGARROW, 16},
                       Case{OBM_COMBO, 16}, Case{OBM_CHECK, 13}}) {
    const HBITMAP bitmap = LoadBitmapA(nullptr, MAKEINTRESOURCEA(k.id));
    ASSERT_NE(bitmap, nullptr) << k.id;
    BITMAP bm{};
    GetObjectA(bitmap, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmWidth, k.size);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    w32x::PixelImage pixels;
    ASSERT_TRUE(w32x::ReadPixels(bitmap, &pixels));
    // Integer halves give pixel 8 of the 16-pixel pictures and pixel 6 of the 13-pixel check mark.
    EXPECT_EQ(pixels.At(k.size / 2, k.size / 2), 0u) << "black glyph in the middle of " << k.id;
    DeleteObject(bitmap);
  }
  EXPECT_EQ(LoadBitmapA(nullptr, MAKEINTRESOURCEA(OBM_CLOSE)), nullptr);
}

TEST_F(Images, LoadIconPicksTheImageNearestTheSystemSize) {
  const HICON icon = LoadIconA(module, "both");
  ASSERT_NE(icon, nullptr);
  w32x::PixelImage color, mask;
  ICONINFO info{};
  ReadIcon(icon, &color, &mask, &info);
  EXPECT_TRUE(info.fIcon);
  // An icon's hot spot is its centre: 32 / 2 = 16.
  EXPECT_EQ(info.xHotspot, 16u);
  ASSERT_EQ(color.width, 32);
  ASSERT_EQ(color.height, 32);
  // Every pixel is compared with the 32-pixel source, so a 16-pixel image stretched to 32 would
  // not pass.
  const std::vector<uint32_t> expected = fixtures::Picture(32, 32, kIconColours);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      ASSERT_EQ(color.At(x, y), expected[static_cast<size_t>(y) * 32 + x]) << x << "," << y;
      ASSERT_EQ(mask.At(x, y), fixtures::MaskPattern(x, y) ? 0x00FFFFFFu : 0u) << x << "," << y;
    }
  }
  // Loading again gives the same shared icon, which DestroyIcon leaves alone.
  EXPECT_EQ(LoadIconA(module, "BOTH"), icon);
  EXPECT_TRUE(DestroyIcon(icon));
  // DestroyIcon reported success above, yet the handle must still work, because the icon is
  // shared. The bitmaps handed out by this call are the test's own to delete.
  EXPECT_TRUE(GetIconInfo(icon, &info));
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
}

TEST_F(Images, LoadIconScalesASmallerImageToTheSystemSize) {
  const HICON icon = LoadIconA(module, "small");
  ASSERT_NE(icon, nullptr);
  w32x::PixelImage color, mask;
  ReadIcon(icon, &color, &mask);
  ASSERT_EQ(color.width, 32);
  const std::vector<uint32_t> source = fixtures::Picture(16, 16, kIconColours);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      // Doubling repeats each source pixel as a 2 x 2 block: (5, 7) on the icon comes from (2, 3)
      // in the picture.
      ASSERT_EQ(color.At(x, y), source[static_cast<size_t>(y / 2) * 16 + x / 2]) << x << "," << y;
      // The mask is scaled in the same way; otherwise the transparent pixels would no longer lie
      // over their colours.
      ASSERT_EQ(mask.At(x, y) != 0, fixtures::MaskPattern(x / 2, y / 2)) << x << "," << y;
    }
  }
}

TEST_F(Images, LoadImageTakesTheRequestedSizeOrTheImagesOwn) {
  struct Case {
    int cx, cy;
    UINT flags;
    int width;
  };
  // The 16 and 32 cases match an image in the group, while 24 and 20 have to be scaled. With zero
  // sizes, LR_DEFAULTSIZE brings in the system's 32.
  for (const Case k : {Case{16, 16, 0, 16}, Case{32, 32, 0, 32}, Case{24, 24, 0, 24}, Case{0, 0, LR_DEFAULTSIZE, 32},
                       Case{20, 20, LR_SHARED, 20}}) {
    const auto icon = static_cast<HICON>(LoadImageA(module, "both", IMAGE_ICON, k.cx, k.cy, k.flags));
    ASSERT_NE(icon, nullptr);
    w32x::PixelImage color, mask;
    ReadIcon(icon, &color, &mask);
    EXPECT_EQ(color.width, k.width) << k.cx << " flags " << k.flags;
    // This holds for the LR_SHARED case as well: destroying a shared icon reports success.
    EXPECT_EQ(DestroyIcon(icon), TRUE);
  }
  const auto own = static_cast<HICON>(LoadImageA(module, "small", IMAGE_ICON, 0, 0, 0));
  w32x::PixelImage color, mask;
  ReadIcon(own, &color, &mask);
  EXPECT_EQ(color.width, 16) << "no size and no LR_DEFAULTSIZE: the image's own";
  DestroyIcon(own);
  // The type 99 is none of bitmap, icon and cursor.
  EXPECT_EQ(LoadImageA(module, "both", 99, 0, 0, 0), nullptr);
}

// A requested size past what a bitmap may hold is refused with a null handle, for
// every kind of picture, before any memory is set aside for its pixels; a large size
// within it still loads.
TEST_F(Images, LoadImageRefusesASizePastTheBitmapLimit) {
  struct Case {
    const char* name;
    bool system;  // the system's own picture (null instance)
    LPCSTR resource;
    UINT type;
  };
  const Case cases[] = {
      {"bitmap", false, "pic8", IMAGE_BITMAP},
      {"icon", false, "both", IMAGE_ICON},
      {"system icon", true, IDI_APPLICATION, IMAGE_ICON},
      {"system cursor", true, IDC_ARROW, IMAGE_CURSOR},
  };
  // The first two pairs have products that don't fit in 32 bits. The last two put one side past
  // the limit with a small other side, so each side has to be checked by itself.
  const std::pair<int, int> sizes[] = {{1 << 20, 1 << 20}, {INT_MAX, INT_MAX}, {INT_MAX, 16}, {16, INT_MAX}};
  for (const Case& k : cases) {
    const HINSTANCE instance = k.system ? nullptr : module;
    for (const auto& [cx, cy] : sizes) {
      // The error is cleared for each call, so a code left by the previous size can't satisfy the
      // check.
      SetLastError(ERROR_SUCCESS);
      HANDLE image = nullptr;
      // The assignment sits inside the macro and the handle starts null, so an exception is
      // reported here and the loop still goes on.
      EXPECT_NO_THROW(image = LoadImageA(instance, k.resource, k.type, cx, cy, 0)) << k.name;
      EXPECT_EQ(image, nullptr) << k.name << " at " << cx << " x " << cy;
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY)) << k.name;
    }
    const HANDLE large = LoadImageA(instance, k.resource, k.type, 1024, 768, 0);
    EXPECT_NE(large, nullptr) << k.name;
    // Bitmaps are GDI objects and icons and cursors are not, so each kind is freed by its own
    // call.
    if (k.type == IMAGE_BITMAP) {
      BITMAP b{};
      ASSERT_TRUE(GetObjectA(large, sizeof b, &b));
      EXPECT_EQ(b.bmWidth, 1024);
      EXPECT_EQ(b.bmHeight, 768);
      DeleteObject(large);
    } else {
      DestroyIcon(static_cast<HICON>(large));
    }
  }
}

TEST_F(Images, IconsThatAreMissingOrBrokenAreNotLoaded) {
  EXPECT_EQ(LoadIconA(module, "nothing"), nullptr);
  EXPECT_EQ(LoadIconA(module, "missing"), nullptr) << "the group names an RT_ICON that is not there";
  EXPECT_EQ(LoadIconA(module, "pic8"), nullptr) << "a bitmap is no icon group";
}

// AND with the mask, then XOR with the colour: where the mask is set the screen is
// XORed with the colour bits, elsewhere the colour replaces it.
TEST_F(Images, DrawIconExAppliesTheMaskThenTheColour) {
  // The group has a 16-pixel image, so the icon is not scaled and can be compared pixel by pixel
  // with the picture.
  const auto icon = static_cast<HICON>(LoadImageA(module, "both", IMAGE_ICON, 16, 16, 0));
  ASSERT_NE(icon, nullptr);
  const std::vector<uint32_t> colours = fixtures::Picture(16, 16, kIconColours);
  constexpr uint32_t kBackground = 0x00123456;
  struct Case {
    UINT flags;
    const char* name;
  };
  for (const Case k : {Case{DI_NORMAL, "normal"}, Case{DI_MASK, "mask"}, Case{DI_IMAGE, "image"}}) {
    Canvas c(20, 20, testsupport::ColorOf(kBackground));
    // Zero sizes without DI_DEFAULTSIZE mean the icon's own size, so it covers x from 2 to 17 and
    // y from 3 to 18.
    EXPECT_TRUE(DrawIconEx(c.dc(), 2, 3, icon, 0, 0, 0, nullptr, k.flags));
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        // True means the mask bit is set, so the screen shows through there.
        const bool clear = fixtures::MaskPattern(x, y);
        const uint32_t colour = colours[static_cast<size_t>(y) * 16 + x];
        uint32_t expected = 0;
        switch (k.flags) {
          case DI_NORMAL:
            // The mask's AND keeps the screen where it is set and blackens it elsewhere. The
            // colour's XOR then mixes with the kept pixels and stands unchanged on the black ones.
            expected = clear ? (kBackground ^ colour) : colour;
            break;
          case DI_MASK:
            // Drawn without the colour, the mask shows itself: white where set, black where clear.
            expected = clear ? 0x00FFFFFF : 0;
            break;
          case DI_IMAGE:
            expected = colour;
            break;
        }
        ASSERT_EQ(c.XrgbAt(2 + x, 3 + y), expected) << k.name << " at " << x << "," << y;
      }
    }
    EXPECT_EQ(c.XrgbAt(0, 0), kBackground);
    // These are the nearest pixels past the icon's last column and row, so drawing one too many
    // would show.
    EXPECT_EQ(c.XrgbAt(18, 19), kBackground);
  }
  // Stretched to twice the size, and with a background brush under it.
  Canvas c(40, 40, testsupport::ColorOf(kBackground));
  const HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  // The brush fills the 32 x 32 area before the icon goes on, so masked pixels mix with white and
  // not with the canvas colour.
  EXPECT_TRUE(DrawIconEx(c.dc(), 0, 0, icon, 32, 32, 0, white, DI_NORMAL));
  EXPECT_EQ(c.XrgbAt(0, 0), 0x00FFFFFFu ^ colours[0]) << "(0, 0) is masked: white XOR its colour";
  // At twice the size (3, 1) comes from source pixel (1, 0), which is entry 1 of the picture. It
  // is not masked, so its colour appears as it is.
  EXPECT_EQ(c.XrgbAt(3, 1), colours[1]);
  EXPECT_EQ(c.XrgbAt(32, 32), kBackground);
  DestroyIcon(icon);
}

TEST(Icons, CreateIconIndirectCopiesTheBitmapsAndDestroyIconEndsTheHandle) {
  const int bitmaps = w32x::GdiLiveObjectCount(OBJ_BITMAP);
  // Rows run from the top: red and green, then blue and white.
  const uint32_t colourBits[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF};
  const HBITMAP colour = CreateBitmap(2, 2, 1, 32, colourBits);
  // The leftmost pixel is the highest bit, so 0x40 sets x = 1 in the first row and 0x80 sets x = 0
  // in the second.
  const uint8_t maskBits[4] = {0x40, 0, 0x80, 0};  // rows padded to 16 bits: (1, 0) and (0, 1) clear
  const HBITMAP mask = CreateBitmap(2, 2, 1, 1, maskBits);
  ICONINFO info{TRUE, 0, 0, mask, colour};
  const HICON icon = CreateIconIndirect(&info);
  ASSERT_NE(icon, nullptr);
  // The source bitmaps go before the icon is read back, so the checks below can pass only if the
  // icon holds copies.
  DeleteObject(colour);
  DeleteObject(mask);

  ICONINFO back{};
  ASSERT_TRUE(GetIconInfo(icon, &back));
  w32x::PixelImage c, m;
  ASSERT_TRUE(w32x::ReadPixels(back.hbmColor, &c));
  ASSERT_TRUE(w32x::ReadPixels(back.hbmMask, &m));
  EXPECT_EQ(c.pixels, (std::vector<uint32_t>{0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF}));
  // The two set mask bits read back as white, at (1, 0) and (0, 1).
  EXPECT_EQ(m.pixels, (std::vector<uint32_t>{0, 0x00FFFFFF, 0x00FFFFFF, 0}));
  // The hot spot given was (0, 0), but with fIcon set the centre is used in its place: 2 / 2 = 1.
  EXPECT_EQ(back.xHotspot, 1u);
  DeleteObject(back.hbmColor);
  DeleteObject(back.hbmMask);

  EXPECT_TRUE(DestroyIcon(icon));
  // The icon is not shared, so the first call ended it, and later uses of the handle fail without
  // drawing.
  EXPECT_FALSE(DestroyIcon(icon));
  EXPECT_FALSE(GetIconInfo(icon, &back));
  {
    // The canvas lives in its own block so that it is gone before the bitmaps are counted below.
    Canvas canvas(4, 4, RGB(255, 255, 255));
    EXPECT_FALSE(DrawIconEx(canvas.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(canvas.CountXrgb(0x00FFFFFF), 16);
  }
  EXPECT_EQ(w32x::GdiLiveObjectCount(OBJ_BITMAP), bitmaps) << "the icon's bitmaps went with it";
}

TEST(Icons, RefusesHandlesThatNameNoIcon) {
  ICONINFO info{};
  EXPECT_EQ(CreateIconIndirect(nullptr), nullptr);
  info.fIcon = TRUE;
  // The zeroed structure has fIcon set but a null hbmMask, and an icon can't be made without one.
  EXPECT_EQ(CreateIconIndirect(&info), nullptr) << "no mask";
  const HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, nullptr);
  // The candidates are null, a live handle of another kind and two made-up values. The live bitmap
  // matters most: DestroyIcon must refuse it without deleting it.
  for (HICON bogus : {static_cast<HICON>(nullptr), reinterpret_cast<HICON>(bitmap),
                      reinterpret_cast<HICON>(static_cast<uintptr_t>(0x000C0001)),
                      reinterpret_cast<HICON>(static_cast<uintptr_t>(0xDEADBEEF))}) {
    EXPECT_FALSE(GetIconInfo(bogus, &info));
    EXPECT_FALSE(DestroyIcon(bogus));
    Canvas c(4, 4, RGB(255, 255, 255));
    EXPECT_FALSE(DrawIcon(c.dc(), 0, 0, bogus));
  }
  EXPECT_EQ(GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP)) << "DestroyIcon left the bitmap alone";
  DeleteObject(bitmap);
}

TEST(SystemImages, IconsAndCursorsAreValidDrawableHandles) {
  const LPCSTR icons[] = {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK, IDI_WINLOGO};
  for (LPCSTR id : icons) {
    const HICON icon = LoadIconA(nullptr, id);
    ASSERT_NE(icon, nullptr) << reinterpret_cast<uintptr_t>(id);
    // System icons are shared: asking again gives the same handle, so the test doesn't destroy
    // them.
    EXPECT_EQ(LoadIconA(nullptr, id), icon) << "shared";
    Canvas c(32, 32, testsupport::ColorOf(0x00123456));
    EXPECT_TRUE(DrawIcon(c.dc(), 0, 0, icon));
    // Together the two counts say that the icon paints part of the 32 x 32 canvas but not all of
    // it, without fixing its look.
    EXPECT_LT(c.CountXrgb(0x00123456), 32 * 32) << "something was drawn";
    EXPECT_GT(c.CountXrgb(0x00123456), 0) << "the corners stay transparent";
  }
  const LPCSTR cursors[] = {IDC_ARROW,    IDC_IBEAM,  IDC_WAIT,   IDC_CROSS,   IDC_UPARROW, IDC_SIZENWSE,
                            IDC_SIZENESW, IDC_SIZEWE, IDC_SIZENS, IDC_SIZEALL, IDC_NO,      IDC_HAND};
  for (LPCSTR id : cursors) {
    const HCURSOR cursor = LoadCursorA(nullptr, id);
    ASSERT_NE(cursor, nullptr) << reinterpret_cast<uintptr_t>(id);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    // Cursors travel through the same calls as icons, and this flag tells the two apart.
    EXPECT_FALSE(info.fIcon);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    Canvas c(32, 32, testsupport::ColorOf(0x00123456));
    EXPECT_TRUE(DrawIcon(c.dc(), 0, 0, cursor));
    EXPECT_LT(c.CountXrgb(0x00123456), 32 * 32);
  }
  ICONINFO arrow{};
  ASSERT_TRUE(GetIconInfo(LoadCursorA(nullptr, IDC_ARROW), &arrow));
  // The arrow points with its tip in the top-left corner, so its hot spot is (0, 0) and not the
  // centre an icon would have.
  EXPECT_EQ(arrow.xHotspot, 0u);
  EXPECT_EQ(arrow.yHotspot, 0u);
  DeleteObject(arrow.hbmColor);
  DeleteObject(arrow.hbmMask);

  // With a null instance only the system's own ids are known, so a stray number and a name both
  // give null.
  EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
  EXPECT_EQ(LoadIconA(nullptr, "AppIco"), nullptr);
  EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(32600)), nullptr);
}

}  // namespace

namespace {

// Pictures written to files for LoadImageA's LR_LOADFROMFILE.
class ImageFiles : public ::testing::Test {
 protected:
  // The process id keeps test programs running side by side out of each other's files. Within one
  // test the names must differ, or a later file replaces an earlier one. The path is remembered
  // for TearDown to remove.
  std::string Write(const std::string& name, const Bytes& bytes) {
    const std::string path = ::testing::TempDir() + "veldraw_image_" + std::to_string(getpid()) + "_" + name;
    FILE* f = fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    // An empty vector may have a null data pointer, so nothing is written and the file is left
    // with zero length.
    if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    paths_.push_back(path);
    return path;
  }
  void TearDown() override {
    for (const std::string& p : paths_) remove(p.c_str());
  }

  // The result of GetObjectA is the number of bytes filled in, so a full BITMAP shows that the
  // handle names a bitmap.
  static BITMAP Info(HANDLE bitmap) {
    BITMAP bm{};
    EXPECT_EQ(GetObjectA(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
    return bm;
  }

  std::vector<std::string> paths_;
};

// Returns -1 for a handle that is no icon, which no expected width can equal. A black and white
// icon has no colour bitmap, so its mask is measured; only the height differs there. Both bitmaps
// are the caller's and are deleted.
int IconWidthOf(HICON icon) {
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return -1;
  BITMAP bm{};
  GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return bm.bmWidth;
}

// Twelve palette indices for the 4 x 3 picture of Spec8, top row first.
const std::vector<uint32_t> kIndices = {0, 1, 2, 3, 10, 20, 30, 40, 255, 254, 253, 252};

fixtures::DibSpec Spec8() {
  fixtures::DibSpec spec;
  spec.width = 4;
  spec.height = 3;
  spec.bit_count = 8;
  return spec;
}

TEST_F(ImageFiles, BmpFilesLoadAsDisplayBitmapsSectionsOrMonochrome) {
  const std::string path = Write("pic8.bmp", fixtures::BmpFile(Spec8(), kIndices, 6));
  const HANDLE plain = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(Info(plain).bmBitsPixel, 32);
  w32x::PixelImage pixels;
  ASSERT_TRUE(w32x::ReadPixels(static_cast<HBITMAP>(plain), &pixels));
  // The file's 8-bit indices have become colours, so each pixel is compared with its palette
  // entry: pixel 4 is (0, 1) and must show entry 10.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(pixels.At(i % 4, i / 4), fixtures::PaletteXrgb(kIndices[i])) << i;

  // The file's own format in a DIB section, its rows as stored.
  const HANDLE section = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
  ASSERT_NE(section, nullptr);
  DIBSECTION ds{};
  EXPECT_EQ(GetObjectA(section, sizeof ds, &ds), static_cast<int>(sizeof ds));
  // The section keeps the file's 8 bits per pixel, where the plain load gave 32.
  EXPECT_EQ(ds.dsBm.bmBitsPixel, 8);
  EXPECT_NE(ds.dsBm.bmBits, nullptr);
  w32x::PixelImage same;
  ASSERT_TRUE(w32x::ReadPixels(static_cast<HBITMAP>(section), &same));
  // Reading goes through the section's palette, so both forms must give the same colours although
  // they are stored differently.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(same.At(i % 4, i / 4), pixels.At(i % 4, i / 4)) << i;

  // Scaled to cx x cy, and in black and white.
  const HANDLE scaled = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 8, 9, LR_LOADFROMFILE);
  ASSERT_NE(scaled, nullptr);
  EXPECT_EQ(Info(scaled).bmWidth, 8);
  EXPECT_EQ(Info(scaled).bmHeight, 9);
  const HANDLE mono = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_MONOCHROME);
  ASSERT_NE(mono, nullptr);
  EXPECT_EQ(Info(mono).bmBitsPixel, 1);
  w32x::PixelImage bw;
  ASSERT_TRUE(w32x::ReadPixels(static_cast<HBITMAP>(mono), &bw));
  for (int i = 0; i < 12; ++i) {
    const uint32_t c = fixtures::PaletteXrgb(kIndices[i]);
    // White begins where the three channels average 128, a sum of 384: 0x00808080 adds up to
    // exactly 384 and is white, 0x007F7F7F gives 381 and is black.
    const bool white = ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) >= 384;
    // The top byte is masked off, so only the colour is compared.
    EXPECT_EQ(bw.At(i % 4, i / 4) & 0x00FFFFFF, white ? 0x00FFFFFFu : 0u) << i;
  }
  for (HANDLE h : {plain, section, scaled, mono}) EXPECT_TRUE(DeleteObject(h));
}

TEST_F(ImageFiles, MissingAndMalformedFilesGiveNullAndTheReason) {
  Bytes truncated = fixtures::BmpFile(Spec8(), kIndices);
  // The headers are intact and just the last 3 bytes of the pixels are gone.
  truncated.resize(truncated.size() - 3);
  Bytes wrongMagic = fixtures::BmpFile(Spec8(), kIndices);
  wrongMagic[0] = 'X';
  const Bytes icon = fixtures::IcoFile({{16, fixtures::IconImage(16, 24, kIconColours)}});
  struct Case {
    const char* what;
    std::string path;
    UINT type;
    DWORD error;
  };
  // A file that isn't there has its own error, while each file that exists but can't be used
  // reports 13. The last three are whole files of the wrong kind for the type asked for.
  const Case cases[] = {
      {"missing", ::testing::TempDir() + "veldraw_no_such_picture.bmp", IMAGE_BITMAP, ERROR_FILE_NOT_FOUND},
      {"empty", Write("empty.bmp", {}), IMAGE_BITMAP, 13},
      {"truncated", Write("truncated.bmp", truncated), IMAGE_BITMAP, 13},
      {"not a BMP", Write("magic.bmp", wrongMagic), IMAGE_BITMAP, 13},
      {"an icon as a bitmap", Write("icon.ico", icon), IMAGE_BITMAP, 13},
      {"an icon file as a cursor", Write("icon2.ico", icon), IMAGE_CURSOR, 13},
      {"a bitmap as an icon", Write("bitmap.ico", fixtures::BmpFile(Spec8(), kIndices)), IMAGE_ICON, 13},
  };
  const int bitmaps = w32x::GdiLiveObjectCount(OBJ_BITMAP);
  for (const Case& c : cases) {
    // Clearing the error first makes sure that the code checked comes from this load.
    SetLastError(0);
    EXPECT_EQ(LoadImageA(nullptr, c.path.c_str(), c.type, 0, 0, LR_LOADFROMFILE), nullptr) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
  // With LR_LOADFROMFILE the name must be a path, so a resource number is refused.
  EXPECT_EQ(LoadImageA(nullptr, MAKEINTRESOURCEA(1), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(w32x::GdiLiveObjectCount(OBJ_BITMAP), bitmaps);
}

TEST_F(ImageFiles, IcoAndCurFilesGiveIconsAndCursorsOfTheNearestImage) {
  const Bytes ico = fixtures::IcoFile(
      {{16, fixtures::IconImage(16, 24, kIconColours)}, {32, fixtures::IconImage(32, 24, kIconColours)}});
  const std::string icoPath = Write("two.ico", ico);
  const auto small = static_cast<HICON>(LoadImageA(nullptr, icoPath.c_str(), IMAGE_ICON, 16, 16, LR_LOADFROMFILE));
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(IconWidthOf(small), 16);
  // Zero sizes with LR_DEFAULTSIZE ask for the system's icon width, so the expected value is read
  // from the metrics.
  const auto system =
      static_cast<HICON>(LoadImageA(nullptr, icoPath.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE));
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(IconWidthOf(system), GetSystemMetrics(SM_CXICON));

  // A cursor file: type 2, the hot spot in place of planes and bit count.
  Bytes cur = fixtures::IcoFile({{32, fixtures::IconImage(32, 24, kIconColours)}});
  // The type word is at offset 2 of the file header, and 2 there makes the icon file a cursor
  // file.
  fixtures::Set16(cur, 2, 2);
  // The header is 6 bytes long and the first entry follows it. Its words at 4 and 6, bytes 10 and
  // 12 of the file, are the hot spot: here (3, 5).
  fixtures::Set16(cur, 6 + 4, 3);
  fixtures::Set16(cur, 6 + 6, 5);
  const std::string curPath = Write("arrow.cur", cur);
  const auto cursor = static_cast<HCURSOR>(LoadImageA(nullptr, curPath.c_str(), IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(cursor, nullptr);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(cursor, &info));
  EXPECT_FALSE(info.fIcon);
  // The file's hot spot is kept as it is, unlike an icon's, which would be the centre at 16.
  EXPECT_EQ(info.xHotspot, 3u);
  EXPECT_EQ(info.yHotspot, 5u);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  // None of these was loaded with LR_SHARED, so the test owns the handles and has to end them.
  EXPECT_TRUE(DestroyIcon(small));
  EXPECT_TRUE(DestroyIcon(system));
  EXPECT_TRUE(DestroyCursor(cursor));
}

}  // namespace
