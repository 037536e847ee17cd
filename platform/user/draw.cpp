// The user library's drawing helpers: rectangle fills and frames, focus rectangles,
// three-dimensional edges and the frame controls (push, check and radio buttons,
// scroll and combo arrows). Everything here draws through GDI calls on the DC it is
// given, so it works on window, memory and DIB-section DCs alike.
//
// Colours come from the system colours (GetSysColor), so the classic scheme shows:
// a raised edge is light and highlight at the top left, dark shadow and shadow at the
// bottom right.
#include <algorithm>

#include "kernel/out_of_memory.h"
#include "user/draw_internal.h"
#include "win32/user.h"

namespace user::draw {

namespace {
// The check mark of a 13-pixel check box: 7 x 7, three pixels thick.
constexpr const char* kCheckRows[] = {
    "......X", ".....XX", "X...XXX", "XX.XXX.", "XXXXX..", ".XXX...", "..X....",
};
}  // namespace

const Glyph kCheckMark{7, 7, kCheckRows};

HBRUSH ResolveBrush(HBRUSH brush) {
  const auto value = reinterpret_cast<uintptr_t>(brush);
  if (value >= 1 && value <= kLastSysColorBrush) return GetSysColorBrush(static_cast<int>(value - 1));
  return brush;
}

BOOL FillSolid(HDC dc, int left, int top, int width, int height, HBRUSH brush) {
  if (width <= 0 || height <= 0) return TRUE;
  const HGDIOBJ old = SelectObject(dc, brush);
  if (!old) return FALSE;
  const BOOL ok = PatBlt(dc, left, top, width, height, PATCOPY);
  SelectObject(dc, old);
  return ok;
}

BOOL FillSysColor(HDC dc, int left, int top, int width, int height, int colorIndex) {
  return FillSolid(dc, left, top, width, height, GetSysColorBrush(colorIndex));
}

void DrawGlyph(HDC dc, int left, int top, const Glyph& glyph, const GlyphColor* colors, int colorCount) {
  for (int y = 0; y < glyph.height; ++y) {
    const char* row = glyph.rows[y];
    // Runs of one character become one fill: the glyphs are small but drawn often.
    for (int x = 0; x < glyph.width;) {
      const char c = row[x];
      int end = x + 1;
      while (end < glyph.width && row[end] == c) ++end;
      for (int i = 0; i < colorCount; ++i) {
        if (colors[i].key == c) {
          FillSolid(dc, left + x, top + y, end - x, 1, colors[i].brush);
          break;
        }
      }
      x = end;
    }
  }
}

}  // namespace user::draw

using namespace user::draw;

