// Device contexts: memory DCs, the DC state and its setters, SaveDC and RestoreDC,
// and object selection.
#include "gdi/dc.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "gdi/record.h"
#include "gdi/stock.h"
#include "gdi/surface_dc.h"
#include "kernel/out_of_memory.h"
#include "w32x/check.h"

namespace gdi {
namespace {

// Whether no two rectangles of the list share a pixel. A raster operation such as
// R2_NOT would reach a shared pixel twice and undo itself there.
bool Disjoint(const RectList& list) {
  // Tests every pair, so the cost grows with the square of the list: 4 rectangles take 6
  // intersections. An empty list or a single rectangle passes.
  for (size_t i = 0; i < list.size(); i++) {
    for (size_t j = i + 1; j < list.size(); j++) {
      if (!Intersect(list[i], list[j]).Empty()) return false;
    }
  }
  return true;
}

}  // namespace

// Destruction does not touch the selection counts of the objects in the state, so DropObjects has
// to run on the current and saved states first, as DeleteDC does.
DcObj::~DcObj() = default;

namespace {
// One hook for all display DCs. While it is null, DisplayTarget yields an invalid target and
// display DCs have nothing to draw on.
DisplayPixelsHook g_displayPixels = nullptr;

// The pixels of the screen as a target, or an invalid one.
Target DisplayTarget() {
  const host::PixelView view = g_displayPixels ? g_displayPixels() : host::PixelView{};
  // Rows must hold 4 bytes a pixel and start on a 4-byte boundary: a width of 1024 needs a pitch
  // of at least 4096. The product is taken in 64 bits so that a huge width cannot overflow and
  // pass.
  const bool usable =
      view.pixels && view.width > 0 && view.height > 0 && view.pitch % 4 == 0 && view.pitch >= int64_t{view.width} * 4;
  if (!usable) return Target{};
  return Target{reinterpret_cast<uint8_t*>(view.pixels), view.pitch, view.width, view.height, &DisplayFormat()};
}

}  // namespace

// Hands back the hook it replaces, so a caller can put that one back later.
DisplayPixelsHook SetDisplayPixelsHook(DisplayPixelsHook hook) { return std::exchange(g_displayPixels, hook); }

// The pointer leads into the DC itself or into its selected bitmap, so it is good only until the
// bitmap changes or a display DC is looked up again. Although const, the call may refresh
// surfaceTarget and clipValid, which are mutable for this reason.
const Target* DcObj::target() const {
  if (display) {
    const Target now = DisplayTarget();
    if (now.top != surfaceTarget.top || now.width != surfaceTarget.width || now.height != surfaceTarget.height ||
        now.stride != surfaceTarget.stride) {
      // The cached clip was cut to the old size. Kept after the screen shrinks, it could reach
      // past the new pixels, so it has to be rebuilt.
      surfaceTarget = now;
      clipValid = false;
    }
  }
  // Surface and display DCs both keep their pixels in surfaceTarget; a memory DC uses those of its
  // bitmap.
  if (surface || display) return surfaceTarget.Valid() ? &surfaceTarget : nullptr;
  return state.bitmap && state.bitmap->target.Valid() ? &state.bitmap->target : nullptr;
}

const RectList& DcObj::Clip() {
  // First: a display DC's pixels may have moved, which invalidates the clip.
  const Target* t = target();
  if (clipValid) return clip;
  // Stays empty when there is no target, which makes the whole clip empty and leaves nothing to
  // draw on.
  RectList base;
  if (t) {
    Rect whole{0, 0, t->width, t->height};
    // The window system's rectangles are cut to the surface, as they may reach beyond it; other
    // DCs start from the whole target.
    if (surface) {
      IntersectList(systemClip, whole, &base);
    } else {
      base.push_back(whole);
    }
  }
  // The DC's own clip is in device coordinates and is moved by the origin before it is
  // intersected. With the origin at (10,20), a rectangle (0,0,5,5) becomes (10,20,15,25).
  if (state.hasClip) {
    RectList own;
    own.reserve(state.clip.Rects().size());
    for (const Rect& r : state.clip.Rects()) own.push_back(Offset(r, origin.x, origin.y));
    IntersectLists(base, own, &clip);
  } else {
    clip = std::move(base);
  }
  clipBox = Bounds(clip);
  clipValid = true;
  // Every primitive trusts the clip to keep it inside the pixel memory; a clip that
  // does not would let it write anywhere.
  if (!clip.empty() &&
      (!t || clipBox.left < 0 || clipBox.top < 0 || clipBox.right > t->width || clipBox.bottom > t->height)) {
    std::fprintf(stderr, "gdi: clip (%d,%d,%d,%d) outside the target\n", clipBox.left, clipBox.top, clipBox.right,
                 clipBox.bottom);
    std::abort();
  }
  VELDRAW_DCHECK(Disjoint(clip));
  return clip;
}

DcObj* LookupDc(HDC hdc) { return LookupAs<DcObj>(hdc); }

DcObj* LookupDrawingDc(HDC hdc) {
  DcObj* dc = LookupDc(hdc);
  return dc && !dc->info ? dc : nullptr;
}

// The pointers are not counted yet. Whoever stores the result in a DC must call HoldObjects on it,
// or a later DropObjects would take off a count that was never added.
DcState DefaultState(bool memoryDc) {
  DcState s;
  s.pen = StockPen(BLACK_PEN);
  s.brush = StockBrush(WHITE_BRUSH);
  s.font = StockFont(SYSTEM_FONT);
  s.bitmap = memoryDc ? DefaultBitmap() : nullptr;
  s.palette = StockPalette();
  return s;
}

// Called once for each stored state, current or saved, so a pen selected in a DC with one saved
// copy of that state counts twice. Only the bitmap may be null. Stock bitmaps get no owner, as
// many DCs hold them at once.
void HoldObjects(DcObj& dc, const DcState& s) {
  s.pen->selections++;
  s.brush->selections++;
  s.font->selections++;
  s.palette->selections++;
  if (s.bitmap) {
    s.bitmap->selections++;
    if (!s.bitmap->stock) s.bitmap->owner = &dc;
  }
}

void DropObjects(DcObj& /*dc*/, const DcState& s) {
  s.pen->selections--;
  s.brush->selections--;
  s.font->selections--;
  s.palette->selections--;
  // The owner goes only with the last count. A bitmap that a saved state still holds stays tied to
  // its DC, and SelectBitmap keeps refusing it to others.
  if (s.bitmap && --s.bitmap->selections == 0) s.bitmap->owner = nullptr;
}

// Resets the state only: the surface, origin and system clip stay. The clip is recomputed because
// the DC's own clip is gone and a memory DC is back on the stock bitmap.
void ResetToDefault(DcObj& dc) {
  for (const DcState& s : dc.saved) DropObjects(dc, s);
  dc.saved.clear();
  DropObjects(dc, dc.state);
  dc.state = DefaultState(dc.Memory());
  HoldObjects(dc, dc.state);
  dc.InvalidateClip();
}

COLORREF PenColor(const DcObj& dc) { return dc.state.pen->dcPen ? dc.state.dcPenColor : dc.state.pen->log.lopnColor; }

COLORREF BrushColor(const DcObj& dc) {
  return dc.state.brush->dcBrush ? dc.state.dcBrushColor : dc.state.brush->log.lbColor;
}

namespace {

// Null marks an unknown mode. SetBkMode uses that as its validity test and stores only modes named
// here, which GetBkMode relies on when it appends the name.
const char* BkModeName(int mode) {
  switch (mode) {
    case TRANSPARENT:
      return "TRANSPARENT";
    case OPAQUE:
      return "OPAQUE";
    default:
      return nullptr;
  }
}

std::string Rop2Name(int rop2) {
  static const char* const names[] = {"R2_BLACK",      "R2_NOTMERGEPEN", "R2_MASKNOTPEN", "R2_NOTCOPYPEN",
                                      "R2_MASKPENNOT", "R2_NOT",         "R2_XORPEN",     "R2_NOTMASKPEN",
                                      "R2_MASKPEN",    "R2_NOTXORPEN",   "R2_NOP",        "R2_MERGENOTPEN",
                                      "R2_COPYPEN",    "R2_MERGEPENNOT", "R2_MERGEPEN",   "R2_WHITE"};
  // The table follows the numeric order of the codes, which start at 1: R2_COPYPEN is 13 and sits
  // at index 12.
  if (rop2 >= R2_BLACK && rop2 <= R2_WHITE) return names[rop2 - 1];
  return std::to_string(rop2);
}

// Swaps a selected pen, brush or font, keeping the selection counts.
template <class T>
HGDIOBJ Swap(T*& slot, T* next) {
  T* previous = slot;
  // Selecting the object that is already selected adds one and takes one off, so its count ends
  // unchanged.
  next->selections++;
  previous->selections--;
  slot = next;
  return previous->handle;
}

HGDIOBJ SelectBitmap(DcObj& dc, BitmapObj* bitmap) {
  // Bitmaps go into memory DCs only, and into one DC at a time.
  if (!dc.Memory()) return nullptr;
  // Selecting a bitmap again into the DC that owns it is allowed, also when only a saved state of
  // that DC still holds it.
  if (!bitmap->stock && bitmap->owner && bitmap->owner != &dc) return nullptr;
  BitmapObj* previous = dc.state.bitmap;
  // Counting up comes first for the case where the same bitmap is selected again: its count goes
  // 1, 2, 1. In the other order it would touch zero and the owner just set would be cleared.
  bitmap->selections++;
  if (!bitmap->stock) bitmap->owner = &dc;
  if (--previous->selections == 0) previous->owner = nullptr;
  dc.state.bitmap = bitmap;
  // The new bitmap may differ in size, and the cached clip was cut to the old one.
  dc.InvalidateClip();
  return previous->handle;
}

}  // namespace
}  // namespace gdi

