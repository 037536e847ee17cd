// Faces of font files, through FreeType: outline fonts sized by the platform's rules
// and hinted for one-bit rendering, bitmap fonts by their strikes.
#pragma once

#include <memory>

#include "gdi/font_catalog.h"
#include "gdi/font_face.h"

struct FT_LibraryRec_;

namespace gdi::font {

// What a face is asked to look like, once the engine has settled the request.
struct Style {
  bool bold = false;      // drawn bold: by the file's own weight, else synthesized
  bool italic = false;    // drawn slanted: by the file's own slant, else synthesized
  const char* face = "";  // the name it reports
};

class FreeType {
 public:
  FreeType();
  ~FreeType();
  FreeType(const FreeType&) = delete;
  FreeType& operator=(const FreeType&) = delete;

  bool usable() const { return library_ != nullptr; }

  // An outline face. `height` follows lfHeight (> 0 cell height, < 0 character
  // height, never 0 here), `width` lfWidth (0: the face's own). Null when the file
  // cannot be opened or is not an outline font.
  std::unique_ptr<Face> OpenOutline(const FontFile& file, int height, int width, const Style& style,
                                    const Request& request) const;
  // A bitmap face from its strike of exactly width (any width when 0) x pixelHeight, centred in a cell
  // of cellHeight rows (cellHeight >= pixelHeight). Null when the file has no such
  // strike. With `rest` (the same design in a larger encoding, see SmallerEncoding)
  // the characters that `file` lacks and `rest` has, and the default glyph, come
  // from `rest`, which is opened the first time one of them is drawn: the face looks
  // as one opened from `rest` alone, and a face that draws only what `file` has keeps
  // only `file`'s tables in memory. Should `rest` fail to open by then, those
  // characters draw as `file`'s default glyph.
  std::unique_ptr<Face> OpenStrike(const FontFile& file, const FontFile* rest, int width, int pixelHeight,
                                   int cellHeight, const Style& style, const Request& request) const;

 private:
  FT_LibraryRec_* library_ = nullptr;
};

}  // namespace gdi::font
