/*
 * Fills and realises the font object named by the current pointers, which must be set before
 * either call.
 */
#include "graphics/font_object.h"

#include <cstring>

#include "controls/object_pointers.h"

void SetFontFaceName(const char* name) {
  FontObject& font = CurrentAs<FontObject>();
  // A null name is stored as an empty one.
  const size_t length = name ? strnlen(name, LF_FACESIZE - 1) : 0;
  std::memcpy(font.LogFont.lfFaceName, name, length);
  font.LogFont.lfFaceName[length] = '\0';
}

HFONT CreateFontFromObject() {
  FontObject& font = ReadAs<FontObject>();
  font.FontHandle = CreateFontIndirectA(&font.LogFont);
  return font.FontHandle;
}
