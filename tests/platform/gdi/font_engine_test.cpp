// The font engine: the faces that requests resolve to, their metrics, and their
// one-bit glyph masks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gdi/font_engine.h"
#include "gdi/font_face.h"
#include "gdi/font_resolver.h"
#include "win32/gdi.h"

namespace gdi::font {
namespace {

// Height 0 asks for the default size, a positive height for a cell height and a negative one for a
// character height; the tests rely on all three.
Request Named(const char* face, int height = 0, int weight = FW_NORMAL, uint8_t pitchAndFamily = 0) {
  Request r;
  r.height = height;
  r.weight = weight;
  r.pitchAndFamily = pitchAndFamily;
  // The limit of one byte less than the array keeps strncpy off the last byte, so a name that is
  // too long ends there only if Request starts out zeroed. Shorter names are padded with zeros.
  std::strncpy(r.face, face, sizeof r.face - 1);
  return r;
}

// A glyph drawn into its cell ('#' set, '.' clear), one line per row.
std::string Picture(const Face* face, unsigned char ch) {
  // The picture is m.height rows of g.advance columns, so ink that hangs over the cell's edge, as
  // in italics, is cut off and takes no part in comparisons.
  const Metrics& m = GetMetrics(face);
  const Glyph& g = GetGlyph(face, ch);
  std::string rows;
  for (int y = 0; y < m.height; ++y) {
    for (int x = 0; x < g.advance; ++x) {
      // Moves the cell position into the mask's own coordinates: with left 1, column 0 gives gx -1
      // and stays clear. The range checks must come before the read of bits, because the mask
      // covers only part of the cell.
      const int gx = x - g.left, gy = y - g.top;
      const bool set = gx >= 0 && gx < g.width && gy >= 0 && gy < g.height && g.bits[gy * g.pitch + gx];
      rows += set ? '#' : '.';
    }
    rows += '\n';
  }
  return rows;
}

// Compares two pictures, names the first pixel where they differ and shows them side
// by side.
::testing::AssertionResult SamePicture(const std::string& actual, const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  size_t i = 0;
  while (i < actual.size() && i < expected.size() && actual[i] == expected[i]) ++i;
  // The length of a row with its line break, which turns an index into a position as long as the
  // rows are equally long. For an 8-pixel cell it is 9, so index 30 is x 3, y 3.
  const size_t width = expected.find('\n') + 1;
  auto failure = ::testing::AssertionFailure();
  failure << "first difference at x " << i % width << ", y " << i / width << "\nactual | expected\n";
  std::istringstream a(actual), e(expected);
  std::string left, right;
  for (;;) {
    // getline leaves its string untouched on a stream that has already ended, so without the
    // clearing an old row of the shorter picture could show again.
    left.clear();
    right.clear();
    // The sum makes both reads happen. With || the right picture would not advance while the left
    // one still had rows, and the two columns would fall out of step.
    const bool more = bool(std::getline(a, left)) + bool(std::getline(e, right)) > 0;
    if (!more) break;
    // Pads the left row to the expected width so that the separators line up. The min keeps the
    // unsigned subtraction from wrapping when an actual row is wider than expected.
    failure << left << std::string(width - 1 - std::min(left.size(), width - 1), ' ') << " | " << right << "\n";
  }
  return failure;
}

TEST(FontEngine, FixedSysIsAnEightByFifteenRasterFace) {
  const Face* face = Resolve(Named("FixedSys"));
  const Metrics& m = GetMetrics(face);
  EXPECT_EQ(m.height, 15);
  EXPECT_EQ(m.ascent, 12);
  EXPECT_EQ(m.descent, 3);
  // The two extra rows over the 13-row raster: 15 - 2 = 13. This is why lfHeight -13 also selects
  // the 15-pixel cell in the test of other heights.
  EXPECT_EQ(m.internalLeading, 2);
  EXPECT_EQ(m.aveCharWidth, 8);
  EXPECT_EQ(m.maxCharWidth, 8);
  EXPECT_EQ(m.weight, FW_NORMAL);
  EXPECT_TRUE(m.fixedPitch);
  EXPECT_EQ(m.pitchAndFamily, FF_MODERN);  // fixed pitch: TMPF_FIXED_PITCH clear; raster
  EXPECT_STREQ(m.face, "Fixedsys");
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int ch = 0; ch < 256; ++ch) EXPECT_EQ(GetGlyph(face, uint8_t(ch)).advance, 8) << "character " << ch;
}

TEST(FontEngine, FixedSysDrawsTheMiscFixedGlyphsCentredInTheCell) {
  const Face* face = Resolve(Named("FixedSys"));
  EXPECT_TRUE(SamePicture(Picture(face, 'A'),
                          "........\n"
                          "........\n"
                          "........\n"
                          "...##...\n"
                          "..#..#..\n"
                          ".#....#.\n"
                          ".#....#.\n"
                          ".#....#.\n"
                          ".######.\n"
                          ".#....#.\n"
                          ".#....#.\n"
                          ".#....#.\n"
                          "........\n"
                          "........\n"
                          "........\n"));
  // 'j' reaches the last row of the 8 x 13 raster, which is the cell's second-last.
  const Glyph& j = GetGlyph(face, 'j');
  // top + height is one past the last inked row, so 14 means row 13 of the rows 0 to 14. The
  // raster thus fills rows 1 to 13, with one blank row above and one below.
  EXPECT_EQ(j.top + j.height, 14);
}

// Every metric a face reports, one line.
std::string MetricsOf(const Face* face) {
  // Joining the values into one string lets a single comparison cover them, and a failure prints
  // both sets in full.
  const Metrics& m = GetMetrics(face);
  std::ostringstream out;
  // The character codes and other byte-sized fields are cast to int, since a stream would write
  // them as raw characters. The four flags run together as digits, such as 0001 for a plain
  // fixed-pitch face.
  out << m.height << ' ' << m.ascent << ' ' << m.descent << ' ' << m.internalLeading << ' ' << m.externalLeading << ' '
      << m.aveCharWidth << ' ' << m.maxCharWidth << ' ' << m.weight << ' ' << m.overhang << ' ' << int(m.firstChar)
      << ' ' << int(m.lastChar) << ' ' << int(m.defaultChar) << ' ' << int(m.breakChar) << ' ' << m.italic
      << m.underlined << m.struckOut << m.fixedPitch << ' ' << int(m.pitchAndFamily) << ' ' << int(m.charset) << ' '
      << m.face << ' ' << m.underlineTop << ' ' << m.underlineHeight << ' ' << m.strikeoutTop << ' '
      << m.strikeoutHeight;
  return out.str();
}

// The fixed raster faces read misc-fixed's Latin-1 file and its full-Unicode file
// only for the characters the Latin-1 one lacks; they draw as the full file alone
// does, which is what they were made from before.
TEST(FontEngine, FixedRasterFacesDrawAsTheirFullUnicodeFileAlone) {
  // This catalog and FreeType are the test's own, apart from what Resolve uses. Declared outside
  // the loop, they outlive the faces opened inside it.
  const Catalog catalog(kSystemFontFolder);
  const FreeType freetype;
  struct Case {
    // height goes into the request, while cell is the cell height the test hands to OpenStrike
    // itself: a request of 0 must be compared with a 15-pixel cell.
    int height, cell, weight;
    bool italic;
  } const cases[] = {{0, 15, FW_NORMAL, false}, {13, 13, FW_NORMAL, false}, {0, 15, FW_BOLD, false},
                     {13, 13, FW_BOLD, false},  {0, 15, FW_NORMAL, true},   {15, 15, FW_BOLD, true}};
  for (const Case& c : cases) {
    Request request = Named("FixedSys", c.height, c.weight);
    request.italic = c.italic;
    SCOPED_TRACE("lfHeight " + std::to_string(c.height) + ", weight " + std::to_string(c.weight) + ", italic " +
                 std::to_string(c.italic));
    Style style;
    // Has to draw the line where Resolve does, or the two sides would be differently styled faces.
    // Semibold already counts as bold, as WeightAndItalicPickStyledFaces checks.
    style.bold = c.weight >= FW_SEMIBOLD;
    style.italic = c.italic;
    // The name that the metrics report, not the requested spelling "FixedSys". It is part of the
    // MetricsOf comparison, so it must equal what Resolve reports.
    style.face = "Fixedsys";
    // The first file with an 8 x 13 strike, opened on its own.
    const std::vector<FontFile> files = catalog.FindRaster("Fixed", 13, style.bold, style.italic);
    std::unique_ptr<Face> whole;
    const FontFile* wholeFile = nullptr;
    // A file without a matching strike gives a null face and the search goes on. The null second
    // argument means no companion file, so the face draws from this one file. wholeFile points
    // into files, which therefore must not change afterwards.
    for (const FontFile& file : files)
      if ((whole = freetype.OpenStrike(file, nullptr, 8, 13, c.cell, style, request))) {
        wholeFile = &file;
        break;
      }
    ASSERT_TRUE(whole);
    // Without a smaller partner for this file there would be no pair of files to join, and the
    // comparison below would not test the joining.
    ASSERT_NE(SmallerEncoding(files, *wholeFile), nullptr) << wholeFile->path;

    // The resolved face may draw from two files, yet metrics, advances and pixels must equal those
    // of the single file for all 256 bytes.
    const Face* face = Resolve(request);
    EXPECT_EQ(MetricsOf(face), MetricsOf(whole.get()));
    for (int ch = 0; ch < 256; ++ch) {
      EXPECT_EQ(GetGlyph(face, uint8_t(ch)).advance, GetGlyph(whole.get(), uint8_t(ch)).advance) << "byte " << ch;
      EXPECT_TRUE(SamePicture(Picture(face, uint8_t(ch)), Picture(whole.get(), uint8_t(ch)))) << "byte " << ch;
    }
  }
}

TEST(FontEngine, ARasterFaceWhoseLargerFileIsGoneDrawsItsCharactersAsTheDefaultGlyph) {
  const Catalog catalog(kSystemFontFolder);
  const FreeType freetype;
  const std::vector<FontFile> files = catalog.FindRaster("Fixed", 13, false, false);
  const Request request = Named("FixedSys");
  const Style style{false, false, "Fixedsys"};
  const FontFile* part = nullptr;
  // Takes the first file that has a smaller encoding with a usable strike. One such pair is
  // enough: the test returns after checking it and reaches FAIL only when there is none.
  for (const FontFile& file : files)
    if ((part = SmallerEncoding(files, file)) && freetype.OpenStrike(*part, nullptr, 8, 13, 15, style, request)) {
      // A copy with the same details and file name but a folder that does not exist, so only
      // opening it can fail. For a path without a slash, rfind gives npos, npos + 1 is 0, and the
      // whole path is kept.
      FontFile gone = file;
      gone.path = "/nonexistent/fonts/" + file.path.substr(file.path.rfind('/') + 1);
      // Opening must still succeed although the larger file cannot be read; the smaller one alone
      // has to carry the face.
      const auto face = freetype.OpenStrike(*part, &gone, 8, 13, 15, style, request);
      const auto partAlone = freetype.OpenStrike(*part, nullptr, 8, 13, 15, style, request);
      ASSERT_TRUE(face && partAlone);
      const std::string box = Picture(partAlone.get(), GetMetrics(partAlone.get()).defaultChar);
      // In Windows-1252, 0x80 is the euro sign and 0x93 a curly quote, neither of which Latin-1
      // has; 0x1F is a control character. They must show the box and still advance by 8, so the
      // pitch stays fixed.
      for (unsigned char ch : {0x80, 0x93, 0x1F}) {
        EXPECT_TRUE(SamePicture(Picture(face.get(), ch), box)) << "byte " << int(ch);
        EXPECT_EQ(GetGlyph(face.get(), ch).advance, 8);
      }
      // Characters that the smaller file does have are unaffected by the loss of the larger one.
      EXPECT_TRUE(SamePicture(Picture(face.get(), 'A'), Picture(partAlone.get(), 'A')));
      return;
    }
  FAIL() << "no raster file of family Fixed has a smaller encoding with an 8 x 13 strike";
}

TEST(FontEngine, FaceNamesMatchWithoutRegardToCase) {
  const Face* face = Resolve(Named("FixedSys"));
  // These compare pointers: spellings that differ only in case must share one face, not merely get
  // faces that look alike.
  EXPECT_EQ(Resolve(Named("fixedsys")), face);
  EXPECT_EQ(Resolve(Named("FIXEDSYS")), face);
  // The metrics report the family's own spelling, not the request's. The std::string makes this a
  // comparison of text and not of addresses.
  EXPECT_EQ(GetMetrics(Resolve(Named("arial"))).face, std::string("Arial"));
}

TEST(FontEngine, FixedSysAtOtherHeightsStaysFixedPitch) {
  // The strikes (8 wide) at cells 13 and 15, a scalable fixed face elsewhere.
  struct Case {
    int height, cell, width;  // 0: not checked
  } cases[] = {{13, 13, 8}, {15, 15, 8}, {-13, 15, 8}, {20, 20, 0}, {-30, 0, 0}};
  for (const Case& c : cases) {
    const Metrics& m = GetMetrics(Resolve(Named("FixedSys", c.height)));
    if (c.cell) {
      EXPECT_EQ(m.height, c.cell) << "lfHeight " << c.height;
    }
    if (c.width) {
      EXPECT_EQ(m.maxCharWidth, c.width) << "lfHeight " << c.height;
    }
    // A negative height asks for the cell less its internal leading: -13 gives the 15-pixel cell,
    // because 15 - 2 = 13.
    if (c.height < 0) {
      EXPECT_EQ(m.height - m.internalLeading, -c.height) << "lfHeight " << c.height;
    }
    EXPECT_TRUE(m.fixedPitch) << "lfHeight " << c.height;
    EXPECT_EQ(m.pitchAndFamily & TMPF_FIXED_PITCH, 0) << "lfHeight " << c.height;
  }
}

TEST(FontEngine, AnsiVarFontIsAProportionalSansInAThirteenPixelCell) {
  const Face* face = Resolve(StockAnsiVar());
  const Metrics& m = GetMetrics(face);
  EXPECT_EQ(m.height, 13);
  EXPECT_EQ(m.height, m.ascent + m.descent);
  // 8 * 96 / 72 is 10.67, which rounds to 11. The other two rows of the cell are internal leading.
  EXPECT_EQ(m.height - m.internalLeading, 11);  // 8 points at 96 dpi
  EXPECT_FALSE(m.fixedPitch);
  // The flag works against its name: in Windows text metrics a set TMPF_FIXED_PITCH means variable
  // pitch.
  EXPECT_EQ(m.pitchAndFamily & TMPF_FIXED_PITCH, TMPF_FIXED_PITCH);
  // The family is in the high four bits; the mask drops the pitch and technology flags below them.
  EXPECT_EQ(m.pitchAndFamily & 0xF0, FF_SWISS);
  EXPECT_LT(GetGlyph(face, 'i').advance, GetGlyph(face, 'W').advance);
  EXPECT_EQ(m.aveCharWidth, GetGlyph(face, 'x').advance);
  EXPECT_EQ(m.weight, FW_NORMAL);
}

TEST(FontEngine, SystemFontIsBoldAndSixteenPixelsHigh) {
  const Face* face = Resolve(StockSystem());
  const Metrics& m = GetMetrics(face);
  EXPECT_EQ(m.height, 16);
  EXPECT_EQ(m.weight, FW_BOLD);
  EXPECT_FALSE(m.fixedPitch);
  EXPECT_STREQ(m.face, "System");
  // The bold face's strokes are heavier than the regular one's at the same size.
  auto ink = [](const Face* f) {
    const Glyph& g = GetGlyph(f, 'H');
    int n = 0;
    // Mask bytes are 0 or 1, so their sum is the number of set pixels. It runs over whole rows up
    // to the pitch, which counts ink correctly as long as any padding is zero.
    for (int i = 0; i < g.height * g.pitch; ++i) n += g.bits[i];
    return n;
  };
  EXPECT_GT(ink(face), ink(Resolve(Named("Arial", 16))));
}

TEST(FontEngine, OtherStockFontsResolve) {
  struct Case {
    Request request;
    int height;
    bool fixed;
  } cases[] = {
      {StockSystemFixed(), 15, true},
      {StockAnsiFixed(), 13, true},
      {StockOemFixed(), 13, true},
      {StockDefaultGui(), 13, false},
  };
  for (const Case& c : cases) {
    const Metrics& m = GetMetrics(Resolve(c.request));
    EXPECT_EQ(m.height, c.height) << c.request.face;
    EXPECT_EQ(m.fixedPitch, c.fixed) << c.request.face;
  }
}

TEST(FontEngine, UnknownAndAliasedNamesFallBackToAnInstalledFamily) {
  struct Case {
    const char* face;
    uint8_t pitchAndFamily;
    // With an unknown name the request's hints decide, and either FIXED_PITCH or FF_MODERN alone
    // is enough for a fixed face. The known names pass 0, so there the name itself must lead to
    // the right family.
    uint8_t family;  // expected FF_ bits
    bool fixed;
  } cases[] = {
      {"No Such Face", 0, FF_SWISS, false},
      {"", 0, FF_SWISS, false},
      {"No Such Face", FF_ROMAN, FF_ROMAN, false},
      {"No Such Face", FIXED_PITCH, FF_MODERN, true},
      {"No Such Face", FF_MODERN, FF_MODERN, true},
      {"MS Sans Serif", 0, FF_SWISS, false},
      {"Tahoma", 0, FF_SWISS, false},
      {"Times New Roman", 0, FF_ROMAN, false},
      {"Courier New", 0, FF_MODERN, true},
      {"DejaVu Serif", 0, FF_ROMAN, false},
  };
  for (const Case& c : cases) {
    const Face* face = Resolve(Named(c.face, 0, FW_NORMAL, c.pitchAndFamily));
    const Metrics& m = GetMetrics(face);
    // Height 0 means a 13-pixel cell for these families, unlike the 15 pixels of FixedSys.
    EXPECT_EQ(m.height, 13) << c.face;
    EXPECT_EQ(m.pitchAndFamily & 0xF0, c.family) << c.face;
    EXPECT_EQ(m.fixedPitch, c.fixed) << c.face;
    // Even an empty requested name must come back as a real one.
    EXPECT_NE(m.face[0], 0) << c.face;
    EXPECT_GT(GetGlyph(face, 'A').width, 0) << c.face;
  }
  EXPECT_STREQ(GetMetrics(Resolve(Named("DejaVu Serif"))).face, "DejaVu Serif");
}

TEST(FontEngine, HeightsFollowLogfontRules) {
  // > 0: the cell height exactly; < 0: the character (em) height.
  const char* faces[] = {"Arial", "Times New Roman", "Courier New", "System"};
  const int heights[] = {8, 10, 12, 13, 16, 20, 24, 33, 72};
  for (const char* name : faces) {
    for (int h : heights) {
      const Metrics& cell = GetMetrics(Resolve(Named(name, h)));
      EXPECT_EQ(cell.height, h) << name << " lfHeight " << h;
      EXPECT_EQ(cell.ascent + cell.descent, cell.height);
      // The same number with its sign reversed measures something else: for 20 the whole cell is
      // 20 pixels, for -20 the cell less its internal leading is.
      const Metrics& em = GetMetrics(Resolve(Named(name, -h)));
      EXPECT_EQ(em.height - em.internalLeading, h) << name << " lfHeight " << -h;
      EXPECT_GE(em.internalLeading, 0);
    }
  }
}

TEST(FontEngine, ExtremeRequestsAreClamped) {
  // INT32_MIN has no positive counterpart in 32 bits, so negating it as it stands would overflow.
  // The height must end up as a character height of 1024, and the equally extreme width must still
  // give a positive average.
  Request r = Named("Arial", INT32_MIN);
  r.width = INT32_MIN;
  const Metrics& m = GetMetrics(Resolve(r));
  EXPECT_EQ(m.height - m.internalLeading, 1024);
  EXPECT_GT(m.aveCharWidth, 0);

  // A face name that fills all 32 bytes without a terminator reads no further.
  Request full = Named("");
  // Overwrites the terminator too, which Named would have left in place. The name then matches no
  // family and the default 13-pixel cell results.
  std::memset(full.face, 'Q', sizeof full.face);
  EXPECT_EQ(GetMetrics(Resolve(full)).height, 13);
}

TEST(FontEngine, WidthScalesTheAverageCharacterWidth) {
  const Metrics& natural = GetMetrics(Resolve(Named("Arial", 20)));
  Request wide = Named("Arial", 20);
  wide.width = natural.aveCharWidth * 2;
  const Metrics& m = GetMetrics(Resolve(wide));
  EXPECT_EQ(m.height, 20);
  // Only the width is stretched while the height stays 20. Rounding to whole pixels may leave the
  // average one off the requested width.
  EXPECT_NEAR(m.aveCharWidth, wide.width, 1);
}

TEST(FontEngine, GlyphMasksAreBinaryAndInsideTheCell) {
  Request boldItalic = Named("Times New Roman", -15, FW_BOLD);
  boldItalic.italic = true;
  const Request requests[] = {Named("FixedSys"), StockAnsiVar(),     StockSystem(),        StockAnsiFixed(),
                              boldItalic,        Named("Arial", 40), Named("FixedSys", 21)};
  for (const Request& r : requests) {
    const Face* face = Resolve(r);
    const Metrics& m = GetMetrics(face);
    // Starts after the space, which has no ink and would fail the size checks, and stops before
    // the control character 0x7F.
    for (int ch = 0x21; ch < 0x7F; ++ch) {
      const Glyph& g = GetGlyph(face, uint8_t(ch));
      SCOPED_TRACE(std::string(r.face) + " '" + char(ch) + "'");
      // These three are ASSERTs because the pixel loop below reads through bits and would be
      // meaningless, or crash, without them.
      ASSERT_GT(g.width, 0);
      ASSERT_GT(g.height, 0);
      ASSERT_NE(g.bits, nullptr);
      EXPECT_GE(g.top, 0);
      EXPECT_LE(g.top + g.height, m.height);
      EXPECT_GE(g.pitch, g.width);
      // Sideways limits hold only for upright fixed-pitch faces. Italic and proportional glyphs
      // may reach past their advance, whereas the vertical limits above apply to every face here.
      if (m.fixedPitch && !m.italic) {
        EXPECT_GE(g.left, 0);
        EXPECT_LE(g.left + g.width, g.advance);
      }
      int ink = 0;
      for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
          // One byte per pixel, with rows pitch bytes apart; stepping by width would go wrong
          // wherever rows are padded.
          const uint8_t bit = g.bits[y * g.pitch + x];
          ASSERT_LE(bit, 1);
          ink += bit;
        }
      EXPECT_GT(ink, 0);
    }
  }
}

