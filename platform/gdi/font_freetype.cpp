#include "gdi/font_freetype.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "win32/gdi.h"

namespace gdi::font {

namespace {

void* Alloc(FT_Memory, long size) { return std::malloc(size_t(size)); }
void Free(FT_Memory, void* block) { std::free(block); }
void* Realloc(FT_Memory, long, long size, void* block) { return std::realloc(block, size_t(size)); }
FT_MemoryRec_ memory = {nullptr, Alloc, Free, Realloc};

int64_t CeilDiv(int64_t a, int64_t b) { return (a + b - 1) / b; }

// Opens a face on reads of its file rather than on a memory map of it: the face then
// keeps in memory only the tables and glyphs it read, not every page of the file
// that it or the kernel's fault-around touched (veldraw's three faces: 336 KiB of
// mapped font files before, 64 KiB of reads after).
FT_Error OpenFace(FT_Library library, const FontFile& file, FT_Face* face) {
  const int fd = open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return FT_Err_Cannot_Open_Resource;
  struct stat st;
  if (fstat(fd, &st) != 0 || st.st_size <= 0) {
    close(fd);
    return FT_Err_Cannot_Open_Resource;
  }
  auto* stream = new FT_StreamRec{};
  stream->size = static_cast<unsigned long>(st.st_size);
  stream->descriptor.value = fd;
  stream->read = [](FT_Stream s, unsigned long offset, unsigned char* buffer, unsigned long count) -> unsigned long {
    // A count of 0 is a seek: 0 for success.
    if (count == 0) return offset > s->size ? 1 : 0;
    const ssize_t n = pread(static_cast<int>(s->descriptor.value), buffer, count, static_cast<off_t>(offset));
    return n < 0 ? 0 : static_cast<unsigned long>(n);
  };
  // FreeType closes the stream when the face goes, or at once when opening fails.
  stream->close = [](FT_Stream s) {
    close(static_cast<int>(s->descriptor.value));
    delete s;
  };
  FT_Open_Args args{};
  args.flags = FT_OPEN_STREAM;
  args.stream = stream;
  return FT_Open_Face(library, &args, file.index, face);
}

// Converts any bitmap FreeType hands back into one byte per pixel, top row first.
Mask MaskOf(const FT_GlyphSlot slot) {
  const FT_Bitmap& b = slot->bitmap;
  Mask mask;
  mask.left = slot->bitmap_left;
  mask.top = slot->bitmap_top;
  if (b.width == 0 || b.rows == 0 || !b.buffer) return mask;
  mask.width = int(b.width);
  mask.height = int(b.rows);
  mask.bits.assign(size_t(b.width) * b.rows, 0);
  const unsigned stride = unsigned(std::abs(b.pitch));
  for (unsigned y = 0; y < b.rows; ++y) {
    // A negative pitch stores the bottom row first.
    const uint8_t* row = b.buffer + size_t(b.pitch >= 0 ? y : b.rows - 1 - y) * stride;
    uint8_t* out = &mask.bits[size_t(y) * b.width];
    for (unsigned x = 0; x < b.width; ++x) {
      switch (b.pixel_mode) {
        case FT_PIXEL_MODE_MONO:
          out[x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
          break;
        case FT_PIXEL_MODE_GRAY:
          out[x] = row[x] >= 128;
          break;
        case FT_PIXEL_MODE_BGRA:
          out[x] = row[x * 4 + 3] >= 128;
          break;
        default:
          break;
      }
    }
  }
  return mask;
}

// FF_ family bits from the font's own classification: PANOSE first, then the IBM
// family class; fixed-pitch fonts are FF_MODERN whatever their design.
uint8_t FamilyOf(FT_Face face) {
  if (FT_IS_FIXED_WIDTH(face)) return FF_MODERN;
  if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
    const FT_Byte* panose = os2->panose;
    if (panose[0] == 2 && panose[1] >= 11 && panose[1] <= 15) return FF_SWISS;
    if (panose[0] == 2 && panose[1] >= 2 && panose[1] <= 10) return FF_ROMAN;
    if (panose[0] == 3) return FF_SCRIPT;
    if (panose[0] == 4) return FF_DECORATIVE;
    switch (os2->sFamilyClass >> 8) {
      case 1:
      case 2:
      case 3:
      case 4:
      case 5:
      case 7:
        return FF_ROMAN;
      case 8:
        return FF_SWISS;
      case 9:
        return FF_DECORATIVE;
      case 10:
        return FF_SCRIPT;
      default:
        break;
    }
  }
  return FF_SWISS;
}

class FreeTypeSource final : public GlyphSource {
 public:
  FreeTypeSource(FT_Face face, FT_Int32 loadFlags, bool synthBold, bool synthItalic)
      : face_(face), loadFlags_(loadFlags), synthBold_(synthBold), synthItalic_(synthItalic) {}
  ~FreeTypeSource() override { FT_Done_Face(face_); }

