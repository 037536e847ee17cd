// The GDI primitives the draw test uses, each beside the same operation done with
// pixman on a buffer of the same size, in the same run. At the end the reporter
// prints, for each pair, our time, pixman's, their ratio (ours / pixman; below 1
// means we are faster) and how many pixels of the two results differ.
//
// Every case draws on a 502 x 229 32-bit window surface (the draw test's client
// area) through a surface DC, as window DCs do; pixman draws on an x8r8g8b8 image of
// the same size. Both sides draw the same figures: the shapes are the same sizes, the
// picture is the program's banner (VELPIC1, loaded as a 32-bit DDB) and the glyphs
// are those of our FixedSys face, put into pixman's glyph cache. Pixman has no
// ellipses: its side computes the spans as a client would, from the equation, so a
// few row ends differ from the platform's digital ellipse.
//
//   gdi_bench [--benchmark_filter=...] [--benchmark_repetitions=N] [--general]
//
// --general turns GDI's fast paths off (w32x::SetGdiFastPaths), to see the general
// path's cost. With repetitions the ratios use the medians.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "gdi/font_engine.h"
#include "gdi/surface_dc.h"
#include "w32x/gdi_debug.h"
#include "w32x/headless.h"
#include "win32.h"

namespace {

constexpr int kWidth = 502, kHeight = 229;

// Our side: a window surface and a DC on it, clipped to the whole surface.
struct OurSurface {
  std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t{kWidth} * kHeight, 0x00C0C0C0);
  HDC dc = nullptr;

  OurSurface() {
    const host::PixelView view{pixels.data(), kWidth, kHeight, kWidth * 4};
    const RECT clip{0, 0, kWidth, kHeight};
    dc = gdi::CreateSurfaceDC(view, POINT{0, 0}, &clip, 1);
  }
  ~OurSurface() { gdi::DeleteSurfaceDC(dc); }
  OurSurface(const OurSurface&) = delete;
  OurSurface& operator=(const OurSurface&) = delete;
};

// Pixman's side: an image over a buffer of the same size and format.
struct PixmanSurface {
  std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t{kWidth} * kHeight, 0x00C0C0C0);
  pixman_image_t* image = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, pixels.data(), kWidth * 4);

  PixmanSurface() = default;
  ~PixmanSurface() { pixman_image_unref(image); }
  PixmanSurface(const PixmanSurface&) = delete;
  PixmanSurface& operator=(const PixmanSurface&) = delete;
};

// What each case left on its surface, by benchmark name, for the comparison.
std::map<std::string, std::vector<uint32_t>>& Results() {
  static std::map<std::string, std::vector<uint32_t>> results;
  return results;
}

void Keep(const char* name, const std::vector<uint32_t>& pixels) { Results()[name] = pixels; }

pixman_color_t PixmanColour(uint32_t rgb) {
  const auto channel = [](uint32_t v) { return static_cast<uint16_t>(v * 0x101); };
  return pixman_color_t{channel((rgb >> 16) & 0xFF), channel((rgb >> 8) & 0xFF), channel(rgb & 0xFF), 0xFFFF};
}

// ---- Filled ellipses: the ball (17 x 17) and a larger one (39 x 49) ----

