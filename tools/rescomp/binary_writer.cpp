/*
 * Turns the byte strings of scripts into UTF-16 or ANSI text. The utf8 flag picks the reading:
 * ToUtf16 decodes one code point at a time and PushCodePoint stores it as UTF-16 units.
 */
#include "binary_writer.h"

#include "kernel/codepage.h"

namespace rescomp {
namespace {

void PushCodePoint(char32_t c, std::u16string* out) {
  if (c < 0x10000) {
    out->push_back(static_cast<char16_t>(c));
    return;
  }
  // U+1F600 leaves 0xF600 here, whose upper ten bits give 0xD83D and lower ten 0xDE00.
  c -= 0x10000;
  out->push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
  out->push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
}

// One code point of UTF-8 at bytes[*i], advancing *i; U+FFFD for a malformed one.
char32_t DecodeUtf8(const std::string& bytes, size_t* i) {
  const auto b0 = static_cast<unsigned char>(bytes[*i]);
  ++*i;
  if (b0 < 0x80) return b0;
  int extra = 0;
  char32_t c = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    c = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    c = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    c = b0 & 0x07;
  } else {
    return 0xFFFD;
  }
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so the next call decodes it afresh and a good character
    // after a cut-off sequence survives.
    if (*i >= bytes.size() || (static_cast<unsigned char>(bytes[*i]) & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (static_cast<unsigned char>(bytes[*i]) & 0x3F);
    ++*i;
  }
  static const char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms, surrogates and values past Unicode's end: C0 80 decodes to 0, below
  // the two-byte minimum 0x80.
  if (c < kMinimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0xFFFD;
  return c;
}

}  // namespace

std::u16string ToUtf16(const std::string& bytes, bool utf8) {
  std::u16string out;
  if (!utf8) {
    for (char c : bytes) PushCodePoint(kernel::AnsiToUnicode(static_cast<unsigned char>(c)), &out);
    return out;
  }
  size_t i = 0;
  while (i < bytes.size()) PushCodePoint(DecodeUtf8(bytes, &i), &out);
  return out;
}

std::string ToAnsi(const std::string& bytes, bool utf8) { return utf8 ? kernel::Utf8ToAnsi(bytes) : bytes; }

}  // namespace rescomp