TEST(FontEngine, GlyphsAreRenderedOnceAndKept) {
  const Face* face = Resolve(StockAnsiVar());
  const Glyph& first = GetGlyph(face, 'g');
  const uint8_t* bits = first.bits;
  const Glyph& again = GetGlyph(face, 'g');
  // The same address, not just equal content: callers may keep a glyph reference while they ask
  // for more glyphs.
  EXPECT_EQ(&first, &again);
  EXPECT_EQ(again.bits, bits);
}

TEST(FontEngine, CharactersWithoutAGlyphShowTheDefaultGlyph) {
  for (const Request& r : {Named("FixedSys"), StockAnsiVar()}) {
    const Face* face = Resolve(r);
    // Held across the GetGlyph calls below, so rendering further glyphs must not move or free this
    // one.
    const Glyph& fallback = GetGlyph(face, GetMetrics(face).defaultChar);
    ASSERT_GT(fallback.width, 0) << r.face;
    // Control characters and the bytes Windows-1252 leaves undefined.
    for (unsigned char ch : {0x00, 0x01, 0x1E, 0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
      // Comparing the pointers shows that these bytes share the default glyph's pixels and have no
      // copy of their own.
      EXPECT_EQ(GetGlyph(face, ch).bits, fallback.bits) << r.face << " byte " << int(ch);
      EXPECT_EQ(GetGlyph(face, ch).advance, fallback.advance);
    }
    // 0x80 is the euro sign and 0xE9 e-acute: glyphs of their own.
    EXPECT_NE(GetGlyph(face, 0x80).bits, fallback.bits) << r.face;
    EXPECT_NE(GetGlyph(face, 0xE9).bits, fallback.bits) << r.face;
  }
}

TEST(FontEngine, MeasureRunSumsAdvances) {
  const Face* face = Resolve(StockAnsiVar());
  const char text[] = "Vel! Norix \x80\xE9";
  int sum = 0;
  // sizeof includes the terminator, hence the - 1. The cast matters for the last two bytes, which
  // are negative where char is signed.
  for (size_t i = 0; i < sizeof text - 1; ++i) sum += GetGlyph(face, uint8_t(text[i])).advance;
  EXPECT_EQ(MeasureRun(face, text, int(sizeof text - 1)), sum);
  EXPECT_EQ(MeasureRun(Resolve(Named("FixedSys")), "is in town", 10), 80);
  // An empty run, a negative length and a null text all measure 0 and are not errors.
  EXPECT_EQ(MeasureRun(face, text, 0), 0);
  EXPECT_EQ(MeasureRun(face, text, -5), 0);
  EXPECT_EQ(MeasureRun(face, nullptr, 5), 0);
}

TEST(FontEngine, SameRequestGivesTheSameFace) {
  const Face* face = Resolve(StockAnsiVar());
  EXPECT_EQ(Resolve(StockAnsiVar()), face);

  // Underline and strikeout change only what the metrics report.
  Request lined = StockAnsiVar();
  lined.underline = true;
  lined.strikeout = true;
  const Face* linedFace = Resolve(lined);
  // The flags are reported by the face's metrics, so a lined request needs a face of its own even
  // though height and advances are the same.
  EXPECT_NE(linedFace, face);
  EXPECT_TRUE(GetMetrics(linedFace).underlined);
  EXPECT_TRUE(GetMetrics(linedFace).struckOut);
  EXPECT_FALSE(GetMetrics(face).underlined);
  EXPECT_EQ(GetMetrics(linedFace).height, GetMetrics(face).height);
  EXPECT_EQ(MeasureRun(linedFace, "Norix", 5), MeasureRun(face, "Norix", 5));
}

TEST(FontEngine, UnderlineGoesUnderTheBaselineAndStrikeoutAboveIt) {
  const Metrics& fixed = GetMetrics(Resolve(Named("FixedSys")));
  // Rows count from the top of the cell. The ascent is 12, so letters stand on row 11, row 12
  // stays blank and the line is drawn on row 13.
  EXPECT_EQ(fixed.underlineTop, 13);
  EXPECT_EQ(fixed.strikeoutTop, 8);  // through the middle of the lower-case letters
  EXPECT_EQ(fixed.underlineHeight, 1);
  EXPECT_EQ(fixed.strikeoutHeight, 1);

  const Request requests[] = {StockAnsiVar(),           StockSystem(),         Named("Times New Roman", 40),
                              Named("Courier New", -9), Named("FixedSys", 13), Named("Arial", 3)};
  for (const Request& r : requests) {
    const Metrics& m = GetMetrics(Resolve(r));
    SCOPED_TRACE(std::string(r.face) + " lfHeight " + std::to_string(r.height));
    EXPECT_GE(m.underlineHeight, 1);
    EXPECT_GE(m.strikeoutHeight, 1);
    EXPECT_LE(m.underlineTop + m.underlineHeight, m.height);
    EXPECT_LE(m.strikeoutTop + m.strikeoutHeight, m.height);
    // A tiny cell, such as Arial at 3, has no room to keep the lines apart from the letters; there
    // they only have to stay inside the cell.
    if (m.height >= 8) {
      EXPECT_GE(m.underlineTop, m.ascent);
      EXPECT_LT(m.strikeoutTop + m.strikeoutHeight, m.ascent);
    }
  }
  EXPECT_GT(GetMetrics(Resolve(Named("Times New Roman", 40))).underlineHeight, 1);
}

TEST(FontEngine, WeightAndItalicPickStyledFaces) {
  Request italic = Named("FixedSys");
  italic.italic = true;
  const Metrics& bold = GetMetrics(Resolve(Named("FixedSys", 0, FW_BOLD)));
  EXPECT_EQ(bold.weight, FW_BOLD);
  EXPECT_EQ(bold.maxCharWidth, 8);  // a bold design of its own, not a widened one
  EXPECT_TRUE(GetMetrics(Resolve(italic)).italic);
  // Checks that the shape really slants, since the italic flag alone could be set on an upright
  // face.
  EXPECT_NE(Picture(Resolve(italic), 'l'), Picture(Resolve(Named("FixedSys")), 'l'));

  // The weight is reduced to two: 600 and above become 700, while 500 and the 0 of FW_DONTCARE
  // become 400.
  EXPECT_EQ(GetMetrics(Resolve(Named("Arial", 13, FW_SEMIBOLD))).weight, FW_BOLD);
  EXPECT_EQ(GetMetrics(Resolve(Named("Arial", 13, FW_MEDIUM))).weight, FW_NORMAL);
  EXPECT_EQ(GetMetrics(Resolve(Named("Arial", 13, FW_DONTCARE))).weight, FW_NORMAL);
}

TEST(FontEngine, NullFaceStandsForTheSystemFont) {
  // Comparing addresses shows that null leads to the very face that the stock request resolves to.
  EXPECT_EQ(&GetMetrics(nullptr), &GetMetrics(Resolve(StockSystem())));
  EXPECT_EQ(MeasureRun(nullptr, "ab", 2), MeasureRun(Resolve(StockSystem()), "ab", 2));
}

TEST(BuiltinFace, IsAnEightByFifteenFixedFace) {
  const auto face = MakeBuiltinFace(Named("FixedSys"), "Fixedsys");
  const Metrics& m = face->metrics();
  EXPECT_EQ(m.height, 15);
  EXPECT_EQ(m.ascent, 12);
  EXPECT_TRUE(m.fixedPitch);
  EXPECT_EQ(m.aveCharWidth, 8);
  EXPECT_STREQ(m.face, "Fixedsys");
  for (int ch = 0; ch < 256; ++ch) EXPECT_EQ(face->glyph(uint8_t(ch)).advance, 8);
  // Ties the built-in 'A' to the installed raster font pixel by pixel, so a change to either
  // drawing shows up here.
  EXPECT_EQ(Picture(face.get(), 'A'), Picture(Resolve(Named("FixedSys")), 'A'));
  // Outside printable ASCII every byte shows the box.
  EXPECT_EQ(face->glyph(0xE9).bits, face->glyph(0x1F).bits);
  EXPECT_NE(face->glyph('e').bits, face->glyph(0x1F).bits);
}

TEST(BuiltinFace, SynthesizesBold) {
  const auto face = MakeBuiltinFace(Named("FixedSys", 0, FW_BOLD), "Fixedsys");
  EXPECT_EQ(face->metrics().weight, FW_BOLD);
  // The second stroke widens both advance and mask from 8 to 9, unlike the resolved bold FixedSys,
  // which keeps its 8 pixels.
  EXPECT_EQ(face->glyph('A').advance, 9);
  EXPECT_EQ(face->glyph('A').width, 9);
}

TEST(BuiltinFace, StandsInForEveryFaceWhenNoFontIsFound) {
  // A resolver of its own on a folder without fonts, so the shared one behind Resolve keeps its
  // faces.
  Resolver resolver("/nonexistent/font/folder");
  const Face* fixed = resolver.Resolve(Named("FixedSys"));
  EXPECT_EQ(fixed->metrics().height, 15);
  EXPECT_EQ(fixed->metrics().aveCharWidth, 8);
  EXPECT_STREQ(fixed->metrics().face, "Fixedsys");
  EXPECT_EQ(resolver.Resolve(Named("fixedsys")), fixed);

  Request system = StockSystem();
  const Face* other[] = {resolver.Resolve(system), resolver.Resolve(Named("No Such Face", -40)),
                         resolver.Resolve(Named("FixedSys", 21))};
  for (const Face* face : other) {
    EXPECT_EQ(face->metrics().height, 15);
    EXPECT_GT(face->glyph('A').width, 0);
    EXPECT_EQ(face->advance('A'), face->metrics().aveCharWidth);
  }
  EXPECT_EQ(other[0]->metrics().weight, FW_BOLD);
  EXPECT_STREQ(other[0]->metrics().face, "System");
}

// Needs at least one row, and rows as long as the first: bits is filled row after row without
// padding, and width is the only stride. top is the number of rows above the baseline.
Mask MaskOf(int top, const std::vector<std::string>& rows) {
  Mask m;
  m.top = top;
  m.height = int(rows.size());
  m.width = int(rows[0].size());
  for (const std::string& row : rows)
    for (char c : row) m.bits.push_back(c == '#');
  return m;
}

std::vector<std::string> RowsOf(const Mask& m) {
  std::vector<std::string> rows;
  for (int y = 0; y < m.height; ++y) {
    std::string row;
    for (int x = 0; x < m.width; ++x) row += m.bits[y * m.width + x] ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

TEST(SynthesizedStyles, BoldDrawsEachMaskAgainOnePixelRight) {
  Mask m = MaskOf(2, {"#.#", ".#."});
  // A pixel is set if it or its left neighbour was: "#.#" joined with itself one column on fills
  // all four columns, and ".#." becomes ".##.". The mask grows from 3 to 4 columns on the right,
  // so left stays 0.
  SmearBold(m);
  EXPECT_EQ(RowsOf(m), (std::vector<std::string>{"####", ".##."}));
  EXPECT_EQ(m.left, 0);
}

TEST(SynthesizedStyles, ItalicShiftsRowsByAQuarterPixelPerRow) {
  // Seven rows above the baseline and three below: shifts 2, 1, 1, 1, 1, 0, 0, 0, 0, -1.
  Mask m = MaskOf(7, {"#", "#", "#", "#", "#", "#", "#", "#", "#", "#"});
  // The shifts run from 2 to -1, so the one-pixel mask needs four columns and left becomes -1. A
  // pixel lands in column shift - left: 2 + 1 = 3 in the top row, -1 + 1 = 0 in the bottom one.
  ShearItalic(m);
  EXPECT_EQ(m.left, -1);
  EXPECT_EQ(RowsOf(m),
            (std::vector<std::string>{"...#", "..#.", "..#.", "..#.", "..#.", ".#..", ".#..", ".#..", ".#..", "#..."}));
}

}  // namespace
}  // namespace gdi::font