namespace {

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The colours of one edge line pair, as system colour indices; -1 draws nothing.
struct EdgeColors {
  int top_left = -1;
  int bottom_right = -1;
};

EdgeColors OuterColors(UINT edge, UINT flags) {
  const bool soft = flags & BF_SOFT;
  if (flags & BF_MONO) return {COLOR_WINDOWFRAME, COLOR_WINDOWFRAME};
  if (flags & BF_FLAT) return {COLOR_BTNSHADOW, COLOR_BTNSHADOW};
  if (edge & BDR_RAISEDOUTER) return {soft ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT, COLOR_3DDKSHADOW};
  if (edge & BDR_SUNKENOUTER) return {soft ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT};
  return {};
}

EdgeColors InnerColors(UINT edge, UINT flags) {
  const bool soft = flags & BF_SOFT;
  if (flags & BF_MONO) return {COLOR_WINDOW, COLOR_WINDOW};
  if (flags & BF_FLAT) return {COLOR_BTNFACE, COLOR_BTNFACE};
  if (edge & BDR_RAISEDINNER) return {soft ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW};
  if (edge & BDR_SUNKENINNER) return {soft ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW, COLOR_3DLIGHT};
  return {};
}

// One ring of an edge on the sides that `flags` names, then the rectangle shrunk by
// it. The top-left colour goes first and the bottom-right lines run the full length,
// so the top-right and bottom-left corner pixels take the bottom-right colour.
void DrawEdgeRing(HDC dc, RECT& r, EdgeColors colors, UINT flags) {
  if (colors.top_left < 0 || IsEmpty(r)) return;
  const int w = r.right - r.left;
  const int h = r.bottom - r.top;
  if (flags & BF_LEFT) FillSysColor(dc, r.left, r.top, 1, h, colors.top_left);
  if (flags & BF_TOP) FillSysColor(dc, r.left, r.top, w, 1, colors.top_left);
  if (flags & BF_RIGHT) FillSysColor(dc, r.right - 1, r.top, 1, h, colors.bottom_right);
  if (flags & BF_BOTTOM) FillSysColor(dc, r.left, r.bottom - 1, w, 1, colors.bottom_right);
  if (flags & BF_LEFT) ++r.left;
  if (flags & BF_TOP) ++r.top;
  if (flags & BF_RIGHT) --r.right;
  if (flags & BF_BOTTOM) --r.bottom;
}

// The largest square inside r, centred in it.
RECT CentredSquare(const RECT& r, int side) {
  const int w = r.right - r.left;
  const int h = r.bottom - r.top;
  side = std::min({side, w, h});
  RECT s;
  s.left = r.left + (w - side) / 2;
  s.top = r.top + (h - side) / 2;
  s.right = s.left + side;
  s.bottom = s.top + side;
  return s;
}

// The 12-pixel radio button: s/h the outer ring (shadow, highlight), d/l the inner
// ring (dark shadow, light), w the inside, o the dot of a checked button.
constexpr const char* kRadioRows[] = {
    "....ssss....", "..ssddddss..", ".sddwwwwddh.", ".sdwwwwwwlh.", "sdwwwoowwwlh", "sdwwoooowwlh",
    "sdwwoooowwlh", "sdwwwoowwwlh", ".sdwwwwwwlh.", ".sllwwwwllh.", "..hhllllhh..", "....hhhh....",
};
constexpr Glyph kRadioGlyph{12, 12, kRadioRows};

void DrawCheckBox(HDC dc, const RECT& rect, UINT state) {
  RECT box = CentredSquare(rect, 13);
  if (IsEmpty(box)) return;
  DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  const bool greyFace = state & (DFCS_PUSHED | DFCS_INACTIVE);
  const bool threeState = state & DFCS_BUTTON3STATE;
  FillSysColor(dc, box.left, box.top, box.right - box.left, box.bottom - box.top,
               greyFace || (threeState && (state & DFCS_CHECKED)) ? COLOR_BTNFACE : COLOR_WINDOW);
  if (!(state & DFCS_CHECKED)) return;
  const int markColor = (state & DFCS_INACTIVE) || threeState ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT;
  const int inside = box.right - box.left;
  if (inside == 9) {
    const GlyphColor colors[] = {{'X', GetSysColorBrush(markColor)}};
    DrawGlyph(dc, box.left + 1, box.top + 1, kCheckMark, colors, 1);
    return;
  }
  // Other sizes scale the 7 x 7 mark into the inside less a one-pixel margin.
  const int side = inside - 2;
  if (side <= 0) return;
  const HBRUSH brush = GetSysColorBrush(markColor);
  for (int y = 0; y < side; ++y) {
    const char* row = kCheckMark.rows[y * 7 / side];
    for (int x = 0; x < side; ++x) {
      if (row[x * 7 / side] == 'X') FillSolid(dc, box.left + 1 + x, box.top + 1 + y, 1, 1, brush);
    }
  }
}

void DrawRadio(HDC dc, const RECT& rect, UINT state) {
  const RECT box = CentredSquare(rect, 12);
  if (IsEmpty(box)) return;
  const bool greyFace = state & (DFCS_PUSHED | DFCS_INACTIVE);
  const HBRUSH face = GetSysColorBrush(greyFace ? COLOR_BTNFACE : COLOR_WINDOW);
  const HBRUSH dot =
      (state & DFCS_CHECKED) ? GetSysColorBrush((state & DFCS_INACTIVE) ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT) : face;
  const GlyphColor colors[] = {
      {'s', GetSysColorBrush(COLOR_BTNSHADOW)},
      {'h', GetSysColorBrush(COLOR_BTNHIGHLIGHT)},
      {'d', GetSysColorBrush(COLOR_3DDKSHADOW)},
      {'l', GetSysColorBrush(COLOR_3DLIGHT)},
      {'w', face},
      {'o', dot},
  };
  const int side = box.right - box.left;
  if (side == 12) {
    DrawGlyph(dc, box.left, box.top, kRadioGlyph, colors, 6);
    return;
  }
  for (int y = 0; y < side; ++y) {
    const char* row = kRadioRows[y * 12 / side];
    for (int x = 0; x < side; ++x) {
      const char c = row[x * 12 / side];
      for (const GlyphColor& gc : colors) {
        if (gc.key == c) {
          FillSolid(dc, box.left + x, box.top + y, 1, 1, gc.brush);
          break;
        }
      }
    }
  }
}

enum class ArrowDir { Up, Down, Left, Right };

// A solid triangle pointing `dir`, centred in r: n rows, the base 2n - 1 wide.
void DrawArrow(HDC dc, const RECT& r, ArrowDir dir, HBRUSH brush) {
  const int w = r.right - r.left;
  const int h = r.bottom - r.top;
  const int n = std::max(1, (std::min(w, h) - 4) / 3);
  const bool vertical = dir == ArrowDir::Up || dir == ArrowDir::Down;
  const int base = 2 * n - 1;
  // The triangle's box, base across and n deep, centred (ties to the top left).
  const int boxW = vertical ? base : n;
  const int boxH = vertical ? n : base;
  const int left = r.left + (w - boxW) / 2;
  const int top = r.top + (h - boxH) / 2;
  for (int i = 0; i < n; ++i) {
    // Row i from the tip: 2i + 1 pixels wide.
    const int len = 2 * i + 1;
    const int offset = n - 1 - i;
    switch (dir) {
      case ArrowDir::Up:
        FillSolid(dc, left + offset, top + i, len, 1, brush);
        break;
      case ArrowDir::Down:
        FillSolid(dc, left + offset, top + n - 1 - i, len, 1, brush);
        break;
      case ArrowDir::Left:
        FillSolid(dc, left + i, top + offset, 1, len, brush);
        break;
      case ArrowDir::Right:
        FillSolid(dc, left + n - 1 - i, top + offset, 1, len, brush);
        break;
    }
  }
}

BOOL DrawScrollButton(HDC dc, const RECT& rect, UINT state) {
  ArrowDir dir;
  switch (state & 0x1F) {
    case DFCS_SCROLLUP:
      dir = ArrowDir::Up;
      break;
    case DFCS_SCROLLDOWN:
    case DFCS_SCROLLCOMBOBOX:
      dir = ArrowDir::Down;
      break;
    case DFCS_SCROLLLEFT:
      dir = ArrowDir::Left;
      break;
    case DFCS_SCROLLRIGHT:
      dir = ArrowDir::Right;
      break;
    default:
      return FALSE;
  }
  RECT face = rect;
  if (state & DFCS_PUSHED) {
    // A pressed arrow button is flat: one shadow line round the face.
    DrawEdge(dc, &face, BDR_SUNKENOUTER, BF_RECT | BF_FLAT | BF_MIDDLE | BF_ADJUST);
  } else {
    DrawEdge(dc, &face, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST | ((state & DFCS_FLAT) ? BF_FLAT : 0));
  }
  RECT arrow = rect;
  if (state & DFCS_PUSHED) OffsetRect(&arrow, 1, 1);
  if (state & DFCS_INACTIVE) {
    RECT emboss = arrow;
    OffsetRect(&emboss, 1, 1);
    DrawArrow(dc, emboss, dir, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    DrawArrow(dc, arrow, dir, GetSysColorBrush(COLOR_BTNSHADOW));
  } else {
    DrawArrow(dc, arrow, dir, GetSysColorBrush(COLOR_BTNTEXT));
  }
  return TRUE;
}

}  // namespace

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) try {
  if (!rect || !brush) return 0;
  brush = ResolveBrush(brush);
  if (!brush) return 0;
  const HGDIOBJ old = SelectObject(dc, brush);
  if (!old) return 0;
  BOOL ok = TRUE;
  if (!IsEmpty(*rect))
    ok = PatBlt(dc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, PATCOPY);
  SelectObject(dc, old);
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(0)

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) try {
  if (!rect || !brush) return 0;
  brush = ResolveBrush(brush);
  const HGDIOBJ old = SelectObject(dc, brush);
  if (!old) return 0;
  if (!IsEmpty(*rect)) {
    const RECT& r = *rect;
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    PatBlt(dc, r.left, r.top, w, 1, PATCOPY);
    PatBlt(dc, r.left, r.bottom - 1, w, 1, PATCOPY);
    PatBlt(dc, r.left, r.top, 1, h, PATCOPY);
    PatBlt(dc, r.right - 1, r.top, 1, h, PATCOPY);
  }
  SelectObject(dc, old);
  return 1;
}
W32_CATCH_OUT_OF_MEMORY(0)

