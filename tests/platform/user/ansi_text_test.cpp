// wsprintfA's format specifications and the CharUpperA family, against the
// platform's documented results.
#include <gtest/gtest.h>

#include <string>

#include "win32.h"

namespace {

// Checks the text functions against fixed expected bytes: wsprintfA's output, return value and
// length limit, then case conversion and character classes in the code page, then the lstr
// functions. The integer formats are a table of these structs, run by one loop that passes both
// arguments whether or not the format uses them. Other tests call the functions directly or loop
// over small local tables. Bytes above 0x7F are written as hex escapes, so the expectations do not
// depend on the source file's encoding.
struct FormatCase {
  const char* format;
  long long a;
  long long b;
  const char* expected;
};

// Each case formats up to two integer arguments.
const FormatCase kIntegerCases[] = {
    {"%d", 42, 0, "42"},
    {"%i|%d", -7, 0, "-7|0"},
    {"%5d|", 42, 0, "   42|"},
    {"%-5d|", 42, 0, "42   |"},
    {"%05d", -42, 0, "-0042"},
    {"%.4d", 7, 0, "0007"},
    {"%.0d", 0, 0, "0"},  // a precision of 0 is a precision of 1
    {"%u", -1, 0, "4294967295"},
    {"%x %X", 0xBEEF, 0xBEEF, "beef BEEF"},
    {"%#x %#X", 255, 255, "0xff 0XFF"},
    {"%#06x", 255, 0, "0x00ff"},
    {"%hd", 0x18000, 0, "-32768"},
    {"%hu", 0x1FFFF, 0, "65535"},
    {"%ld %lx", -5, 10, "-5 a"},
    {"%lu", -5, 0, "4294967291"},
    {"%%d", 0, 0, "%d"},
    {"%y", 0, 0, "y"},  // a character without meaning as a type stands for itself
};

TEST(Wsprintf, FormatsIntegersAsDocumented) {
  for (const FormatCase& c : kIntegerCases) {
    char out[64];
    // Both values are narrowed to 32 bits first, so -1 under %u gives 4294967295. The h prefix
    // then keeps the low 16 bits: 0x18000 becomes 0x8000, which %hd shows as -32768.
    const int n = wsprintfA(out, c.format, static_cast<int>(c.a), static_cast<int>(c.b));
    EXPECT_STREQ(out, c.expected) << c.format;
    // The returned count leaves out the terminating zero.
    EXPECT_EQ(n, static_cast<int>(std::string(c.expected).size())) << c.format;
  }
}

TEST(Wsprintf, SixtyFourBitsPointersCharactersAndStrings) {
  char out[128];
  wsprintfA(out, "%I64d %I64x", -1234567890123LL, 0x123456789ABCULL);
  EXPECT_STREQ(out, "-1234567890123 123456789abc");
  // A pointer is padded with zeros to 16 upper-case digits and gets no 0x prefix.
  wsprintfA(out, "%p", reinterpret_cast<void*>(0x12FF7C));
  EXPECT_STREQ(out, "000000000012FF7C");
  wsprintfA(out, "[%c%hc%c]", 'a', 0, 'b');  // a zero character is ignored
  EXPECT_STREQ(out, "[ab]");
  // A width pads on the left, or on the right with a minus sign; a precision cuts the string
  // short.
  wsprintfA(out, "[%6s|%-6s|%.2s|%hs]", "abc", "abc", "abc", "narrow");
  EXPECT_STREQ(out, "[   abc|abc   |ab|narrow]");
  // Wide text is converted to the code page: U+00E9 becomes the byte E9, while U+4E00 has no place
  // there and becomes a question mark.
  wsprintfA(out, "[%S|%ls|%lc]", L"wide\u00e9", L"x\u4e00", static_cast<wint_t>(L'\u00fc'));
  EXPECT_STREQ(out, "[wide\xe9|x?|\xfc]");
}

TEST(Wsprintf, OutputStopsAt1024BytesWithItsZero) {
  const std::string longText(2000, 'q');
  // The filler shows where writing stopped: 1023 characters and the zero take bytes 0 to 1023, and
  // byte 1024 must still be a '#'.
  std::string out(2000, '#');
  const int n = wsprintfA(out.data(), "%s", longText.c_str());
  EXPECT_EQ(n, 1023);
  EXPECT_EQ(out[1023], '\0');
  EXPECT_EQ(out[1024], '#');  // nothing written past the limit
}

TEST(CharCase, StringsAndSingleCharactersOfTheCodePage) {
  char text[] =
      "abc\xe9\xff\x9a\xdf"
      "Z1";
  // The conversion is done in place and returns the same pointer. The capital of FF is 9F and that
  // of 9A is 8A, so adding a fixed offset would not do for every letter.
  EXPECT_EQ(CharUpperA(text), text);
  EXPECT_STREQ(text,
               "ABC\xc9\x9f\x8a\xdf"
               "Z1");  // the sharp s has no capital
  EXPECT_EQ(CharLowerA(text), text);
  EXPECT_STREQ(text,
               "abc\xe9\xff\x9a\xdf"
               "z1");
  // A character in the low word of the pointer comes back converted the same way.
  EXPECT_EQ(reinterpret_cast<ULONG_PTR>(CharUpperA(reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>('q')))),
            ULONG_PTR{'Q'});
  char buffer[] = "mixed Case";
  // The count decides how much is converted, not a terminating zero, so the text after the fifth
  // character keeps its case.
  EXPECT_EQ(CharUpperBuffA(buffer, 5), 5u);
  EXPECT_STREQ(buffer, "MIXED Case");
}

