// Pens, brushes and fonts: creation, deletion and the GetObjectA family.
#include "gdi/objects.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

#include "gdi/bitmap.h"
#include "gdi/dc.h"
#include "gdi/record.h"
#include "kernel/out_of_memory.h"

namespace gdi {

// Creates pens, brushes and fonts, deletes GDI objects and answers queries about them. A creator
// fills in an object, moves it into Register and returns the handle it gets; DeleteObject,
// GetObjectA and GetObjectType turn a handle back into an object with Lookup and branch on its
// kind. While recording is active, creation and deletion also log their result. A font is kept in
// two forms: the LOGFONTA that queries read back, and a smaller request that is resolved to a face
// when one is first needed.
const font::Face* FontObj::Face() {
  // The pointer doubles as the "resolved" mark, so a null result would be looked up again on the
  // next call.
  if (!face) face = font::Resolve(request);
  return face;
}

// Keeps only part of the LOGFONTA: escapement, orientation, precisions and quality are dropped. A
// weight of FW_DONTCARE (0) becomes FW_NORMAL (400), so converting back with LogFontOf does not
// restore the original.
font::Request RequestOf(const LOGFONTA& log) {
  font::Request r;
  r.height = log.lfHeight;
  r.width = log.lfWidth;
  r.weight = log.lfWeight == FW_DONTCARE ? FW_NORMAL : log.lfWeight;
  r.italic = log.lfItalic != 0;
  r.underline = log.lfUnderline != 0;
  r.strikeout = log.lfStrikeOut != 0;
  r.charset = log.lfCharSet;
  r.pitchAndFamily = log.lfPitchAndFamily;
  // The face name need not be terminated within its 32 characters.
  size_t n = strnlen(log.lfFaceName, LF_FACESIZE - 1);
  // At most 31 bytes are copied, which leaves room for the terminator: an unterminated name of 32
  // characters loses its last one.
  std::memcpy(r.face, log.lfFaceName, n);
  r.face[n] = '\0';
  return r;
}

LOGFONTA LogFontOf(const font::Request& r) {
  LOGFONTA log{};
  log.lfHeight = r.height;
  log.lfWidth = r.width;
  log.lfWeight = r.weight;
  log.lfItalic = r.italic ? 1 : 0;
  log.lfUnderline = r.underline ? 1 : 0;
  log.lfStrikeOut = r.strikeout ? 1 : 0;
  log.lfCharSet = r.charset;
  log.lfPitchAndFamily = r.pitchAndFamily;
  size_t n = strnlen(r.face, LF_FACESIZE - 1);
  // The copy stops at 31 bytes and the struct starts zeroed, so the name is terminated without a
  // further store.
  std::memcpy(log.lfFaceName, r.face, n);
  return log;
}

namespace {

// Copies min(size, sizeof *value) bytes of an object's description, as GetObjectA
// does; a buffer smaller than `minimum` gets nothing.
int CopyOut(const void* value, int valueSize, int minimum, int size, void* out) {
  // A null buffer is a size query and is answered before the size is looked at.
  if (!out) return valueSize;
  if (size < minimum) return 0;
  // LOGFONTA is 60 bytes with its name at offset 28, so a 40-byte buffer receives the numeric
  // fields and the first 12 characters of the name.
  int n = std::min(size, valueSize);
  std::memcpy(out, value, static_cast<size_t>(n));
  return n;
}

int GetBitmapObject(const BitmapObj& b, int size, void* out) {
  BITMAP bm{};
  bm.bmType = 0;
  bm.bmWidth = b.width;
  bm.bmHeight = b.height;
  bm.bmWidthBytes = static_cast<LONG>(b.rowBytes);
  bm.bmPlanes = 1;
  bm.bmBitsPixel = static_cast<WORD>(b.format.bpp);
  // Only a DIB section reports its pixel address; other bitmaps report null.
  bm.bmBits = b.dibSection ? b.bits : nullptr;
  if (b.dibSection) {
    // A DIB section's whole description is a DIBSECTION: that is the size asked for.
    if (!out) return sizeof(DIBSECTION);
    // A section queried with a smaller buffer falls through to the plain BITMAP answer below, so
    // the return value tells the caller which structure was written.
    if (size >= static_cast<int>(sizeof(DIBSECTION))) {
      DIBSECTION ds{};
      ds.dsBm = bm;
      ds.dsBmih = b.header;
      // The channel masks of 16- and 32-bit sections, BI_RGB ones included.
      if (b.format.bpp == 16 || b.format.bpp == 32) {
        for (int c = 0; c < 3; c++) ds.dsBitfields[c] = b.format.masks[c];
      }
      ds.dshSection = nullptr;
      ds.dsOffset = 0;
      std::memcpy(out, &ds, sizeof ds);
      return sizeof(DIBSECTION);
    }
  }
  if (!out) return sizeof(BITMAP);
  if (size < static_cast<int>(sizeof(BITMAP))) return 0;
  std::memcpy(out, &bm, sizeof bm);
  return sizeof(BITMAP);
}

// An ExtCreatePen pen: an EXTLOGPEN with its style entries, all or nothing.
int GetExtPenObject(const PenObj& pen, int size, void* out) {
  const size_t entries = pen.userStyle.size();
  // EXTLOGPEN declares one style entry, so room for one is counted even when there are none. Three
  // entries need the offset of the array plus 12 bytes.
  const size_t whole = offsetof(EXTLOGPEN, elpStyleEntry) + std::max<size_t>(entries, 1) * sizeof(DWORD);
  // The structure's own size is the lower bound, since the entry array may end before any trailing
  // padding.
  const size_t need = std::max(whole, sizeof(EXTLOGPEN));
  if (!out) return static_cast<int>(need);
  // The cast relies on GetObjectA having turned away sizes of zero or less; a negative one would
  // become huge here and pass.
  if (static_cast<size_t>(size) < need) return 0;
  // Built in a zeroed byte buffer because the entries can run past the declared structure; an
  // unused first entry stays 0.
  std::vector<uint8_t> bytes(need);
  auto* log = reinterpret_cast<EXTLOGPEN*>(bytes.data());
  log->elpPenStyle = pen.log.lopnStyle;
  // The width comes from extWidth, as lopnWidth.x holds 0 for cosmetic pens whatever the caller
  // gave.
  log->elpWidth = pen.extWidth;
  log->elpBrushStyle = pen.brush ? pen.brush->log.lbStyle : BS_SOLID;
  log->elpColor = pen.log.lopnColor;
  log->elpHatch = pen.brush ? pen.brush->log.lbHatch : 0;
  log->elpNumEntries = static_cast<DWORD>(entries);
  if (entries)
    std::memcpy(bytes.data() + offsetof(EXTLOGPEN, elpStyleEntry), pen.userStyle.data(), entries * sizeof(DWORD));
  std::memcpy(out, bytes.data(), need);
  return static_cast<int>(need);
}

}  // namespace
}  // namespace gdi

