// User's character functions of the ANSI code page: CharUpperA, CharLowerA and their
// buffer forms, CharNextA, CharPrevA and the IsChar class tests. The code page has
// one byte a character, so CharNextA and CharPrevA step by one byte.
#include "kernel/text_case.h"
#include "win32/user.h"

namespace {

// A pointer whose high bits are zero carries one character in its low word.
bool IsSingleCharacter(LPSTR p) { return (reinterpret_cast<ULONG_PTR>(p) >> 16) == 0; }

template <unsigned char (*Map)(unsigned char)>
LPSTR MapString(LPSTR text) {
  if (IsSingleCharacter(text)) {
    const auto ch = static_cast<unsigned char>(reinterpret_cast<ULONG_PTR>(text) & 0xFF);
    return reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(Map(ch)));
  }
  for (char* p = text; *p != '\0'; ++p) *p = static_cast<char>(Map(static_cast<unsigned char>(*p)));
  return text;
}

template <unsigned char (*Map)(unsigned char)>
DWORD MapBuffer(LPSTR text, DWORD length) {
  if (text == nullptr) return 0;
  for (DWORD i = 0; i < length; ++i) text[i] = static_cast<char>(Map(static_cast<unsigned char>(text[i])));
  return length;
}

unsigned char Byte(CHAR ch) { return static_cast<unsigned char>(ch); }

}  // namespace

LPSTR CharUpperA(LPSTR lpsz) { return MapString<kernel::AnsiUpper>(lpsz); }
LPSTR CharLowerA(LPSTR lpsz) { return MapString<kernel::AnsiLower>(lpsz); }
DWORD CharUpperBuffA(LPSTR lpsz, DWORD cchLength) { return MapBuffer<kernel::AnsiUpper>(lpsz, cchLength); }
DWORD CharLowerBuffA(LPSTR lpsz, DWORD cchLength) { return MapBuffer<kernel::AnsiLower>(lpsz, cchLength); }

// At the terminating zero CharNextA stays where it is.
LPSTR CharNextA(LPCSTR lpsz) {
  if (lpsz == nullptr) return nullptr;
  return const_cast<LPSTR>(*lpsz == '\0' ? lpsz : lpsz + 1);
}

// At or before the start CharPrevA gives the start.
LPSTR CharPrevA(LPCSTR lpszStart, LPCSTR lpszCurrent) {
  if (lpszCurrent == nullptr || lpszStart == nullptr || lpszCurrent <= lpszStart) return const_cast<LPSTR>(lpszStart);
  return const_cast<LPSTR>(lpszCurrent - 1);
}

BOOL IsCharAlphaA(CHAR ch) { return kernel::IsAnsiAlpha(Byte(ch)); }
BOOL IsCharAlphaNumericA(CHAR ch) { return kernel::IsAnsiAlpha(Byte(ch)) || (ch >= '0' && ch <= '9'); }
BOOL IsCharUpperA(CHAR ch) { return kernel::IsAnsiUpper(Byte(ch)); }
BOOL IsCharLowerA(CHAR ch) { return kernel::IsAnsiLower(Byte(ch)); }
