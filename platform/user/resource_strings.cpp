// LoadStringA: strings from RT_STRING resources.
//
// String id n lives in the block resource named n / 16 + 1, as the (n % 16)-th of its
// sixteen counted UTF-16 strings. The string is converted to the ANSI code page,
// truncated to fit the buffer with its terminator, and the count of characters copied
// is returned. A string that is missing or empty gives 0 and an empty buffer.
//
// The platform does not support a cchBufferMax of 0 in the A function (it writes
// through the buffer as if it were a pointer); here 0, a negative size or a null
// buffer fails with ERROR_INVALID_PARAMETER and writes nothing.
#include <cstdint>

#include "kernel/codepage.h"
#include "win32/kernel.h"
#include "win32/user.h"

namespace {

constexpr DWORD kErrorInvalidData = 13;

}  // namespace

int LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax) {
  if (!lpBuffer || cchBufferMax <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  lpBuffer[0] = '\0';
  if (uID > 0xFFFF) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  const HRSRC info = FindResourceA(hInstance, MAKEINTRESOURCEA((uID >> 4) + 1), RT_STRING);
  if (!info) return 0;
  const HGLOBAL data = LoadResource(hInstance, info);
  const auto* bytes = static_cast<const uint8_t*>(data ? LockResource(data) : nullptr);
  if (!bytes) return 0;
  const DWORD size = SizeofResource(hInstance, info);

  // Walk the counted strings before ours, checking each count against the size.
  size_t pos = 0;
  auto word = [&](size_t at) { return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8); };
  for (UINT i = 0; i < (uID & 15); ++i) {
    if (size - pos < 2) {
      SetLastError(kErrorInvalidData);
      return 0;
    }
    const size_t length = word(pos);
    if ((size - pos - 2) / 2 < length) {
      SetLastError(kErrorInvalidData);
      return 0;
    }
    pos += 2 + length * 2;
  }
  if (size - pos < 2) {
    SetLastError(kErrorInvalidData);
    return 0;
  }
  const size_t length = word(pos);
  if ((size - pos - 2) / 2 < length) {
    SetLastError(kErrorInvalidData);
    return 0;
  }
  if (length == 0) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  pos += 2;

  int copied = 0;
  for (size_t i = 0; i < length && copied < cchBufferMax - 1; ++i) {
    const uint16_t unit = word(pos + i * 2);
    // A surrogate pair is one character the code page lacks.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < length) ++i;
    const int ansi = kernel::UnicodeToAnsi(unit);
    lpBuffer[copied++] = ansi < 0 || (unit >= 0xD800 && unit <= 0xDFFF) ? '?' : static_cast<char>(ansi);
  }
  lpBuffer[copied] = '\0';
  return copied;
}
