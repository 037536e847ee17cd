// The handle table and the objects: stock objects, handle checks, selection and
// deletion rules, GetObjectA, and the live object count.
#include "gdi_test_util.h"

namespace gditest {
namespace {

// Each row pairs a stock index with the type GetObjectType must report for it. The loop checks
// that the handle exists, that it has that type and that a second request gives the same handle.
TEST(Stock, EveryIndexHasAnObjectOfItsKind) {
  struct Case {
    int index;
    DWORD type;
  };
  const Case cases[] = {
      {WHITE_BRUSH, OBJ_BRUSH},
      {LTGRAY_BRUSH, OBJ_BRUSH},
      {GRAY_BRUSH, OBJ_BRUSH},
      {DKGRAY_BRUSH, OBJ_BRUSH},
      {BLACK_BRUSH, OBJ_BRUSH},
      {NULL_BRUSH, OBJ_BRUSH},
      {WHITE_PEN, OBJ_PEN},
      {BLACK_PEN, OBJ_PEN},
      {NULL_PEN, OBJ_PEN},
      {OEM_FIXED_FONT, OBJ_FONT},
      {ANSI_FIXED_FONT, OBJ_FONT},
      {ANSI_VAR_FONT, OBJ_FONT},
      {SYSTEM_FONT, OBJ_FONT},
      {DEVICE_DEFAULT_FONT, OBJ_FONT},
      {DEFAULT_PALETTE, OBJ_PAL},
      {SYSTEM_FIXED_FONT, OBJ_FONT},
      {DEFAULT_GUI_FONT, OBJ_FONT},
      {DC_BRUSH, OBJ_BRUSH},
      {DC_PEN, OBJ_PEN},
  };
  for (const Case& c : cases) {
    HGDIOBJ object = GetStockObject(c.index);
    // An assertion rather than an expectation, since the checks after it mean nothing on a null
    // handle.
    ASSERT_NE(object, nullptr) << c.index;
    EXPECT_EQ(GetObjectType(object), c.type) << c.index;
    EXPECT_EQ(GetStockObject(c.index), object);
  }
  // 9 is the gap between NULL_PEN (8) and OEM_FIXED_FONT (10), and 20 is one past DC_PEN (19), so
  // both a hole and the end of the range are tried.
  for (int missing : {-1, 9, 20, 1000}) EXPECT_EQ(GetStockObject(missing), nullptr) << missing;
}

// Deleting a shared object reports success but must leave it usable, so the type is read again
// after each deletion and the live count is compared at the end.
TEST(Stock, DeleteObjectSucceedsAndChangesNothing) {
  const int before = w32x::GdiLiveObjectCount();
  for (int i = WHITE_BRUSH; i <= DC_PEN; i++) {
    HGDIOBJ object = GetStockObject(i);
    // Index 9 lies inside the loop's range but has no object.
    if (!object) continue;
    EXPECT_TRUE(DeleteObject(object)) << i;
    EXPECT_NE(GetObjectType(object), 0u) << i;
  }
  // The count was taken before this call, so neither fetching the system colour brush nor deleting
  // it may change the total.
  HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  EXPECT_TRUE(DeleteObject(face));
  EXPECT_EQ(GetObjectType(face), static_cast<DWORD>(OBJ_BRUSH));
  EXPECT_EQ(w32x::GdiLiveObjectCount(), before);
}

TEST(Stock, BrushColours) {
  struct Case {
    int index;
    COLORREF colour;
  };
  for (Case c :
       {Case{WHITE_BRUSH, RGB(255, 255, 255)}, Case{LTGRAY_BRUSH, RGB(192, 192, 192)},
        Case{GRAY_BRUSH, RGB(128, 128, 128)}, Case{DKGRAY_BRUSH, RGB(64, 64, 64)}, Case{BLACK_BRUSH, RGB(0, 0, 0)}}) {
    LOGBRUSH lb{};
    // BS_SOLID and black are both 0, the same as the cleared structure. The returned size is
    // therefore what shows that the black brush was really read.
    EXPECT_EQ(GetObjectA(GetStockObject(c.index), sizeof lb, &lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_SOLID));
    EXPECT_EQ(lb.lbColor, c.colour);
  }
  // The return value is not checked here. A call that wrote nothing would leave style 0, which is
  // BS_SOLID and PS_SOLID, and the style checks would fail.
  LOGBRUSH hollow{};
  GetObjectA(GetStockObject(NULL_BRUSH), sizeof hollow, &hollow);
  EXPECT_EQ(hollow.lbStyle, static_cast<UINT>(BS_NULL));
  LOGPEN none{};
  GetObjectA(GetStockObject(NULL_PEN), sizeof none, &none);
  EXPECT_EQ(none.lopnStyle, static_cast<UINT>(PS_NULL));
}

TEST(SystemColours, ClassicSchemeAndStockBrushes) {
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
  EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(128, 128, 128));
  EXPECT_EQ(GetSysColor(COLOR_BTNTEXT), RGB(0, 0, 0));
  for (int i = COLOR_SCROLLBAR; i <= COLOR_MENUBAR; i++) {
    HBRUSH brush = GetSysColorBrush(i);
    // 25 is unassigned, between COLOR_INFOBK (24) and COLOR_HOTLIGHT (26), so it has no brush
    // although its neighbours do.
    if (i == 25) {
      EXPECT_EQ(brush, nullptr);
      continue;
    }
    ASSERT_NE(brush, nullptr) << i;
    LOGBRUSH lb{};
    GetObjectA(brush, sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, GetSysColor(i)) << i;
    // Asking again must give the same brush, not a new one that the caller would have to delete.
    EXPECT_EQ(GetSysColorBrush(i), brush);
  }
  EXPECT_EQ(GetSysColorBrush(-1), nullptr);
  // One past COLOR_MENUBAR (30).
  EXPECT_EQ(GetSysColorBrush(31), nullptr);
}

TEST(Handles, NullDeletedAndWrongKindHandlesFailAndChangeNothing) {
  HDC dc = CreateCompatibleDC(nullptr);
  HPEN pen = CreatePen(PS_SOLID, 0, RGB(1, 2, 3));
  // The checks below need a handle that was valid once and is now dead, so the test stops if the
  // deletion fails.
  ASSERT_TRUE(DeleteObject(pen));

  EXPECT_FALSE(DeleteObject(pen));
  EXPECT_FALSE(DeleteObject(nullptr));
  EXPECT_EQ(GetObjectType(pen), 0u);
  // On a live pen a null buffer asks for the size; on a dead handle the answer is 0.
  EXPECT_EQ(GetObjectA(pen, sizeof(LOGPEN), nullptr), 0);
  EXPECT_EQ(SelectObject(dc, pen), nullptr);
  EXPECT_EQ(SelectObject(dc, nullptr), nullptr);
  // The two failed selections must not have disturbed the DC, which still holds its default pen.
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));

  // A pen, a brush or a made-up value where a DC belongs.
  HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
  for (HDC notDc : {reinterpret_cast<HDC>(brush), reinterpret_cast<HDC>(uintptr_t{0x12345}), HDC{nullptr}}) {
    EXPECT_FALSE(Rectangle(notDc, 0, 0, 5, 5));
    EXPECT_EQ(SelectObject(notDc, GetStockObject(BLACK_PEN)), nullptr);
    // Colour calls report failure as CLR_INVALID, because 0 is a valid colour, black. SaveDC can
    // use 0, as its levels start at 1.
    EXPECT_EQ(SetBkColor(notDc, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(notDc, 0, 0), CLR_INVALID);
    EXPECT_EQ(SaveDC(notDc), 0);
    EXPECT_FALSE(DeleteDC(notDc));
  }
  // A DC is not an object to select or to DeleteObject.
  EXPECT_EQ(SelectObject(dc, dc), nullptr);
  EXPECT_FALSE(DeleteObject(dc));
  // Both handles must outlive the wrong calls: DeleteObject did not free the DC, and DeleteDC in
  // the loop did not free the brush.
  EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_MEMDC));
  EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
  DeleteObject(brush);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(dc));
}

