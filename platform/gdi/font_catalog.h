// The font files the engine may use, found through a fontconfig configuration of our
// own: the system's font folders and caches, nothing else of the system's settings.
// Debian's own configuration rejects bitmap faces; this one accepts them, and it
// substitutes nothing, so every choice of family is made by the engine.
#pragma once

#include <string>
#include <vector>

struct _FcConfig;

namespace gdi::font {

struct FontFile {
  std::string path;
  int index = 0;
  std::string family;   // the family's first name
  bool bold = false;    // the file's own weight is bold (fontconfig demibold or more)
  bool italic = false;  // the file is italic or oblique
};

// Where Debian's font packages put their files.
constexpr char kSystemFontFolder[] = "/usr/share/fonts";

class Catalog {
 public:
  // The fonts in `folder` and below (a plain path, no XML markup).
  explicit Catalog(const char* folder);
  ~Catalog();
  Catalog(const Catalog&) = delete;
  Catalog& operator=(const Catalog&) = delete;

  // False when fontconfig could not be set up or found no font file at all.
  bool usable() const { return config_ != nullptr; }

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

 private:
  std::vector<FontFile> List(const char* family, bool outline, int pixelSize, bool bold, bool italic) const;

  _FcConfig* config_ = nullptr;
};

}  // namespace gdi::font
