// The pool of temporary strings and the fixed empty string.
#include <functional>

#include "services/strings.h"

StringDescriptor TempStringPool[kTempStringCount] = {};
StringDescriptor* TempStringCursor = nullptr;
const char EmptyString[1] = {'\0'};

void NextTempString() {
  StringDescriptor* const first = &TempStringPool[0];
  StringDescriptor* const last = &TempStringPool[kTempStringCount - 1];
  // std::less gives a total order also for a null or foreign cursor.
  const std::less<const StringDescriptor*> before;
  if (before(TempStringCursor, first) || !before(TempStringCursor, last)) {
    TempStringCursor = first;
  } else {
    ++TempStringCursor;
  }
}
