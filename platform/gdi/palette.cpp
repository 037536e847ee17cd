// Palettes as a true-colour display has them: CreatePalette, SelectPalette,
// RealizePalette, the entries of a palette, and the nearest-colour queries. The
// display has no hardware palette (no RC_PALETTE), so realizing maps no entry and
// colours reach the pixels as given.
#include "gdi/palette.h"

#include <algorithm>
#include <memory>

#include "gdi/dc.h"
#include "gdi/paint.h"
#include "gdi/record.h"
#include "gdi/stock.h"

namespace gdi {

std::vector<PALETTEENTRY> DefaultPaletteEntries() {
  std::vector<PALETTEENTRY> entries;
  for (uint32_t rgb : StaticColours()) {
    entries.push_back(
        PALETTEENTRY{static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb), 0});
  }
  return entries;
}

namespace {

PaletteObj* LookupPalette(HPALETTE h) { return LookupAs<PaletteObj>(h); }

// The entries first..first+count-1 that exist, as a count from first.
UINT EntriesFrom(const PaletteObj& palette, UINT first, UINT count) {
  const size_t size = palette.entries.size();
  if (first >= size) return 0;
  return static_cast<UINT>(std::min<size_t>(count, size - first));
}

}  // namespace
}  // namespace gdi

using namespace gdi;

HPALETTE CreatePalette(const LOGPALETTE* plpal) {
  HPALETTE result = nullptr;
  // Choice: a palette of no entries is refused, as it could map no colour.
  if (plpal && plpal->palNumEntries > 0) {
    auto palette = std::make_unique<PaletteObj>();
    palette->entries.assign(plpal->palPalEntry, plpal->palPalEntry + plpal->palNumEntries);
    result = static_cast<HPALETTE>(Register(std::move(palette)));
  }
  if (rec::AnyActive()) {
    rec::Global((plpal ? rec::Printf("CreatePalette(%u)", plpal->palNumEntries) : std::string("CreatePalette(NULL)")) +
                " -> " + rec::Object(result));
  }
  return result;
}

HPALETTE SelectPalette(HDC hdc, HPALETTE hPal, BOOL bForceBkgd) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return nullptr;
  PaletteObj* palette = LookupPalette(hPal);
  HPALETTE previous = nullptr;
  if (palette) {
    // Foreground or background makes no difference without a hardware palette.
    PaletteObj* old = dc->state.palette;
    palette->selections++;
    old->selections--;
    dc->state.palette = palette;
    previous = static_cast<HPALETTE>(old->handle);
  }
  if (rec::Active(*dc)) {
    rec::Line(*dc,
              "SelectPalette(" + rec::Object(hPal) + "," + rec::Bool(bForceBkgd) + ") -> " + rec::Object(previous));
  }
  return previous;
}

UINT RealizePalette(HDC hdc) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return GDI_ERROR;
  // No system palette to map entries into.
  if (rec::Active(*dc)) rec::Line(*dc, "RealizePalette() -> 0");
  return 0;
}

UINT GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, LPPALETTEENTRY pPalEntries) {
  PaletteObj* palette = LookupPalette(hpal);
  if (!palette) return 0;
  // Without a buffer: the size of the palette.
  if (!pPalEntries) return static_cast<UINT>(palette->entries.size());
  const UINT n = EntriesFrom(*palette, iStart, cEntries);
  std::copy_n(palette->entries.begin() + iStart, n, pPalEntries);
  return n;
}

UINT SetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, const PALETTEENTRY* pPalEntries) {
  PaletteObj* palette = LookupPalette(hpal);
  // The default palette is shared by every DC and stays as it is.
  if (!palette || palette->stock || !pPalEntries) return 0;
  const UINT n = EntriesFrom(*palette, iStart, cEntries);
  std::copy_n(pPalEntries, n, palette->entries.begin() + iStart);
  if (rec::AnyActive()) rec::Global(rec::Printf("SetPaletteEntries(palette,%u,%u) -> %u", iStart, cEntries, n));
  return n;
}

UINT GetNearestPaletteIndex(HPALETTE h, COLORREF color) {
  PaletteObj* palette = LookupPalette(h);
  if (!palette) return CLR_INVALID;
  // The entry nearest in RGB distance; ties go to the lowest index.
  const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
  UINT best = 0;
  int bestDistance = INT32_MAX;
  for (size_t i = 0; i < palette->entries.size(); i++) {
    const PALETTEENTRY& e = palette->entries[i];
    const int dr = e.peRed - r, dg = e.peGreen - g, db = e.peBlue - b;
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<UINT>(i);
    }
  }
  return best;
}

COLORREF GetNearestColor(HDC hdc, COLORREF color) {
  DcObj* dc = LookupDc(hdc);
  if (!dc) return CLR_INVALID;
  // The colour a pixel drawn in `color` takes: as given on the true-colour display and
  // on 24- and 32-bit bitmaps; the nearest one a bitmap of another format can hold.
  const Target* target = dc->target();
  const COLORREF nearest =
      target ? ColorRefOf(RgbFromRaw(*target->format, RawFromRgb(*target->format, RgbOf(color)))) : color & 0x00FFFFFF;
  if (rec::Active(*dc)) rec::Line(*dc, "GetNearestColor(" + rec::Colour(color) + ") -> " + rec::Colour(nearest));
  return nearest;
}
