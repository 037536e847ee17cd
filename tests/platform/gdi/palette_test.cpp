// Palettes on the true-colour display: logical palettes keep and map their entries,
// selecting and realizing them changes no pixel, and GetNearestColor gives the
// colour a pixel drawn in a colour takes, on every bitmap format.
#include "gdi_test_util.h"

namespace gditest {
namespace {

HPALETTE MakePalette(std::initializer_list<PALETTEENTRY> entries) {
  std::vector<unsigned char> memory(sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY));
  auto* log = reinterpret_cast<LOGPALETTE*>(memory.data());
  log->palVersion = 0x300;
  log->palNumEntries = static_cast<WORD>(entries.size());
  std::copy(entries.begin(), entries.end(), log->palPalEntry);
  return CreatePalette(log);
}

bool Same(const PALETTEENTRY& a, const PALETTEENTRY& b) {
  return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue && a.peFlags == b.peFlags;
}

TEST(Palette, TheDefaultPaletteHoldsTheTwentyStaticColours) {
  HPALETTE stock = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  EXPECT_EQ(GetObjectType(stock), static_cast<DWORD>(OBJ_PAL));
  EXPECT_EQ(GetPaletteEntries(stock, 0, 0, nullptr), 20u);
  WORD count = 0;
  EXPECT_EQ(GetObjectA(stock, sizeof count, &count), 2);
  EXPECT_EQ(count, 20);
  PALETTEENTRY e[20] = {};
  ASSERT_EQ(GetPaletteEntries(stock, 0, 20, e), 20u);
  // The platform's first and last eight static colours: the dark and the bright ones.
  const COLORREF expected[] = {RGB(0, 0, 0),   RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
                               RGB(0, 0, 128), RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192)};
  const COLORREF bright[] = {RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
                             RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};
  for (int i = 0; i < 8; i++) {
    EXPECT_EQ(RGB(e[i].peRed, e[i].peGreen, e[i].peBlue), expected[i]) << i;
    EXPECT_EQ(RGB(e[12 + i].peRed, e[12 + i].peGreen, e[12 + i].peBlue), bright[i]) << 12 + i;
  }
  // Shared by every DC: it cannot be changed.
  EXPECT_EQ(SetPaletteEntries(stock, 0, 1, &e[19]), 0u);
  EXPECT_EQ(GetPaletteEntries(stock, 0, 1, e), 1u);
  EXPECT_EQ(e[0].peRed, 0);
}

TEST(Palette, EntriesAreKeptAndReadInRanges) {
  EXPECT_EQ(CreatePalette(nullptr), nullptr);
  LOGPALETTE empty{0x300, 0, {}};
  EXPECT_EQ(CreatePalette(&empty), nullptr);

  HPALETTE pal = MakePalette({{10, 20, 30, 0}, {40, 50, 60, PC_NOCOLLAPSE}, {70, 80, 90, 0}});
  ASSERT_NE(pal, nullptr);
  WORD count = 0;
  GetObjectA(pal, sizeof count, &count);
  EXPECT_EQ(count, 3);
  PALETTEENTRY out[4] = {};
  EXPECT_EQ(GetPaletteEntries(pal, 1, 5, out), 2u);  // as many as there are from 1
  EXPECT_TRUE(Same(out[0], PALETTEENTRY{40, 50, 60, PC_NOCOLLAPSE}));
  EXPECT_TRUE(Same(out[1], PALETTEENTRY{70, 80, 90, 0}));
  EXPECT_EQ(GetPaletteEntries(pal, 3, 1, out), 0u);
  EXPECT_EQ(GetPaletteEntries(pal, 0, 0, nullptr), 3u);

  const PALETTEENTRY change[2] = {{1, 2, 3, 0}, {4, 5, 6, 0}};
  EXPECT_EQ(SetPaletteEntries(pal, 2, 2, change), 1u);
  EXPECT_EQ(GetPaletteEntries(pal, 2, 1, out), 1u);
  EXPECT_TRUE(Same(out[0], change[0]));
  EXPECT_EQ(SetPaletteEntries(pal, 0, 1, nullptr), 0u);
  EXPECT_EQ(GetPaletteEntries(nullptr, 0, 1, out), 0u);
  EXPECT_TRUE(DeleteObject(pal));
  EXPECT_EQ(GetPaletteEntries(pal, 0, 1, out), 0u);
}

