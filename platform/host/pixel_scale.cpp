// Whole-factor scaling: the factor the desktop asks for, and the pixel blocks.
#include "host/pixel_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace host {
namespace {

// A whole number of 1 or more written alone in `text`, else 0.
int WholeNumber(const char* text) {
  if (!text || !*text) return 0;
  char* end = nullptr;
  // A number too big for long comes back as LONG_MAX, so the cap of 1000 also keeps the cast to
  // int from truncating. Trailing characters reject the text: "2x" gives 0.
  const long value = std::strtol(text, &end, 10);
  if (*end != '\0' || value < 1) return 0;
  return value > 1000 ? 1000 : static_cast<int>(value);
}

}  // namespace

int ScaleFromEnvironment() {
  // A value above kMaxScale is passed over here, not clamped, so 8 falls through to GDK_SCALE,
  // where 8 would give 4.
  if (const int own = WholeNumber(std::getenv("VELDRAW_SCALE")); own >= 1 && own <= kMaxScale) return own;
  if (const int gdk = WholeNumber(std::getenv("GDK_SCALE")); gdk > 0) return std::min(gdk, kMaxScale);
  return 0;
}

int ScaleFromDpi(double dpi) {
  // The negated comparison also catches NaN, which compares false with everything.
  if (!(dpi > 0) || !std::isfinite(dpi)) return 0;
  // Nearest, with halves going down: 144 dpi (1.5) stays 1, 145 becomes 2.
  const double factor = std::ceil(dpi / 96.0 - 0.5);
  // Clamped while still a double, as a huge dpi would not fit an int. 48 dpi gives 0 before the
  // clamp and 1 after it.
  return static_cast<int>(std::clamp(factor, 1.0, static_cast<double>(kMaxScale)));
}

int ScaleFromXResources(const char* resources) {
  if (!resources) return 0;
  static constexpr char kName[] = "Xft.dpi:";
  for (const char* line = resources; *line;) {
    const char* next = std::strchr(line, '\n');
    const char* lineEnd = next ? next : line + std::strlen(line);
    if (static_cast<size_t>(lineEnd - line) > sizeof kName - 1 && std::strncmp(line, kName, sizeof kName - 1) == 0) {
      char* end = nullptr;
      const double dpi = std::strtod(line + sizeof kName - 1, &end);
      // An unmoved end means that strtod read no number, and the search goes on with the next
      // line.
      if (end != line + sizeof kName - 1) return ScaleFromDpi(dpi);
    }
    if (!next) break;
    line = next + 1;
  }
  return 0;
}

void ScaleRect(const PixelView& from, const Rect& r, int scale, uint32_t* to, int toPitch) {
  const int width = r.right - r.left;
  const size_t rowBytes = static_cast<size_t>(width) * scale * sizeof(uint32_t);
  for (int y = r.top; y < r.bottom; ++y) {
    // The pitch counts bytes, so the row is found through a byte pointer; r.left counts pixels and
    // is added after the cast back.
    const auto* source = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(from.pixels) +
                                                           static_cast<ptrdiff_t>(y) * from.pitch) +
                         r.left;
    auto* first = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(to) +
                                              static_cast<ptrdiff_t>(y - r.top) * scale * toPitch);
    uint32_t* out = first;
    for (int x = 0; x < width; ++x) {
      for (int i = 0; i < scale; ++i) *out++ = source[x];
    }
    // The other rows of the block are copies of the first.
    for (int i = 1; i < scale; ++i) {
      // With scale 3, a row 2 pixels wide is written once as 6 pixels, then copied twice, 24 bytes
      // each. toPitch must be at least rowBytes, or the copies would overlap.
      std::memcpy(reinterpret_cast<uint8_t*>(first) + static_cast<ptrdiff_t>(i) * toPitch, first, rowBytes);
    }
  }
}

}  // namespace host
