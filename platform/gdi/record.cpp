// Recording of the calls DCs receive, for tests (format: w32x/gdi_debug.h).
#include "gdi/record.h"

#include <cstdarg>
#include <cstring>
#include <cstdio>
#include <map>
#include <string>

#include "gdi/region_object.h"
#include "w32x/gdi_debug.h"

namespace gdi::rec {

// Points at the entry with key 0 in Recordings(), or is null while no recording of every DC runs.
// Like the pointers held by DCs, it stays good while other entries come and go, because a std::map
// does not move its elements.
std::vector<std::string>* g_allDcs = nullptr;
int g_running = 0;

namespace {

// Recordings by DC handle value; key 0 is the recording of every DC. Entries live
// until StopDcRecording, also when their DC has been deleted.
std::map<uintptr_t, std::vector<std::string>>& Recordings() {
  // Allocated once and never destroyed, so the map can still be used while static objects are torn
  // down at exit.
  static auto* recordings = new std::map<uintptr_t, std::vector<std::string>>;
  return *recordings;
}

// A null handle gives 0, the key for every DC, so taking and stopping can look up either kind of
// recording the same way.
uintptr_t KeyOf(HDC dc) { return reinterpret_cast<uintptr_t>(dc); }

// The mask drops the pen type, end cap and join bits: PS_GEOMETRIC | PS_DASH gives "dash".
const char* PenStyleWord(UINT style) {
  switch (style & PS_STYLE_MASK) {
    case PS_SOLID:
      return "solid";
    case PS_DASH:
      return "dash";
    case PS_DOT:
      return "dot";
    case PS_DASHDOT:
      return "dashdot";
    case PS_DASHDOTDOT:
      return "dashdotdot";
    case PS_NULL:
      return "null";
    case PS_INSIDEFRAME:
      return "insideframe";
    case PS_USERSTYLE:
      return "userstyle";
    case PS_ALTERNATE:
      return "alternate";
    default:
      return "unknown";
  }
}

}  // namespace

// A line can go to two recordings, the DC's own and that of every DC. The first push copies the
// text because the second moves it away; the comparison keeps a line from being added twice to one
// list.
void Line(DcObj& dc, std::string text) {
  if (dc.recording && dc.recording != g_allDcs) dc.recording->push_back(text);
  if (g_allDcs) g_allDcs->push_back(std::move(text));
}

// Walks the map rather than the DCs, so recordings whose DC has already been deleted get the line
// too.
void Global(const std::string& text) {
  for (auto& [key, lines] : Recordings()) lines.push_back(text);
}

// Drops only the DC's pointer. The entry stays in the map under the handle value and still counts
// in g_running until it is stopped.
void Detach(DcObj& dc) { dc.recording = nullptr; }

bool IsRecording(HDC hdc) {
  DcObj* dc = LookupDc(hdc);
  return dc && Active(*dc);
}

void RecordCall(HDC hdc, const std::string& line) {
  DcObj* dc = LookupDc(hdc);
  if (dc && Active(*dc)) Line(*dc, line);
}

// Formats into a stack buffer first and allocates by the measured length only when that is too
// small. A result of 511 characters fits; one of 512 takes the second pass, since the terminator
// needs a byte as well. A formatting error gives an empty string.
std::string Printf(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (n < 0) return std::string();
  if (static_cast<size_t>(n) < sizeof buffer) return std::string(buffer, static_cast<size_t>(n));
  // One extra byte for the terminator that vsnprintf writes, cut off again by the resize below.
  std::string out(static_cast<size_t>(n) + 1, '\0');
  // The first vsnprintf used up the argument list, so it has to be started afresh.
  va_start(args, format);
  std::vsnprintf(out.data(), out.size(), format, args);
  va_end(args);
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string Colour(COLORREF colour) { return Printf("0x%08X", colour); }

std::string Bool(BOOL value) { return value ? "TRUE" : "FALSE"; }

std::string ExtTextOut(int x, int y, UINT options, const RECT* rect, const char* text, UINT count, const INT* dx,
                       BOOL ok) {
  std::string names;
  // Each named bit is cleared from options once written, so what remains is the unnamed bits,
  // which follow in hex: ETO_OPAQUE | 0x10 becomes "ETO_OPAQUE|0x10".
  auto add = [&](UINT bit, const char* name) {
    if (!(options & bit)) return;
    if (!names.empty()) names += '|';
    names += name;
    options &= ~bit;
  };
  add(ETO_OPAQUE, "ETO_OPAQUE");
  add(ETO_CLIPPED, "ETO_CLIPPED");
  if (options) {
    if (!names.empty()) names += '|';
    names += Printf("0x%X", options);
  }
  const std::string box = rect ? Printf("(%d,%d,%d,%d)", rect->left, rect->top, rect->right, rect->bottom) : "NULL";
  std::string widths = "NULL";
  // The widths are read only after a successful call. With dx {6, 7} and count 2 this gives
  // "(6,7)"; after a failure it stays "NULL", and the text below is cut to length 0 while count is
  // still printed as passed.
  if (dx && ok) {
    widths = "(";
    for (UINT i = 0; i < count; i++) {
      if (i) widths += ',';
      widths += std::to_string(dx[i]);
    }
    widths += ")";
  }
  return Printf("ExtTextOutA(%d,%d,%s,%s,%s,%u,%s)%s", x, y, names.empty() ? "0" : names.c_str(), box.c_str(),
                Text(text, ok ? static_cast<int>(count) : 0).c_str(), count, widths.c_str(), ok ? "" : " -> FALSE");
}

// Goes by count, not by a terminator, so a zero byte inside the text is written as \x00. A count
// of zero or less gives an empty pair of quotes.
std::string Text(const char* text, int count) {
  if (!text) return "NULL";
  std::string out = "\"";
  for (int i = 0; i < count; i++) {
    // Unsigned, so that a byte such as 0xE9 prints as \xE9 and is not sign-extended to a negative
    // number.
    unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c >= 0x7F) {
          out += Printf("\\x%02X", c);
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

// Compares the whole value, so a known code with further bits set, such as SRCCOPY | CAPTUREBLT,
// is written in hex.
std::string Rop(DWORD rop) {
  static const std::pair<DWORD, const char*> names[] = {
      {SRCCOPY, "SRCCOPY"},       {SRCPAINT, "SRCPAINT"},     {SRCAND, "SRCAND"},           {SRCINVERT, "SRCINVERT"},
      {SRCERASE, "SRCERASE"},     {NOTSRCCOPY, "NOTSRCCOPY"}, {NOTSRCERASE, "NOTSRCERASE"}, {MERGECOPY, "MERGECOPY"},
      {MERGEPAINT, "MERGEPAINT"}, {PATCOPY, "PATCOPY"},       {PATPAINT, "PATPAINT"},       {PATINVERT, "PATINVERT"},
      {DSTINVERT, "DSTINVERT"},   {BLACKNESS, "BLACKNESS"},   {WHITENESS, "WHITENESS"}};
  for (const auto& [value, name] : names) {
    if (value == rop) return name;
  }
  return Printf("0x%08X", rop);
}

std::string PenStyle(int style) {
  static const char* const names[] = {"PS_SOLID",      "PS_DASH", "PS_DOT",        "PS_DASHDOT",
                                      "PS_DASHDOTDOT", "PS_NULL", "PS_INSIDEFRAME"};
  // The table is indexed by the style itself, so its order must follow the values PS_SOLID (0) to
  // PS_INSIDEFRAME (6). Anything else is written as a decimal number.
  if (style >= 0 && style <= PS_INSIDEFRAME) return names[style];
  return std::to_string(style);
}

std::string Object(HGDIOBJ handle) {
  if (!handle) return "NULL";
  gdi::Object* object = Lookup(handle);
  if (!object) return "invalid";
  // Tested before the kind, so a stock object is written by its name and not by its attributes.
  if (object->stock) return std::string("stock ") + object->stockName;
  switch (object->kind) {
    case Kind::Pen: {
      const LOGPEN& log = static_cast<PenObj*>(object)->log;
      return Printf("pen %s %d %s", PenStyleWord(log.lopnStyle), log.lopnWidth.x, Colour(log.lopnColor).c_str());
    }
    case Kind::Brush: {
      const auto* brush = static_cast<BrushObj*>(object);
      const LOGBRUSH& log = brush->log;
      if (log.lbStyle == BS_NULL) return "brush null";
      if (log.lbStyle == BS_HATCHED)
        return Printf("brush hatch %u %s", static_cast<unsigned>(log.lbHatch), Colour(log.lbColor).c_str());
      // Reached only for brushes that are neither null nor hatched: one with an image is written
      // as a pattern with its size, the rest as solid.
      if (brush->image) {
        return Printf("brush %s %dx%d", brush->image->kind == BrushImage::Kind::Mono ? "pattern mono" : "pattern",
                      brush->image->width, brush->image->height);
      }
      return "brush solid " + Colour(log.lbColor);
    }
    case Kind::Font: {
      const LOGFONTA& log = static_cast<FontObj*>(object)->log;
      // strnlen keeps the read inside lfFaceName even when the name fills the array without a
      // terminator.
      std::string out =
          Printf("font %s %d %d", Text(log.lfFaceName, static_cast<int>(strnlen(log.lfFaceName, LF_FACESIZE))).c_str(),
                 log.lfHeight, log.lfWeight);
      if (log.lfItalic) out += " italic";
      if (log.lfUnderline) out += " underline";
      if (log.lfStrikeOut) out += " strikeout";
      return out;
    }
    case Kind::Bitmap: {
      const auto* b = static_cast<BitmapObj*>(object);
      return Printf("%s %dx%dx%d", b->dibSection ? "dibsection" : "bitmap", b->width, b->height, b->format.bpp);
    }
    case Kind::Dc:
      return static_cast<DcObj*>(object)->Memory() ? "memdc" : "dc";
    case Kind::Region:
      return Printf("region %zu", static_cast<RegionObj*>(object)->region.Rects().size());
    case Kind::Palette:
      return Printf("palette %zu", static_cast<PaletteObj*>(object)->entries.size());
  }
  return "invalid";
}

}  // namespace gdi::rec

namespace w32x {

using namespace gdi;

// Starting again on a handle that already has a recording empties it and keeps the same entry. An
// invalid handle other than null leaves everything unchanged.
void StartDcRecording(HDC dc) {
  auto& recordings = rec::Recordings();
  if (!dc) {
    auto [it, added] = recordings.try_emplace(0);
    it->second.clear();
    rec::g_allDcs = &it->second;
  } else {
    DcObj* object = LookupDc(dc);
    if (!object) return;
    auto [it, added] = recordings.try_emplace(rec::KeyOf(dc));
    it->second.clear();
    object->recording = &it->second;
  }
  rec::g_running = static_cast<int>(recordings.size());
}

std::vector<std::string> TakeDcRecording(HDC dc) {
  auto& recordings = rec::Recordings();
  auto it = recordings.find(rec::KeyOf(dc));
  if (it == recordings.end()) return {};
  std::vector<std::string> lines = std::move(it->second);
  // The entry stays in place because the DC or g_allDcs may still point at it, so recording goes
  // on. The clear is needed since a moved-from vector has no guaranteed content.
  it->second.clear();
  return lines;
}

std::vector<std::string> StopDcRecording(HDC dc) {
  auto& recordings = rec::Recordings();
  auto it = recordings.find(rec::KeyOf(dc));
  if (it == recordings.end()) return {};
  std::vector<std::string> lines = std::move(it->second);
  if (!dc) {
    // The pointer to the entry is reset before the erase below, which would otherwise leave it
    // dangling. A DC that has been deleted fails the lookup, and its entry is simply removed.
    rec::g_allDcs = nullptr;
  } else if (DcObj* object = LookupDc(dc)) {
    object->recording = nullptr;
  }
  recordings.erase(it);
  rec::g_running = static_cast<int>(recordings.size());
  return lines;
}

}  // namespace w32x