using namespace gdi;

HDC CreateCompatibleDC(HDC hdc) try {
  HDC result = nullptr;
  // Every memory DC is compatible with the display, whatever DC it is made from.
  if (!hdc || LookupDc(hdc)) {
    auto dc = std::make_unique<DcObj>();
    // Taken before the move below, which leaves dc empty.
    DcObj* raw = dc.get();
    raw->state = DefaultState(true);
    result = static_cast<HDC>(Register(std::move(dc)));
    // Objects are counted only once the DC is registered, so a failed registration leaves no
    // counts to undo.
    if (result) HoldObjects(*raw, raw->state);
  }
  if (rec::AnyActive()) rec::Global("CreateCompatibleDC(" + rec::Object(hdc) + ") -> " + rec::Object(result));
  return result;
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

BOOL DeleteDC(HDC hdc) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return FALSE;
  if (dc->surface) {
    // Window DCs belong to the window system (ReleaseDC, EndPaint); display DCs and
    // information contexts are the caller's.
    if (rec::Active(*dc)) rec::Line(*dc, "DeleteDC(dc) -> FALSE");
    return FALSE;
  }
  if (rec::Active(*dc)) rec::Line(*dc, "DeleteDC(" + rec::Object(hdc) + ") -> TRUE");
  // Every saved state holds its objects separately from the current one, so all are dropped. This
  // and the recording need the DC, hence Release comes last.
  for (const DcState& s : dc->saved) DropObjects(*dc, s);
  dc->saved.clear();
  DropObjects(*dc, dc->state);
  rec::Detach(*dc);
  Release(hdc);
  return TRUE;
}

