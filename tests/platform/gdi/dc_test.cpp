// DCs: the state of new DCs, setters, SaveDC and RestoreDC, pixels, and DCs on
// window surfaces.
#include <vector>

#include "gdi_test_util.h"
#include "gdi/surface_dc.h"

namespace gditest {
namespace {

// Checks DC behaviour through the GDI calls themselves: a call changes state or draws, and a
// getter, a pixel read or a dirty rectangle shows the result. The plain tests use memory DCs,
// either created and deleted on the spot or taken from a Canvas. The SurfaceDc fixture instead
// puts a surface DC over a vector of 32-bit pixels, so drawing can be compared with the raw
// memory. There the GDI calls take client coordinates, shifted by (5, 8) in the buffer, while
// dirty rectangles come back in surface coordinates. Taking the dirty rectangles also empties the
// record, so a check sees only what was drawn since the previous take.
TEST(Dc, NewMemoryDcState) {
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
  EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
  EXPECT_EQ(GetTextAlign(dc), static_cast<UINT>(TA_LEFT | TA_TOP));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
  // Starts at (-1, -1) so that the zeros checked below must have been written by the call.
  POINT p{-1, -1};
  EXPECT_TRUE(GetCurrentPositionEx(dc, &p));
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  // A 1 x 1 monochrome bitmap, black.
  BITMAP bm{};
  ASSERT_EQ(GetObjectA(GetCurrentObject(dc, OBJ_BITMAP), sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 1);
  EXPECT_EQ(bm.bmHeight, 1);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  // A device-dependent bitmap gives out no pointer to its bits, unlike a DIB section.
  EXPECT_EQ(bm.bmBits, nullptr);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
  // (0, 0) is the one valid point of a 1 x 1 bitmap; x = 1 is the first past the right edge.
  EXPECT_EQ(GetPixel(dc, 1, 0), CLR_INVALID);
  EXPECT_EQ(GetPixel(dc, 0, -1), CLR_INVALID);
  RECT box;
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 1);
  DeleteDC(dc);
}

TEST(Dc, SettersReturnThePreviousValueAndRefuseBadValues) {
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SetBkColor(dc, RGB(1, 2, 3)), RGB(255, 255, 255));
  EXPECT_EQ(SetTextColor(dc, RGB(4, 5, 6)), RGB(0, 0, 0));
  EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
  // 0 is not a background mode, so it can signal failure; the refused call must leave TRANSPARENT
  // in place.
  EXPECT_EQ(SetBkMode(dc, 7), 0);
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
  EXPECT_EQ(SetROP2(dc, R2_XORPEN), R2_COPYPEN);
  // Raster operations run from 1 to 16, so 0 and 17 are the nearest values on either side.
  EXPECT_EQ(SetROP2(dc, 0), 0);
  EXPECT_EQ(SetROP2(dc, 17), 0);
  EXPECT_EQ(GetROP2(dc), R2_XORPEN);
  // TA_LEFT and TA_TOP are both 0, so the previous alignment reads as 0 here and not as a failure.
  EXPECT_EQ(SetTextAlign(dc, TA_CENTER | TA_BASELINE), static_cast<UINT>(0));
  EXPECT_EQ(GetTextAlign(dc), static_cast<UINT>(TA_CENTER | TA_BASELINE));
  EXPECT_EQ(SetDCBrushColor(dc, RGB(7, 8, 9)), RGB(255, 255, 255));
  EXPECT_EQ(SetDCPenColor(dc, RGB(9, 8, 7)), RGB(0, 0, 0));
  POINT old;
  SetViewportOrgEx(dc, 5, 6, &old);
  // Adds to the origin and hands back the one before: (5, 6) goes to old, and (6, 7) is what the
  // getter then finds.
  OffsetViewportOrgEx(dc, 1, 1, &old);
  EXPECT_EQ(old.x, 5);
  POINT org;
  GetViewportOrgEx(dc, &org);
  EXPECT_EQ(org.x, 6);
  EXPECT_EQ(org.y, 7);
  DeleteDC(dc);
}

TEST(Dc, SaveAndRestoreTheWholeState) {
  Canvas canvas(20, 20);
  HDC dc = canvas.dc();
  HPEN pen = CreatePen(PS_SOLID, 0, RGB(255, 0, 0));
  // SaveDC returns the level it made. Level 1 holds the default state, level 2 the pen, colour (1,
  // 1, 1) and the clip, level 3 the same with colour (2, 2, 2).
  EXPECT_EQ(SaveDC(dc), 1);
  SelectObject(dc, pen);
  SetBkColor(dc, RGB(1, 1, 1));
  SetROP2(dc, R2_NOT);
  MoveToEx(dc, 4, 4, nullptr);
  SetViewportOrgEx(dc, 3, 3, nullptr);
  // Taken in logical units after the origin moved to (3, 3), so it covers device pixels 3 to 4;
  // GetClipBox converts back and gives a right edge of 2 below.
  IntersectClipRect(dc, 0, 0, 2, 2);
  EXPECT_EQ(SaveDC(dc), 2);
  SetBkColor(dc, RGB(2, 2, 2));
  EXPECT_EQ(SaveDC(dc), 3);

  // With three levels saved, 4 was never made, 0 is no level, and -4 counts back past the first.
  EXPECT_FALSE(RestoreDC(dc, 4));
  EXPECT_FALSE(RestoreDC(dc, 0));
  EXPECT_FALSE(RestoreDC(dc, -4));
  EXPECT_TRUE(RestoreDC(dc, -1));  // back to level 3's state, level 3 gone
  EXPECT_EQ(GetBkColor(dc), RGB(2, 2, 2));
  // Levels 1 and 2 are left at this point; restoring 2 removes it and keeps only level 1.
  EXPECT_TRUE(RestoreDC(dc, 2));
  EXPECT_EQ(GetBkColor(dc), RGB(1, 1, 1));
  RECT box;
  GetClipBox(dc, &box);
  EXPECT_EQ(box.right, 2);
  EXPECT_FALSE(RestoreDC(dc, 2));  // gone with the restore
  EXPECT_TRUE(RestoreDC(dc, 1));
  EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
  EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  POINT p;
  GetCurrentPositionEx(dc, &p);
  EXPECT_EQ(p.x, 0);
  GetViewportOrgEx(dc, &p);
  EXPECT_EQ(p.x, 0);
  GetClipBox(dc, &box);
  EXPECT_EQ(box.right, 20);
  // Succeeds only because the restore put the black pen back; a pen that is still selected cannot
  // be deleted.
  EXPECT_TRUE(DeleteObject(pen));
  // The stack is empty again, so numbering restarts at 1.
  EXPECT_EQ(SaveDC(dc), 1);
}

TEST(Pixels, SetPixelReturnsTheColourSetAndRefusesPointsOutside) {
  Canvas canvas(10, 10);
  EXPECT_EQ(SetPixel(canvas.dc(), 3, 4, RGB(10, 20, 30)), RGB(10, 20, 30));
  EXPECT_EQ(GetPixel(canvas.dc(), 3, 4), RGB(10, 20, 30));
  EXPECT_EQ(SetPixel(canvas.dc(), 10, 4, RGB(10, 20, 30)), CLR_INVALID);
  EXPECT_EQ(SetPixel(canvas.dc(), -1, 4, RGB(10, 20, 30)), CLR_INVALID);
  EXPECT_TRUE(SetPixelV(canvas.dc(), 0, 0, RGB(1, 1, 1)));
  EXPECT_FALSE(SetPixelV(canvas.dc(), 0, 10, RGB(1, 1, 1)));
  // (6, 6) lies inside the bitmap but outside this clip, and both reading and writing it are
  // refused; (3, 4) stays readable.
  IntersectClipRect(canvas.dc(), 0, 0, 5, 5);
  EXPECT_EQ(GetPixel(canvas.dc(), 3, 4), RGB(10, 20, 30));
  EXPECT_EQ(GetPixel(canvas.dc(), 6, 6), CLR_INVALID);
  EXPECT_FALSE(SetPixelV(canvas.dc(), 6, 6, RGB(1, 1, 1)));

  // 5-5-5 keeps five bits a channel, widened again on the way back.
  Canvas sixteen(MakeDibInfo(4, 4, 16), RGB(0, 0, 0));
  // Each channel drops its low three bits and refills them from its own top bits: 0x34 >> 3 = 6,
  // and 6 << 3 | 6 >> 2 = 0x31.
  EXPECT_EQ(SetPixel(sixteen.dc(), 1, 1, RGB(0x12, 0x34, 0x56)), RGB(0x10, 0x31, 0x52));
}

TEST(Pixels, DcColoursOfTheDcBrushAndPen) {
  Canvas canvas(10, 10);
  SelectObject(canvas.dc(), GetStockObject(DC_BRUSH));
  SelectObject(canvas.dc(), GetStockObject(DC_PEN));
  // Set after the selection on purpose: the stock DC brush and pen take their colour from the DC
  // when drawing, not when selected.
  SetDCBrushColor(canvas.dc(), RGB(0, 0, 200));
  SetDCPenColor(canvas.dc(), RGB(200, 0, 0));
  Rectangle(canvas.dc(), 0, 0, 10, 10);
  EXPECT_EQ(canvas.At(0, 0), RGB(200, 0, 0));
  EXPECT_EQ(canvas.At(5, 5), RGB(0, 0, 200));
  SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));
  SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
}

