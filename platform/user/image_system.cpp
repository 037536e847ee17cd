// The pictures the system draws itself: the IDI_ icons, the IDC_ cursors and the
// OBM_ bitmaps that LoadIconA, LoadCursorA and LoadBitmapA give for a null instance.
//
// Icons are painted at 32 x 32 from discs, triangles, thick lines and small glyphs,
// and cursors from the same plus character pictures, in the classic black-on-white
// style. The bitmaps are the scroll arrows, the combo arrow and the check mark, drawn
// with the frame-control code into 32-bit display bitmaps.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "user/draw_internal.h"
#include "user/image.h"
#include "win32/user.h"

namespace user::image {
namespace {

constexpr int kSize = 32;

// A 32 x 32 picture: colour and opacity per pixel. Every shape tests the centre of a
// pixel, so shapes are symmetric about their own centres.
class Canvas {
 public:
  Canvas() : pixels_{kSize, kSize, std::vector<uint32_t>(kSize * kSize, 0), std::vector<uint8_t>(kSize * kSize, 1)} {}

  void Put(int x, int y, uint32_t xrgb) {
    if (x < 0 || y < 0 || x >= kSize || y >= kSize) return;
    const size_t i = static_cast<size_t>(y) * kSize + static_cast<size_t>(x);
    pixels_.xrgb[i] = xrgb;
    pixels_.transparent[i] = 0;
  }

  // Screen-inverting pixels: transparent in the mask, white in the colour.
  void PutInverted(int x, int y) {
    if (x < 0 || y < 0 || x >= kSize || y >= kSize) return;
    const size_t i = static_cast<size_t>(y) * kSize + static_cast<size_t>(x);
    pixels_.xrgb[i] = 0x00FFFFFF;
    pixels_.transparent[i] = 1;
  }

  template <typename Inside>
  void Fill(uint32_t xrgb, Inside inside) {
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        if (inside(x + 0.5, y + 0.5)) Put(x, y, xrgb);
      }
    }
  }

  void Disc(double cx, double cy, double r, uint32_t xrgb) {
    Fill(xrgb, [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; });
  }

  void Box(int left, int top, int right, int bottom, uint32_t xrgb) {
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) Put(x, y, xrgb);
    }
  }

  void Line(double x0, double y0, double x1, double y1, double halfWidth, uint32_t xrgb) {
    Fill(xrgb, [=](double x, double y) { return DistanceToSegment(x, y, x0, y0, x1, y1) <= halfWidth; });
  }

  void Triangle(const double (&px)[3], const double (&py)[3], uint32_t xrgb) {
    Fill(xrgb, [&](double x, double y) {
      double sign = 0;
      for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const double cross = (px[j] - px[i]) * (y - py[i]) - (py[j] - py[i]) * (x - px[i]);
        if (cross != 0) {
          if (sign != 0 && (cross > 0) != (sign > 0)) return false;
          sign = cross;
        }
      }
      return true;
    });
  }

  // Rows of characters: 'B' black, 'W' white, 'X' the given colour, 'I' inverting,
  // anything else left as it is.
  void Art(int left, int top, const char* const* rows, int count, uint32_t xrgb = 0) {
    for (int y = 0; y < count; ++y) {
      for (int x = 0; rows[y][x]; ++x) {
        switch (rows[y][x]) {
          case 'B':
            Put(left + x, top + y, 0);
            break;
          case 'W':
            Put(left + x, top + y, 0x00FFFFFF);
            break;
          case 'X':
            Put(left + x, top + y, xrgb);
            break;
          case 'I':
            PutInverted(left + x, top + y);
            break;
          default:
            break;
        }
      }
    }
  }

  // Surrounds every opaque pixel with a one-pixel white border, the way the classic
  // cursors stand out on dark and light screens alike.
  void OutlineWhite() {
    const std::vector<uint8_t> clear = pixels_.transparent;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        if (!clear[static_cast<size_t>(y) * kSize + x]) continue;
        bool touches = false;
        for (int dy = -1; dy <= 1 && !touches; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < kSize && ny < kSize && !clear[static_cast<size_t>(ny) * kSize + nx]) {
              touches = true;
              break;
            }
          }
        }
        if (touches) Put(x, y, 0x00FFFFFF);
      }
    }
  }

  IconPixels Take() { return std::move(pixels_); }

 private:
  static double DistanceToSegment(double x, double y, double x0, double y0, double x1, double y1) {
    const double dx = x1 - x0, dy = y1 - y0;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = x0 + t * dx - x, ey = y0 + t * dy - y;
    return std::sqrt(ex * ex + ey * ey);
  }

  IconPixels pixels_;
};

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kGrey = 0x808080;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kDarkRed = 0x800000;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kNavy = 0x000080;
constexpr uint32_t kYellow = 0xFFFF00;
constexpr uint32_t kGreen = 0x00C000;

