// Windows-1252 to and from Unicode and UTF-8.
#include "kernel/codepage.h"

#include <cstdint>

namespace kernel {
namespace {

// 0x80..0x9F, the one range where the code page departs from Latin-1.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char kDefaultChar = '?';

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    // Every character of the code page lies in the Basic Multilingual Plane.
    out += static_cast<char>(0xE0 | (cp >> 12));
    // For the euro sign, 0x20AC, the three bytes come out as 0xE2, 0x82 and 0xAC.
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

char32_t AnsiToUnicode(unsigned char ch) { return ch >= 0x80 && ch < 0xA0 ? kHigh[ch - 0x80] : ch; }

int UnicodeToAnsi(char32_t codePoint) {
  // The range 0x80..0x9F is left to the table search, because only some of those values stand for
  // themselves: 0x81 is found at index 1 and gives 0x81, while 0x80 is not in the table and gives
  // -1.
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return static_cast<int>(codePoint);
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] == codePoint) return 0x80 + i;
  }
  return -1;
}

std::string AnsiToUtf8(std::string_view ansi) {
  std::string out;
  out.reserve(ansi.size());
  for (char c : ansi) AppendUtf8(out, AnsiToUnicode(static_cast<unsigned char>(c)));
  return out;
}

std::string Utf8ToAnsi(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    size_t length;
    char32_t cp;
    char32_t least;  // the smallest code point of this length; anything below is overlong
    if (lead < 0x80) {
      length = 1, cp = lead, least = 0;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, cp = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, cp = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, cp = lead & 0x07, least = 0x10000;
    } else {
      // A continuation byte without a lead, or a byte from 0xF8 up, costs one '?' and one step, so
      // decoding resumes at the very next byte.
      out += kDefaultChar;
      ++i;
      continue;
    }
    size_t taken = 1;
    // Stops before a byte that is not a continuation, leaving it to start the next character: 0xE2
    // 0x82 0x41 gives '?' and then 'A'.
    while (taken < length && i + taken < utf8.size() && (static_cast<unsigned char>(utf8[i + taken]) & 0xC0) == 0x80) {
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + taken]) & 0x3F);
      ++taken;
    }
    i += taken;
    // Besides truncated sequences this rejects overlong forms, surrogates and values past the end
    // of Unicode. 0xC0 0x80 decodes to 0, below the least value 0x80, and so becomes one '?'
    // instead of an embedded null.
    const bool valid = taken == length && cp >= least && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    const int ansi = valid ? UnicodeToAnsi(cp) : -1;
    out += ansi < 0 ? kDefaultChar : static_cast<char>(ansi);
  }
  return out;
}

}  // namespace kernel
