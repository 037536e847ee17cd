// The kernel's string functions of the ANSI code page: lstrlenA, lstrcpyA, lstrcpynA,
// lstrcatA, lstrcmpA and lstrcmpiA. A null pointer reads as an empty string and
// changes nothing, where the platform's functions survive the fault it would cause.
#include <cstring>

#include "kernel/text_case.h"
#include "win32/kernel.h"

int lstrlenA(LPCSTR lpString) { return lpString == nullptr ? 0 : static_cast<int>(std::strlen(lpString)); }

LPSTR lstrcpyA(LPSTR lpString1, LPCSTR lpString2) {
  if (lpString1 == nullptr || lpString2 == nullptr) return nullptr;
  std::memmove(lpString1, lpString2, std::strlen(lpString2) + 1);
  return lpString1;
}

// Copies at most iMaxLength - 1 characters and always ends the copy with a zero,
// also when the source is longer.
LPSTR lstrcpynA(LPSTR lpString1, LPCSTR lpString2, int iMaxLength) {
  if (lpString1 == nullptr || lpString2 == nullptr) return nullptr;
  if (iMaxLength <= 0) return lpString1;
  size_t n = 0;
  while (n + 1 < static_cast<size_t>(iMaxLength) && lpString2[n] != '\0') ++n;
  std::memmove(lpString1, lpString2, n);
  lpString1[n] = '\0';
  return lpString1;
}

LPSTR lstrcatA(LPSTR lpString1, LPCSTR lpString2) {
  if (lpString1 == nullptr || lpString2 == nullptr) return nullptr;
  const size_t at = std::strlen(lpString1);
  std::memmove(lpString1 + at, lpString2, std::strlen(lpString2) + 1);
  return lpString1;
}

namespace {

// Choice: the order of the user's locale is approximated by comparing letters
// without regard to case first, then, for strings equal that way, the first
// difference in case decides, lower case first ("a" < "A" < "b"), as a linguistic
// comparison orders them.
int CompareAnsi(LPCSTR a, LPCSTR b, bool ignoreCase) {
  const auto* x = reinterpret_cast<const unsigned char*>(a == nullptr ? "" : a);
  const auto* y = reinterpret_cast<const unsigned char*>(b == nullptr ? "" : b);
  int caseOrder = 0;
  for (;; ++x, ++y) {
    const int lx = kernel::AnsiLower(*x);
    const int ly = kernel::AnsiLower(*y);
    if (lx != ly) return lx < ly ? -1 : 1;
    if (*x == '\0') break;
    if (caseOrder == 0 && *x != *y) caseOrder = (*x == lx) ? -1 : 1;
  }
  return ignoreCase ? 0 : caseOrder;
}

}  // namespace

int lstrcmpA(LPCSTR lpString1, LPCSTR lpString2) { return CompareAnsi(lpString1, lpString2, false); }

int lstrcmpiA(LPCSTR lpString1, LPCSTR lpString2) { return CompareAnsi(lpString1, lpString2, true); }