constexpr const char* kQuestionRows[] = {
    "..XXXXXX..", ".XXXXXXXX.", "XXX....XXX", "XXX....XXX", ".......XXX", "......XXX.", ".....XXX..", "....XXX...",
    "....XXX...", "....XXX...", "..........", "..........", "....XXX...", "....XXX...", "....XXX...",
};
constexpr const char* kExclamationRows[] = {
    ".XX.", "XXXX", "XXXX", "XXXX", "XXXX", ".XX.", ".XX.", ".XX.", ".XX.", "....", "....", ".XX.", "XXXX", ".XX.",
};
constexpr const char* kInfoRows[] = {
    "..XX..", "..XX..", "......", "......", "XXXX..", "..XX..", "..XX..",
    "..XX..", "..XX..", "..XX..", "..XX..", "..XX..", "XXXXXX",
};

template <size_t N>
constexpr int Count(const char* const (&)[N]) {
  return static_cast<int>(N);
}

void BubbleWith(Canvas& c, const char* const* rows, int count, int width) {
  c.Disc(16, 16, 15, kGrey);
  c.Disc(16, 16, 14, kWhite);
  c.Art(16 - width / 2, 16 - count / 2, rows, count, kBlue);
}

// The arrow that the pointer normally shows, hot spot at its tip.
constexpr const char* kArrowRows[] = {
    "B",         "BB",        "BWB",        "BWWB",        "BWWWB",     "BWWWWB",   "BWWWWWB",
    "BWWWWWWB",  "BWWWWWWWB", "BWWWWWWWWB", "BWWWWWBBBBB", "BWWBWWB",   "BWB BWWB", "BB  BWWB",
    "B    BWWB", "     BWWB", "      BWWB", "      BWWB",  "       BB",
};
constexpr const char* kIBeamRows[] = {
    "III III", "   I   ", "   I   ", "   I   ", "   I   ", "   I   ", "   I   ", "   I   ",
    "   I   ", "   I   ", "   I   ", "   I   ", "   I   ", "   I   ", "   I   ", "III III",
};
constexpr const char* kHourglassRows[] = {
    "BBBBBBBBBBBB", "BWWWWWWWWWWB", " BWWWWWWWWB ", " BWBWBWBWWB ", "  BWBWBWWB  ", "   BWBWWB   ", "    BWWB    ",
    "    BWWB    ", "   BWWWWB   ", "  BWWWBWWB  ", " BWWBWBWWWB ", " BWBWBWBWWB ", "BWBWBWBWBWWB", "BBBBBBBBBBBB",
};
constexpr const char* kHandRows[] = {
    "     BB         ", "    BWWB        ", "    BWWB        ", "    BWWB        ", "    BWWBBB      ",
    "    BWWBWWBBB   ", "    BWWBWWBWWBB ", " BB BWWBWWBWWBWB", "BWWBBWWWWWWWWBWB", "BWWWBWWWWWWWWWWB",
    " BWWBWWWWWWWWWWB", "  BWBWWWWWWWWWWB", "  BWWWWWWWWWWWB ", "   BWWWWWWWWWWB ", "   BWWWWWWWWWB  ",
    "    BWWWWWWWWB  ", "    BWWWWWWWWB  ", "    BBBBBBBBBB  ",
};