int SaveDC(HDC hdc) try {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return 0;
  // The copy is made before anything is counted: if it runs out of memory, the counts are still
  // right.
  dc->saved.push_back(dc->state);
  HoldObjects(*dc, dc->saved.back());
  // The level is the new depth of the stack, 1 for the first save, so 0 is free to mean failure.
  int level = static_cast<int>(dc->saved.size());
  if (rec::Active(*dc)) rec::Line(*dc, rec::Printf("SaveDC() -> %d", level));
  return level;
}
W32_CATCH_OUT_OF_MEMORY(0)

BOOL RestoreDC(HDC hdc, int nSavedDC) try {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return FALSE;
  int count = static_cast<int>(dc->saved.size());
  // Positive: an absolute level as SaveDC returned it; negative: relative to the
  // last one saved.
  int level = nSavedDC > 0 ? nSavedDC : count + nSavedDC + 1;
  BOOL ok = nSavedDC != 0 && level >= 1 && level <= count;
  if (ok) {
    DropObjects(*dc, dc->state);
    // Levels above the restored one are discarded with it. Restoring level 2 of 3 drops saved[2],
    // moves saved[1] into the current state and leaves one level, so level 2 cannot be restored
    // twice.
    for (int i = level; i < count; i++) DropObjects(*dc, dc->saved[i]);
    // The saved state was held as saved and is now held as current: no change.
    dc->state = std::move(dc->saved[level - 1]);
    dc->saved.resize(level - 1);
    dc->InvalidateClip();
  }
  if (rec::Active(*dc)) rec::Line(*dc, rec::Printf("RestoreDC(%d)%s", nSavedDC, ok ? "" : " -> FALSE"));
  return ok;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) try {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return nullptr;
  Object* object = Lookup(h);
  HGDIOBJ previous = nullptr;
  // An unknown handle falls through to a null result, but the call is still recorded.
  if (object) {
    switch (object->kind) {
      case Kind::Pen:
        previous = Swap(dc->state.pen, static_cast<PenObj*>(object));
        break;
      case Kind::Brush:
        previous = Swap(dc->state.brush, static_cast<BrushObj*>(object));
        break;
      case Kind::Font:
        previous = Swap(dc->state.font, static_cast<FontObj*>(object));
        break;
      case Kind::Bitmap:
        previous = SelectBitmap(*dc, static_cast<BitmapObj*>(object));
        break;
      case Kind::Region:
        // Selecting a region selects it as the clip, and answers with its kind.
        previous = reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(SelectClipRgn(hdc, static_cast<HRGN>(h))));
        break;
      case Kind::Palette:  // SelectPalette's business
      case Kind::Dc:
        break;
    }
  }
  if (rec::Active(*dc)) rec::Line(*dc, "SelectObject(" + rec::Object(h) + ") -> " + rec::Object(previous));
  return previous;
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return nullptr;
  Object* object = nullptr;
  switch (type) {
    case OBJ_PEN:
      object = dc->state.pen;
      break;
    case OBJ_BRUSH:
      object = dc->state.brush;
      break;
    case OBJ_FONT:
      object = dc->state.font;
      break;
    case OBJ_BITMAP:
      // Null in window and display DCs, which hold no bitmap; the result is then null as well.
      object = dc->state.bitmap;
      break;
    case OBJ_PAL:
      object = dc->state.palette;
      break;
    default:
      break;
  }
  HGDIOBJ result = object ? object->handle : nullptr;
  if (rec::Active(*dc)) rec::Line(*dc, rec::Printf("GetCurrentObject(%u) -> %s", type, rec::Object(result).c_str()));
  return result;
}