  uint32_t GlyphOf(char32_t c) override {
    const FT_UInt glyph = FT_Get_Char_Index(face_, FT_ULong(c));
    return glyph ? glyph : kNoGlyph;
  }
  uint32_t DefaultGlyph() override { return 0; }

  int Advance(uint32_t glyph) override {
    if (FT_Load_Glyph(face_, glyph, loadFlags_)) return 0;
    return int((face_->glyph->advance.x + 32) >> 6) + (synthBold_ ? 1 : 0);
  }

  Mask Render(uint32_t glyph) override {
    if (FT_Load_Glyph(face_, glyph, loadFlags_)) return {};
    FT_GlyphSlot slot = face_->glyph;
    bool slanted = false;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      if (synthItalic_) {
        // The same slope as ShearItalic: a quarter pixel per pixel of height.
        FT_Matrix shear = {0x10000, 0x4000, 0, 0x10000};
        FT_Outline_Transform(&slot->outline, &shear);
        slanted = true;
      }
      if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO)) return {};
    }
    Mask mask = MaskOf(slot);
    if (synthItalic_ && !slanted) ShearItalic(mask);
    if (synthBold_) SmearBold(mask);
    return mask;
  }

 private:
  FT_Face face_;
  FT_Int32 loadFlags_;
  bool synthBold_, synthItalic_;
};

// A face of `file`'s strike of width x pixelHeight, selected; its index in
// `*strikeIndex`. Null when the file cannot be opened or has no such strike.
FT_Face OpenStrikeFace(FT_Library library, const FontFile& file, int width, int pixelHeight,
                       int* strikeIndex = nullptr) {
  FT_Face face = nullptr;
  if (OpenFace(library, file, &face)) return nullptr;
  int strike = -1;
  for (int i = 0; i < face->num_fixed_sizes; ++i)
    if ((width <= 0 || face->available_sizes[i].width == width) && face->available_sizes[i].height == pixelHeight &&
        strike < 0)
      strike = i;
  if (strike < 0 || FT_Select_Size(face, strike)) {
    FT_Done_Face(face);
    return nullptr;
  }
  if (strikeIndex) *strikeIndex = strike;
  return face;
}

// The characters of a larger encoding of a design: from a smaller encoding where it
// has them, else from the larger file, opened on first use. The larger file's glyphs
// are named by their character until then; all of them have the advance of the
// smaller file's (the catalog checked that both files' advances are fixed).
// Characters that only the smaller file has are left out, as the larger file alone
// would draw them: with the default glyph.
class TwinSource final : public GlyphSource {
 public:
  TwinSource(std::unique_ptr<FreeTypeSource> part, FT_Library library, const FontFile& rest, int width, int pixelHeight,
             bool synthBold, bool synthItalic)
      : part_(std::move(part)),
        library_(library),
        rest_(rest),
        width_(width),
        pixelHeight_(pixelHeight),
        synthBold_(synthBold),
        synthItalic_(synthItalic) {
    for (int ch = 1; ch < 256; ++ch)
      if (rest.ansi[size_t(ch)]) restChars_.push_back(Cp1252ToUnicode(uint8_t(ch)));
    std::sort(restChars_.begin(), restChars_.end());
    restAdvance_ = part_->Advance(part_->DefaultGlyph());
  }

  uint32_t GlyphOf(char32_t c) override {
    if (!std::binary_search(restChars_.begin(), restChars_.end(), c)) return kNoGlyph;
    const uint32_t glyph = part_->GlyphOf(c);
    return glyph != kNoGlyph ? glyph : kRest | uint32_t(c);
  }
  uint32_t DefaultGlyph() override { return kRestDefault; }
  int Advance(uint32_t glyph) override { return glyph & kRest ? restAdvance_ : part_->Advance(glyph); }