// A caller may still hold a stale handle. If its value came back at once, that handle would reach
// an unrelated object, so 3000 create and delete rounds must not produce it again.
TEST(Handles, AFreedHandleIsNotGivenToTheNextObjects) {
  HPEN first = CreatePen(PS_SOLID, 0, 0);
  DeleteObject(first);
  for (int i = 0; i < 3000; i++) {
    HPEN pen = CreatePen(PS_SOLID, 0, 0);
    ASSERT_NE(pen, first) << i;
    DeleteObject(pen);
  }
  EXPECT_EQ(GetObjectType(first), 0u);
}

TEST(Selection, SelectObjectReturnsThePreviousObjectOfItsKind) {
  HDC dc = CreateCompatibleDC(nullptr);
  HPEN pen = CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
  HBRUSH brush = CreateSolidBrush(RGB(0, 255, 0));
  HFONT font = CreateFontA(12, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(dc, font), GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
  // Selecting the current pen again must not add a second hold on it. Otherwise the single
  // replacement below would leave it held and its deletion would fail.
  EXPECT_EQ(SelectObject(dc, pen), pen);  // again: itself
  // Palettes are refused here; they go in through SelectPalette.
  EXPECT_EQ(SelectObject(dc, GetStockObject(DEFAULT_PALETTE)), nullptr);

  // A selected object refuses deletion and stays intact. Once the stock objects replace the three,
  // the same calls succeed.
  EXPECT_FALSE(DeleteObject(pen));
  EXPECT_FALSE(DeleteObject(brush));
  EXPECT_FALSE(DeleteObject(font));
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_TRUE(DeleteObject(font));
  DeleteDC(dc);
}

TEST(Selection, ABitmapGoesIntoOneMemoryDcAtATime) {
  HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(a, 8, 8);
  HGDIOBJ initial = SelectObject(a, bitmap);
  ASSERT_NE(initial, nullptr);
  EXPECT_EQ(GetObjectType(initial), static_cast<DWORD>(OBJ_BITMAP));
  // The bitmap is still in the first DC, so the second refuses it and keeps what it had.
  EXPECT_EQ(SelectObject(b, bitmap), nullptr);
  EXPECT_FALSE(DeleteObject(bitmap));
  // The 1 x 1 bitmap of new DCs is shared, so it may sit in both.
  EXPECT_EQ(SelectObject(b, initial), initial);
  EXPECT_EQ(SelectObject(a, initial), bitmap);
  // The line before took the bitmap out of the first DC, so the second now accepts it.
  EXPECT_NE(SelectObject(b, bitmap), nullptr);
  // Deleting the DC lets the bitmap go.
  DeleteDC(b);
  EXPECT_TRUE(DeleteObject(bitmap));
  DeleteDC(a);
}

// The brush can be held in two ways, as the current object or by a saved state, and it becomes
// deletable only when both are gone.
TEST(Selection, ObjectsHeldBySavedStatesCannotBeDeleted) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  SelectObject(dc, brush);
  int level = SaveDC(dc);
  // The brush is no longer current, so only the saved state can make the next deletion fail.
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  EXPECT_FALSE(DeleteObject(brush));
  EXPECT_TRUE(RestoreDC(dc, level));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);
  // RestoreDC used up the saved state and made the brush current again, so replacing it removes
  // the last hold.
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  EXPECT_TRUE(DeleteObject(brush));
  DeleteDC(dc);
}