// The colour is stored as given, without a check. CLR_INVALID is returned only when the handle is
// no DC.
COLORREF SetBkColor(HDC hdc, COLORREF color) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return CLR_INVALID;
  COLORREF previous = dc->state.bkColor;
  dc->state.bkColor = color;
  if (rec::Active(*dc)) rec::Line(*dc, "SetBkColor(" + rec::Colour(color) + ")");
  return previous;
}

COLORREF GetBkColor(HDC hdc) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return CLR_INVALID;
  if (rec::Active(*dc)) rec::Line(*dc, "GetBkColor() -> " + rec::Colour(dc->state.bkColor));
  return dc->state.bkColor;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return CLR_INVALID;
  COLORREF previous = dc->state.textColor;
  dc->state.textColor = color;
  if (rec::Active(*dc)) rec::Line(*dc, "SetTextColor(" + rec::Colour(color) + ")");
  return previous;
}

COLORREF GetTextColor(HDC hdc) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return CLR_INVALID;
  if (rec::Active(*dc)) rec::Line(*dc, "GetTextColor() -> " + rec::Colour(dc->state.textColor));
  return dc->state.textColor;
}

int SetBkMode(HDC hdc, int mode) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return 0;
  const char* name = BkModeName(mode);
  int previous = 0;
  // An unknown mode changes nothing and returns 0, the same answer as for a bad handle.
  if (name) {
    previous = dc->state.bkMode;
    dc->state.bkMode = mode;
  }
  if (rec::Active(*dc)) {
    rec::Line(*dc, name ? std::string("SetBkMode(") + name + ")" : rec::Printf("SetBkMode(%d) -> 0", mode));
  }
  return previous;
}

