// The calls that reach a dialog's controls by id: text, numbers, check marks and
// messages. Each finds the control with GetDlgItem and fails as it does when the id
// is unknown.
#include <cctype>
#include <climits>
#include <string>

#include "kernel/out_of_memory.h"
#include "win32/user.h"

namespace {

// The text of a control as GetDlgItemInt reads it: leading blanks skipped, a sign
// when signed, decimal digits, trailing blanks. Choice: anything else after the
// digits, or a value out of range, is not a number.
bool ParseNumber(const std::string& text, bool isSigned, UINT* value) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  // Only a minus counts as a sign. "+5", or "-5" when unsigned, leaves the digit loop with nothing
  // read and fails below.
  if (isSigned && i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  const size_t digitsAt = i;
  unsigned long long magnitude = 0;
  // isdigit is undefined for negative values, which a plain char above 0x7F may hold, hence the
  // cast.
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    magnitude = magnitude * 10 + static_cast<unsigned>(text[i] - '0');
    // Testing after each digit keeps the magnitude within 32 bits before the next multiplication,
    // so the 64-bit product cannot wrap however long the text is.
    if (magnitude > 0xFFFFFFFFull) return false;
    ++i;
  }
  // Empty text, blanks alone and a lone "-" all end here.
  if (i == digitsAt) return false;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i != text.size()) return false;
  if (isSigned) {
    // The negative range reaches one further: "-2147483648" passes, while "2147483648" passes only
    // as unsigned.
    const unsigned long long limit = negative ? 0x80000000ull : 0x7FFFFFFFull;
    if (magnitude > limit) return false;
    const long long signedValue = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    *value = static_cast<UINT>(static_cast<int>(signedValue));
  } else {
    *value = static_cast<UINT>(magnitude);
  }
  return true;
}

}  // namespace

BOOL SetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPCSTR lpString) try {
  const HWND control = GetDlgItem(hDlg, nIDDlgItem);
  return control ? SetWindowTextA(control, lpString) : FALSE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

UINT GetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax) try {
  const HWND control = GetDlgItem(hDlg, nIDDlgItem);
  if (!control) {
    if (lpString && cchMax > 0) lpString[0] = '\0';
    return 0;
  }
  const int copied = GetWindowTextA(control, lpString, cchMax);
  return copied > 0 ? static_cast<UINT>(copied) : 0;
}
W32_CATCH_OUT_OF_MEMORY(0)

BOOL SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned) try {
  // The same bits print differently: 0xFFFFFFFF becomes "-1" when signed and "4294967295" when
  // not.
  const std::string text = bSigned ? std::to_string(static_cast<int>(uValue)) : std::to_string(uValue);
  return SetDlgItemTextA(hDlg, nIDDlgItem, text.c_str());
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned) try {
  // Cleared before anything can fail. A returned 0 may be a real zero or a failure, and only this
  // flag tells them apart.
  if (lpTranslated) *lpTranslated = FALSE;
  const HWND control = GetDlgItem(hDlg, nIDDlgItem);
  if (!control) return 0;
  const int length = GetWindowTextLengthA(control);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  // The buffer has one extra char for the terminating NUL. Cutting the string to the copied count
  // drops it, since ParseNumber would reject it as a stray character after the digits.
  text.resize(static_cast<size_t>(GetWindowTextA(control, text.data(), length + 1)));
  UINT value = 0;
  if (!ParseNumber(text, bSigned != FALSE, &value)) return 0;
  if (lpTranslated) *lpTranslated = TRUE;
  return value;
}
W32_CATCH_OUT_OF_MEMORY(0)

BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) try {
  const HWND control = GetDlgItem(hDlg, nIDButton);
  if (!control) return FALSE;
  SendMessageA(control, BM_SETCHECK, uCheck, 0);
  return TRUE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

UINT IsDlgButtonChecked(HWND hDlg, int nIDButton) try {
  const HWND control = GetDlgItem(hDlg, nIDButton);
  // An unknown id gives 0, the same value as BST_UNCHECKED.
  return control ? static_cast<UINT>(SendMessageA(control, BM_GETCHECK, 0, 0)) : 0;
}
W32_CATCH_OUT_OF_MEMORY(0)

BOOL CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton) try {
  if (!IsWindow(hDlg) || nIDFirstButton > nIDLastButton) {
    SetLastError(IsWindow(hDlg) ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // One pass both checks and clears: with 10 to 12 and 11 chosen, 10 and 12 are cleared. An
  // nIDCheckButton outside the range clears them all, and ids without a control are skipped.
  for (int id = nIDFirstButton; id <= nIDLastButton; ++id) {
    if (const HWND control = GetDlgItem(hDlg, id)) {
      SendMessageA(control, BM_SETCHECK, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    // When the range ends at INT_MAX, ++id would overflow before the loop condition could stop it.
    if (id == INT_MAX) break;
  }
  return TRUE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

LRESULT SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT msg, WPARAM wParam, LPARAM lParam) try {
  const HWND control = GetDlgItem(hDlg, nIDDlgItem);
  // A 0 may also be the control's own answer to the message.
  return control ? SendMessageA(control, msg, wParam, lParam) : 0;
}
W32_CATCH_OUT_OF_MEMORY(0)
