// Letter case of Windows-1252: ASCII, the Latin-1 letters of 0xC0-0xFE (less the
// multiplication and division signs) and the four pairs the code page adds in
// 0x80-0x9F (S and Z with caron, the OE ligature, Y with diaeresis, whose capital
// lies at 0x9F). The sharp s (0xDF), the ordinal indicators and the micro sign are
// letters without a case partner in the code page.
#include "kernel/text_case.h"

namespace kernel {

namespace {

bool IsLatin1Upper(unsigned char ch) { return ch >= 0xC0 && ch <= 0xDE && ch != 0xD7; }
bool IsLatin1Lower(unsigned char ch) { return ch >= 0xE0 && ch <= 0xFE && ch != 0xF7; }

struct CasePair {
  unsigned char upper;
  unsigned char lower;
};
constexpr CasePair kExtraPairs[] = {{0x8A, 0x9A}, {0x8C, 0x9C}, {0x8E, 0x9E}, {0x9F, 0xFF}};

}  // namespace

unsigned char AnsiUpper(unsigned char ch) {
  if (ch >= 'a' && ch <= 'z') return static_cast<unsigned char>(ch - 0x20);
  if (IsLatin1Lower(ch)) return static_cast<unsigned char>(ch - 0x20);
  for (const CasePair& p : kExtraPairs) {
    if (p.lower == ch) return p.upper;
  }
  return ch;
}

unsigned char AnsiLower(unsigned char ch) {
  if (ch >= 'A' && ch <= 'Z') return static_cast<unsigned char>(ch + 0x20);
  if (IsLatin1Upper(ch)) return static_cast<unsigned char>(ch + 0x20);
  for (const CasePair& p : kExtraPairs) {
    if (p.upper == ch) return p.lower;
  }
  return ch;
}

bool IsAnsiUpper(unsigned char ch) { return AnsiLower(ch) != ch; }

bool IsAnsiLower(unsigned char ch) { return AnsiUpper(ch) != ch; }

bool IsAnsiAlpha(unsigned char ch) {
  return IsAnsiUpper(ch) || IsAnsiLower(ch) || ch == 0xDF || ch == 0xAA || ch == 0xBA || ch == 0xB5 || ch == 0x83;
}

}  // namespace kernel
