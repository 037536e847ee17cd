// The ANSI code page (Windows-1252) and its UTF-8 conversions.
#include <gtest/gtest.h>

#include "kernel/codepage.h"

namespace {

// Checks single characters through AnsiToUnicode and UnicodeToAnsi, then whole strings through
// Utf8ToAnsi and AnsiToUtf8. A character without a byte gives -1 from UnicodeToAnsi but a question
// mark in a converted string. Bytes with no assigned character, such as 0x81, map to the code
// point of the same value, so that all 256 survive the round trip.
TEST(CodePage, EveryByteMapsToUnicodeAndBack) {
  for (int b = 0; b < 256; ++b) {
    const char32_t cp = kernel::AnsiToUnicode(static_cast<unsigned char>(b));
    EXPECT_EQ(kernel::UnicodeToAnsi(cp), b) << b;
  }
  EXPECT_EQ(kernel::AnsiToUnicode(0x80), U'\u20AC');
  EXPECT_EQ(kernel::AnsiToUnicode(0x9F), U'\u0178');
  EXPECT_EQ(kernel::AnsiToUnicode(0x81), U'\u0081');
  EXPECT_EQ(kernel::AnsiToUnicode(0xE9), U'\u00E9');
  EXPECT_EQ(kernel::UnicodeToAnsi(U'\u0100'), -1);
  EXPECT_EQ(kernel::UnicodeToAnsi(U'\u0080'), -1);  // its byte stands for the euro sign
  EXPECT_EQ(kernel::UnicodeToAnsi(U'\U0001F600'), -1);
}

struct Utf8Case {
  const char* utf8;
  const char* ansi;
};

// GoogleTest finds this by argument-dependent lookup and names a failing case by its input, with
// unprintable bytes escaped.
void PrintTo(const Utf8Case& c, std::ostream* os) { *os << ::testing::PrintToString(std::string(c.utf8)); }

class Utf8ToAnsiTest : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToAnsiTest, Converts) { EXPECT_EQ(kernel::Utf8ToAnsi(GetParam().utf8), GetParam().ansi); }

// A malformed sequence yields one question mark, not one per byte: the three surrogate bytes give
// a single one. A byte that cannot continue a sequence is kept, as the parenthesis after 0xC3
// shows. The euro literals are split because a hex escape would otherwise take in the digit 5.
INSTANTIATE_TEST_SUITE_P(Cases, Utf8ToAnsiTest,
                         ::testing::Values(Utf8Case{"plain", "plain"}, Utf8Case{"caf\xC3\xA9", "caf\xE9"},
                                           Utf8Case{"\xE2\x82\xAC"
                                                    "5",
                                                    "\x80"
                                                    "5"},
                                           Utf8Case{"\xC4\x80", "?"},            // no ANSI form
                                           Utf8Case{"\xF0\x9F\x98\x80!", "?!"},  // outside the BMP
                                           Utf8Case{"\xC3", "?"},                // cut short
                                           Utf8Case{"\xC3(", "?("},              // bad continuation
                                           Utf8Case{"\x80x", "?x"},              // stray continuation
                                           Utf8Case{"\xC0\xAF", "?"},            // overlong
                                           Utf8Case{"\xED\xA0\x80", "?"},        // surrogate
                                           Utf8Case{"\xF4\x90\x80\x80", "?"},    // past U+10FFFF
                                           Utf8Case{"\xFF", "?"}));

TEST(CodePage, AnsiToUtf8RoundTripsEveryByte) {
  std::string all;
  // Starts at 1, so the string holds no null byte.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(kernel::Utf8ToAnsi(kernel::AnsiToUtf8(all)), all);
  EXPECT_EQ(kernel::AnsiToUtf8("\x80 \xE9"), "\xE2\x82\xAC \xC3\xA9");
}

}  // namespace