TEST(Palette, NearestIndexByDistanceTiesToTheLowest) {
  HPALETTE pal = MakePalette({{0, 0, 0, 0}, {100, 0, 0, 0}, {0, 100, 0, 0}, {100, 0, 0, 0}});
  struct Case {
    COLORREF colour;
    UINT index;
  };
  const Case cases[] = {
      {RGB(0, 0, 0), 0},       {RGB(10, 10, 10), 0}, {RGB(90, 0, 0), 1}, {RGB(100, 0, 0), 1},  // 1 before its copy 3
      {RGB(0, 60, 0), 2},      {RGB(60, 60, 0), 1},  // as near to 1 as to 2: the lower
      {RGB(255, 255, 255), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(GetNearestPaletteIndex(pal, c.colour), c.index) << std::hex << c.colour;
  EXPECT_EQ(GetNearestPaletteIndex(nullptr, 0), CLR_INVALID);
  DeleteObject(pal);
}

TEST(Palette, SelectingAndRealizingChangeNoPixel) {
  Canvas canvas(8, 8);
  HDC dc = canvas.dc();
  HPALETTE pal = MakePalette({{255, 0, 0, 0}, {0, 0, 255, 0}});
  HGDIOBJ stock = GetStockObject(DEFAULT_PALETTE);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PAL), stock);
  EXPECT_EQ(SelectPalette(dc, pal, FALSE), stock);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PAL), pal);
  // No hardware palette: nothing to map into it.
  EXPECT_EQ(RealizePalette(dc), 0u);
  EXPECT_EQ(RealizePalette(nullptr), static_cast<UINT>(GDI_ERROR));
  EXPECT_FALSE(DeleteObject(pal)) << "still selected";
  // A colour in no entry of the palette is drawn as given.
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  HGDIOBJ old = SelectObject(dc, brush);
  PatBlt(dc, 0, 0, 8, 8, PATCOPY);
  EXPECT_EQ(canvas.At(4, 4), RGB(1, 2, 3));
  SelectObject(dc, old);
  DeleteObject(brush);

  // SaveDC keeps the palette; SelectObject does not take palettes.
  EXPECT_EQ(SaveDC(dc), 1);
  EXPECT_EQ(SelectPalette(dc, static_cast<HPALETTE>(stock), TRUE), pal);
  EXPECT_TRUE(RestoreDC(dc, -1));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PAL), pal);
  EXPECT_EQ(SelectObject(dc, pal), nullptr);
  EXPECT_EQ(SelectPalette(dc, nullptr, FALSE), nullptr);
  EXPECT_EQ(SelectPalette(dc, reinterpret_cast<HPALETTE>(brush), FALSE), nullptr);
  EXPECT_EQ(SelectPalette(nullptr, pal, FALSE), nullptr);
  EXPECT_EQ(SelectPalette(dc, static_cast<HPALETTE>(stock), FALSE), pal);
  EXPECT_TRUE(DeleteObject(pal));
}

// The colour GetNearestColor names is the one a pixel drawn in a colour shows, on
// every format a memory DC may hold.
TEST(Palette, NearestColourIsWhatAPixelTakes) {
  const COLORREF colours[] = {RGB(0, 0, 0),       RGB(255, 255, 255), RGB(0x12, 0x34, 0x56), RGB(200, 10, 90),
                              RGB(128, 128, 128), RGB(7, 250, 3),     RGB(90, 90, 200)};
  for (int bpp : {1, 4, 8, 16, 24, 32}) {
    Canvas canvas(MakeDibInfo(2, 2, bpp), RGB(0, 0, 0));
    for (COLORREF c : colours) {
      SetPixelV(canvas.dc(), 0, 0, c);
      EXPECT_EQ(GetNearestColor(canvas.dc(), c), canvas.At(0, 0)) << bpp << " bpp, colour " << std::hex << c;
    }
  }
  // True colour: as given, without the flags byte.
  Canvas canvas(2, 2);
  EXPECT_EQ(GetNearestColor(canvas.dc(), RGB(0x12, 0x34, 0x56)), RGB(0x12, 0x34, 0x56));
  EXPECT_EQ(GetNearestColor(canvas.dc(), 0x02123456), 0x00123456u);
  // A new memory DC holds a monochrome bitmap: black or white.
  HDC mono = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetNearestColor(mono, RGB(10, 20, 10)), RGB(0, 0, 0));
  EXPECT_EQ(GetNearestColor(mono, RGB(230, 240, 220)), RGB(255, 255, 255));
  DeleteDC(mono);
  EXPECT_EQ(GetNearestColor(nullptr, 0), CLR_INVALID);
}

}  // namespace
}  // namespace gditest