// A double-headed arrow through the centre, black, along (dx, dy).
void DoubleArrow(Canvas& c, double dx, double dy) {
  const double len = std::sqrt(dx * dx + dy * dy);
  dx /= len;
  dy /= len;
  constexpr double kCentre = 16, kReach = 10, kHead = 4.5;
  const double ax = kCentre + dx * kReach, ay = kCentre + dy * kReach;
  const double bx = kCentre - dx * kReach, by = kCentre - dy * kReach;
  c.Line(ax - dx * kHead, ay - dy * kHead, bx + dx * kHead, by + dy * kHead, 0.6, kBlack);
  for (int sign : {1, -1}) {
    const double tx = kCentre + sign * dx * kReach, ty = kCentre + sign * dy * kReach;
    const double baseX = tx - sign * dx * kHead, baseY = ty - sign * dy * kHead;
    const double px[3] = {tx, baseX - dy * kHead, baseX + dy * kHead};
    const double py[3] = {ty, baseY + dx * kHead, baseY - dx * kHead};
    c.Triangle(px, py, kBlack);
  }
}

}  // namespace

IconPixels DrawSystemIcon(WORD id) {
  Canvas c;
  switch (id) {
    case 32512:  // IDI_APPLICATION: a window with a title bar
      c.Box(2, 4, 30, 28, kBlack);
      c.Box(3, 5, 29, 9, kNavy);
      c.Box(3, 9, 29, 27, kWhite);
      break;
    case 32513:  // IDI_HAND: a white cross on a red disc
      c.Disc(16, 16, 15, kDarkRed);
      c.Disc(16, 16, 14, kRed);
      c.Line(10.5, 10.5, 21.5, 21.5, 1.8, kWhite);
      c.Line(21.5, 10.5, 10.5, 21.5, 1.8, kWhite);
      break;
    case 32514:  // IDI_QUESTION
      BubbleWith(c, kQuestionRows, Count(kQuestionRows), 10);
      break;
    case 32515: {  // IDI_EXCLAMATION: a black-edged yellow triangle
      const double outerX[3] = {16, 1, 31}, outerY[3] = {1, 30, 30};
      const double innerX[3] = {16, 3.2, 28.8}, innerY[3] = {3.5, 29, 29};
      c.Triangle(outerX, outerY, kBlack);
      c.Triangle(innerX, innerY, kYellow);
      c.Art(14, 11, kExclamationRows, Count(kExclamationRows), kBlack);
      break;
    }
    case 32516:  // IDI_ASTERISK: information
      BubbleWith(c, kInfoRows, Count(kInfoRows), 6);
      break;
    case 32517:  // IDI_WINLOGO: four coloured panes
      c.Box(4, 4, 16, 16, kRed);
      c.Box(16, 4, 28, 16, kGreen);
      c.Box(4, 16, 16, 28, kBlue);
      c.Box(16, 16, 28, 28, kYellow);
      break;
    default:
      return {};
  }
  return c.Take();
}

