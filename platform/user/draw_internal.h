// Helpers shared by the user library's drawing code (draw.cpp, draw_text.cpp), the
// system controls and the drawn system images. All of them draw through GDI calls.
#pragma once

#include "win32/gdi.h"
#include "win32/user.h"

namespace user::draw {

// FillRect and the class background accept a system colour index plus one in place of
// a brush: COLOR_SCROLLBAR + 1 up to COLOR_MENUBAR + 1.
inline constexpr uintptr_t kLastSysColorBrush = COLOR_MENUBAR + 1;

// The brush itself, or the system colour brush that a small value names.
HBRUSH ResolveBrush(HBRUSH brush);

// Fills width x height at (left, top) with a brush through PatBlt; nothing for an
// empty size. FALSE when the brush cannot be selected into the DC.
BOOL FillSolid(HDC dc, int left, int top, int width, int height, HBRUSH brush);
BOOL FillSysColor(HDC dc, int left, int top, int width, int height, int color_index);

// A small picture given as rows of characters, one per pixel.
struct Glyph {
  int width;
  int height;
  const char* const* rows;
};

// Which brush paints the pixels marked with `key`; characters without an entry are
// left alone.
struct GlyphColor {
  char key;
  HBRUSH brush;
};

// The 7 x 7 check mark of check boxes, 'X' where it is drawn.
extern const Glyph kCheckMark;

void DrawGlyph(HDC dc, int left, int top, const Glyph& glyph, const GlyphColor* colors, int color_count);

}  // namespace user::draw