TEST(CharCase, ClassesNextAndPrevious) {
  struct {
    unsigned char ch;
    bool alpha, upper, lower, alnum;
  } const cases[] = {
      {'a', true, false, true, true},     {'Q', true, true, false, true},  {'7', false, false, false, true},
      {'-', false, false, false, false},  {0xC9, true, true, false, true}, {0xDF, true, false, false, true},
      {0xD7, false, false, false, false}, {0x8A, true, true, false, true},
  };
  for (const auto& c : cases) {
    // Where char is signed, codes such as 0xC9 turn negative here, and the functions must still
    // classify them as the same character.
    const CHAR ch = static_cast<CHAR>(c.ch);
    // Compared with 0 first, since a true BOOL may be any nonzero value.
    EXPECT_EQ(IsCharAlphaA(ch) != 0, c.alpha) << int{c.ch};
    EXPECT_EQ(IsCharUpperA(ch) != 0, c.upper) << int{c.ch};
    EXPECT_EQ(IsCharLowerA(ch) != 0, c.lower) << int{c.ch};
    EXPECT_EQ(IsCharAlphaNumericA(ch) != 0, c.alnum) << int{c.ch};
  }
  const char text[] = "ab";
  EXPECT_EQ(CharNextA(text), text + 1);
  EXPECT_EQ(CharNextA(text + 2), text + 2);  // stays on the terminating zero
  EXPECT_EQ(CharPrevA(text, text + 2), text + 1);
  EXPECT_EQ(CharPrevA(text, text), text);
}

TEST(KernelStrings, CopyConcatenateAndCompare) {
  char buffer[16] = "start";
  EXPECT_EQ(lstrlenA(buffer), 5);
  EXPECT_EQ(lstrlenA(nullptr), 0);
  EXPECT_EQ(lstrcatA(buffer, "+end"), buffer);
  EXPECT_STREQ(buffer, "start+end");
  EXPECT_EQ(lstrcpyA(buffer, "new"), buffer);
  EXPECT_STREQ(buffer, "new");
  // Filled without a zero, so the terminator found below must have been written by lstrcpynA.
  char small[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(lstrcpynA(small, "abcdef", 4), small);
  EXPECT_STREQ(small, "abc");  // at most iMaxLength - 1 characters, then the zero

  // The order is not that of the byte values: "a" sorts before "A" although its code is higher,
  // and the two are equal only when case is ignored.
  struct {
    const char* a;
    const char* b;
    int cmp, cmpi;
  } const cases[] = {
      {"abc", "abc", 0, 0},
      {"abc", "abd", -1, -1},
      {"b", "abc", 1, 1},
      {"a", "A", -1, 0},
      {"A", "b", -1, -1},
      {"ab", "abc", -1, -1},
      {"\xe9t\xe9", "\xc9T\xc9", -1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lstrcmpA(c.a, c.b), c.cmp) << c.a << " / " << c.b;
    // Swapping the operands must flip the sign exactly, as the results are compared as -1, 0 and
    // 1.
    EXPECT_EQ(lstrcmpA(c.b, c.a), -c.cmp) << c.b << " / " << c.a;
    EXPECT_EQ(lstrcmpiA(c.a, c.b), c.cmpi) << c.a << " / " << c.b;
  }
}

}  // namespace