void OursFilledEllipse(benchmark::State& state, const char* name, int width, int height) {
  OurSurface s;
  const HBRUSH brush = CreateSolidBrush(RGB(255, 255, 160));
  SelectObject(s.dc, brush);
  SelectObject(s.dc, GetStockObject(NULL_PEN));
  // With the null pen the figure is the box less its right column and bottom row.
  for (auto _ : state) Ellipse(s.dc, 60, 50, 60 + width + 1, 50 + height + 1);
  Keep(name, s.pixels);
  SelectObject(s.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(brush);
}

// A client of pixman computes the spans of the ellipse itself (pixman has no
// ellipses) and fills them as rectangles: the row's half-width from the ellipse
// equation at the row's centre.
void PixmanFilledEllipse(benchmark::State& state, const char* name, int width, int height) {
  PixmanSurface s;
  const pixman_color_t colour = PixmanColour(0xFFFFA0);
  std::vector<pixman_rectangle16_t> spans(height);
  for (auto _ : state) {
    const double a = width / 2.0, b = height / 2.0;
    for (int j = 0; j < height; j++) {
      const double y = (j + 0.5 - b) / b;
      const int half = static_cast<int>(std::lround(a * std::sqrt(std::max(0.0, 1.0 - y * y))));
      const int x0 = 60 + width / 2 - half;
      spans[j] = pixman_rectangle16_t{static_cast<int16_t>(x0), static_cast<int16_t>(50 + j),
                                      static_cast<uint16_t>(std::max(1, 2 * half + (width & 1))), 1};
    }
    pixman_image_fill_rectangles(PIXMAN_OP_SRC, s.image, &colour, height, spans.data());
    benchmark::DoNotOptimize(s.pixels.data());
  }
  Keep(name, s.pixels);
}

void BM_Ours_FilledEllipse17(benchmark::State& state) { OursFilledEllipse(state, __func__, 17, 17); }
void BM_Pixman_FilledEllipse17(benchmark::State& state) { PixmanFilledEllipse(state, __func__, 17, 17); }
void BM_Ours_FilledEllipse39x49(benchmark::State& state) { OursFilledEllipse(state, __func__, 39, 49); }
void BM_Pixman_FilledEllipse39x49(benchmark::State& state) { PixmanFilledEllipse(state, __func__, 39, 49); }

// ---- The ball canvas's frame: a one-pixel box of 190 x 211 ----

void BM_Ours_OutlinedBox190x211(benchmark::State& state) {
  OurSurface s;
  const HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
  SelectObject(s.dc, pen);
  SelectObject(s.dc, GetStockObject(NULL_BRUSH));
  for (auto _ : state) Rectangle(s.dc, 210, 10, 400, 221);
  Keep(__func__, s.pixels);
  SelectObject(s.dc, GetStockObject(BLACK_PEN));
  DeleteObject(pen);
}

void BM_Pixman_OutlinedBox190x211(benchmark::State& state) {
  PixmanSurface s;
  const pixman_color_t colour = PixmanColour(0x000000);
  const pixman_rectangle16_t sides[4] = {{210, 10, 190, 1}, {210, 220, 190, 1}, {210, 11, 1, 209}, {399, 11, 1, 209}};
  for (auto _ : state) {
    pixman_image_fill_rectangles(PIXMAN_OP_SRC, s.image, &colour, 4, sides);
    benchmark::DoNotOptimize(s.pixels.data());
  }
  Keep(__func__, s.pixels);
}

// ---- The form's background: FillRect of the whole client area ----

void BM_Ours_FillRect502x229(benchmark::State& state) {
  OurSurface s;
  const HBRUSH brush = CreateSolidBrush(RGB(212, 208, 200));
  const RECT all{0, 0, kWidth, kHeight};
  for (auto _ : state) FillRect(s.dc, &all, brush);
  Keep(__func__, s.pixels);
  DeleteObject(brush);
}

void BM_Pixman_FillRect502x229(benchmark::State& state) {
  PixmanSurface s;
  const pixman_color_t colour = PixmanColour(0xD4D0C8);
  const pixman_box32_t all{0, 0, kWidth, kHeight};
  for (auto _ : state) {
    pixman_image_fill_boxes(PIXMAN_OP_SRC, s.image, &colour, 1, &all);
    benchmark::DoNotOptimize(s.pixels.data());
  }
  Keep(__func__, s.pixels);
}

// ---- A pattern brush's fill: FillRect of the whole area with an 8 x 8 tile ----

std::vector<uint32_t> Tile8x8() {
  std::vector<uint32_t> tile(64);
  for (int i = 0; i < 64; i++) tile[i] = ((i * 37) & 0xFF) << 16 | ((i * 11) & 0xFF) << 8 | ((i * 5) & 0xFF);
  return tile;
}

void BM_Ours_PatternFill502x229(benchmark::State& state) {
  OurSurface s;
  const std::vector<uint32_t> tile = Tile8x8();
  const HBITMAP bitmap = CreateBitmap(8, 8, 1, 32, tile.data());
  const HBRUSH brush = CreatePatternBrush(bitmap);
  const RECT all{0, 0, kWidth, kHeight};
  for (auto _ : state) FillRect(s.dc, &all, brush);
  Keep(__func__, s.pixels);
  DeleteObject(brush);
  DeleteObject(bitmap);
}

void BM_Pixman_PatternFill502x229(benchmark::State& state) {
  PixmanSurface s;
  std::vector<uint32_t> tile = Tile8x8();
  pixman_image_t* source = pixman_image_create_bits(PIXMAN_x8r8g8b8, 8, 8, tile.data(), 8 * 4);
  pixman_image_set_repeat(source, PIXMAN_REPEAT_NORMAL);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, s.image, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    benchmark::DoNotOptimize(s.pixels.data());
  }
  Keep(__func__, s.pixels);
  pixman_image_unref(source);
}

// ---- The banner: BitBlt of 80 x 80 from the 32-bit DDB of VELPIC1 ----

struct Banner {
  HBITMAP bitmap = LoadBitmapA(GetModuleHandleA(nullptr), "VELPIC1");
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAP info{};

  Banner() {
    GetObjectA(bitmap, sizeof info, &info);
    SelectObject(dc, bitmap);
  }
  ~Banner() {
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  Banner(const Banner&) = delete;
  Banner& operator=(const Banner&) = delete;

  // Its pixels, 0x00RRGGBB, top-down.
  std::vector<uint32_t> Pixels() const {
    std::vector<uint32_t> out(size_t{static_cast<size_t>(info.bmWidth)} * info.bmHeight);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = info.bmWidth;
    bi.bmiHeader.biHeight = -info.bmHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    GetDIBits(dc, bitmap, 0, info.bmHeight, out.data(), &bi, DIB_RGB_COLORS);
    return out;
  }
};

void BM_Ours_BitBlt80x80(benchmark::State& state) {
  OurSurface s;
  Banner banner;
  if (!banner.bitmap || banner.info.bmBitsPixel != 32) {
    state.SkipWithError("VELPIC1 did not load as a 32-bit DDB");
    return;
  }
  for (auto _ : state) BitBlt(s.dc, 410, 10, 80, 80, banner.dc, 100, 0, SRCCOPY);
  Keep(__func__, s.pixels);
}

void BM_Pixman_BitBlt80x80(benchmark::State& state) {
  PixmanSurface s;
  Banner banner;
  std::vector<uint32_t> pixels = banner.Pixels();
  pixman_image_t* source = pixman_image_create_bits(PIXMAN_x8r8g8b8, banner.info.bmWidth, banner.info.bmHeight,
                                                    pixels.data(), banner.info.bmWidth * 4);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, s.image, 100, 0, 0, 0, 410, 10, 80, 80);
    benchmark::DoNotOptimize(s.pixels.data());
  }
  Keep(__func__, s.pixels);
  pixman_image_unref(source);
}

// ---- StretchBlt: 80 x 80 of the banner doubled to 160 x 160, nearest neighbour ----

void BM_Ours_StretchBlt2x(benchmark::State& state) {
  OurSurface s;
  Banner banner;
  if (!banner.bitmap || banner.info.bmBitsPixel != 32) {
    state.SkipWithError("VELPIC1 did not load as a 32-bit DDB");
    return;
  }
  // Pixman's nearest scaler drops the pixels it does not take; so does COLORONCOLOR.
  SetStretchBltMode(s.dc, COLORONCOLOR);
  for (auto _ : state) StretchBlt(s.dc, 300, 30, 160, 160, banner.dc, 100, 0, 80, 80, SRCCOPY);
  Keep(__func__, s.pixels);
}

