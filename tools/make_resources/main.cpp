// make_resources: draws the program's icon and pictures and writes them as files.
//
//   make_resources <output folder>
//
// Writes appico.ico (16 x 16, 24 bits per pixel, with its AND mask), velpic1.bmp
// (the 320 x 80 banner: light lettering on black) and vel_norix.bmp (the 80 x 80
// logo on light grey), both bitmaps at 8 bits per pixel with a 256-entry palette.
// The output is the same bytes on every run; the files are committed under
// app/resources and the build target update_resources regenerates them there.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "canvas.h"
#include "encode.h"

namespace make_resources {
namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kLightGrey{192, 192, 192};
constexpr Rgb kDeepRed{168, 32, 40};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kNavy{24, 44, 128};
constexpr Rgb kYellow{255, 216, 64};

// Each banner letter has its own light colour, lightened toward white at the top.
constexpr Rgb kBannerColours[] = {
    {255, 236, 140}, {150, 236, 255}, {170, 255, 170}, {255, 180, 220},
    {255, 208, 150}, {210, 190, 255}, {240, 240, 240}, {170, 200, 255},
};

// c moved toward white by `part` twelfths.
Rgb Lighten(Rgb c, int part) {
  auto up = [part](uint8_t v) { return static_cast<uint8_t>(v + (255 - v) * part / 12); };
  return {up(c.red), up(c.green), up(c.blue)};
}

// "VELNORIX" in letters 30 x 56, one every 40 pixels, on black.
Canvas Banner() {
  Canvas canvas(320, 80, 0);
  canvas.palette[0] = kBlack;
  const char text[] = "VELNORIX";
  for (int i = 0; i < 8; ++i) {
    std::array<uint8_t, kGlyphHeight> rows;
    for (int row = 0; row < kGlyphHeight; ++row) {
      const auto index = static_cast<uint8_t>(1 + i * kGlyphHeight + row);
      canvas.palette[index] = Lighten(kBannerColours[i], kGlyphHeight - 1 - row);
      rows[row] = index;
    }
    DrawGlyph(canvas, text[i], 40 * i + 5, 12, 6, 8, rows);
  }
  return canvas;
}

// A red-rimmed navy disc with a yellow V, on light grey.
Canvas Logo() {
  enum : uint8_t { kGround, kRim, kRing, kDisc, kLetter };
  Canvas canvas(80, 80, kGround);
  canvas.palette[kGround] = kLightGrey;
  canvas.palette[kRim] = kDeepRed;
  canvas.palette[kRing] = kWhite;
  canvas.palette[kDisc] = kNavy;
  canvas.palette[kLetter] = kYellow;
  FillDisc(canvas, 40, 40, 38, kRim);
  FillDisc(canvas, 40, 40, 33, kRing);
  FillDisc(canvas, 40, 40, 31, kDisc);
  std::array<uint8_t, kGlyphHeight> rows;
  rows.fill(kLetter);
  DrawGlyph(canvas, 'V', 25, 19, 6, 6, rows);
  return canvas;
}

// The logo in small: a red-rimmed navy disc with a yellow V, clear around it.
Canvas Icon(std::vector<uint8_t>* transparent) {
  enum : uint8_t { kGround, kRim, kDisc, kLetter };
  Canvas canvas(16, 16, kGround);
  canvas.palette[kRim] = kDeepRed;
  canvas.palette[kDisc] = kNavy;
  canvas.palette[kLetter] = kYellow;
  FillDisc(canvas, 8, 8, 8, kRim);
  FillDisc(canvas, 8, 8, 7, kDisc);
  std::array<uint8_t, kGlyphHeight> rows;
  rows.fill(kLetter);
  DrawGlyph(canvas, 'V', 6, 4, 1, 1, rows);
  transparent->assign(canvas.pixels.size(), 0);
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) (*transparent)[y * canvas.width + x] = canvas.At(x, y) == kGround;
  }
  return canvas;
}

bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (out) return true;
  std::fprintf(stderr, "make_resources: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace
}  // namespace make_resources

int main(int argc, char** argv) {
  using namespace make_resources;
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_resources <output folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  std::vector<uint8_t> transparent;
  const Canvas icon = Icon(&transparent);
  const bool ok = Write(folder + "/appico.ico", EncodeIco24(icon, transparent)) &&
                  Write(folder + "/velpic1.bmp", EncodeBmp8(Banner())) &&
                  Write(folder + "/vel_norix.bmp", EncodeBmp8(Logo()));
  return ok ? 0 : 1;
}
