// The font record that application code fills at start-up and gives to a canvas.
#pragma once

#include <cstddef>

#include "win32.h"

// A LOGFONTA, handed to CreateFontIndirectA unchanged, followed by the handle of the
// font made from it. The handle keeps its natural alignment (the 60-byte LOGFONTA is
// followed by 4 bytes of padding in the 64-bit build), so reading it is never an
// unaligned access. The font is never deleted.
struct FontObject {
  LOGFONTA LogFont = {0, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, {}};
  HFONT FontHandle = nullptr;
};
static_assert(offsetof(FontObject, LogFont) == 0);
static_assert(offsetof(FontObject, FontHandle) ==
              (sizeof(LOGFONTA) + alignof(HFONT) - 1) / alignof(HFONT) * alignof(HFONT));

// On the FontObject of CurrentObject: stores at most 31 characters of the name and a
// terminating zero.
void SetFontFaceName(const char* name);

// On the FontObject of ReadObject: creates the font from its LOGFONTA, keeps the
// handle in the object and returns it.
HFONT CreateFontFromObject();
