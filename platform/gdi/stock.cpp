// Stock objects and system colours (GetSysColor and GetSysColorBrush live here: the
// colours are GDI's business in this stand-in, the window system only reads them).
#include "gdi/stock.h"

#include <array>
#include <cstdlib>
#include <memory>

#include "gdi/palette.h"
#include "win32/user.h"

namespace gdi {
namespace {

constexpr int kStockCount = DC_PEN + 1;
constexpr int kSysColorCount = COLOR_MENUBAR + 1;

// The classic 3-D colour scheme. Index 25 has no colour and no brush.
constexpr COLORREF kSysColors[kSysColorCount] = {
    RGB(212, 208, 200),  // COLOR_SCROLLBAR
    RGB(58, 110, 165),   // COLOR_BACKGROUND
    RGB(10, 36, 106),    // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(212, 208, 200),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(212, 208, 200),  // COLOR_ACTIVEBORDER
    RGB(212, 208, 200),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(10, 36, 106),    // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(212, 208, 200),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(212, 208, 200),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(64, 64, 64),     // COLOR_3DDKSHADOW
    RGB(212, 208, 200),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    0,                   // 25: unused
    RGB(0, 0, 128),      // COLOR_HOTLIGHT
    RGB(166, 202, 240),  // COLOR_GRADIENTACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(10, 36, 106),    // COLOR_MENUHILIGHT
    RGB(212, 208, 200),  // COLOR_MENUBAR
};

constexpr const char* kSysColorNames[kSysColorCount] = {
    "COLOR_SCROLLBAR",   "COLOR_BACKGROUND",     "COLOR_ACTIVECAPTION",
    "COLOR_INACTIVECAPTION", "COLOR_MENU",       "COLOR_WINDOW",
    "COLOR_WINDOWFRAME", "COLOR_MENUTEXT",       "COLOR_WINDOWTEXT",
    "COLOR_CAPTIONTEXT", "COLOR_ACTIVEBORDER",   "COLOR_INACTIVEBORDER",
    "COLOR_APPWORKSPACE", "COLOR_HIGHLIGHT",     "COLOR_HIGHLIGHTTEXT",
    "COLOR_BTNFACE",     "COLOR_BTNSHADOW",      "COLOR_GRAYTEXT",
    "COLOR_BTNTEXT",     "COLOR_INACTIVECAPTIONTEXT", "COLOR_BTNHIGHLIGHT",
    "COLOR_3DDKSHADOW",  "COLOR_3DLIGHT",        "COLOR_INFOTEXT",
    "COLOR_INFOBK",      nullptr,                "COLOR_HOTLIGHT",
    "COLOR_GRADIENTACTIVECAPTION", "COLOR_GRADIENTINACTIVECAPTION", "COLOR_MENUHILIGHT",
    "COLOR_MENUBAR",
};

template <class T>
T* Keep(std::unique_ptr<T> object, const char* name) {
  object->stock = true;
  object->stockName = name;
  T* raw = object.get();
  Register(std::move(object));
  return raw;
}

PenObj* MakePen(UINT style, COLORREF colour, const char* name, bool dcPen = false) {
  auto pen = std::make_unique<PenObj>();
  pen->log.lopnStyle = style;
  pen->log.lopnColor = colour;
  pen->dcPen = dcPen;
  return Keep(std::move(pen), name);
}

BrushObj* MakeBrush(UINT style, COLORREF colour, const char* name, bool dcBrush = false) {
  auto brush = std::make_unique<BrushObj>();
  brush->log.lbStyle = style;
  brush->log.lbColor = colour;
  brush->dcBrush = dcBrush;
  return Keep(std::move(brush), name);
}

FontObj* MakeFont(const font::Request& request, const char* name) {
  auto font = std::make_unique<FontObj>();
  font->request = request;
  font->log = LogFontOf(request);
  return Keep(std::move(font), name);
}

struct Stock {
  std::array<Object*, kStockCount> objects{};
  BitmapObj* defaultBitmap = nullptr;
  std::array<BrushObj*, kSysColorCount> sysBrushes{};

