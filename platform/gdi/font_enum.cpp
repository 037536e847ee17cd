// Font enumeration over the engine's list of fonts (font_engine.h): EnumFontFamiliesA,
// EnumFontFamiliesExA and EnumFontsA. Every font the engine draws is in Windows-1252,
// reported as ANSI_CHARSET; one without all of printable ASCII as SYMBOL_CHARSET.
#include <strings.h>

#include <cstring>

#include "gdi/dc.h"
#include "gdi/font_engine.h"
#include "gdi/record.h"
#include "kernel/out_of_memory.h"

namespace gdi {
namespace {

BYTE CharsetOf(const font::InstalledFont& f) { return f.covers ? ANSI_CHARSET : SYMBOL_CHARSET; }

void CopyName(BYTE* out, size_t size, const std::string& name) {
  const size_t n = std::min(name.size(), size - 1);
  std::memcpy(out, name.data(), n);
  out[n] = 0;
}

const char* StyleName(const font::InstalledFont& f) {
  if (f.bold) return f.italic ? "Bold Italic" : "Bold";
  return f.italic ? "Italic" : "Regular";
}

// What the callback receives: the logical font that makes this font again (its cell
// height, weight and style), and its metrics.
struct Described {
  ENUMLOGFONTEXA log{};
  NEWTEXTMETRICEXA metrics{};
  DWORD type = 0;
};

Described Describe(const font::InstalledFont& f) {
  Described d;
  const font::Metrics& m = f.metrics;
  LOGFONTA& lf = d.log.elfLogFont;
  lf.lfHeight = m.height;
  lf.lfWidth = f.outline ? 0 : m.aveCharWidth;
  lf.lfWeight = m.weight;
  lf.lfItalic = m.italic ? 1 : 0;
  lf.lfCharSet = CharsetOf(f);
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  lf.lfPitchAndFamily = static_cast<BYTE>((m.fixedPitch ? FIXED_PITCH : VARIABLE_PITCH) | (m.pitchAndFamily & 0xF0));
  CopyName(reinterpret_cast<BYTE*>(lf.lfFaceName), LF_FACESIZE, f.family);
  const std::string style = StyleName(f);
  CopyName(d.log.elfFullName, LF_FULLFACESIZE, style == "Regular" ? f.family : f.family + " " + style);
  CopyName(d.log.elfStyle, LF_FACESIZE, style);
  CopyName(d.log.elfScript, LF_FACESIZE, f.covers ? "Western" : "Symbol");

  NEWTEXTMETRICA& tm = d.metrics.ntmTm;
  auto same = [](int v) { return v; };
  font::FillTextMetric(m, same, same, &tm);
  tm.tmCharSet = CharsetOf(f);
  tm.ntmFlags = (f.italic ? NTM_ITALIC : 0) | (f.bold ? NTM_BOLD : 0) | (!f.italic && !f.bold ? NTM_REGULAR : 0);
  tm.ntmSizeEM = static_cast<UINT>(m.emUnits);
  tm.ntmCellHeight = static_cast<UINT>(m.cellUnits);
  tm.ntmAvgWidth = static_cast<UINT>(m.aveWidthUnits);
  // Code page 1252 in the code-page bits, the Basic Latin and Latin-1 ranges in the
  // Unicode bits; a symbol font has the symbol bit alone.
  if (f.covers) {
    d.metrics.ntmFontSig.fsUsb[0] = 0x3;
    d.metrics.ntmFontSig.fsCsb[0] = 0x1;
  } else {
    d.metrics.ntmFontSig.fsCsb[0] = 0x80000000u;
  }
  d.type = f.outline ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE;
  return d;
}

// Calls the callback for every listed font whose family is `face` (any when empty) and
// whose charset is `charset` (any for DEFAULT_CHARSET); with `perFamily`, only each
// family's first font. Returns the callback's last value, or 1 when it was never
// called; the callback's 0 ends the enumeration.
int Enumerate(const char* face, int charset, bool perFamily, FONTENUMPROCA proc, LPARAM lParam) {
  int result = 1;
  const std::vector<font::InstalledFont>& fonts = font::InstalledFonts();
  for (size_t i = 0; i < fonts.size(); i++) {
    const font::InstalledFont& f = fonts[i];
    if (face[0] && strcasecmp(face, f.family.c_str()) != 0) continue;
    if (charset != DEFAULT_CHARSET && charset != CharsetOf(f)) continue;
    if (perFamily) {
      bool earlier = false;
      for (size_t j = 0; j < i && !earlier; j++)
        earlier = strcasecmp(fonts[j].family.c_str(), f.family.c_str()) == 0 &&
                  (charset == DEFAULT_CHARSET || charset == CharsetOf(fonts[j]));
      if (earlier) continue;
    }
    const Described d = Describe(f);
    result = proc(&d.log.elfLogFont, reinterpret_cast<const TEXTMETRICA*>(&d.metrics), d.type, lParam);
    if (result == 0) break;
  }
  return result;
}

// A face name of at most LF_FACESIZE - 1 characters, terminated.
std::string FaceName(const char* name, size_t size) { return name ? std::string(name, strnlen(name, size - 1)) : ""; }

int Finish(HDC hdc, const std::string& call, int result) {
  if (rec::IsRecording(hdc)) rec::RecordCall(hdc, call + rec::Printf(" -> %d", result));
  return result;
}

}  // namespace
}  // namespace gdi

