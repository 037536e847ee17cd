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
    std::printf("\n%-18s %12s %12s %8s  %s\n", "operation", "ours (ns)", "pixman (ns)", "ratio", "pixels");
    for (const auto& [name, ours] : entries_) {
      const std::string prefix = "BM_Ours_";
      if (name.rfind(prefix, 0) != 0) continue;
      const std::string op = name.substr(prefix.size());
      auto pixman = entries_.find("BM_Pixman_" + op);
      if (pixman == entries_.end()) continue;
      std::printf("%-18s %12.1f %12.1f %8.2f  %s\n", op.c_str(), ours.ns, pixman->second.ns,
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
