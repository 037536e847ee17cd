// The font files the engine may use, found through a fontconfig configuration of our
// own: the system's font folders and caches, nothing else of the system's settings.
// Debian's own configuration rejects bitmap faces; this one accepts them, and it
// substitutes nothing, so every choice of family is made by the engine.
//
// The catalog copies what it matches on out of fontconfig when it is made and then
// lets fontconfig go: the caches' mappings and the configuration (about 0.4 MiB
// resident) are not kept for the life of the process. Its lists are those that
// FcFontList gives for the same pattern.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace gdi::font {

struct FontFile {
  std::string path;
  int index = 0;
  std::string family;   // the family's first name
  bool bold = false;    // the file's own weight is bold (fontconfig demibold or more)
  bool italic = false;  // the file is italic or oblique
  // The Windows-1252 bytes whose characters the file has (never the five bytes the
  // code page leaves undefined, nor 0).
  std::bitset<256> ansi;
  // Every glyph has the same advance (fontconfig's mono or character-cell spacing).
  bool fixedAdvance = false;
  // An outline file; else the height of a bitmap file's first strike (0: unknown).
  bool outline = false;
  int pixelSize = 0;
};

// Where Debian's font packages put their files.
constexpr char kSystemFontFolder[] = "/usr/share/fonts";

// A folder of the process's own, first among the cache folders of a catalog's
// configuration, removed with the object. fontconfig writes a cache into the first
// cache folder it may write to whenever it scans a font folder itself (its system
// cache stale or unreadable, as under a tight address-space limit, where the scan
// also misses every font it cannot load); the scratch folder takes that cache, so a
// catalog never writes to the system's caches, which it only reads. Empty when no
// folder could be made: the configuration then names no cache at all.
class ScratchCacheFolder {
 public:
  ScratchCacheFolder();
  ~ScratchCacheFolder();
  ScratchCacheFolder(const ScratchCacheFolder&) = delete;
  ScratchCacheFolder& operator=(const ScratchCacheFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The fontconfig configuration a catalog of `folder` reads: that folder, the scratch
// cache folder and the system's caches, no rules.
std::string ConfigFor(const char* folder, const ScratchCacheFolder& scratch);

// The file among `files` that holds the same bitmap design as `file` in a smaller
// encoding (X11's misc fonts: 8x13-ISO8859-1.pcf.gz beside 8x13.pcf.gz, the same
// folder and name with the encoding added): the same style, fixed advances in both,
// some but not all of the Windows-1252 characters that `file` has. The one with the
// most of them when several are; null when there is none. It may have characters
// that `file` lacks (the Latin-1 files draw line pieces at 0x01-0x1F).
const FontFile* SmallerEncoding(const std::vector<FontFile>& files, const FontFile& file);

class Catalog {
 public:
  // The fonts in `folder` and below (a plain path, no XML markup).
  explicit Catalog(const char* folder);
  Catalog(const Catalog&) = delete;
  Catalog& operator=(const Catalog&) = delete;

  // False when fontconfig could not be set up or found no font file at all.
  bool usable() const { return !fonts_.empty(); }

  // The outline file of a family (named without regard to case) that fits the style
  // best: same boldness, same slant, normal width, nearest weight. Empty path when
  // the family is not installed.
  FontFile FindOutline(const char* family, bool bold, bool italic) const;
  // The best outline file of any family, for when every named family is missing.
  FontFile AnyOutline(bool bold, bool italic) const;
  // The bitmap files of a family with a strike `pixelSize` pixels high, best first
  // for the style; those that cover more of Windows-1252 ahead. Their widths are not
  // known to fontconfig: the caller opens them to check.
  std::vector<FontFile> FindRaster(const char* family, int pixelSize, bool bold, bool italic) const;

  // Every file of a family (null: any) that is an outline font or not and, when
  // pixelSize > 0, has that pixel size, best first for the style as above.
  std::vector<FontFile> List(const char* family, bool outline, int pixelSize, bool bold, bool italic) const;
  // Every file, in the order fontconfig listed them.
  std::vector<FontFile> All() const;

 private:
  // A font as fontconfig listed it, with what List matches on.
  struct Font {
    FontFile file;
    std::vector<std::string> families;  // every name of the family, blanks removed
    double weight = 0, slant = 0, width = 0;
    int coverage = 0;                                   // the Windows-1252 characters from 0x20 up that the file has
    uint8_t outline = 0;                                // kFalse, kTrue, kDontCare bits: the values of its outline flag
    std::vector<std::pair<double, double>> pixelSizes;  // its sizes, each a range
  };

  std::vector<Font> fonts_;
};

}  // namespace gdi::font