  Mask Render(uint32_t glyph) override {
    if (!(glyph & kRest)) return part_->Render(glyph);
    GlyphSource* rest = Rest();
    if (!rest) return part_->Render(part_->DefaultGlyph());
    uint32_t id = glyph == kRestDefault ? rest->DefaultGlyph() : rest->GlyphOf(char32_t(glyph & ~kRest));
    if (id == kNoGlyph) id = rest->DefaultGlyph();
    return rest->Render(id);
  }

 private:
  // Glyphs of the larger file: kRest with the character, or the default glyph.
  static constexpr uint32_t kRest = 0x80000000u, kRestDefault = 0xFFFFFFFEu;

  GlyphSource* Rest() {
    if (!restOpened_) {
      restOpened_ = true;
      if (FT_Face face = OpenStrikeFace(library_, rest_, width_, pixelHeight_))
        restSource_ = std::make_unique<FreeTypeSource>(face, FT_LOAD_DEFAULT, synthBold_, synthItalic_);
    }
    return restSource_.get();
  }

  std::unique_ptr<FreeTypeSource> part_;
  FT_Library library_;
  FontFile rest_;
  int width_, pixelHeight_;
  bool synthBold_, synthItalic_;
  std::vector<char32_t> restChars_;
  int restAdvance_ = 0;
  bool restOpened_ = false;
  std::unique_ptr<FreeTypeSource> restSource_;
};

CellLayout BaseLayout(const Style& style, FT_Face face) {
  CellLayout layout;
  layout.weight = style.bold ? FW_BOLD : FW_NORMAL;
  layout.italic = style.italic;
  layout.family = FamilyOf(face);
  std::strncpy(layout.face, style.face, sizeof layout.face - 1);
  return layout;
}

}  // namespace

FreeType::FreeType() {
  // A library of our own without FT_Init_FreeType's reading of FREETYPE_PROPERTIES,
  // and the v35 TrueType interpreter (full hinting in both directions), so that one
  // font file always gives the same pixels.
  FT_Library library = nullptr;
  if (FT_New_Library(&memory, &library)) return;
  FT_Add_Default_Modules(library);
  FT_UInt interpreter = TT_INTERPRETER_VERSION_35;
  FT_Property_Set(library, "truetype", "interpreter-version", &interpreter);
  library_ = library;
}

FreeType::~FreeType() {
  if (library_) FT_Done_Library(library_);
}

