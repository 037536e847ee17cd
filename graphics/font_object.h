// The font record that application code fills at start-up and gives to a canvas.
#pragma once

#include <cstddef>

#include "win32.h"

// A LOGFONTA, handed to CreateFontIndirectA unchanged, directly followed by the handle
// of the font made from it (the 60-byte LOGFONTA leaves the handle on a 4-byte
// boundary). The font is never deleted.
#pragma pack(push, 4)
struct FontObject {
  LOGFONTA LogFont = {0, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, {}};
  HFONT FontHandle = nullptr;
};
#pragma pack(pop)
static_assert(offsetof(FontObject, FontHandle) == sizeof(LOGFONTA));

// On the FontObject of CurrentObject: stores at most 31 characters of the name and a
// terminating zero.
void SetFontFaceName(const char* name);

// On the FontObject of ReadObject: creates the font from its LOGFONTA, keeps the
// handle in the object and returns it.
HFONT CreateFontFromObject();