// A surface of 40 x 30 pixels with a window whose client area starts at (5, 8).
class SurfaceDc : public ::testing::Test {
 protected:
  void SetUp() override {
    // The three channels differ, so an untouched pixel is easy to recognise and swapped channels
    // would show.
    pixels_.assign(40 * 30, 0x00123456);
    // Points into the vector, which must therefore not be resized while dc_ exists. The last value
    // is the length of a row in bytes, 160.
    view_ = host::PixelView{pixels_.data(), 40, 30, 40 * 4};
    // In surface coordinates with right and bottom excluded: a client area of 20 x 20.
    RECT clip[] = {{5, 8, 25, 28}};
    dc_ = gdi::CreateSurfaceDC(view_, POINT{5, 8}, clip, 1);
  }
  // DeleteDC refuses a surface DC, so the fixture has to use the matching call.
  void TearDown() override { gdi::DeleteSurfaceDC(dc_); }

  // Reads memory directly in surface coordinates, past origin and clip; client (0, 0) is At(5, 8).
  uint32_t At(int x, int y) const { return pixels_[y * 40 + x]; }

  std::vector<uint32_t> pixels_;
  host::PixelView view_;
  HDC dc_ = nullptr;
};

TEST_F(SurfaceDc, WidePensDrawAtTheClientOriginInsideTheClipAndMarkWhatTheyDraw) {
  ASSERT_NE(dc_, nullptr);
  HPEN pen = CreatePen(PS_SOLID, 5, RGB(255, 0, 0));
  SelectObject(dc_, pen);
  // Empties the record, so that the take after the loop reports the line alone.
  gdi::TakeDirtyRect(dc_);
  // Client (-3, 10) to (12, 10): surface (2, 18) to (17, 18), cut by the window's
  // clip at x = 5.
  MoveToEx(dc_, -3, 10, nullptr);
  LineTo(dc_, 12, 10);
  for (int x = 0; x < 25; x++) {
    for (int y = 14; y < 23; y++) {
      // Within 2.5 of the segment from (2.5, 18.5) to (17.5, 18.5), round ends.
      const double dx = x + 0.5 < 2.5 ? 2.5 - (x + 0.5) : x + 0.5 > 17.5 ? x + 0.5 - 17.5 : 0;
      // Measured from pixel centres. Row 20 is 2 away and inked; row 21 is exactly 2.5 away and
      // left out by the strict comparison.
      const double dy = y + 0.5 - 18.5;
      const bool inked = x >= 5 && dx * dx + dy * dy < 2.5 * 2.5;
      ASSERT_EQ(At(x, y), inked ? 0x00FF0000u : 0x00123456u) << x << "," << y;
    }
  }
  const RECT dirty = gdi::TakeDirtyRect(dc_);
  // The visible ink covers columns 5 to 19 and rows 16 to 20. The rectangle may be larger at the
  // top, right and bottom, but the two checks on left pin it to exactly 5.
  EXPECT_LE(dirty.left, 5);
  EXPECT_LE(dirty.top, 16);
  EXPECT_GE(dirty.right, 20);
  EXPECT_GE(dirty.bottom, 21);
  EXPECT_GE(dirty.left, 5) << "nothing outside the clip is marked";
  SelectObject(dc_, GetStockObject(BLACK_PEN));
  DeleteObject(pen);
}

