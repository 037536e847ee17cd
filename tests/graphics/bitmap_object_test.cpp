// Bitmap objects: the DIB section they make, what the system tells about a bitmap,
// replacing it by a resource, clearing the pixel memory, and the blit.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "canvas_fixture.h"
#include "controls/control_record.h"
#include "controls/object_pointers.h"
#include "core/process_context.h"
#include "graphics/bitmap_object.h"
#include "kernel/resource_table.h"

namespace {

using Lines = std::vector<std::string>;

// Checks one global bitmap object through GDI: the DIB section made from its header, the fields
// read back from a bitmap, the bytes cleared, and the handles kept or deleted. SetUp gives the
// object a memory DC and makes it current; MakeBitmap selects a new bitmap into that DC, and
// QueryBitmap brings the header and pixel pointer in the object up to date. ClearBitmap works from
// those fields, so one test can point them at a buffer of its own. SetUp replaces only the memory
// DC, and the other fields keep what the global holds.
BitmapObject Bitmap;
// Passed to DrawBitmap as the control to draw on; the last test compares its address with
// CurrentObject.
ControlRecord Canvas;

class BitmapObjectTest : public CanvasFixture {
 protected:
  // The base SetUp runs first because it sets CanvasDc, the DC on which DrawBitmap is recorded.
  void SetUp() override {
    CanvasFixture::SetUp();
    AppInstance = GetModuleHandleA(nullptr);
    CurrentObject = &Bitmap;
    Bitmap.MemoryDc = CreateCompatibleDC(nullptr);
  }
};

TEST_F(BitmapObjectTest, LoadsWithA64By64By16HeaderAndSrcCopy) {
  // A local object shows the defaults whatever has been stored in the global one.
  const BitmapObject fresh;
  EXPECT_EQ(fresh.Header.biSize, 40u);
  EXPECT_EQ(fresh.Header.biWidth, 64);
  EXPECT_EQ(fresh.Header.biHeight, 64);
  EXPECT_EQ(fresh.Header.biPlanes, 1);
  EXPECT_EQ(fresh.Header.biBitCount, 16);
  EXPECT_EQ(fresh.Header.biCompression, static_cast<DWORD>(BI_RGB));
  EXPECT_EQ(fresh.BlitWidth, 64);
  EXPECT_EQ(fresh.BlitHeight, 64);
  EXPECT_EQ(fresh.RasterOp, static_cast<uint32_t>(SRCCOPY));
  EXPECT_EQ(fresh.MemoryDc, nullptr);
  EXPECT_EQ(fresh.Pixels, nullptr);
}

TEST_F(BitmapObjectTest, MakeAndQueryGiveADibSectionOfTheHeader) {
  const HBITMAP made = MakeBitmap();
  ASSERT_NE(made, nullptr);
  EXPECT_NE(Bitmap.FormatSection, nullptr);
  EXPECT_EQ(Bitmap.Bitmap, made);
  EXPECT_EQ(GetCurrentObject(Bitmap.MemoryDc, OBJ_BITMAP), made);
  // QueryBitmap returns the handle it was given, which lets other tests nest it around MakeBitmap.
  EXPECT_EQ(QueryBitmap(made), made);
  EXPECT_NE(Bitmap.Pixels, nullptr);
  EXPECT_EQ(Bitmap.Header.biSize, 40u);
  EXPECT_EQ(Bitmap.Header.biWidth, 64);
  EXPECT_EQ(Bitmap.Header.biHeight, 64);
  EXPECT_EQ(Bitmap.Header.biPlanes, 1);
  EXPECT_EQ(Bitmap.Header.biBitCount, 16);

  DIBSECTION section = {};
  // GetObjectA fills a whole DIBSECTION only for a DIB section; for other bitmaps it returns the
  // smaller size of a BITMAP, so the returned size is itself a check.
  ASSERT_EQ(GetObjectA(made, sizeof section, &section), static_cast<int>(sizeof section));
  EXPECT_EQ(section.dsBm.bmBits, Bitmap.Pixels);  // the bitmap's own memory, not the format section's
  // A row of 64 pixels at 2 bytes is 128 bytes, and 64 rows make 8192. The nonzero fill ensures
  // that the zeros found later come from ClearBitmap.
  std::memset(Bitmap.Pixels, 0xAB, 8192);
  ClearBitmap();
  EXPECT_EQ(std::vector<uint8_t>(Bitmap.Pixels, Bitmap.Pixels + 8192), std::vector<uint8_t>(8192, 0));
}

TEST_F(BitmapObjectTest, ASecondMakeAddsNoSecondFormatSection) {
  MakeBitmap();
  const HBITMAP format = Bitmap.FormatSection;
  const HBITMAP first = Bitmap.Bitmap;
  // Counted after the first make, so the format section and first bitmap are already included and
  // the second make may add exactly one.
  const int bitmapsBefore = w32x::GdiLiveObjectCount(OBJ_BITMAP);
  const HBITMAP second = MakeBitmap();
  EXPECT_EQ(Bitmap.FormatSection, format);
  EXPECT_NE(second, first);
  EXPECT_EQ(w32x::GdiLiveObjectCount(OBJ_BITMAP), bitmapsBefore + 1);  // the first is abandoned, not deleted
  DIBSECTION section = {};
  ASSERT_EQ(GetObjectA(second, sizeof section, &section), static_cast<int>(sizeof section));
  EXPECT_EQ(section.dsBmih.biBitCount, 16);  // compatible with the first: still a DIB section
}

TEST_F(BitmapObjectTest, QueryOfABitmapThatIsNotADibSectionLeavesAnEmptyHeader) {
  const HBITMAP ddb = CreateBitmap(8, 8, 1, 32, nullptr);
  ASSERT_NE(ddb, nullptr);
  // Fills the header first, so that the query of the other bitmap has something to wipe.
  MakeBitmap();
  QueryBitmap(ddb);
  EXPECT_EQ(Bitmap.Bitmap, ddb);
  EXPECT_EQ(Bitmap.Pixels, nullptr);
  BITMAPINFOHEADER empty = {};
  empty.biSize = 40;
  EXPECT_EQ(std::memcmp(&Bitmap.Header, &empty, sizeof empty), 0);
  ClearBitmap();  // nothing to clear
}

TEST_F(BitmapObjectTest, ClearingCoversPaddedRowsOfTheHeaderAndNoMore) {
  // Pixel memory of a test's own, with guard bytes around it.
  constexpr size_t kMargin = 8;
  const struct {
    int32_t width, height;
    uint16_t bits;
    uint32_t memory;
    uint32_t cleared;
  } cases[] = {
      {3, 2, 16, 64, 16},                                   // rows of 6 bytes padded to 8
      {3, -2, 16, 64, 16},                                  // top-down: the height's absolute value
      {5, 3, 24, 64, 48},                                   // 15 bytes padded to 16
      {64, 64, 16, 8192, 8192}, {128, 64, 16, 8192, 8192},  // a header grown since: never past the memory
  };
  // The first case clears buffer bytes 8 to 23: two rows of 8 after the margin. For 128 x 64 the
  // header asks for 256 * 64 = 16384 bytes, but PixelBytes limits the clearing to 8192.
  for (const auto& c : cases) {
    std::vector<uint8_t> buffer(kMargin + c.memory + kMargin, 0xAB);
    Bitmap.Header.biWidth = c.width;
    Bitmap.Header.biHeight = c.height;
    Bitmap.Header.biBitCount = c.bits;
    Bitmap.Pixels = buffer.data() + kMargin;
    Bitmap.PixelBytes = c.memory;
    ClearBitmap();
    for (size_t i = 0; i < buffer.size(); ++i) {
      const bool cleared = i >= kMargin && i < kMargin + c.cleared;
      ASSERT_EQ(buffer[i], cleared ? 0 : 0xAB) << c.width << "x" << c.height << "x" << c.bits << " byte " << i;
    }
  }
}

TEST_F(BitmapObjectTest, MakingA3By2SectionClears16Bytes) {
  Bitmap.Header.biWidth = 3;
  Bitmap.Header.biHeight = 2;
  // Two rows of 3 pixels, 6 bytes padded to 8, give the 16 bytes expected here.
  QueryBitmap(MakeBitmap());
  ASSERT_NE(Bitmap.Pixels, nullptr);
  EXPECT_EQ(Bitmap.PixelBytes, 16u);
  std::memset(Bitmap.Pixels, 0xAB, 16);
  ClearBitmap();
  EXPECT_EQ(std::vector<uint8_t>(Bitmap.Pixels, Bitmap.Pixels + 16), std::vector<uint8_t>(16, 0));
}

// A 2 x 2 bitmap resource of 24 bits per pixel named "TESTPIC".
struct PictureResource {
  BITMAPINFOHEADER header = {sizeof(BITMAPINFOHEADER), 2, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  // Two pixels of 3 bytes, in the order blue, green, red, plus 2 bytes of padding. All four pixels
  // are red.
  uint8_t rows[2][8] = {{0, 0, 255, 0, 0, 255, 0, 0}, {0, 0, 255, 0, 0, 255, 0, 0}};
};
const PictureResource kPicture;
const kernel::ResourceEntry kResources[] = {
    {nullptr, 2, "TESTPIC", 0, reinterpret_cast<const uint8_t*>(&kPicture), sizeof kPicture},
};

TEST_F(BitmapObjectTest, AResourceReplacesTheBitmapAndDeletesThePreviousOne) {
  kernel::RegisterResources(kResources, std::size(kResources));
  const HBITMAP previous = QueryBitmap(MakeBitmap());
  // The lower-case name must find the entry registered as TESTPIC.
  LoadBitmapResource("testpic");
  ASSERT_NE(Bitmap.Bitmap, nullptr);
  EXPECT_NE(Bitmap.Bitmap, previous);
  EXPECT_EQ(GetCurrentObject(Bitmap.MemoryDc, OBJ_BITMAP), Bitmap.Bitmap);
  // GetObjectType gives 0 for a handle that is no longer a GDI object, which shows the deletion.
  EXPECT_EQ(GetObjectType(previous), 0u);
  EXPECT_EQ(Bitmap.Pixels, nullptr);
  EXPECT_EQ(Bitmap.Header.biWidth, 64);  // the header is left as it was
  ClearBitmap();
  kernel::UnregisterResources(kResources);
}

TEST_F(BitmapObjectTest, AMissingResourceLeavesThePreviousBitmapSelected) {
  const HBITMAP previous = QueryBitmap(MakeBitmap());
  LoadBitmapResource("nosuchpicture");
  // The object loses its handle while the DC keeps the old bitmap, so here the two deliberately
  // differ.
  EXPECT_EQ(Bitmap.Bitmap, nullptr);
  EXPECT_EQ(Bitmap.Pixels, nullptr);
  EXPECT_EQ(GetCurrentObject(Bitmap.MemoryDc, OBJ_BITMAP), previous);
  EXPECT_NE(GetObjectType(previous), 0u);
}

TEST_F(BitmapObjectTest, DrawBitmapBlitsTheSourceSquareOntoTheCanvas) {
  QueryBitmap(MakeBitmap());
  // The blit size of 80 exceeds the 64-pixel bitmap and is still passed on unchanged, as is the
  // source offset.
  Bitmap.SourceX = 5;
  Bitmap.BlitWidth = 80;
  Bitmap.BlitHeight = 80;
  const Lines lines = Record([] { DrawBitmap(Canvas, Bitmap, 0, 0); });
  EXPECT_EQ(lines, (Lines{"BitBlt(0,0,80,80,memdc,5,0,SRCCOPY)"}));
  EXPECT_EQ(CurrentObject, &Canvas);
}

}  // namespace