  Stock() {
    objects[WHITE_BRUSH] = MakeBrush(BS_SOLID, RGB(255, 255, 255), "WHITE_BRUSH");
    objects[LTGRAY_BRUSH] = MakeBrush(BS_SOLID, RGB(192, 192, 192), "LTGRAY_BRUSH");
    objects[GRAY_BRUSH] = MakeBrush(BS_SOLID, RGB(128, 128, 128), "GRAY_BRUSH");
    objects[DKGRAY_BRUSH] = MakeBrush(BS_SOLID, RGB(64, 64, 64), "DKGRAY_BRUSH");
    objects[BLACK_BRUSH] = MakeBrush(BS_SOLID, RGB(0, 0, 0), "BLACK_BRUSH");
    objects[NULL_BRUSH] = MakeBrush(BS_NULL, 0, "NULL_BRUSH");
    objects[WHITE_PEN] = MakePen(PS_SOLID, RGB(255, 255, 255), "WHITE_PEN");
    objects[BLACK_PEN] = MakePen(PS_SOLID, RGB(0, 0, 0), "BLACK_PEN");
    objects[NULL_PEN] = MakePen(PS_NULL, 0, "NULL_PEN");
    objects[OEM_FIXED_FONT] = MakeFont(font::StockOemFixed(), "OEM_FIXED_FONT");
    objects[ANSI_FIXED_FONT] = MakeFont(font::StockAnsiFixed(), "ANSI_FIXED_FONT");
    objects[ANSI_VAR_FONT] = MakeFont(font::StockAnsiVar(), "ANSI_VAR_FONT");
    objects[SYSTEM_FONT] = MakeFont(font::StockSystem(), "SYSTEM_FONT");
    objects[DEVICE_DEFAULT_FONT] = MakeFont(font::StockSystem(), "DEVICE_DEFAULT_FONT");
    auto palette = std::make_unique<PaletteObj>();
    palette->entries = DefaultPaletteEntries();
    objects[DEFAULT_PALETTE] = Keep(std::move(palette), "DEFAULT_PALETTE");
    objects[SYSTEM_FIXED_FONT] = MakeFont(font::StockSystemFixed(), "SYSTEM_FIXED_FONT");
    objects[DEFAULT_GUI_FONT] = MakeFont(font::StockDefaultGui(), "DEFAULT_GUI_FONT");
    objects[DC_BRUSH] = MakeBrush(BS_SOLID, RGB(255, 255, 255), "DC_BRUSH", true);
    objects[DC_PEN] = MakePen(PS_SOLID, RGB(0, 0, 0), "DC_PEN", true);

    auto bitmap = std::make_unique<BitmapObj>();
    bitmap->format = MonoFormat();
    bitmap->width = bitmap->height = 1;
    bitmap->rowBytes = 2;
    bitmap->size = 2;
    bitmap->bits = static_cast<uint8_t*>(std::calloc(1, 2));
    bitmap->target = Target{bitmap->bits, 2, 1, 1, &bitmap->format};
    defaultBitmap = Keep(std::move(bitmap), "DEFAULT_BITMAP");

    for (int i = 0; i < kSysColorCount; i++) {
      if (kSysColorNames[i]) sysBrushes[i] = MakeBrush(BS_SOLID, kSysColors[i], kSysColorNames[i]);
    }
  }
};

Stock& TheStock() {
  // Made on first use (thread-safe static), never destroyed.
  static Stock* stock = new Stock;
  return *stock;
}

}  // namespace

Object* StockObject(int index) {
  if (index < 0 || index >= kStockCount) return nullptr;
  return TheStock().objects[index];
}

PenObj* StockPen(int index) { return static_cast<PenObj*>(StockObject(index)); }
BrushObj* StockBrush(int index) { return static_cast<BrushObj*>(StockObject(index)); }
FontObj* StockFont(int index) { return static_cast<FontObj*>(StockObject(index)); }
BitmapObj* DefaultBitmap() { return TheStock().defaultBitmap; }
PaletteObj* StockPalette() { return static_cast<PaletteObj*>(StockObject(DEFAULT_PALETTE)); }

BrushObj* SysColorBrush(int index) {
  if (index < 0 || index >= kSysColorCount) return nullptr;
  return TheStock().sysBrushes[index];
}

}  // namespace gdi

HGDIOBJ GetStockObject(int i) {
  gdi::Object* object = gdi::StockObject(i);
  return object ? object->handle : nullptr;
}

DWORD GetSysColor(int nIndex) {
  if (nIndex < 0 || nIndex >= gdi::kSysColorCount) return 0;
  return gdi::kSysColors[nIndex];
}

HBRUSH GetSysColorBrush(int nIndex) {
  gdi::BrushObj* brush = gdi::SysColorBrush(nIndex);
  return brush ? static_cast<HBRUSH>(brush->handle) : nullptr;
}
