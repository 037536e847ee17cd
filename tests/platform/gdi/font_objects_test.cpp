// Fonts through GDI: what CreateFontA's height, width and styles give, the stock
// fonts, and the enumeration of the installed fonts.
#include <strings.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "gdi_test_util.h"

namespace gditest {
namespace {

// Checks GDI fonts by making or enumerating them, selecting each into a small memory canvas and
// comparing what the DC reports with what was asked for. The creation tests go through MakeFont
// and MetricsOf, while the stock font test reads the system's own handles. The enumeration tests
// pass a vector's address through LPARAM to Collect, which fills it with Seen records that EnumEx
// returns. Two further callbacks only count their calls and choose a return value, to show how
// that value steers the enumeration.
HFONT MakeFont(int height, int width, int weight, const char* face, BYTE italic = 0, BYTE underline = 0,
               BYTE strikeout = 0) {
  return CreateFontA(height, width, 0, 0, weight, italic, underline, strikeout, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
}

// The previous font is selected back when this returns, so the caller may delete the font straight
// after. The metrics start zeroed, so a failed query shows up as zeros and not as stray values.
TEXTMETRICA MetricsOf(HDC dc, HFONT font) {
  Selected selected(dc, font);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  return tm;
}

// A positive height is the cell's, a negative one the character's (the cell less its
// internal leading), both for outline faces at any size.
TEST(Fonts, HeightsAreCellOrCharacterHeights) {
  Canvas canvas(8, 8);
  for (int h : {9, 12, 16, 23, 40}) {
    Owned<HFONT> cell(MakeFont(h, 0, FW_NORMAL, "Arial"));
    Owned<HFONT> character(MakeFont(-h, 0, FW_NORMAL, "Arial"));
    // For h = 16 the first font must report a tmHeight of 16. The second, asked for as -16, must
    // report 16 plus its internal leading, so only the difference is compared.
    const TEXTMETRICA a = MetricsOf(canvas.dc(), cell), b = MetricsOf(canvas.dc(), character);
    EXPECT_EQ(a.tmHeight, h) << h;
    EXPECT_EQ(b.tmHeight - b.tmInternalLeading, h) << h;
    EXPECT_EQ(a.tmAscent + a.tmDescent, a.tmHeight) << h;
  }
}

TEST(Fonts, WidthStretchesTheGlyphsToTheAverageWidth) {
  Canvas canvas(200, 40, RGB(255, 255, 255));
  Owned<HFONT> normal(MakeFont(-16, 0, FW_NORMAL, "Arial"));
  const TEXTMETRICA own = MetricsOf(canvas.dc(), normal);
  // CreateFontA's width is an average character width, and 0 leaves it to the font's own
  // proportions. Doubling the measured average therefore asks for glyphs twice as wide at an
  // unchanged height.
  Owned<HFONT> wide(MakeFont(-16, 2 * own.tmAveCharWidth, FW_NORMAL, "Arial"));
  const TEXTMETRICA stretched = MetricsOf(canvas.dc(), wide);
  // One unit of slack allows for rounding: an average of 7 asks for 14 and accepts 13 to 15.
  EXPECT_NEAR(stretched.tmAveCharWidth, 2 * own.tmAveCharWidth, 1);
  EXPECT_EQ(stretched.tmHeight, own.tmHeight);
  SIZE a, b;
  {
    // The scope puts the old font back before the wide one is selected, so each extent is measured
    // with its own font.
    Selected s(canvas.dc(), normal);
    GetTextExtentPoint32A(canvas.dc(), "stretch", 7, &a);
  }
  {
    Selected s(canvas.dc(), wide);
    GetTextExtentPoint32A(canvas.dc(), "stretch", 7, &b);
  }
  // The bound is looser than a doubling because advances are whole pixels: a text 40 wide must
  // grow beyond 60.
  EXPECT_GT(b.cx, a.cx * 3 / 2);
}

TEST(Fonts, WeightItalicUnderlineAndStrikeoutAreReported) {
  Canvas canvas(8, 8);
  struct Case {
    int weight;
    BYTE italic, underline, strikeout;
  };
  const Case cases[] = {{FW_NORMAL, 0, 0, 0}, {FW_BOLD, 0, 0, 0},   {FW_NORMAL, 1, 0, 0},
                        {FW_NORMAL, 0, 1, 0}, {FW_NORMAL, 0, 0, 1}, {FW_BOLD, 1, 1, 1}};
  for (const char* face : {"Arial", "Courier New", "Fixedsys"}) {
    for (const Case& c : cases) {
      Owned<HFONT> font(MakeFont(0, 0, c.weight, face, c.italic, c.underline, c.strikeout));
      const TEXTMETRICA tm = MetricsOf(canvas.dc(), font);
      // Only the side of FW_SEMIBOLD (600) is compared, not the exact weight, so a face may answer
      // 400 or 700 with a value of its own near it.
      EXPECT_EQ(tm.tmWeight >= FW_SEMIBOLD, c.weight >= FW_SEMIBOLD) << face << " " << c.weight;
      EXPECT_EQ(tm.tmItalic != 0, c.italic != 0) << face;
      EXPECT_EQ(tm.tmUnderlined != 0, c.underline != 0) << face;
      EXPECT_EQ(tm.tmStruckOut != 0, c.strikeout != 0) << face;
    }
  }
}

// The stock fonts of the classic 96-dpi display: their faces, pitches and charsets,
// and fixed-pitch ones with one advance for every character.
TEST(Fonts, StockFontsAreTheDisplaysClassicFonts) {
  struct Case {
    int index;
    const char* face;
    bool fixed;
    BYTE charset;
  };
  const Case cases[] = {
      {OEM_FIXED_FONT, "Terminal", true, OEM_CHARSET},         {ANSI_FIXED_FONT, "Courier", true, ANSI_CHARSET},
      {ANSI_VAR_FONT, "MS Sans Serif", false, ANSI_CHARSET},   {SYSTEM_FONT, "System", false, ANSI_CHARSET},
      {SYSTEM_FIXED_FONT, "Fixedsys", true, ANSI_CHARSET},     {DEVICE_DEFAULT_FONT, "System", false, ANSI_CHARSET},
      {DEFAULT_GUI_FONT, "MS Shell Dlg", false, ANSI_CHARSET},
  };
  Canvas canvas(8, 8);
  for (const Case& c : cases) {
    // Stock objects belong to the system, so this handle is not wrapped in Owned, which would
    // delete it.
    HGDIOBJ font = GetStockObject(c.index);
    ASSERT_NE(font, nullptr) << c.index;
    EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
    LOGFONTA lf{};
    EXPECT_EQ(GetObjectA(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
    EXPECT_STREQ(lf.lfFaceName, c.face) << c.index;
    // The low two bits hold the pitch; the mask drops the font family kept in the higher bits.
    EXPECT_EQ(lf.lfPitchAndFamily & 0x03, c.fixed ? FIXED_PITCH : VARIABLE_PITCH) << c.index;
    EXPECT_EQ(lf.lfCharSet, c.charset) << c.index;
    // Stays selected to the end of the iteration, as the metrics, widths and face name below are
    // all read from the DC's current font.
    Selected selected(canvas.dc(), font);
    TEXTMETRICA tm{};
    GetTextMetricsA(canvas.dc(), &tm);
    // TMPF_FIXED_PITCH is set for variable pitch.
    EXPECT_EQ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, c.fixed) << c.index;
    // GetCharWidthA includes its last character, so 0x20 to 0x7E fills 0x7F - 0x20 = 95 entries.
    INT widths[0x7F - 0x20];
    ASSERT_TRUE(GetCharWidthA(canvas.dc(), 0x20, 0x7E, widths));
    const bool oneAdvance = std::all_of(std::begin(widths), std::end(widths), [&](INT w) { return w == widths[0]; });
    EXPECT_EQ(oneAdvance, c.fixed) << c.index;
    if (c.fixed) {
      EXPECT_EQ(tm.tmAveCharWidth, widths[0]) << c.index;
    }
    char face[LF_FACESIZE];
    GetTextFaceA(canvas.dc(), sizeof face, face);
    // GetTextFaceA gives the face actually chosen, which may differ from the logical name. MS
    // Shell Dlg is an alias for another face, so its row compares the name with itself and accepts
    // any.
    EXPECT_STRCASEEQ(face, c.index == DEFAULT_GUI_FONT ? face : c.face) << c.index;
  }
}

// Holds copies, because the pointers given to an enumeration callback are good only during the
// call.
struct Seen {
  ENUMLOGFONTEXA log;
  NEWTEXTMETRICEXA metrics;
  DWORD type;
};

// lParam must be the address of a std::vector<Seen>. The result of 1 keeps the enumeration going
// and is also what the enumeration function returns, which EnumEx checks.
int CALLBACK Collect(const LOGFONTA* lf, const TEXTMETRICA* tm, DWORD type, LPARAM lParam) {
  auto* seen = reinterpret_cast<std::vector<Seen>*>(lParam);
  Seen s;
  std::memcpy(&s.log, lf, sizeof s.log);
  std::memcpy(&s.metrics, tm, sizeof s.metrics);
  s.type = type;
  seen->push_back(s);
  return 1;
}

// An empty face lists the families, a name lists that family's styles. The result of 1 is expected
// even when nothing matches and Collect never runs.
std::vector<Seen> EnumEx(HDC dc, const char* face, BYTE charset) {
  LOGFONTA lf{};
  lf.lfCharSet = charset;
  // The copy has no bound, so face must fit LF_FACESIZE with its terminator: 31 characters at
  // most.
  std::strcpy(lf.lfFaceName, face);
  std::vector<Seen> seen;
  EXPECT_EQ(EnumFontFamiliesExA(dc, &lf, Collect, reinterpret_cast<LPARAM>(&seen), 0), 1);
  return seen;
}

std::string Face(const Seen& s) { return s.log.elfLogFont.lfFaceName; }

TEST(FontEnumeration, EveryFamilyOnceAndEachFontMadeAgainFromItsLogicalFont) {
  Canvas canvas(8, 8);
  const std::vector<Seen> families = EnumEx(canvas.dc(), "", DEFAULT_CHARSET);
  ASSERT_FALSE(families.empty());
  std::map<std::string, int> count;
  for (const Seen& s : families) count[Face(s)]++;
  for (const auto& [face, n] : count) EXPECT_EQ(n, 1) << face;
  for (const char* stock : {"System", "Fixedsys", "Terminal", "Courier", "MS Sans Serif"})
    EXPECT_EQ(count.count(stock), 1u) << stock;
  for (const Seen& s : families) {
    const NEWTEXTMETRICA& tm = s.metrics.ntmTm;
    EXPECT_EQ(s.type == TRUETYPE_FONTTYPE, (tm.tmPitchAndFamily & TMPF_TRUETYPE) != 0) << Face(s);
    EXPECT_TRUE(s.type == TRUETYPE_FONTTYPE || s.type == RASTER_FONTTYPE) << Face(s);
    if (s.type == TRUETYPE_FONTTYPE && Face(s) != "System" && Face(s) != "MS Sans Serif") {
      EXPECT_GT(tm.ntmSizeEM, 0u) << Face(s);
      // A loose lower bound: an em of 2048 units needs a cell height of at least 1024.
      EXPECT_GE(tm.ntmCellHeight, tm.ntmSizeEM / 2) << Face(s);
    }
    // The logical font makes the same font again.
    Owned<HFONT> font(CreateFontIndirectA(&s.log.elfLogFont));
    // Declared after the owning handle and so destroyed first: the font leaves the DC before it is
    // deleted.
    Selected selected(canvas.dc(), font);
    TEXTMETRICA again{};
    GetTextMetricsA(canvas.dc(), &again);
    EXPECT_EQ(again.tmHeight, tm.tmHeight) << Face(s);
    EXPECT_EQ(again.tmAveCharWidth, tm.tmAveCharWidth) << Face(s);
    EXPECT_EQ(again.tmWeight, tm.tmWeight) << Face(s);
    EXPECT_EQ(again.tmPitchAndFamily, tm.tmPitchAndFamily) << Face(s);
    char face[LF_FACESIZE];
    GetTextFaceA(canvas.dc(), sizeof face, face);
    EXPECT_STRCASEEQ(face, Face(s).c_str());
  }
}

TEST(FontEnumeration, ANamedFamilyGivesEachOfItsStyles) {
  Canvas canvas(8, 8);
  const std::vector<Seen> families = EnumEx(canvas.dc(), "", DEFAULT_CHARSET);
  std::vector<Seen> all;
  EnumFontFamiliesExA(
      canvas.dc(),
      [] {
        // Static, so that the pointer returned by the lambda is still valid during the call. The
        // face name stays empty, which asks for all faces.
        static LOGFONTA any{};
        any.lfCharSet = ANSI_CHARSET;
        return &any;
      }(),
      Collect, reinterpret_cast<LPARAM>(&all), 0);
  for (const Seen& family : families) {
    const std::vector<Seen> styles = EnumEx(canvas.dc(), Face(family).c_str(), DEFAULT_CHARSET);
    ASSERT_FALSE(styles.empty()) << Face(family);
    for (const Seen& s : styles) EXPECT_STRCASEEQ(s.log.elfLogFont.lfFaceName, Face(family).c_str());
    // Each style once, named in elfStyle and in the full name.
    std::map<std::string, int> names;
    // A style listed a second time, for instance once more for another charset, would raise its
    // count to 2 and fail.
    for (const Seen& s : styles) names[reinterpret_cast<const char*>(s.log.elfStyle)]++;
    for (const auto& [style, n] : names) EXPECT_EQ(n, 1) << Face(family) << " " << style;
    // EnumFontFamiliesA of the name lists the same styles.
    std::vector<Seen> plain;
    EnumFontFamiliesA(canvas.dc(), Face(family).c_str(), Collect, reinterpret_cast<LPARAM>(&plain));
    EXPECT_EQ(plain.size(), styles.size()) << Face(family);
    // An ANSI_CHARSET listing without a name has every ANSI style of every family.
    if (family.log.elfLogFont.lfCharSet == ANSI_CHARSET) {
      const size_t inAll = static_cast<size_t>(
          std::count_if(all.begin(), all.end(), [&](const Seen& s) { return Face(s) == Face(family); }));
      EXPECT_EQ(inAll, styles.size()) << Face(family);
    }
  }
  EXPECT_TRUE(EnumEx(canvas.dc(), "No Such Family Here", DEFAULT_CHARSET).empty());
  // With no symbol font installed the loop has nothing to check and passes.
  for (const Seen& s : EnumEx(canvas.dc(), "", SYMBOL_CHARSET))
    EXPECT_EQ(s.log.elfLogFont.lfCharSet, SYMBOL_CHARSET) << Face(s);
}

// Needs a counter that starts at 0: the first call returns 7 to go on, the second 0 to stop.
int CALLBACK StopAtSecond(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM lParam) {
  int& calls = *reinterpret_cast<int*>(lParam);
  return ++calls == 2 ? 0 : 7;
}

int CALLBACK Always7(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM lParam) {
  ++*reinterpret_cast<int*>(lParam);
  return 7;
}

TEST(FontEnumeration, TheCallbacksValueStopsTheEnumerationAndIsReturned) {
  Canvas canvas(8, 8);
  LOGFONTA lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  int calls = 0;
  EXPECT_EQ(EnumFontFamiliesExA(canvas.dc(), &lf, StopAtSecond, reinterpret_cast<LPARAM>(&calls), 0), 0);
  EXPECT_EQ(calls, 2);
  calls = 0;
  EXPECT_EQ(EnumFontFamiliesA(canvas.dc(), nullptr, Always7, reinterpret_cast<LPARAM>(&calls)), 7);
  // A null name lists one font for each family, so the calls must equal the number of families
  // EnumEx finds.
  EXPECT_EQ(static_cast<size_t>(calls), EnumEx(canvas.dc(), "", DEFAULT_CHARSET).size());
  // The reset matters: StopAtSecond stops only when the count becomes exactly 2, so a count left
  // over from above would run past it.
  calls = 0;
  EXPECT_EQ(EnumFontsA(canvas.dc(), nullptr, StopAtSecond, reinterpret_cast<LPARAM>(&calls)), 0);
  EXPECT_EQ(calls, 2);
  calls = 0;
  EXPECT_EQ(EnumFontsA(canvas.dc(), "Fixedsys", Always7, reinterpret_cast<LPARAM>(&calls)), 7);
  EXPECT_EQ(calls, 1);

  // Always7 never returns 0, so a 0 here comes from the refused null argument and not from a
  // callback that stopped.
  EXPECT_EQ(EnumFontFamiliesExA(nullptr, &lf, Always7, reinterpret_cast<LPARAM>(&calls), 0), 0);
  EXPECT_EQ(EnumFontFamiliesExA(canvas.dc(), nullptr, Always7, reinterpret_cast<LPARAM>(&calls), 0), 0);
  EXPECT_EQ(EnumFontFamiliesExA(canvas.dc(), &lf, nullptr, 0, 0), 0);
  EXPECT_EQ(EnumFontFamiliesA(canvas.dc(), nullptr, nullptr, 0), 0);
  EXPECT_EQ(EnumFontsA(nullptr, nullptr, Always7, reinterpret_cast<LPARAM>(&calls)), 0);
}

}  // namespace
}  // namespace gditest