// Pixman's scaler: the source through a transform of one half, nearest filter.
void BM_Pixman_StretchBlt2x(benchmark::State& state) {
  PixmanSurface s;
  Banner banner;
  std::vector<uint32_t> pixels = banner.Pixels();
  pixman_image_t* source = pixman_image_create_bits(PIXMAN_x8r8g8b8, banner.info.bmWidth, banner.info.bmHeight,
                                                    pixels.data(), banner.info.bmWidth * 4);
  pixman_transform_t half;
  pixman_transform_init_scale(&half, pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5));
  pixman_image_set_transform(source, &half);
  pixman_image_set_filter(source, PIXMAN_FILTER_NEAREST, nullptr, 0);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, s.image, 200, 0, 0, 0, 300, 30, 160, 160);
    benchmark::DoNotOptimize(s.pixels.data());
  }
  Keep(__func__, s.pixels);
  pixman_image_unref(source);
}

// ---- Text: TextOutA of 10 characters in FixedSys, opaque ----

constexpr char kText[] = "Vel! Norix";
constexpr int kTextLength = 10;

LOGFONTA FixedSysRequest() {
  LOGFONTA lf{};
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  std::strcpy(lf.lfFaceName, "FixedSys");
  return lf;
}

void BM_Ours_TextOut10(benchmark::State& state) {
  OurSurface s;
  const LOGFONTA lf = FixedSysRequest();
  const HFONT font = CreateFontIndirectA(&lf);
  SelectObject(s.dc, font);
  SetBkMode(s.dc, OPAQUE);
  SetBkColor(s.dc, RGB(0xFF, 0xFF, 0xDD));
  SetTextColor(s.dc, RGB(0xFF, 0, 0));
  for (auto _ : state) TextOutA(s.dc, 110, 118, kText, kTextLength);
  Keep(__func__, s.pixels);
  SelectObject(s.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

// The same glyphs as a8 images in a glyph cache; the cell is filled with the
// background colour, then the glyphs are composited in the text colour through an a8
// mask.
void BM_Pixman_TextOut10(benchmark::State& state) {
  PixmanSurface s;
  gdi::font::Request request;
  std::strcpy(request.face, "FixedSys");
  const gdi::font::Face* face = gdi::font::Resolve(request);
  const gdi::font::Metrics& metrics = gdi::font::GetMetrics(face);

  pixman_glyph_cache_t* cache = pixman_glyph_cache_create();
  std::vector<pixman_glyph_t> glyphs;
  std::vector<pixman_image_t*> images;
  pixman_glyph_cache_freeze(cache);
  int penX = 0;
  for (int i = 0; i < kTextLength; i++) {
    const unsigned char ch = static_cast<unsigned char>(kText[i]);
    const gdi::font::Glyph& g = gdi::font::GetGlyph(face, ch);
    if (g.bits && g.width > 0 && g.height > 0) {
      const void* key = pixman_glyph_cache_lookup(cache, reinterpret_cast<void*>(uintptr_t{ch}), nullptr);
      if (!key) {
        const int stride = (g.width + 3) & ~3;
        pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8, g.width, g.height, nullptr, stride);
        auto* bits = reinterpret_cast<uint8_t*>(pixman_image_get_data(image));
        for (int y = 0; y < g.height; y++) {
          for (int x = 0; x < g.width; x++) bits[y * stride + x] = g.bits[y * g.pitch + x] ? 0xFF : 0;
        }
        key = pixman_glyph_cache_insert(cache, reinterpret_cast<void*>(uintptr_t{ch}), nullptr, -g.left, -g.top, image);
        images.push_back(image);
      }
      glyphs.push_back(pixman_glyph_t{penX, 0, key});
    }
    penX += g.advance;
  }
  pixman_glyph_cache_thaw(cache);

  const pixman_color_t background = PixmanColour(0xFFFFDD), ink = PixmanColour(0xFF0000);
  pixman_image_t* solid = pixman_image_create_solid_fill(&ink);
  const pixman_box32_t cell{110, 118, 110 + penX, 118 + metrics.height};
  for (auto _ : state) {
    pixman_image_fill_boxes(PIXMAN_OP_SRC, s.image, &background, 1, &cell);
    pixman_composite_glyphs(PIXMAN_OP_OVER, solid, s.image, PIXMAN_a8, 0, 0, 0, 0, 110, 118,
                            static_cast<int>(cell.x2 - cell.x1), metrics.height, cache, static_cast<int>(glyphs.size()),
                            glyphs.data());
    benchmark::DoNotOptimize(s.pixels.data());
  }
  Keep(__func__, s.pixels);
  pixman_image_unref(solid);
  for (pixman_image_t* image : images) pixman_image_unref(image);
  pixman_glyph_cache_destroy(cache);
}

// ---- Regions: an update region of 24 overlapping windows, combined with an ellipse ----
//
// Both sides start from the same rectangles: 24 window rectangles in a grid, and the
// bands of a 300 x 180 elliptic region. One operation is their union, their
// intersection and the windows less the ellipse; the last result is then filled.

std::vector<RECT> WindowRects() {
  std::vector<RECT> rects;
  for (int i = 0; i < 24; i++) {
    const int x = (i % 6) * 80 + (i / 6) * 7, y = (i / 6) * 55 + (i % 6) * 3;
    rects.push_back(RECT{x, y, x + 95, y + 60});
  }
  return rects;
}

std::vector<RECT> RegionRects(HRGN rgn) {
  std::vector<unsigned char> bytes(GetRegionData(rgn, 0, nullptr));
  auto* data = reinterpret_cast<RGNDATA*>(bytes.data());
  GetRegionData(rgn, static_cast<DWORD>(bytes.size()), data);
  std::vector<RECT> rects(data->rdh.nCount);
  if (!rects.empty()) std::memcpy(rects.data(), data->Buffer, rects.size() * sizeof(RECT));
  return rects;
}

void BM_Ours_RegionOps(benchmark::State& state) {
  OurSurface s;
  HRGN windows = CreateRectRgn(0, 0, 0, 0);
  for (const RECT& r : WindowRects()) {
    HRGN one = CreateRectRgnIndirect(&r);
    CombineRgn(windows, windows, one, RGN_OR);
    DeleteObject(one);
  }
  HRGN ellipse = CreateEllipticRgn(100, 20, 400, 200);
  HRGN both = CreateRectRgn(0, 0, 0, 0), common = CreateRectRgn(0, 0, 0, 0), rest = CreateRectRgn(0, 0, 0, 0);
  for (auto _ : state) {
    CombineRgn(both, windows, ellipse, RGN_OR);
    CombineRgn(common, windows, ellipse, RGN_AND);
    CombineRgn(rest, windows, ellipse, RGN_DIFF);
  }
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  FillRgn(s.dc, rest, brush);
  Keep(__func__, s.pixels);
  DeleteObject(brush);
  for (HRGN h : {windows, ellipse, both, common, rest}) DeleteObject(h);
}

void BM_Pixman_RegionOps(benchmark::State& state) {
  PixmanSurface s;
  auto load = [](pixman_region32_t* region, const std::vector<RECT>& rects, bool unionEach) {
    pixman_region32_init(region);
    std::vector<pixman_box32_t> boxes;
    for (const RECT& r : rects) boxes.push_back(pixman_box32_t{r.left, r.top, r.right, r.bottom});
    if (!unionEach) {
      pixman_region32_fini(region);
      pixman_region32_init_rects(region, boxes.data(), static_cast<int>(boxes.size()));
      return;
    }
    for (const pixman_box32_t& b : boxes)
      pixman_region32_union_rect(region, region, b.x1, b.y1, b.x2 - b.x1, b.y2 - b.y1);
  };
  HRGN ellipseRgn = CreateEllipticRgn(100, 20, 400, 200);
  pixman_region32_t windows, ellipse, both, common, rest;
  load(&windows, WindowRects(), true);
  load(&ellipse, RegionRects(ellipseRgn), false);
  DeleteObject(ellipseRgn);
  pixman_region32_init(&both);
  pixman_region32_init(&common);
  pixman_region32_init(&rest);
  for (auto _ : state) {
    pixman_region32_union(&both, &windows, &ellipse);
    pixman_region32_intersect(&common, &windows, &ellipse);
    pixman_region32_subtract(&rest, &windows, &ellipse);
  }
  // pixman fills what it is given: the result cut to the surface first.
  pixman_region32_intersect_rect(&rest, &rest, 0, 0, kWidth, kHeight);
  int n = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(&rest, &n);
  const pixman_color_t blue = PixmanColour(0x0000FF);
  pixman_image_fill_boxes(PIXMAN_OP_SRC, s.image, &blue, n, boxes);
  Keep(__func__, s.pixels);
  for (pixman_region32_t* r : {&windows, &ellipse, &both, &common, &rest}) pixman_region32_fini(r);
}

// ---- Polygons: a filled 24-gon of radius 100 ----
//
// Ours is Polygon with the null pen (a pixel is inside when its centre is); pixman
// rasterises the same polygon as a fan of triangles into an a1 mask and composites a
// solid colour through it, the aliased rasterisation a client would use.

std::vector<POINT> PolygonPoints() {
  std::vector<POINT> points;
  for (int i = 0; i < 24; i++) {
    const double t = 2 * M_PI * i / 24;
    points.push_back(POINT{static_cast<LONG>(std::lround(250 + 100 * std::cos(t))),
                           static_cast<LONG>(std::lround(114 + 100 * std::sin(t)))});
  }
  return points;
}

void BM_Ours_Polygon24(benchmark::State& state) {
  OurSurface s;
  const std::vector<POINT> points = PolygonPoints();
  const HBRUSH brush = CreateSolidBrush(RGB(0, 160, 0));
  SelectObject(s.dc, brush);
  SelectObject(s.dc, GetStockObject(NULL_PEN));
  for (auto _ : state) Polygon(s.dc, points.data(), static_cast<int>(points.size()));
  Keep(__func__, s.pixels);
  SelectObject(s.dc, GetStockObject(WHITE_BRUSH));
  SelectObject(s.dc, GetStockObject(BLACK_PEN));
  DeleteObject(brush);
}

void BM_Pixman_Polygon24(benchmark::State& state) {
  PixmanSurface s;
  const std::vector<POINT> points = PolygonPoints();
  std::vector<pixman_triangle_t> fan;
  const auto fixed = [](const POINT& p) {
    return pixman_point_fixed_t{pixman_int_to_fixed(p.x), pixman_int_to_fixed(p.y)};
  };
  for (size_t i = 1; i + 1 < points.size(); i++)
    fan.push_back(pixman_triangle_t{fixed(points[0]), fixed(points[i]), fixed(points[i + 1])});
  const pixman_color_t green = PixmanColour(0x00A000);
  pixman_image_t* solid = pixman_image_create_solid_fill(&green);
  for (auto _ : state) {
    pixman_composite_triangles(PIXMAN_OP_OVER, solid, s.image, PIXMAN_a1, 0, 0, 0, 0, static_cast<int>(fan.size()),
                               fan.data());
    benchmark::DoNotOptimize(s.pixels.data());
  }
  Keep(__func__, s.pixels);
  pixman_image_unref(solid);
}

// ---- Region calls on many-rectangle regions ----
//
// Two regions of a few hundred rectangles each: a jittered grid of small boxes, and the
// same grid moved by a fraction of a cell, so that every band of one cuts the other's.
// Each mode of CombineRgn is one row; pixman has no exclusive or, so its XOR is the
// union less the intersection, as a client of pixman computes it.

std::vector<RECT> GridRects(int dx, int dy) {
  std::vector<RECT> rects;
  for (int j = 0; j < 18; j++) {
    for (int i = 0; i < 30; i++) {
      const int x = 4 + i * 16 + (i * 7 + j * 3) % 5 + dx, y = 4 + j * 12 + (i * 5 + j) % 3 + dy;
      rects.push_back(RECT{x, y, x + 11, y + 8});
    }
  }
  return rects;
}

HRGN OurGridRegion(int dx, int dy) {
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  for (const RECT& r : GridRects(dx, dy)) {
    HRGN one = CreateRectRgnIndirect(&r);
    CombineRgn(region, region, one, RGN_OR);
    DeleteObject(one);
  }
  return region;
}

void PixmanRegionOf(pixman_region32_t* region, HRGN rgn) {
  std::vector<pixman_box32_t> boxes;
  for (const RECT& r : RegionRects(rgn)) boxes.push_back(pixman_box32_t{r.left, r.top, r.right, r.bottom});
  pixman_region32_init_rects(region, boxes.data(), static_cast<int>(boxes.size()));
}

// The result filled on the surface, so that the two sides' regions can be compared.
void FillOurRegion(OurSurface& s, HRGN rgn) {
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  FillRgn(s.dc, rgn, brush);
  DeleteObject(brush);
}

void FillPixmanRegion(PixmanSurface& s, pixman_region32_t* region) {
  pixman_region32_intersect_rect(region, region, 0, 0, kWidth, kHeight);
  int n = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(region, &n);
  const pixman_color_t blue = PixmanColour(0x0000FF);
  pixman_image_fill_boxes(PIXMAN_OP_SRC, s.image, &blue, n, boxes);
}

void OursCombine(benchmark::State& state, const char* name, int mode) {
  OurSurface s;
  HRGN a = OurGridRegion(0, 0), b = OurGridRegion(5, 4), out = CreateRectRgn(0, 0, 0, 0);
  for (auto _ : state) CombineRgn(out, a, b, mode);
  FillOurRegion(s, out);
  Keep(name, s.pixels);
  for (HRGN h : {a, b, out}) DeleteObject(h);
}

void PixmanCombine(benchmark::State& state, const char* name, int mode) {
  PixmanSurface s;
  HRGN ourA = OurGridRegion(0, 0), ourB = OurGridRegion(5, 4);
  pixman_region32_t a, b, out, common;
  PixmanRegionOf(&a, ourA);
  PixmanRegionOf(&b, ourB);
  DeleteObject(ourA);
  DeleteObject(ourB);
  pixman_region32_init(&out);
  pixman_region32_init(&common);
  for (auto _ : state) {
    switch (mode) {
      case RGN_AND:
        pixman_region32_intersect(&out, &a, &b);
        break;
      case RGN_OR:
        pixman_region32_union(&out, &a, &b);
        break;
      case RGN_XOR:
        pixman_region32_union(&out, &a, &b);
        pixman_region32_intersect(&common, &a, &b);
        pixman_region32_subtract(&out, &out, &common);
        break;
      case RGN_DIFF:
        pixman_region32_subtract(&out, &a, &b);
        break;
      default:
        pixman_region32_copy(&out, &a);
        break;
    }
  }
  FillPixmanRegion(s, &out);
  Keep(name, s.pixels);
  for (pixman_region32_t* r : {&a, &b, &out, &common}) pixman_region32_fini(r);
}

void BM_Ours_CombineRgnAnd(benchmark::State& state) { OursCombine(state, __func__, RGN_AND); }
void BM_Pixman_CombineRgnAnd(benchmark::State& state) { PixmanCombine(state, __func__, RGN_AND); }
void BM_Ours_CombineRgnOr(benchmark::State& state) { OursCombine(state, __func__, RGN_OR); }
void BM_Pixman_CombineRgnOr(benchmark::State& state) { PixmanCombine(state, __func__, RGN_OR); }
void BM_Ours_CombineRgnXor(benchmark::State& state) { OursCombine(state, __func__, RGN_XOR); }
void BM_Pixman_CombineRgnXor(benchmark::State& state) { PixmanCombine(state, __func__, RGN_XOR); }
void BM_Ours_CombineRgnDiff(benchmark::State& state) { OursCombine(state, __func__, RGN_DIFF); }
void BM_Pixman_CombineRgnDiff(benchmark::State& state) { PixmanCombine(state, __func__, RGN_DIFF); }
void BM_Ours_CombineRgnCopy(benchmark::State& state) { OursCombine(state, __func__, RGN_COPY); }
void BM_Pixman_CombineRgnCopy(benchmark::State& state) { PixmanCombine(state, __func__, RGN_COPY); }

// Hit tests: 256 points and 256 rectangles a call, against the grid region. The
// answers are kept in place of pixels.
std::vector<POINT> ProbePoints() {
  std::vector<POINT> points;
  for (int i = 0; i < 256; i++) points.push_back(POINT{(i * 97) % 500, (i * 61) % 228});
  return points;
}

std::vector<RECT> ProbeRects() {
  std::vector<RECT> rects;
  for (const POINT& p : ProbePoints()) rects.push_back(RECT{p.x, p.y, p.x + 1 + p.x % 9, p.y + 1 + p.y % 7});
  return rects;
}

void BM_Ours_PtInRegion256(benchmark::State& state) {
  HRGN region = OurGridRegion(0, 0);
  const std::vector<POINT> points = ProbePoints();
  std::vector<uint32_t> answers(points.size());
  for (auto _ : state) {
    for (size_t i = 0; i < points.size(); i++) answers[i] = PtInRegion(region, points[i].x, points[i].y) != 0;
    benchmark::DoNotOptimize(answers.data());
  }
  Keep(__func__, answers);
  DeleteObject(region);
}

void BM_Pixman_PtInRegion256(benchmark::State& state) {
  HRGN ours = OurGridRegion(0, 0);
  pixman_region32_t region;
  PixmanRegionOf(&region, ours);
  DeleteObject(ours);
  const std::vector<POINT> points = ProbePoints();
  std::vector<uint32_t> answers(points.size());
  for (auto _ : state) {
    for (size_t i = 0; i < points.size(); i++)
      answers[i] = pixman_region32_contains_point(&region, points[i].x, points[i].y, nullptr) != 0;
    benchmark::DoNotOptimize(answers.data());
  }
  Keep(__func__, answers);
  pixman_region32_fini(&region);
}

void BM_Ours_RectInRegion256(benchmark::State& state) {
  HRGN region = OurGridRegion(0, 0);
  const std::vector<RECT> rects = ProbeRects();
  std::vector<uint32_t> answers(rects.size());
  for (auto _ : state) {
    for (size_t i = 0; i < rects.size(); i++) answers[i] = RectInRegion(region, &rects[i]) != 0;
    benchmark::DoNotOptimize(answers.data());
  }
  Keep(__func__, answers);
  DeleteObject(region);
}

void BM_Pixman_RectInRegion256(benchmark::State& state) {
  HRGN ours = OurGridRegion(0, 0);
  pixman_region32_t region;
  PixmanRegionOf(&region, ours);
  DeleteObject(ours);
  const std::vector<RECT> rects = ProbeRects();
  std::vector<uint32_t> answers(rects.size());
  for (auto _ : state) {
    for (size_t i = 0; i < rects.size(); i++) {
      const pixman_box32_t box{rects[i].left, rects[i].top, rects[i].right, rects[i].bottom};
      answers[i] = pixman_region32_contains_rectangle(&region, &box) != PIXMAN_REGION_OUT;
    }
    benchmark::DoNotOptimize(answers.data());
  }
  Keep(__func__, answers);
  pixman_region32_fini(&region);
}

// ---- Polygons of many vertices: a 200-pointed star, both fill modes ----
//
// The star is a simple polygon (radii 100 and 60 by turns), so both fill modes give the
// same pixels. Pixman's side is its trapezoid rasteriser: the polygon cut into
// trapezoids between the vertices' rows (done once, outside the timing, which favours
// pixman) and composited in a solid colour through an a1 mask.

std::vector<POINT> StarPoints() {
  std::vector<POINT> points;
  for (int i = 0; i < 200; i++) {
    const double t = 2 * M_PI * i / 200, r = i % 2 ? 60 : 100;
    points.push_back(POINT{static_cast<LONG>(std::lround(250 + r * std::cos(t))),
                           static_cast<LONG>(std::lround(114 + r * std::sin(t)))});
  }
  return points;
}

// The trapezoids of a simple polygon: in each band between two vertex rows, the edges
// that cross it, sorted by x and paired.
std::vector<pixman_trapezoid_t> Trapezoids(const std::vector<POINT>& points) {
  std::vector<int> rows;
  for (const POINT& p : points) rows.push_back(p.y);
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  const auto fixed = [](const POINT& p) {
    return pixman_point_fixed_t{pixman_int_to_fixed(p.x), pixman_int_to_fixed(p.y)};
  };
  std::vector<pixman_trapezoid_t> traps;
  for (size_t k = 0; k + 1 < rows.size(); k++) {
    const double top = rows[k], bottom = rows[k + 1], middle = (top + bottom) / 2;
    std::vector<std::pair<double, pixman_line_fixed_t>> crossing;
    for (size_t i = 0; i < points.size(); i++) {
      const POINT& a = points[i];
      const POINT& b = points[(i + 1) % points.size()];
      if (std::min(a.y, b.y) > top || std::max(a.y, b.y) < bottom || a.y == b.y) continue;
      const double x = a.x + (middle - a.y) * (b.x - a.x) / (b.y - a.y);
      crossing.push_back(
          {x, a.y < b.y ? pixman_line_fixed_t{fixed(a), fixed(b)} : pixman_line_fixed_t{fixed(b), fixed(a)}});
    }
    std::sort(crossing.begin(), crossing.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    for (size_t i = 0; i + 1 < crossing.size(); i += 2) {
      traps.push_back(pixman_trapezoid_t{pixman_int_to_fixed(rows[k]), pixman_int_to_fixed(rows[k + 1]),
                                         crossing[i].second, crossing[i + 1].second});
    }
  }
  return traps;
}

void OursStar(benchmark::State& state, const char* name, int mode) {
  OurSurface s;
  const std::vector<POINT> points = StarPoints();
  const HBRUSH brush = CreateSolidBrush(RGB(0, 160, 0));
  SelectObject(s.dc, brush);
  SelectObject(s.dc, GetStockObject(NULL_PEN));
  SetPolyFillMode(s.dc, mode);
  for (auto _ : state) Polygon(s.dc, points.data(), static_cast<int>(points.size()));
  Keep(name, s.pixels);
  SelectObject(s.dc, GetStockObject(WHITE_BRUSH));
  SelectObject(s.dc, GetStockObject(BLACK_PEN));
  DeleteObject(brush);
}

void PixmanStar(benchmark::State& state, const char* name) {
  PixmanSurface s;
  const std::vector<pixman_trapezoid_t> traps = Trapezoids(StarPoints());
  const pixman_color_t green = PixmanColour(0x00A000);
  pixman_image_t* solid = pixman_image_create_solid_fill(&green);
  for (auto _ : state) {
    pixman_composite_trapezoids(PIXMAN_OP_OVER, solid, s.image, PIXMAN_a1, 0, 0, 0, 0, static_cast<int>(traps.size()),
                                traps.data());
    benchmark::DoNotOptimize(s.pixels.data());
  }
  Keep(name, s.pixels);
  pixman_image_unref(solid);
}

void BM_Ours_PolygonAlternate200(benchmark::State& state) { OursStar(state, __func__, ALTERNATE); }
void BM_Pixman_PolygonAlternate200(benchmark::State& state) { PixmanStar(state, __func__); }
void BM_Ours_PolygonWinding200(benchmark::State& state) { OursStar(state, __func__, WINDING); }
void BM_Pixman_PolygonWinding200(benchmark::State& state) { PixmanStar(state, __func__); }

// ---- Regions made from figures: the star as a polygon region, a 300 x 180 ellipse ----
//
// Pixman makes no region from a polygon: its side rasterises the trapezoids into an a1
// mask and makes the region of the mask's set pixels. For the ellipse it takes the
// rows' spans from the equation, as the filled ellipse above does.

void BM_Ours_CreatePolygonRgn200(benchmark::State& state) {
  OurSurface s;
  const std::vector<POINT> points = StarPoints();
  for (auto _ : state) {
    HRGN region = CreatePolygonRgn(points.data(), static_cast<int>(points.size()), ALTERNATE);
    benchmark::DoNotOptimize(region);
    DeleteObject(region);
  }
  HRGN region = CreatePolygonRgn(points.data(), static_cast<int>(points.size()), ALTERNATE);
  FillOurRegion(s, region);
  DeleteObject(region);
  Keep(__func__, s.pixels);
}

void BM_Pixman_CreatePolygonRgn200(benchmark::State& state) {
  PixmanSurface s;
  const std::vector<pixman_trapezoid_t> traps = Trapezoids(StarPoints());
  pixman_image_t* mask = pixman_image_create_bits(PIXMAN_a1, kWidth, kHeight, nullptr, 0);
  pixman_region32_t region;
  pixman_region32_init(&region);
  for (auto _ : state) {
    std::memset(pixman_image_get_data(mask), 0, static_cast<size_t>(pixman_image_get_stride(mask)) * kHeight);
    for (const pixman_trapezoid_t& t : traps) pixman_rasterize_trapezoid(mask, &t, 0, 0);
    pixman_region32_fini(&region);
    pixman_region32_init_from_image(&region, mask);
  }
  FillPixmanRegion(s, &region);
  Keep(__func__, s.pixels);
  pixman_region32_fini(&region);
  pixman_image_unref(mask);
}

void BM_Ours_CreateEllipticRgn300x180(benchmark::State& state) {
  OurSurface s;
  for (auto _ : state) {
    HRGN region = CreateEllipticRgn(100, 20, 400, 200);
    benchmark::DoNotOptimize(region);
    DeleteObject(region);
  }
  HRGN region = CreateEllipticRgn(100, 20, 400, 200);
  FillOurRegion(s, region);
  DeleteObject(region);
  Keep(__func__, s.pixels);
}

void BM_Pixman_CreateEllipticRgn300x180(benchmark::State& state) {
  PixmanSurface s;
  constexpr int width = 300, height = 180;
  std::vector<pixman_box32_t> spans(height);
  pixman_region32_t region;
  pixman_region32_init(&region);
  for (auto _ : state) {
    const double a = width / 2.0, b = height / 2.0;
    for (int j = 0; j < height; j++) {
      const double y = (j + 0.5 - b) / b;
      const int half = static_cast<int>(std::lround(a * std::sqrt(std::max(0.0, 1.0 - y * y))));
      spans[j] = pixman_box32_t{100 + width / 2 - half, 20 + j, 100 + width / 2 + half, 21 + j};
    }
    pixman_region32_fini(&region);
    pixman_region32_init_rects(&region, spans.data(), height);
  }
  FillPixmanRegion(s, &region);
  Keep(__func__, s.pixels);
  pixman_region32_fini(&region);
}

// ---- StretchBlt, nearest neighbour (COLORONCOLOR): enlarge and shrink ----
//
// Enlarge: 80 x 80 of the banner to 203 x 157; shrink: the whole banner to 131 x 33.
// Pixman's side scales a sub-image of the same source pixels by the inverse factors
// with the nearest filter.

void OursStretch(benchmark::State& state, const char* name, int xs, int ws, int hs, int wd, int hd) {
  OurSurface s;
  Banner banner;
  if (!banner.bitmap || banner.info.bmBitsPixel != 32) {
    state.SkipWithError("VELPIC1 did not load as a 32-bit DDB");
    return;
  }
  if (ws == 0) ws = banner.info.bmWidth;
  if (hs == 0) hs = banner.info.bmHeight;
  // The DC's default, BLACKONWHITE, would AND the rows and columns a shrink drops.
  SetStretchBltMode(s.dc, COLORONCOLOR);
  for (auto _ : state) StretchBlt(s.dc, 20, 30, wd, hd, banner.dc, xs, 0, ws, hs, SRCCOPY);
  Keep(name, s.pixels);
}

void PixmanStretch(benchmark::State& state, const char* name, int xs, int ws, int hs, int wd, int hd) {
  PixmanSurface s;
  Banner banner;
  std::vector<uint32_t> pixels = banner.Pixels();
  if (ws == 0) ws = banner.info.bmWidth;
  if (hs == 0) hs = banner.info.bmHeight;
  pixman_image_t* source =
      pixman_image_create_bits(PIXMAN_x8r8g8b8, ws, hs, pixels.data() + xs, banner.info.bmWidth * 4);
  pixman_transform_t scale;
  pixman_transform_init_scale(&scale, pixman_double_to_fixed(static_cast<double>(ws) / wd),
                              pixman_double_to_fixed(static_cast<double>(hs) / hd));
  pixman_image_set_transform(source, &scale);
  pixman_image_set_filter(source, PIXMAN_FILTER_NEAREST, nullptr, 0);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, s.image, 0, 0, 0, 0, 20, 30, wd, hd);
    benchmark::DoNotOptimize(s.pixels.data());
  }
  Keep(name, s.pixels);
  pixman_image_unref(source);
}