using namespace gdi;

int EnumFontFamiliesExA(HDC hdc, LPLOGFONTA lpLogfont, FONTENUMPROCA lpProc, LPARAM lParam, DWORD dwFlags) try {
  // dwFlags is not used.
  (void)dwFlags;
  if (!LookupDc(hdc) || !lpLogfont || !lpProc) return 0;
  // With DEFAULT_CHARSET and no name, one font of each family; else every style of
  // the families and charset asked for.
  const std::string face = FaceName(lpLogfont->lfFaceName, LF_FACESIZE);
  const int charset = lpLogfont->lfCharSet;
  const int result = Enumerate(face.c_str(), charset, face.empty() && charset == DEFAULT_CHARSET, lpProc, lParam);
  return Finish(hdc,
                rec::Printf("EnumFontFamiliesExA(%s,%d)", rec::Text(face.c_str(), int(face.size())).c_str(), charset),
                result);
}
W32_CATCH_OUT_OF_MEMORY(0)

int EnumFontFamiliesA(HDC hdc, LPCSTR lpLogfont, FONTENUMPROCA lpProc, LPARAM lParam) try {
  if (!LookupDc(hdc) || !lpProc) return 0;
  // No family (or an empty name): one font of each; a family: each of its styles.
  const std::string face = FaceName(lpLogfont, LF_FACESIZE);
  const int result = Enumerate(face.c_str(), DEFAULT_CHARSET, face.empty(), lpProc, lParam);
  return Finish(hdc, "EnumFontFamiliesA(" + (lpLogfont ? rec::Text(face.c_str(), int(face.size())) : "NULL") + ")",
                result);
}
W32_CATCH_OUT_OF_MEMORY(0)

int EnumFontsA(HDC hdc, LPCSTR lpLogfont, FONTENUMPROCA lpProc, LPARAM lParam) try {
  if (!LookupDc(hdc) || !lpProc) return 0;
  const std::string face = FaceName(lpLogfont, LF_FACESIZE);
  const int result = Enumerate(face.c_str(), DEFAULT_CHARSET, face.empty(), lpProc, lParam);
  return Finish(hdc, "EnumFontsA(" + (lpLogfont ? rec::Text(face.c_str(), int(face.size())) : "NULL") + ")", result);
}
W32_CATCH_OUT_OF_MEMORY(0)
