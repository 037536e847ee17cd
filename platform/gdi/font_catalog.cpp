#include "gdi/font_catalog.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "gdi/font_face.h"

namespace gdi::font {

namespace {

// One font folder and the caches that fc-cache keeps for the system's folders (read
// only here; fontconfig scans a folder itself when its cache is stale). No
// <selectfont> rule: bitmap faces stay in.
std::string ConfigFor(const char* folder) {
  return std::string("<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>") + folder +
         "</dir>\n  <cachedir>/var/cache/fontconfig</cachedir>\n</fontconfig>\n";
}

double NumberOf(FcPattern* p, const char* object, double fallback) {
  double d;
  if (FcPatternGetDouble(p, object, 0, &d) == FcResultMatch) return d;
  int i;
  if (FcPatternGetInteger(p, object, 0, &i) == FcResultMatch) return i;
  return fallback;
}

struct Candidate {
  FontFile file;
  // Lower is better, compared in order; the path and index make the order total, so
  // the same fonts always give the same choice.
  std::tuple<int, int, int, double, double, double, std::string, int> rank;
};

int Cp1252Coverage(FcPattern* p) {
  FcCharSet* set = nullptr;
  if (FcPatternGetCharSet(p, FC_CHARSET, 0, &set) != FcResultMatch) return 0;
  int covered = 0;
  for (int ch = 0x20; ch < 0x100; ++ch) {
    const char32_t u = Cp1252ToUnicode(uint8_t(ch));
    if (u != 0 && FcCharSetHasChar(set, u)) ++covered;
  }
  return covered;
}

}  // namespace

Catalog::Catalog(const char* folder) {
  FcConfig* config = FcConfigCreate();
  if (!config) return;
  const std::string xml = ConfigFor(folder);
  if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcFalse) ||
      !FcConfigBuildFonts(config)) {
    FcConfigDestroy(config);
    return;
  }
  FcFontSet* fonts = FcConfigGetFonts(config, FcSetSystem);
  if (!fonts || fonts->nfont == 0) {
    FcConfigDestroy(config);
    return;
  }
  config_ = config;
}

Catalog::~Catalog() {
  if (config_) FcConfigDestroy(config_);
}

std::vector<FontFile> Catalog::List(const char* family, bool outline, int pixelSize, bool bold,
                                    bool italic) const {
  std::vector<FontFile> files;
  if (!config_) return files;

  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return files;
  if (family) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddBool(pattern, FC_OUTLINE, outline ? FcTrue : FcFalse);
  if (pixelSize > 0) FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixelSize);
  FcObjectSet* objects =
      FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_CHARSET, nullptr);
  FcFontSet* set = objects ? FcFontList(config_, pattern, objects) : nullptr;
  if (objects) FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  if (!set) return files;

  const double wantWeight = bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
  const double wantSlant = italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN;
  std::vector<Candidate> candidates;
  for (int i = 0; i < set->nfont; ++i) {
    FcPattern* p = set->fonts[i];
    FcChar8* path = nullptr;
    if (FcPatternGetString(p, FC_FILE, 0, &path) != FcResultMatch) continue;
    FcChar8* name = nullptr;
    FcPatternGetString(p, FC_FAMILY, 0, &name);
    int index = 0;
    FcPatternGetInteger(p, FC_INDEX, 0, &index);
    const double weight = NumberOf(p, FC_WEIGHT, FC_WEIGHT_REGULAR);
    const double slant = NumberOf(p, FC_SLANT, FC_SLANT_ROMAN);
    const double width = NumberOf(p, FC_WIDTH, FC_WIDTH_NORMAL);

    Candidate c;
    c.file.path = reinterpret_cast<const char*>(path);
    c.file.index = index;
    c.file.family = name ? reinterpret_cast<const char*>(name) : "";
    c.file.bold = weight >= FC_WEIGHT_DEMIBOLD;
    c.file.italic = slant != FC_SLANT_ROMAN;
    // Raster files come in several encodings of one design; the one that has the
    // most of Windows-1252 wins. Outline files all cover it.
    const int coverage = outline ? 0 : Cp1252Coverage(p);
    c.rank = {int(c.file.bold != bold), int(c.file.italic != italic), -coverage, std::fabs(width - FC_WIDTH_NORMAL),
              std::fabs(weight - wantWeight), std::fabs(slant - wantSlant), c.file.path, index};
    candidates.push_back(std::move(c));
  }
  FcFontSetDestroy(set);

  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) { return a.rank < b.rank; });
  files.reserve(candidates.size());
  for (Candidate& c : candidates) files.push_back(std::move(c.file));
  return files;
}

FontFile Catalog::FindOutline(const char* family, bool bold, bool italic) const {
  std::vector<FontFile> files = List(family, true, 0, bold, italic);
  return files.empty() ? FontFile{} : std::move(files.front());
}

FontFile Catalog::AnyOutline(bool bold, bool italic) const { return FindOutline(nullptr, bold, italic); }

std::vector<FontFile> Catalog::FindRaster(const char* family, int pixelSize, bool bold, bool italic) const {
  return List(family, false, pixelSize, bold, italic);
}

}  // namespace gdi::font