void BM_Ours_StretchBltEnlarge(benchmark::State& state) { OursStretch(state, __func__, 100, 80, 80, 203, 157); }
void BM_Pixman_StretchBltEnlarge(benchmark::State& state) { PixmanStretch(state, __func__, 100, 80, 80, 203, 157); }
void BM_Ours_StretchBltShrink(benchmark::State& state) { OursStretch(state, __func__, 0, 0, 0, 131, 33); }
void BM_Pixman_StretchBltShrink(benchmark::State& state) { PixmanStretch(state, __func__, 0, 0, 0, 131, 33); }

BENCHMARK(BM_Ours_FilledEllipse17);
BENCHMARK(BM_Pixman_FilledEllipse17);
BENCHMARK(BM_Ours_FilledEllipse39x49);
BENCHMARK(BM_Pixman_FilledEllipse39x49);
BENCHMARK(BM_Ours_OutlinedBox190x211);
BENCHMARK(BM_Pixman_OutlinedBox190x211);
BENCHMARK(BM_Ours_FillRect502x229);
BENCHMARK(BM_Pixman_FillRect502x229);
BENCHMARK(BM_Ours_PatternFill502x229);
BENCHMARK(BM_Pixman_PatternFill502x229);
BENCHMARK(BM_Ours_BitBlt80x80);
BENCHMARK(BM_Pixman_BitBlt80x80);
BENCHMARK(BM_Ours_TextOut10);
BENCHMARK(BM_Pixman_TextOut10);
BENCHMARK(BM_Ours_RegionOps);
BENCHMARK(BM_Pixman_RegionOps);
BENCHMARK(BM_Ours_Polygon24);
BENCHMARK(BM_Pixman_Polygon24);
BENCHMARK(BM_Ours_StretchBlt2x);
BENCHMARK(BM_Pixman_StretchBlt2x);
BENCHMARK(BM_Ours_CombineRgnAnd);
BENCHMARK(BM_Pixman_CombineRgnAnd);
BENCHMARK(BM_Ours_CombineRgnOr);
BENCHMARK(BM_Pixman_CombineRgnOr);
BENCHMARK(BM_Ours_CombineRgnXor);
BENCHMARK(BM_Pixman_CombineRgnXor);
BENCHMARK(BM_Ours_CombineRgnDiff);
BENCHMARK(BM_Pixman_CombineRgnDiff);
BENCHMARK(BM_Ours_CombineRgnCopy);
BENCHMARK(BM_Pixman_CombineRgnCopy);
BENCHMARK(BM_Ours_PtInRegion256);
BENCHMARK(BM_Pixman_PtInRegion256);
BENCHMARK(BM_Ours_RectInRegion256);
BENCHMARK(BM_Pixman_RectInRegion256);
BENCHMARK(BM_Ours_PolygonAlternate200);
BENCHMARK(BM_Pixman_PolygonAlternate200);
BENCHMARK(BM_Ours_PolygonWinding200);
BENCHMARK(BM_Pixman_PolygonWinding200);
BENCHMARK(BM_Ours_CreatePolygonRgn200);
BENCHMARK(BM_Pixman_CreatePolygonRgn200);
BENCHMARK(BM_Ours_CreateEllipticRgn300x180);
BENCHMARK(BM_Pixman_CreateEllipticRgn300x180);
BENCHMARK(BM_Ours_StretchBltEnlarge);
BENCHMARK(BM_Pixman_StretchBltEnlarge);
BENCHMARK(BM_Ours_StretchBltShrink);
BENCHMARK(BM_Pixman_StretchBltShrink);