BOOL InvertRect(HDC dc, const RECT* rect) try {
  if (!rect) return FALSE;
  if (IsEmpty(*rect)) return GetObjectType(dc) != 0;
  return PatBlt(dc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, DSTINVERT);
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

// A dotted frame drawn by inverting every other pixel of the outline, starting with
// the top-left corner; drawing it twice restores what was there.
BOOL DrawFocusRect(HDC dc, const RECT* rect) try {
  if (!rect) return FALSE;
  const DWORD type = GetObjectType(dc);
  if (type != OBJ_DC && type != OBJ_MEMDC) return FALSE;
  const RECT& r = *rect;
  if (IsEmpty(r)) return TRUE;
  auto dot = [&](int x, int y) {
    if (((x - r.left) + (y - r.top)) % 2 == 0) PatBlt(dc, x, y, 1, 1, DSTINVERT);
  };
  for (int x = r.left; x < r.right; ++x) dot(x, r.top);
  if (r.bottom - 1 > r.top) {
    for (int x = r.left; x < r.right; ++x) dot(x, r.bottom - 1);
  }
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    dot(r.left, y);
    if (r.right - 1 > r.left) dot(r.right - 1, y);
  }
  return TRUE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags) try {
  if (!rect) return FALSE;
  const DWORD type = GetObjectType(dc);
  if (type != OBJ_DC && type != OBJ_MEMDC) return FALSE;
  RECT r = *rect;
  if (edge & BDR_OUTER) DrawEdgeRing(dc, r, OuterColors(edge, flags), flags);
  if (edge & BDR_INNER) DrawEdgeRing(dc, r, InnerColors(edge, flags), flags);
  if ((flags & BF_MIDDLE) && !IsEmpty(r)) {
    FillSysColor(dc, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 (flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE);
  }
  if (flags & BF_ADJUST) *rect = r;
  return TRUE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state) try {
  if (!rect) return FALSE;
  const DWORD objectType = GetObjectType(dc);
  if (objectType != OBJ_DC && objectType != OBJ_MEMDC) return FALSE;
  switch (type) {
    case DFC_BUTTON:
      if (state & DFCS_BUTTONPUSH) {
        RECT face = *rect;
        const UINT edge = (state & (DFCS_PUSHED | DFCS_CHECKED)) ? EDGE_SUNKEN : EDGE_RAISED;
        return DrawEdge(dc, &face, edge, BF_RECT | BF_SOFT | BF_MIDDLE | ((state & DFCS_FLAT) ? BF_FLAT : 0));
      }
      if (state & DFCS_BUTTONRADIO) {
        DrawRadio(dc, *rect, state);
        return TRUE;
      }
      DrawCheckBox(dc, *rect, state);
      return TRUE;
    case DFC_SCROLL:
      return DrawScrollButton(dc, *rect, state);
    default:
      // Caption and menu glyphs are drawn by the window manager of the host.
      return FALSE;
  }
}
W32_CATCH_OUT_OF_MEMORY(FALSE)