bool DrawSystemCursor(WORD id, IconPixels* pixels, POINT* hotspot) {
  Canvas c;
  switch (id) {
    case 32512:  // IDC_ARROW
      c.Art(0, 0, kArrowRows, Count(kArrowRows));
      *hotspot = {0, 0};
      break;
    case 32513:  // IDC_IBEAM
      c.Art(12, 8, kIBeamRows, Count(kIBeamRows));
      *hotspot = {15, 16};
      break;
    case 32514:  // IDC_WAIT
      c.Art(10, 9, kHourglassRows, Count(kHourglassRows));
      *hotspot = {15, 15};
      break;
    case 32515:  // IDC_CROSS
      for (int i = 6; i <= 26; ++i) {
        c.PutInverted(i, 16);
        if (i != 16) c.PutInverted(16, i);
      }
      *hotspot = {16, 16};
      break;
    case 32516: {  // IDC_UPARROW
      const double px[3] = {16, 9, 23}, py[3] = {4, 12, 12};
      c.Triangle(px, py, kBlack);
      c.Box(14, 12, 18, 28, kBlack);
      c.OutlineWhite();
      *hotspot = {16, 4};
      break;
    }
    case 32642:
      DoubleArrow(c, 1, 1);
      c.OutlineWhite();
      *hotspot = {16, 16};
      break;  // IDC_SIZENWSE
    case 32643:
      DoubleArrow(c, 1, -1);
      c.OutlineWhite();
      *hotspot = {16, 16};
      break;  // IDC_SIZENESW
    case 32644:
      DoubleArrow(c, 1, 0);
      c.OutlineWhite();
      *hotspot = {16, 16};
      break;  // IDC_SIZEWE
    case 32645:
      DoubleArrow(c, 0, 1);
      c.OutlineWhite();
      *hotspot = {16, 16};
      break;     // IDC_SIZENS
    case 32646:  // IDC_SIZEALL
      DoubleArrow(c, 1, 0);
      DoubleArrow(c, 0, 1);
      c.OutlineWhite();
      *hotspot = {16, 16};
      break;
    case 32648:  // IDC_NO: a ring with a bar across
      c.Fill(kBlack, [](double x, double y) {
        const double d2 = (x - 16) * (x - 16) + (y - 16) * (y - 16);
        return d2 <= 9.5 * 9.5 && d2 >= 6.5 * 6.5;
      });
      c.Line(10, 10, 22, 22, 1.5, kBlack);
      c.OutlineWhite();
      *hotspot = {16, 16};
      break;
    case 32649:  // IDC_HAND: a pointing hand, hot spot at the fingertip
      c.Art(8, 2, kHandRows, Count(kHandRows));
      *hotspot = {13, 2};
      break;
    default:
      return false;
  }
  *pixels = c.Take();
  return true;
}

HBITMAP CreateSystemBitmap(WORD id) {
  int width = 16;
  int height = 16;
  UINT state = 0;
  bool check = false;
  switch (id) {
    case OBM_UPARROW:
      state = DFCS_SCROLLUP;
      break;
    case OBM_DNARROW:
      state = DFCS_SCROLLDOWN;
      break;
    case OBM_LFARROW:
      state = DFCS_SCROLLLEFT;
      break;
    case OBM_RGARROW:
      state = DFCS_SCROLLRIGHT;
      break;
    case OBM_COMBO:
      state = DFCS_SCROLLCOMBOBOX;
      break;
    case OBM_CHECK:
      check = true;
      width = height = 13;
      break;
    default:
      return nullptr;
  }
  const HBITMAP bitmap = CreateBitmap(width, height, 1, 32, nullptr);
  if (!bitmap) return nullptr;
  const HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) {
    DeleteObject(bitmap);
    return nullptr;
  }
  const HGDIOBJ old = SelectObject(dc, bitmap);
  RECT r{0, 0, width, height};
  if (check) {
    // The menu check mark: black on the window colour.
    draw::FillSysColor(dc, 0, 0, width, height, COLOR_WINDOW);
    const draw::GlyphColor colors[] = {{'X', GetSysColorBrush(COLOR_WINDOWTEXT)}};
    draw::DrawGlyph(dc, (width - 7) / 2, (height - 7) / 2, draw::kCheckMark, colors, 1);
  } else {
    DrawFrameControl(dc, &r, DFC_SCROLL, state);
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  return bitmap;
}

}  // namespace user::image