using namespace gdi;

HPEN CreatePen(int iStyle, int cWidth, COLORREF color) try {
  HPEN pen = nullptr;
  // As unsigned, a negative style has its high bits set and fails the test below. Styles 0 to 6
  // pass; PS_USERSTYLE (7), PS_ALTERNATE (8) and any cap, join or type bit give a null handle.
  UINT style = static_cast<UINT>(iStyle);
  // A negative width is taken as 0, one pixel.
  if ((style & PS_STYLE_MASK) <= PS_INSIDEFRAME && (style & ~PS_STYLE_MASK) == 0) {
    auto object = std::make_unique<PenObj>();
    object->log.lopnStyle = style;
    object->log.lopnWidth = POINT{std::max(cWidth, 0), 0};
    object->log.lopnColor = color;
    pen = static_cast<HPEN>(Register(std::move(object)));
  }
  // Recorded after registration so that the line can name the new handle, and with the width as
  // passed, before clamping.
  if (rec::AnyActive()) {
    rec::Global(rec::Printf("CreatePen(%s,%d,%s) -> %s", rec::PenStyle(iStyle).c_str(), cWidth,
                            rec::Colour(color).c_str(), rec::Object(pen).c_str()));
  }
  return pen;
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

HPEN CreatePenIndirect(const LOGPEN* plpen) try {
  // Null returns before CreatePen is reached, so that call leaves no record.
  if (!plpen) return nullptr;
  return CreatePen(static_cast<int>(plpen->lopnStyle), plpen->lopnWidth.x, plpen->lopnColor);
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

HBRUSH CreateSolidBrush(COLORREF color) try {
  // The image stays empty and dcBrush false, which makes the painter use lbColor directly.
  auto object = std::make_unique<BrushObj>();
  object->log.lbStyle = BS_SOLID;
  object->log.lbColor = color;
  HBRUSH brush = static_cast<HBRUSH>(Register(std::move(object)));
  if (rec::AnyActive()) {
    rec::Global(rec::Printf("CreateSolidBrush(%s) -> %s", rec::Colour(color).c_str(), rec::Object(brush).c_str()));
  }
  return brush;
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

HFONT CreateFontIndirectA(const LOGFONTA* lplf) try {
  HFONT font = nullptr;
  if (lplf) {
    auto object = std::make_unique<FontObj>();
    object->log = *lplf;
    // Terminates the stored copy, so a full GetObjectA returns a terminated name, cut at the same
    // 31 characters as the request.
    object->log.lfFaceName[LF_FACESIZE - 1] = '\0';
    object->request = RequestOf(*lplf);
    font = static_cast<HFONT>(Register(std::move(object)));
  }
  if (rec::AnyActive()) {
    std::string args =
        lplf
            ? rec::Printf("%d,%d,%s", lplf->lfHeight, lplf->lfWeight,
                          rec::Text(lplf->lfFaceName, static_cast<int>(strnlen(lplf->lfFaceName, LF_FACESIZE))).c_str())
            : "NULL";
    rec::Global("CreateFontIndirectA(" + args + ") -> " + rec::Object(font));
  }
  return font;
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

HFONT CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                  DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision, DWORD iClipPrecision,
                  DWORD iQuality, DWORD iPitchAndFamily, LPCSTR pszFaceName) try {
  LOGFONTA log{};
  log.lfHeight = cHeight;
  log.lfWidth = cWidth;
  log.lfEscapement = cEscapement;
  log.lfOrientation = cOrientation;
  log.lfWeight = cWeight;
  log.lfItalic = static_cast<BYTE>(bItalic);
  log.lfUnderline = static_cast<BYTE>(bUnderline);
  log.lfStrikeOut = static_cast<BYTE>(bStrikeOut);
  log.lfCharSet = static_cast<BYTE>(iCharSet);
  log.lfOutPrecision = static_cast<BYTE>(iOutPrecision);
  log.lfClipPrecision = static_cast<BYTE>(iClipPrecision);
  log.lfQuality = static_cast<BYTE>(iQuality);
  log.lfPitchAndFamily = static_cast<BYTE>(iPitchAndFamily);
  // Without a name the field stays zeroed; with one, the 31-byte limit keeps the last zero as
  // terminator.
  if (pszFaceName) {
    size_t n = strnlen(pszFaceName, LF_FACESIZE - 1);
    std::memcpy(log.lfFaceName, pszFaceName, n);
  }
  // Registration and recording happen there, so this call is logged under the name
  // CreateFontIndirectA.
  return CreateFontIndirectA(&log);
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

BOOL DeleteObject(HGDIOBJ ho) {
  Object* object = Lookup(ho);
  BOOL result;
  // The name is taken before Release, while the handle still refers to the object.
  std::string name = rec::AnyActive() ? rec::Object(ho) : std::string();
  if (!object || object->kind == Kind::Dc) {
    result = FALSE;
  } else if (object->stock) {
    // Deleting a stock object is harmless and does nothing.
    result = TRUE;
  } else if (object->selections > 0) {
    // A DC's state points straight at its selected objects, so one that is still selected must
    // stay alive. SelectPalette shows the counting: up for the new object, down for the old.
    result = FALSE;
  } else {
    Release(ho);
    result = TRUE;
  }
  if (rec::AnyActive()) rec::Global("DeleteObject(" + name + ") -> " + rec::Bool(result));
  return result;
}

int GetObjectA(HGDIOBJ h, int c, LPVOID pv) {
  Object* object = Lookup(h);
  // A null buffer passes with any size, as a size query. With a buffer the size must be positive,
  // which the helpers rely on when they convert it to size_t.
  if (!object || (pv && c <= 0)) return 0;
  switch (object->kind) {
    case Kind::Pen: {
      const auto* pen = static_cast<PenObj*>(object);
      // Tested first because an extended pen answers with a different, variable-sized structure.
      if (pen->ext) return GetExtPenObject(*pen, c, pv);
      return CopyOut(&pen->log, sizeof(LOGPEN), sizeof(LOGPEN), c, pv);
    }
    case Kind::Brush: {
      // LOGBRUSH is 12 bytes on the 32-bit platform; callers that ask for 12 get the
      // style and colour, which lie in the first 8.
      const auto* brush = static_cast<BrushObj*>(object);
      return CopyOut(&brush->log, sizeof(LOGBRUSH), 12, c, pv);
    }
    case Kind::Font: {
      // A short buffer takes the start of the LOGFONTA, the face name cut short.
      const auto* font = static_cast<FontObj*>(object);
      return CopyOut(&font->log, sizeof(LOGFONTA), 1, c, pv);
    }
    case Kind::Palette: {
      // The number of entries, as a WORD.
      const WORD entries = static_cast<WORD>(static_cast<PaletteObj*>(object)->entries.size());
      return CopyOut(&entries, sizeof entries, sizeof entries, c, pv);
    }
    case Kind::Bitmap:
      return GetBitmapObject(*static_cast<BitmapObj*>(object), c, pv);
    case Kind::Dc:
    case Kind::Region:
      return 0;
  }
  return 0;
}

DWORD GetObjectType(HGDIOBJ h) {
  Object* object = Lookup(h);
  if (!object) return 0;
  if (object->kind == Kind::Dc) return static_cast<DcObj*>(object)->Memory() ? OBJ_MEMDC : OBJ_DC;
  if (object->kind == Kind::Pen && static_cast<PenObj*>(object)->ext) return OBJ_EXTPEN;
  // The remaining Kind values are returned as they are, so the enum's numbers must equal the OBJ_
  // constants.
  return static_cast<DWORD>(object->kind);
}
