// The engine's entry points, the resolver behind them, and the stock fonts' requests.
#include "gdi/font_engine.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <strings.h>

#include <tuple>

#include "gdi/font_resolver.h"
#include "win32/gdi.h"

namespace gdi::font {

namespace {

enum class Kind { Raster, System, Sans, Serif, Mono };

// The face names that programs written for the platform ask for, and what stands in
// for each. Any other name is looked up as an installed family first.
struct KnownFace {
  const char* name;  // also the name the face reports
  Kind kind;
  int defaultCell;  // the cell height that lfHeight 0 gives
};
constexpr KnownFace kKnownFaces[] = {
    {"Fixedsys", Kind::Raster, 15},    {"Courier", Kind::Raster, 13},
    {"Terminal", Kind::Raster, 13},    {"System", Kind::System, 16},
    {"MS Sans Serif", Kind::Sans, 13}, {"Microsoft Sans Serif", Kind::Sans, 13},
    {"MS Shell Dlg", Kind::Sans, 13},  {"MS Shell Dlg 2", Kind::Sans, 13},
    {"Helv", Kind::Sans, 13},          {"Arial", Kind::Sans, 13},
    {"Helvetica", Kind::Sans, 13},     {"Tahoma", Kind::Sans, 13},
    {"Verdana", Kind::Sans, 13},       {"Segoe UI", Kind::Sans, 13},
    {"Small Fonts", Kind::Sans, 13},   {"Times New Roman", Kind::Serif, 13},
    {"Times", Kind::Serif, 13},        {"Tms Rmn", Kind::Serif, 13},
    {"MS Serif", Kind::Serif, 13},     {"Georgia", Kind::Serif, 13},
    {"Courier New", Kind::Mono, 13},   {"Lucida Console", Kind::Mono, 13},
    {"Consolas", Kind::Mono, 13},
};
constexpr int kDefaultCell = 13;

// Installed Debian families for each kind, best first. The raster faces' list is for
// the heights that no strike has.
const char* const* FamiliesOf(Kind kind) {
  static const char* const raster[] = {"DejaVu Sans Mono", "Liberation Mono", nullptr};
  static const char* const sans[] = {"Liberation Sans", "DejaVu Sans", nullptr};
  static const char* const serif[] = {"Liberation Serif", "DejaVu Serif", nullptr};
  static const char* const mono[] = {"Liberation Mono", "DejaVu Sans Mono", nullptr};
  switch (kind) {
    case Kind::Raster:
      return raster;
    case Kind::Serif:
      return serif;
    case Kind::Mono:
      return mono;
    case Kind::System:
    case Kind::Sans:
      break;
  }
  return sans;
}

// The fixed raster face: misc-fixed 8x13 (xfonts-base), the one fixed bitmap design
// on Debian that is exactly 8 pixels wide and covers all of Windows-1252, in regular,
// bold and oblique. In its own 13-row cell it is the 8 x 13 face; with a row added
// above and below it is the 8 x 15 face (ascent 12, descent 3, internal leading 2).
constexpr char kRasterFamily[] = "Fixed";
constexpr int kRasterWidth = 8, kRasterPixels = 13;
constexpr int kRasterCells[] = {13, 15};

const KnownFace* FindKnown(const char* name) {
  for (const KnownFace& known : kKnownFaces)
    if (strcasecmp(known.name, name) == 0) return &known;
  return nullptr;
}

int ClampPixels(int value) { return std::clamp(value, -kMaxPixels, kMaxPixels); }

// The raster strike's cell for a height: a cell height picks the strike of that
// cell, a character height (13 for both) the face's own cell. 0 when no strike has
// the height. lfWidth is not looked at: the strikes come in one width.
int RasterCell(int height, int defaultCell) {
  if (height > 0 && std::find(std::begin(kRasterCells), std::end(kRasterCells), height) != std::end(kRasterCells))
    return height;
  return height == -kRasterPixels ? defaultCell : 0;
}

}  // namespace

Resolver::Resolver(const char* fontFolder) : catalog_(fontFolder) {}

bool Resolver::Key::operator==(const Key& other) const { return std::memcmp(this, &other, sizeof(Key)) == 0; }

size_t Resolver::KeyHash::operator()(const Key& key) const {
  static_assert(sizeof(Key) == 52, "Key has no padding and hashes as 32-bit words");
  uint32_t words[sizeof(Key) / 4];
  std::memcpy(words, &key, sizeof words);
  uint64_t h = 0x9E3779B97F4A7C15ull;
  for (uint32_t w : words) h = (h ^ w) * 0xFF51AFD7ED558CCDull;
  return size_t(h ^ (h >> 29));
}

Resolver::Key Resolver::KeyOf(const Request& r) {
  Key key;
  std::memset(&key, 0, sizeof key);
  key.height = r.height;
  key.width = r.width;
  key.weight = r.weight;
  key.italic = r.italic;
  key.underline = r.underline;
  key.strikeout = r.strikeout;
  key.charset = r.charset;
  key.pitchAndFamily = r.pitchAndFamily;
  for (size_t i = 0; i < sizeof key.face - 1 && r.face[i]; ++i)
    key.face[i] = char(r.face[i] >= 'A' && r.face[i] <= 'Z' ? r.face[i] - 'A' + 'a' : r.face[i]);
  return key;
}

const Face* Resolver::Resolve(const Request& request) {
  const Key key = KeyOf(request);
  auto found = faces_.find(key);
  if (found != faces_.end()) return found->second.get();
  return faces_.emplace(key, Create(request, key.face)).first->second.get();
}

std::unique_ptr<Face> Resolver::Create(const Request& request, const char* name) {
  const KnownFace* known = FindKnown(name);
  Kind kind = Kind::Sans;
  if (known) {
    kind = known->kind;
  } else if ((request.pitchAndFamily & 0x03) == FIXED_PITCH || (request.pitchAndFamily & 0xF0) == FF_MODERN) {
    kind = Kind::Mono;
  } else if ((request.pitchAndFamily & 0xF0) == FF_ROMAN) {
    kind = Kind::Serif;
  }
  const int defaultCell = known ? known->defaultCell : kDefaultCell;
  const int height = request.height == 0 ? defaultCell : ClampPixels(request.height);

  Style style;
  style.bold = request.weight >= FW_SEMIBOLD || kind == Kind::System;
  style.italic = request.italic;
  style.face = known ? known->name : "";

  const bool usable = freetype_.usable() && catalog_.usable();
  if (kind == Kind::Raster) {
    const int cell = RasterCell(height, defaultCell);
    if (usable && cell != 0)
      if (auto face = OpenRaster(cell, style, request)) return face;
    // Without the font file the built-in face has the same 8 x 15 cell.
    if (cell == kBuiltinCellHeight) return MakeBuiltinFace(request, known->name);
  }
  if (usable) {
    // A name that is no alias may be an installed family.
    if (!known && name[0]) {
      if (auto face = OpenFamily(name, height, style, request)) return face;
      if (auto face = OpenNamedRaster(name, height, style, request)) return face;
    }
    for (const char* const* family = FamiliesOf(kind); *family; ++family)
      if (auto face = OpenFamily(*family, height, style, request)) return face;
    if (auto face = OpenFamily(nullptr, height, style, request)) return face;
  }
  return MakeBuiltinFace(request, known ? known->name : kRasterFamily);
}

std::unique_ptr<Face> Resolver::OpenRaster(int cell, const Style& style, const Request& request) {
  const std::vector<FontFile> files = catalog_.FindRaster(kRasterFamily, kRasterPixels, style.bold, style.italic);
  for (const FontFile& file : files) {
    // The full-Unicode 8x13 file costs about 250 KiB of FreeType's tables, its
    // Latin-1 encoding about 20: the face reads the Latin-1 file and opens the full
    // one only for Windows-1252's other characters. One design has the same strikes
    // in every encoding, so a file whose smaller encoding lacks the strike is not
    // opened at all.
    if (const FontFile* part = SmallerEncoding(files, file)) {
      if (auto face = freetype_.OpenStrike(*part, &file, kRasterWidth, kRasterPixels, cell, style, request))
        return face;
      continue;
    }
    if (auto face = freetype_.OpenStrike(file, nullptr, kRasterWidth, kRasterPixels, cell, style, request)) return face;
  }
  return nullptr;
}

// An installed bitmap family named by the request: its strike of the height asked
// for (a character height taken as the strike's height), any width.
std::unique_ptr<Face> Resolver::OpenNamedRaster(const char* family, int height, const Style& style,
                                                const Request& request) {
  const int pixels = height < 0 ? -height : height;
  for (const FontFile& file : catalog_.FindRaster(family, pixels, style.bold, style.italic)) {
    Style named = style;
    named.face = file.family.c_str();
    if (auto face = freetype_.OpenStrike(file, nullptr, 0, pixels, pixels, named, request)) return face;
  }
  return nullptr;
}

std::vector<InstalledFont> Resolver::ListInstalled() {
  std::vector<InstalledFont> fonts;
  if (!freetype_.usable() || !catalog_.usable()) return fonts;
  std::vector<FontFile> files = catalog_.All();
  std::stable_sort(files.begin(), files.end(), [](const FontFile& a, const FontFile& b) {
    const int order = strcasecmp(a.family.c_str(), b.family.c_str());
    if (order != 0) return order < 0;
    return std::tie(a.bold, a.italic) < std::tie(b.bold, b.italic);
  });
  for (const FontFile& listed : files) {
    if (listed.family.empty()) continue;
    const bool seen = std::any_of(fonts.begin(), fonts.end(), [&](const InstalledFont& f) {
      return f.bold == listed.bold && f.italic == listed.italic &&
             strcasecmp(f.family.c_str(), listed.family.c_str()) == 0;
    });
    if (seen) continue;
    // The file that a request for this family and style opens, which for a family of
    // several widths is the normal one.
    std::vector<FontFile> best =
        listed.outline ? catalog_.List(listed.family.c_str(), true, 0, listed.bold, listed.italic)
                       : catalog_.FindRaster(listed.family.c_str(), listed.pixelSize, listed.bold, listed.italic);
    if (best.empty() || best.front().bold != listed.bold || best.front().italic != listed.italic) continue;
    const FontFile& file = best.front();
    Style style;
    style.bold = file.bold;
    style.italic = file.italic;
    style.face = listed.family.c_str();
    Request request;
    request.weight = file.bold ? FW_BOLD : FW_NORMAL;
    request.italic = file.italic;
    std::unique_ptr<Face> face =
        file.outline         ? freetype_.OpenOutline(file, kDefaultCell, 0, style, request)
        : file.pixelSize > 0 ? freetype_.OpenStrike(file, nullptr, 0, file.pixelSize, file.pixelSize, style, request)
                             : nullptr;
    if (!face) continue;
    InstalledFont font;
    font.family = listed.family;
    font.outline = file.outline;
    font.bold = file.bold;
    font.italic = file.italic;
    for (int ch = 0x20; ch < 0x7F; ++ch) font.covers = font.covers && file.ansi[size_t(ch)];
    font.metrics = face->metrics();
    fonts.push_back(std::move(font));
  }
  return fonts;
}

std::unique_ptr<Face> Resolver::OpenFamily(const char* family, int height, const Style& style, const Request& request) {
  const FontFile file =
      family ? catalog_.FindOutline(family, style.bold, style.italic) : catalog_.AnyOutline(style.bold, style.italic);
  if (file.path.empty()) return nullptr;
  Style named = style;
  if (!named.face[0]) named.face = file.family.c_str();
  return freetype_.OpenOutline(file, height, ClampPixels(request.width), named, request);
}

// The resolver lives until the process ends and is never destroyed: faces must
// outlive every font object, including those released by other static destructors.
Resolver& TheResolver() {
  static Resolver* resolver = new Resolver;
  return *resolver;
}

const Face* Resolve(const Request& request) { return TheResolver().Resolve(request); }

const std::vector<InstalledFont>& InstalledFonts() {
  static const std::vector<InstalledFont>* fonts = [] {
    auto* list = new std::vector<InstalledFont>;
    for (const Request& stock :
         {StockSystem(), StockSystemFixed(), StockAnsiFixed(), StockOemFixed(), StockAnsiVar()}) {
      InstalledFont font;
      font.metrics = Resolve(stock)->metrics();
      font.family = stock.face;
      font.outline = (font.metrics.pitchAndFamily & TMPF_TRUETYPE) != 0;
      font.bold = font.metrics.weight >= FW_SEMIBOLD;
      font.italic = font.metrics.italic;
      list->push_back(std::move(font));
    }
    for (InstalledFont& font : TheResolver().ListInstalled()) list->push_back(std::move(font));
    return list;
  }();
  return *fonts;
}

const Metrics& GetMetrics(const Face* face) { return (face ? face : Resolve(StockSystem()))->metrics(); }

const Glyph& GetGlyph(const Face* face, unsigned char ch) { return (face ? face : Resolve(StockSystem()))->glyph(ch); }

int Advance(const Face* face, unsigned char ch) { return (face ? face : Resolve(StockSystem()))->advance(ch); }

int MeasureRun(const Face* face, const char* text, int count) {
  if (!text || count <= 0) return 0;
  if (!face) face = Resolve(StockSystem());
  int64_t sum = 0;
  for (int i = 0; i < count; ++i) sum += face->advance(static_cast<unsigned char>(text[i]));
  return int(std::min<int64_t>(sum, INT_MAX));
}

namespace {

Request MakeRequest(const char* face, int height, int weight, uint8_t charset, uint8_t pitchAndFamily) {
  Request r;
  r.height = height;
  r.weight = weight;
  r.charset = charset;
  r.pitchAndFamily = pitchAndFamily;
  std::strncpy(r.face, face, sizeof r.face - 1);
  return r;
}

}  // namespace

Request StockSystem() { return MakeRequest("System", 16, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS); }
Request StockSystemFixed() { return MakeRequest("Fixedsys", 15, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN); }
Request StockAnsiVar() { return MakeRequest("MS Sans Serif", 13, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS); }
Request StockAnsiFixed() { return MakeRequest("Courier", 13, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN); }
Request StockOemFixed() { return MakeRequest("Terminal", 13, FW_NORMAL, OEM_CHARSET, FIXED_PITCH | FF_MODERN); }
Request StockDefaultGui() {
  return MakeRequest("MS Shell Dlg", -11, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS);
}

}  // namespace gdi::font