std::unique_ptr<Face> FreeType::OpenOutline(const FontFile& file, int height, int width, const Style& style,
                                            const Request& request) const {
  FT_Face face = nullptr;
  if (!library_ || height == 0 || OpenFace(library_, file, &face)) return nullptr;
  auto fail = [&] {
    FT_Done_Face(face);
    return nullptr;
  };
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) return fail();

  // The cell is the font's Windows ascent and descent (its clipping box), each scaled
  // and rounded up; the character height (em) is the pixel size.
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  int64_t winAscent = face->ascender, winDescent = -face->descender;
  if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
    winAscent = os2->usWinAscent;
    winDescent = os2->usWinDescent;
  }
  const int64_t upem = face->units_per_EM;
  if (winAscent + winDescent <= 0) return fail();
  auto ascentAt = [&](int64_t ppem) { return CeilDiv(std::max<int64_t>(winAscent, 0) * ppem, upem); };
  auto descentAt = [&](int64_t ppem) { return CeilDiv(std::max<int64_t>(winDescent, 0) * ppem, upem); };
  auto cellAt = [&](int64_t ppem) { return ascentAt(ppem) + descentAt(ppem); };

  // A cell height asks for the largest size whose cell fits in it.
  int64_t ppem = height < 0 ? -int64_t(height) : height * upem / (winAscent + winDescent);
  ppem = std::clamp<int64_t>(ppem, 1, kMaxPixels);
  if (height > 0) {
    while (ppem > 1 && cellAt(ppem) > height) --ppem;
    while (ppem < kMaxPixels && cellAt(ppem + 1) <= height) ++ppem;
  }
  if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(ppem))) return fail();

  const FT_Int32 loadFlags = FT_LOAD_TARGET_MONO;
  if (const FT_UInt x = FT_Get_Char_Index(face, 'x'); width != 0 && x) {
    // lfWidth is the average character width, the advance of 'x' here. Hinting
    // rounds advances, so the horizontal size is searched for: the smallest whose
    // advance reaches the width, or the one below it when that comes closer.
    const int64_t target = std::abs(int64_t(width));
    auto advanceAt = [&](int64_t xppem) -> int64_t {
      if (FT_Set_Pixel_Sizes(face, FT_UInt(xppem), FT_UInt(ppem)) || FT_Load_Glyph(face, x, loadFlags)) return -1;
      return (face->glyph->advance.x + 32) >> 6;
    };
    int64_t lo = 1, hi = 4 * ppem;
    while (lo < hi) {
      const int64_t mid = lo + (hi - lo) / 2;
      if (advanceAt(mid) >= target) hi = mid;
      else lo = mid + 1;
    }
    if (lo > 1 && target - advanceAt(lo - 1) < advanceAt(lo) - target) --lo;
    if (FT_Set_Pixel_Sizes(face, FT_UInt(lo), FT_UInt(ppem))) return fail();
  }

  CellLayout layout = BaseLayout(style, face);
  layout.ascent = int(ascentAt(ppem));
  layout.descent = int(descentAt(ppem));
  // Rows that a cell height leaves over go above the characters.
  if (height > 0 && cellAt(ppem) < height) layout.ascent += int(height - cellAt(ppem));
  layout.internalLeading = std::max(0, layout.ascent + layout.descent - int(ppem));
  if (const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA))) {
    // The line gap that the typographic line keeps beyond the Windows cell.
    const int64_t gap = hhea->Line_Gap - ((winAscent + winDescent) - (hhea->Ascender - hhea->Descender));
    if (gap > 0) layout.externalLeading = int((gap * ppem + upem / 2) / upem);
  }
  layout.vector = true;
  layout.emUnits = int(upem);
  layout.cellUnits = int(winAscent + winDescent);
  layout.aveWidthUnits = os2 ? os2->xAvgCharWidth : 0;

  // The underline from the post table (the centre of its stroke), the strikeout from
  // OS/2 (the top of its stroke), both in the cell's rows.
  const int cell = layout.ascent + layout.descent;
  auto pixels = [&](int64_t units) { return double(units) * double(ppem) / double(upem); };
  auto place = [&](double top, double thickness, int& outTop, int& outHeight) {
    outHeight = std::clamp(int(std::lround(thickness)), 1, cell);
    outTop = std::clamp(int(std::lround(top)), 0, cell - outHeight);
  };
  if (face->underline_thickness > 0) {
    const double thickness = std::max(1.0, pixels(face->underline_thickness));
    place(layout.ascent - pixels(face->underline_position) - thickness / 2, thickness, layout.underlineTop,
          layout.underlineHeight);
  }
  if (os2 && os2->yStrikeoutSize > 0)
    place(layout.ascent - pixels(os2->yStrikeoutPosition), std::max(1.0, pixels(os2->yStrikeoutSize)),
          layout.strikeoutTop, layout.strikeoutHeight);

  auto source =
      std::make_unique<FreeTypeSource>(face, loadFlags, style.bold && !file.bold, style.italic && !file.italic);
  return std::make_unique<Face>(std::move(source), layout, request);
}

std::unique_ptr<Face> FreeType::OpenStrike(const FontFile& file, const FontFile* rest, int width, int pixelHeight,
                                           int cellHeight, const Style& style, const Request& request) const {
  if (!library_ || cellHeight < pixelHeight) return nullptr;
  int strike = 0;
  FT_Face face = OpenStrikeFace(library_, file, width, pixelHeight, &strike);
  if (!face) return nullptr;

  const int ascent = std::clamp(int((face->size->metrics.ascender + 32) >> 6), 0, pixelHeight);
  const int ppem = int((face->available_sizes[strike].y_ppem + 32) >> 6);
  CellLayout layout = BaseLayout(style, face);
  // Spare rows are shared out above and below, the odd one above.
  layout.ascent = ascent + (cellHeight - pixelHeight + 1) / 2;
  layout.descent = cellHeight - layout.ascent;
  layout.internalLeading = std::max(0, cellHeight - (ppem > 0 ? ppem : pixelHeight));

  const bool synthBold = style.bold && !file.bold, synthItalic = style.italic && !file.italic;
  auto source = std::make_unique<FreeTypeSource>(face, FT_LOAD_DEFAULT, synthBold, synthItalic);
  if (!rest) return std::make_unique<Face>(std::move(source), layout, request);
  auto twin =
      std::make_unique<TwinSource>(std::move(source), library_, *rest, width, pixelHeight, synthBold, synthItalic);
  return std::make_unique<Face>(std::move(twin), layout, request);
}

}  // namespace gdi::font