// The drawing statements' way: create, select, draw, put back, delete.
TEST(Lifetime, TenThousandStatementsLeaveTheLiveCountAsItWas) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 64, 64);
  HGDIOBJ initial = SelectObject(dc, bitmap);
  // Taken after the DC and the bitmap exist, so both belong to the baseline and only objects
  // leaked by the loop could raise it.
  const int before = w32x::GdiLiveObjectCount();
  for (int i = 0; i < 10000; i++) {
    // The low and high bytes of the counter give each round its own colour: 9999 is 39 * 256 + 15,
    // hence RGB(15, 39, 7).
    COLORREF colour = RGB(i & 0xFF, (i >> 8) & 0xFF, 7);
    if (i % 2 == 0) {
      HPEN pen = CreatePen(PS_SOLID, 0, colour);
      HGDIOBJ oldPen = SelectObject(dc, pen);
      HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
      Rectangle(dc, i % 50, 3, 60, 40);
      SelectObject(dc, oldBrush);
      SelectObject(dc, oldPen);
      // Deletion works only because the old pen went back first. The assertion ends the test at
      // the first failure instead of repeating it thousands of times.
      ASSERT_TRUE(DeleteObject(pen));
    } else {
      HBRUSH brush = CreateSolidBrush(colour);
      HGDIOBJ oldBrush = SelectObject(dc, brush);
      HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
      // This branch sees odd counters only, so the right edge runs from 3 to 61 and the box is
      // never empty.
      Ellipse(dc, 1, 1, 2 + i % 60, 50);
      SelectObject(dc, oldPen);
      SelectObject(dc, oldBrush);
      ASSERT_TRUE(DeleteObject(brush));
    }
  }
  EXPECT_EQ(w32x::GdiLiveObjectCount(), before);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  // The bitmap must leave the DC before it can be deleted.
  SelectObject(dc, initial);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

