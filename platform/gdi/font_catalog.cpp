#include "gdi/font_catalog.h"

#include <fontconfig/fontconfig.h>

#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

#include "gdi/font_face.h"

namespace gdi::font {

ScratchCacheFolder::ScratchCacheFolder() {
  const char* tmp = getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/veldraw-fontconfig-XXXXXX";
  if (mkdtemp(pattern.data())) path_ = std::move(pattern);
}

// POSIX calls only, which allocate nothing that could throw: the destructor also runs
// while an allocation failure unwinds the catalog's construction.
ScratchCacheFolder::~ScratchCacheFolder() {
  if (path_.empty()) return;
  if (DIR* dir = opendir(path_.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
        unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
  }
  rmdir(path_.c_str());
}

// One font folder and the caches that fc-cache keeps for the system's folders, read
// only: a cache that fontconfig writes goes to the scratch folder. No <selectfont>
// rule: bitmap faces stay in.
std::string ConfigFor(const char* folder, const ScratchCacheFolder& scratch) {
  std::string xml = std::string("<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>") + folder + "</dir>\n";
  if (!scratch.path().empty())
    xml += "  <cachedir>" + scratch.path() + "</cachedir>\n  <cachedir>/var/cache/fontconfig</cachedir>\n";
  return xml + "</fontconfig>\n";
}

namespace {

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

std::bitset<256> AnsiOf(FcPattern* p) {
  std::bitset<256> ansi;
  FcCharSet* set = nullptr;
  if (FcPatternGetCharSet(p, FC_CHARSET, 0, &set) != FcResultMatch) return ansi;
  for (int ch = 1; ch < 0x100; ++ch) {
    const char32_t u = Cp1252ToUnicode(uint8_t(ch));
    if (u != 0 && FcCharSetHasChar(set, u)) ansi.set(size_t(ch));
  }
  return ansi;
}

// A family name as fontconfig's listing compares it: without its blanks, and then
// without regard to case (FcStrCmpIgnoreCase, fontconfig's own case folding).
std::string WithoutBlanks(const char* name) {
  std::string out;
  for (; *name; ++name)
    if (*name != ' ') out += *name;
  return out;
}

constexpr uint8_t kFalse = 1, kTrue = 2, kDontCare = 4;

}  // namespace

Catalog::Catalog(const char* folder) {
  const ScratchCacheFolder scratch;
  FcConfig* config = FcConfigCreate();
  if (!config) return;
  const std::string xml = ConfigFor(folder, scratch);
  FcPattern* all = nullptr;
  FcObjectSet* objects = nullptr;
  FcFontSet* set = nullptr;
  if (FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcFalse) &&
      FcConfigBuildFonts(config) && (all = FcPatternCreate()) &&
      (objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_OUTLINE,
                                  FC_PIXEL_SIZE, FC_SPACING, FC_CHARSET, nullptr)))
    // A listing, not the fonts themselves: its family names come in the order that
    // FcFontList gives them (the default language's name first).
    set = FcFontList(config, all, objects);
  if (objects) FcObjectSetDestroy(objects);
  if (all) FcPatternDestroy(all);

  for (int i = 0; set && i < set->nfont; ++i) {
    FcPattern* p = set->fonts[i];
    FcChar8* path = nullptr;
    if (FcPatternGetString(p, FC_FILE, 0, &path) != FcResultMatch) continue;
    Font font;
    font.file.path = reinterpret_cast<const char*>(path);
    FcPatternGetInteger(p, FC_INDEX, 0, &font.file.index);
    FcChar8* name = nullptr;
    for (int k = 0; FcPatternGetString(p, FC_FAMILY, k, &name) == FcResultMatch; ++k) {
      if (k == 0) font.file.family = reinterpret_cast<const char*>(name);
      font.families.push_back(WithoutBlanks(reinterpret_cast<const char*>(name)));
    }
    font.weight = NumberOf(p, FC_WEIGHT, FC_WEIGHT_REGULAR);
    font.slant = NumberOf(p, FC_SLANT, FC_SLANT_ROMAN);
    font.width = NumberOf(p, FC_WIDTH, FC_WIDTH_NORMAL);
    font.file.bold = font.weight >= FC_WEIGHT_DEMIBOLD;
    font.file.italic = font.slant != FC_SLANT_ROMAN;
    font.file.ansi = AnsiOf(p);
    for (size_t ch = 0x20; ch < 0x100; ++ch) font.coverage += font.file.ansi[ch];
    int spacing = 0;
    font.file.fixedAdvance = FcPatternGetInteger(p, FC_SPACING, 0, &spacing) == FcResultMatch &&
                             (spacing == FC_MONO || spacing == FC_CHARCELL);
    FcValue v;
    for (int k = 0; FcPatternGet(p, FC_OUTLINE, k, &v) == FcResultMatch; ++k)
      if (v.type == FcTypeBool) font.outline |= v.u.b == FcTrue ? kTrue : v.u.b == FcFalse ? kFalse : kDontCare;
    for (int k = 0; FcPatternGet(p, FC_PIXEL_SIZE, k, &v) == FcResultMatch; ++k) {
      double lo, hi;
      if (v.type == FcTypeDouble) lo = hi = v.u.d;
      else if (v.type == FcTypeInteger) lo = hi = v.u.i;
      else if (v.type != FcTypeRange || !FcRangeGetDouble(v.u.r, &lo, &hi)) continue;
      font.pixelSizes.emplace_back(lo, hi);
    }
    font.file.outline = (font.outline & kTrue) != 0;
    if (!font.file.outline && !font.pixelSizes.empty())
      font.file.pixelSize = static_cast<int>(std::lround(font.pixelSizes.front().first));
    fonts_.push_back(std::move(font));
  }
  if (set) FcFontSetDestroy(set);
  // Releases the caches' mappings along with the configuration.
  FcConfigDestroy(config);
}