// The console output as usual, then one line per pair: "op: ours X ns, pixman Y ns,
// ratio Z". Times are CPU time per operation; with repetitions, the medians.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // "same", or how many pixels differ between the two results.
  static std::string Compare(const std::string& ours, const std::string& pixman) {
    const auto a = Results().find(ours), b = Results().find(pixman);
    if (a == Results().end() || b == Results().end() || a->second.size() != b->second.size()) return "?";
    size_t differ = 0;
    for (size_t i = 0; i < a->second.size(); i++) differ += (a->second[i] & 0xFFFFFF) != (b->second[i] & 0xFFFFFF);
    return differ == 0 ? "same" : std::to_string(differ) + " differ";
  }

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      std::string name = run.run_name.function_name;  // BM_Ours_X or BM_Pixman_X
      const double ns = run.GetAdjustedCPUTime() * benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                        benchmark::GetTimeUnitMultiplier(run.time_unit);
      // A median replaces the single runs it sums up.
      Entry& entry = entries_[name];
      if (median || !entry.median) entry = Entry{ns, median};
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-26s %12s %12s %8s  %s\n", "operation", "ours (ns)", "pixman (ns)", "ratio", "pixels");
    for (const auto& [name, ours] : entries_) {
      const std::string prefix = "BM_Ours_";
      if (name.rfind(prefix, 0) != 0) continue;
      const std::string op = name.substr(prefix.size());
      auto pixman = entries_.find("BM_Pixman_" + op);
      if (pixman == entries_.end()) continue;
      std::printf("%-26s %12.1f %12.1f %8.2f  %s\n", op.c_str(), ours.ns, pixman->second.ns,
                  ours.ns / pixman->second.ns, Compare(name, pixman->first).c_str());
    }
  }

 private:
  struct Entry {
    double ns = 0;
    bool median = false;
  };
  std::map<std::string, Entry> entries_;
};

}  // namespace

int main(int argc, char** argv) {
  bool general = false;
  std::vector<char*> args;
  for (int i = 0; i < argc; i++) {
    if (std::strcmp(argv[i], "--general") == 0) {
      general = true;
    } else {
      args.push_back(argv[i]);
    }
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  // No display: LoadBitmapA and the DCs need the window system, not a screen.
  static w32x::HeadlessHost headless;
  host::SetHost(&headless);
  w32x::SetGdiFastPaths(!general);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