TEST_F(SurfaceDc, DrawsAtTheClientOriginInsideTheClip) {
  ASSERT_NE(dc_, nullptr);
  EXPECT_EQ(GetObjectType(dc_), static_cast<DWORD>(OBJ_DC));
  EXPECT_EQ(GetBkMode(dc_), OPAQUE);
  EXPECT_EQ(GetCurrentObject(dc_, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetPixel(dc_, 0, 0), RGB(0x12, 0x34, 0x56));  // surface pixels are 0x00RRGGBB
  EXPECT_EQ(GetPixel(dc_, -1, 0), CLR_INVALID);
  // Client x = 20 is surface x = 25, the first column past the clip.
  EXPECT_EQ(GetPixel(dc_, 20, 0), CLR_INVALID);

  HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
  SelectObject(dc_, brush);
  // Without a pen the whole rectangle has one colour, so the loop needs no case for a border.
  SelectObject(dc_, GetStockObject(NULL_PEN));
  Rectangle(dc_, -10, -10, 100, 100);
  for (int y = 0; y < 30; y++)
    for (int x = 0; x < 40; x++)
      ASSERT_EQ(At(x, y), (x >= 5 && x < 25 && y >= 8 && y < 28) ? 0x00FF0000u : 0x00123456u) << x << "," << y;
  RECT dirty = gdi::TakeDirtyRect(dc_);
  EXPECT_EQ(dirty.left, 5);
  EXPECT_EQ(dirty.top, 8);
  EXPECT_EQ(dirty.right, 25);
  EXPECT_EQ(dirty.bottom, 28);
  // The take before cleared the record, so an empty rectangle comes back.
  dirty = gdi::TakeDirtyRect(dc_);
  EXPECT_EQ(dirty.right - dirty.left, 0);

  // Client (2, 3) is surface (7, 11); a single pixel gives a rectangle from 7 to 8.
  SetPixelV(dc_, 2, 3, RGB(0, 0, 255));
  dirty = gdi::TakeDirtyRect(dc_);
  EXPECT_EQ(dirty.left, 7);
  EXPECT_EQ(dirty.top, 11);
  EXPECT_EQ(dirty.right, 8);
  // A COLORREF holds blue in its high byte, the surface in its low byte, so RGB(0, 0, 255) is
  // stored as 0xFF.
  EXPECT_EQ(At(7, 11), 0x000000FFu);
  SelectObject(dc_, GetStockObject(WHITE_BRUSH));
  DeleteObject(brush);
}

// A hollow frame counts as its four sides, not all it encloses; what touches or
// overlaps without costing extra pixels joins into one rectangle.
TEST_F(SurfaceDc, DirtyRectanglesOfAFrameAndOfOverlappingFills) {
  SelectObject(dc_, GetStockObject(NULL_BRUSH));
  Rectangle(dc_, 0, 0, 20, 20);  // target 5..25 x 8..28
  RECT dirty[gdi::kMaxDirtyRects];
  int count = gdi::TakeDirtyRects(dc_, dirty);
  ASSERT_EQ(count, 4);
  int64_t area = 0;
  for (int i = 0; i < count; ++i) area += int64_t{dirty[i].right - dirty[i].left} * (dirty[i].bottom - dirty[i].top);
  // Top and bottom take 20 pixels each and own the corners, which leaves 18 for each side: 76 in
  // all, against 400 enclosed.
  EXPECT_EQ(area, 20 + 20 + 18 + 18);
  EXPECT_EQ(gdi::TakeDirtyRects(dc_, dirty), 0);

  SelectObject(dc_, GetStockObject(BLACK_BRUSH));
  SelectObject(dc_, GetStockObject(NULL_PEN));
  Rectangle(dc_, 2, 2, 9, 9);  // fills 7..13 x 10..16
  // Fills 8..14 x 11..17. The box round both fills holds 7 x 7 = 49 pixels, less than 36 + 36 for
  // two separate ones, so a single rectangle is expected.
  Rectangle(dc_, 3, 3, 10, 10);
  count = gdi::TakeDirtyRects(dc_, dirty);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(dirty[0].left, 7);
  EXPECT_EQ(dirty[0].top, 10);
  EXPECT_EQ(dirty[0].right, 14);
  EXPECT_EQ(dirty[0].bottom, 17);

  // More pieces than are kept: they join, and still cover everything drawn.
  for (int i = 0; i < 10; ++i) SetPixelV(dc_, 2 * i, i % 2 == 0 ? 0 : 19, RGB(1, 1, 1));
  count = gdi::TakeDirtyRects(dc_, dirty);
  EXPECT_LE(count, gdi::kMaxDirtyRects);
  for (int i = 0; i < 10; ++i) {
    // The same ten points in surface coordinates. Only coverage is checked, since which pieces
    // join is left open.
    const POINT at{5 + 2 * i, 8 + (i % 2 == 0 ? 0 : 19)};
    bool covered = false;
    for (int k = 0; k < count; ++k) covered = covered || PtInRect(&dirty[k], at);
    EXPECT_TRUE(covered) << at.x << "," << at.y;
  }
  SelectObject(dc_, GetStockObject(WHITE_BRUSH));
  SelectObject(dc_, GetStockObject(BLACK_PEN));
}

TEST_F(SurfaceDc, BelongsToTheWindowSystem) {
  EXPECT_FALSE(DeleteDC(dc_));
  HBITMAP bitmap = CreateCompatibleBitmap(dc_, 4, 4);
  BITMAP bm{};
  GetObjectA(bitmap, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  // A surface DC has no bitmap of its own and accepts none, so both this call and the query after
  // it give null.
  EXPECT_EQ(SelectObject(dc_, bitmap), nullptr);
  EXPECT_EQ(GetCurrentObject(dc_, OBJ_BITMAP), nullptr);
  DeleteObject(bitmap);
}

TEST_F(SurfaceDc, ResetAndNewGeometry) {
  SetBkColor(dc_, RGB(1, 2, 3));
  SaveDC(dc_);
  IntersectClipRect(dc_, 0, 0, 1, 1);
  SetViewportOrgEx(dc_, 4, 4, nullptr);
  gdi::ResetSurfaceDC(dc_);
  EXPECT_EQ(GetBkColor(dc_), RGB(255, 255, 255));
  // The reset also dropped the saved levels, so level 1 no longer exists.
  EXPECT_FALSE(RestoreDC(dc_, 1));
  RECT box;
  GetClipBox(dc_, &box);
  // Checks clip and origin together: the full clip with the old origin of (4, 4) would give 16.
  EXPECT_EQ(box.right, 20);

  // The window moved to (0, 0), now 10 x 10, partly covered: two rectangles.
  RECT clip[] = {{0, 0, 10, 5}, {0, 5, 4, 10}};
  gdi::SetSurfaceDCGeometry(dc_, view_, POINT{0, 0}, clip, 2);
  EXPECT_EQ(GetClipBox(dc_, &box), COMPLEXREGION);
  SelectObject(dc_, GetStockObject(BLACK_BRUSH));
  PatBlt(dc_, 0, 0, 40, 30, PATCOPY);
  // (9, 4) is the last pixel of the first rectangle and (3, 9) the last of the second; (5, 9) is
  // in the covered corner and must keep its old value.
  EXPECT_EQ(At(9, 4), 0u);
  EXPECT_EQ(At(3, 9), 0u);
  EXPECT_EQ(At(5, 9), 0x00123456u);
  SelectObject(dc_, GetStockObject(WHITE_BRUSH));
}

TEST_F(SurfaceDc, MapsLogicalUnitsFromTheClientOrigin) {
  // Two pixels to the unit, y upward from the client area's row 10.
  SetMapMode(dc_, MM_ANISOTROPIC);
  // Takes effect only because the map mode was set first; MM_TEXT keeps its extents fixed. With a
  // window extent of 1, device x is 2 * x and device y is 10 - 2 * y.
  SetViewportExtEx(dc_, 2, -2, nullptr);
  SetViewportOrgEx(dc_, 0, 10, nullptr);
  SelectObject(dc_, GetStockObject(BLACK_BRUSH));
  SelectObject(dc_, GetStockObject(NULL_PEN));
  Rectangle(dc_, 1, 1, 4, 3);  // device x 2..8, y 8..4, less the null pen's edge
  for (int y = 0; y < 30; y++)
    for (int x = 0; x < 40; x++) {
      const bool in = x >= 5 + 2 && x < 5 + 7 && y >= 8 + 4 && y < 8 + 7;
      ASSERT_EQ(At(x, y), in ? 0u : 0x00123456u) << x << "," << y;
    }
  RECT box;
  EXPECT_EQ(GetClipBox(dc_, &box), SIMPLEREGION);  // the client area, 20 x 20, in units
  EXPECT_EQ(box.left, 0);
  // Device rows 0 and 20 are logical 5 and -5. The box comes back with the smaller value as top,
  // although that is the lower edge on screen.
  EXPECT_EQ(box.top, -5);
  EXPECT_EQ(box.right, 10);
  EXPECT_EQ(box.bottom, 5);
  SelectObject(dc_, GetStockObject(WHITE_BRUSH));
  SelectObject(dc_, GetStockObject(BLACK_PEN));
}

TEST_F(SurfaceDc, BlitsToAndFromTheSurfaceAtTheClientOrigin) {
  // An 8-bit picture onto the surface DC: converted, placed at the client origin and
  // cut to the client's clip rectangle.
  DibInfo info = MakeDibInfo(30, -4, 8);
  // RGBQUAD lists blue first, so this is RGB(0x10, 0x20, 0x30), the colour the canvas is filled
  // with.
  info.colours[1] = RGBQUAD{0x30, 0x20, 0x10, 0};
  Canvas picture(info, RGB(0x10, 0x20, 0x30));
  EXPECT_TRUE(BitBlt(dc_, 0, 0, 30, 4, picture.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(At(5, 8), 0x00102030u);
  // The last pixel drawn: column 24 ends the clip and row 11 is the fourth row of the picture.
  EXPECT_EQ(At(24, 11), 0x00102030u);
  EXPECT_EQ(At(25, 8), 0x00123456u);  // outside the clip
  EXPECT_EQ(At(5, 12), 0x00123456u);

  // And back: the surface DC as the source reads client coordinates.
  Canvas copy(4, 4, RGB(0, 0, 0));
  // The picture covers client rows 0 to 3, so the copy gets two rows of it and then two rows of
  // background.
  EXPECT_TRUE(BitBlt(copy.dc(), 0, 0, 4, 4, dc_, 2, 2, SRCCOPY));
  EXPECT_EQ(copy.At(0, 0), RGB(0x10, 0x20, 0x30));  // client (2, 2)
  EXPECT_EQ(copy.At(0, 3), RGB(0x12, 0x34, 0x56));  // client (2, 5): not drawn
}

TEST(SurfaceDcWithoutPixels, DrawsNothing) {
  uint32_t pixels[4 * 4] = {};
  RECT all{0, 0, 4, 4};
  // No pixels, rows overlapping, rows out of alignment.
  for (host::PixelView view :
       {host::PixelView{}, host::PixelView{pixels, 4, 4, 8}, host::PixelView{pixels, 3, 4, 14}}) {
    // A DC is still made for a view that cannot be drawn on. A row of 8 bytes is too short for
    // four pixels of 4 bytes; 14 bytes are enough for three but no multiple of 4.
    HDC dc = gdi::CreateSurfaceDC(view, POINT{0, 0}, &all, 1);
    ASSERT_NE(dc, nullptr);
    // Drawing succeeds as it does when everything is clipped away; the null region and the final
    // loop show that nothing was touched.
    EXPECT_TRUE(Rectangle(dc, 0, 0, 10, 10));
    EXPECT_TRUE(PatBlt(dc, 0, 0, 4, 4, WHITENESS));
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), NULLREGION);
    EXPECT_TRUE(gdi::DeleteSurfaceDC(dc));
    // The handle is dead after the first call, and a second one must report that.
    EXPECT_FALSE(gdi::DeleteSurfaceDC(dc));
  }
  for (uint32_t p : pixels) EXPECT_EQ(p, 0u);
}

}  // namespace
}  // namespace gditest