std::vector<FontFile> Catalog::List(const char* family, bool outline, int pixelSize, bool bold, bool italic) const {
  // As FcFontList matches a pattern of these three: a name of the family equal
  // without blanks and case, the outline flag equal (or the font's "don't care"),
  // a pixel size inside one of the font's.
  const std::string wanted = family ? WithoutBlanks(family) : std::string();
  auto matches = [&](const Font& font) {
    if (family && std::none_of(font.families.begin(), font.families.end(), [&](const std::string& name) {
          return FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(name.c_str()),
                                    reinterpret_cast<const FcChar8*>(wanted.c_str())) == 0;
        }))
      return false;
    if (!(font.outline & (kDontCare | (outline ? kTrue : kFalse)))) return false;
    return pixelSize <= 0 || std::any_of(font.pixelSizes.begin(), font.pixelSizes.end(), [&](const auto& range) {
             return range.first <= pixelSize && pixelSize <= range.second;
           });
  };

  const double wantWeight = bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
  const double wantSlant = italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN;
  std::vector<Candidate> candidates;
  for (const Font& font : fonts_) {
    if (!matches(font)) continue;
    Candidate c;
    c.file = font.file;
    // Raster files come in several encodings of one design; the one that has the
    // most of Windows-1252 wins. Outline files all cover it.
    const int coverage = outline ? 0 : font.coverage;
    c.rank = {int(c.file.bold != bold),
              int(c.file.italic != italic),
              -coverage,
              std::fabs(font.width - FC_WIDTH_NORMAL),
              std::fabs(font.weight - wantWeight),
              std::fabs(font.slant - wantSlant),
              c.file.path,
              c.file.index};
    candidates.push_back(std::move(c));
  }

  std::sort(candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) { return a.rank < b.rank; });
  std::vector<FontFile> files;
  files.reserve(candidates.size());
  for (Candidate& c : candidates) files.push_back(std::move(c.file));
  return files;
}

const FontFile* SmallerEncoding(const std::vector<FontFile>& files, const FontFile& file) {
  const size_t slash = file.path.rfind('/');
  const size_t dot = file.path.find('.', slash == std::string::npos ? 0 : slash + 1);
  if (dot == std::string::npos || !file.fixedAdvance) return nullptr;
  const std::string stem = file.path.substr(0, dot) + "-";
  const std::string extension = file.path.substr(dot);
  const FontFile* best = nullptr;
  for (const FontFile& other : files) {
    const std::string& path = other.path;
    if (path.size() <= stem.size() + extension.size() || path.compare(0, stem.size(), stem) != 0 ||
        path.compare(path.size() - extension.size(), extension.size(), extension) != 0)
      continue;
    const std::string encoding = path.substr(stem.size(), path.size() - stem.size() - extension.size());
    if (encoding.find_first_of("./") != std::string::npos) continue;
    if (other.bold != file.bold || other.italic != file.italic || !other.fixedAdvance) continue;
    const size_t shared = (other.ansi & file.ansi).count();
    if (shared == 0 || shared == file.ansi.count()) continue;
    if (!best || shared > (best->ansi & file.ansi).count()) best = &other;
  }
  return best;
}

std::vector<FontFile> Catalog::All() const {
  std::vector<FontFile> files;
  files.reserve(fonts_.size());
  for (const Font& font : fonts_) files.push_back(font.file);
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