int GetBkMode(HDC hdc) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return 0;
  if (rec::Active(*dc)) rec::Line(*dc, std::string("GetBkMode() -> ") + BkModeName(dc->state.bkMode));
  return dc->state.bkMode;
}

int SetROP2(HDC hdc, int rop2) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return 0;
  // Codes 1 to 16 are accepted. None of them is 0, so a return of 0 tells a refusal from a
  // previous mode.
  bool valid = rop2 >= R2_BLACK && rop2 <= R2_WHITE;
  int previous = 0;
  if (valid) {
    previous = dc->state.rop2;
    dc->state.rop2 = rop2;
  }
  if (rec::Active(*dc)) rec::Line(*dc, "SetROP2(" + Rop2Name(rop2) + (valid ? ")" : ") -> 0"));
  return previous;
}

int GetROP2(HDC hdc) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return 0;
  if (rec::Active(*dc)) rec::Line(*dc, "GetROP2() -> " + Rop2Name(dc->state.rop2));
  return dc->state.rop2;
}

UINT SetTextAlign(HDC hdc, UINT align) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return GDI_ERROR;
  UINT previous = dc->state.textAlign;
  // TA_CENTER covers the bits of TA_RIGHT, and TA_BASELINE those of TA_BOTTOM, so the mask keeps
  // every alignment. Other bits are dropped without an error: 0x206 is stored as 6, while the
  // recording shows the value passed.
  dc->state.textAlign = align & (TA_UPDATECP | TA_CENTER | TA_BASELINE | TA_RTLREADING);
  if (rec::Active(*dc)) rec::Line(*dc, rec::Printf("SetTextAlign(%u)", align));
  return previous;
}

UINT GetTextAlign(HDC hdc) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return GDI_ERROR;
  if (rec::Active(*dc)) rec::Line(*dc, rec::Printf("GetTextAlign() -> %u", dc->state.textAlign));
  return dc->state.textAlign;
}

// Kept whichever brush is selected, but BrushColor reads it only while that brush is the DC brush.
// The colour can therefore be set before or after selecting it.
COLORREF SetDCBrushColor(HDC hdc, COLORREF color) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return CLR_INVALID;
  COLORREF previous = dc->state.dcBrushColor;
  dc->state.dcBrushColor = color;
  if (rec::Active(*dc)) rec::Line(*dc, "SetDCBrushColor(" + rec::Colour(color) + ")");
  return previous;
}

// The pen's counterpart, read by PenColor under the same condition.
COLORREF SetDCPenColor(HDC hdc, COLORREF color) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return CLR_INVALID;
  COLORREF previous = dc->state.dcPenColor;
  dc->state.dcPenColor = color;
  if (rec::Active(*dc)) rec::Line(*dc, "SetDCPenColor(" + rec::Colour(color) + ")");
  return previous;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT lppt) {
  DcObj* dc = LookupDc(hdc);
  // A null pointer fails the call before anything is recorded.
  if (!dc || !lppt) return FALSE;
  *lppt = dc->state.position;
  if (rec::Active(*dc)) rec::Line(*dc, rec::Printf("GetCurrentPositionEx() -> (%d,%d)", lppt->x, lppt->y));
  return TRUE;
}

BOOL GetDCOrgEx(HDC hdc, LPPOINT lppt) {
  DcObj* dc = LookupDc(hdc);
  if (!dc || !lppt) return FALSE;
  // Device coordinates of a window DC start at its window's corner; the surface
  // holding that window lies somewhere on the screen. Other DCs start at 0, 0.
  *lppt = POINT{ClampToInt(int64_t{dc->surfaceOnScreen.x} + dc->origin.x),
                ClampToInt(int64_t{dc->surfaceOnScreen.y} + dc->origin.y)};
  if (rec::Active(*dc)) rec::Line(*dc, rec::Printf("GetDCOrgEx() -> (%d,%d)", lppt->x, lppt->y));
  return TRUE;
}

BOOL GdiFlush(void) {
  // Drawing is never batched: every call has reached the pixels when it returns.
  return TRUE;
}