TEST(Lifetime, CountsByKind) {
  // The DC baseline is read with OBJ_DC but compared with an OBJ_MEMDC count below, and the memory
  // DC must also be gone from the OBJ_DC count at the end. The test thus expects both types to
  // give one shared total.
  const int pens = w32x::GdiLiveObjectCount(OBJ_PEN), dcs = w32x::GdiLiveObjectCount(OBJ_DC);
  HPEN pen = CreatePen(PS_SOLID, 1, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(w32x::GdiLiveObjectCount(OBJ_PEN), pens + 1);
  EXPECT_EQ(w32x::GdiLiveObjectCount(OBJ_MEMDC), dcs + 1);
  DeleteObject(pen);
  DeleteDC(dc);
  EXPECT_EQ(w32x::GdiLiveObjectCount(OBJ_PEN), pens);
  EXPECT_EQ(w32x::GdiLiveObjectCount(OBJ_DC), dcs);
}

TEST(GetObject, PensAndBrushes) {
  HPEN pen = CreatePen(PS_DASH, 3, RGB(10, 20, 30));
  LOGPEN lp{};
  // A null buffer asks for the size needed, even with a count of 0.
  EXPECT_EQ(GetObjectA(pen, 0, nullptr), static_cast<int>(sizeof(LOGPEN)));
  EXPECT_EQ(GetObjectA(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
  EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DASH));
  EXPECT_EQ(lp.lopnWidth.x, 3);
  EXPECT_EQ(lp.lopnColor, RGB(10, 20, 30));
  // One byte short fails outright; there is no partial copy to rely on.
  EXPECT_EQ(GetObjectA(pen, sizeof lp - 1, &lp), 0);
  DeleteObject(pen);

  HBRUSH brush = CreateSolidBrush(RGB(0xDD, 0xFF, 0xFF));
  // The 32-bit platform's LOGBRUSH is 12 bytes; style and colour come first.
  unsigned char twelve[12];
  // The filler makes unwritten bytes visible: a style left alone would read 0xABABABAB, not
  // BS_SOLID.
  std::memset(twelve, 0xAB, sizeof twelve);
  EXPECT_EQ(GetObjectA(brush, 12, twelve), 12);
  UINT style;
  COLORREF colour;
  // Copied out because a byte array need not be aligned for a UINT.
  std::memcpy(&style, twelve, 4);
  std::memcpy(&colour, twelve + 4, 4);
  EXPECT_EQ(style, static_cast<UINT>(BS_SOLID));
  EXPECT_EQ(colour, RGB(0xDD, 0xFF, 0xFF));
  // 8 bytes would hold the style and the colour, yet the call refuses any such cut below 12.
  EXPECT_EQ(GetObjectA(brush, 8, twelve), 0);
  LOGBRUSH lb{};
  // With a larger count the result is the bytes written, not the count passed in.
  EXPECT_EQ(GetObjectA(brush, sizeof lb + 10, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(GetObjectA(brush, 0, nullptr), static_cast<int>(sizeof(LOGBRUSH)));
  DeleteObject(brush);
}

TEST(GetObject, FontsKeepTheirLogfont) {
  // Cleared first, so that every byte is defined, including the name's tail after its terminator;
  // the memcmp below compares them all.
  LOGFONTA in{};
  in.lfHeight = -13;
  in.lfWeight = FW_BOLD;
  in.lfItalic = 1;
  std::strcpy(in.lfFaceName, "FixedSys");
  HFONT font = CreateFontIndirectA(&in);
  LOGFONTA out{};
  EXPECT_EQ(GetObjectA(font, sizeof out, &out), static_cast<int>(sizeof out));
  EXPECT_EQ(std::memcmp(&in, &out, sizeof in), 0);
  DeleteObject(font);

  // CreateFontA keeps 31 characters of a longer name.
  font = CreateFontA(0, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij");
  GetObjectA(font, sizeof out, &out);
  // The name passed has 36 characters. lfFaceName holds 32 with the terminator, which leaves the
  // 26 capitals and "abcde".
  EXPECT_STREQ(out.lfFaceName, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcde");
  DeleteObject(font);
  EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);

  LOGFONTA system{};
  EXPECT_EQ(GetObjectA(GetStockObject(SYSTEM_FONT), sizeof system, &system), static_cast<int>(sizeof system));
  EXPECT_GE(system.lfWeight, FW_BOLD);
}

TEST(GetObject, HollowBrushesAndUnknownStylesThroughCreateBrushIndirect) {
  LOGBRUSH hatched{BS_HATCHED, RGB(1, 1, 1), 42};
  EXPECT_EQ(CreateBrushIndirect(&hatched), nullptr);
  EXPECT_EQ(CreateBrushIndirect(nullptr), nullptr);
  LOGBRUSH hollow{BS_NULL, RGB(1, 1, 1), 0};
  HBRUSH brush = CreateBrushIndirect(&hollow);
  // Cleared to style 0, BS_SOLID, so the check for BS_NULL passes only if the brush was read.
  LOGBRUSH out{};
  GetObjectA(brush, sizeof out, &out);
  EXPECT_EQ(out.lbStyle, static_cast<UINT>(BS_NULL));
  DeleteObject(brush);
  // An unknown pen style gives no pen, rather than one of a default style.
  EXPECT_EQ(CreatePen(42, 1, 0), nullptr);
}

}  // namespace
}  // namespace gditest
