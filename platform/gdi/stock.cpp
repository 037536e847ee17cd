// Stock objects, and the stock brushes that the window system makes for its system
// colours (stock_brush.h).
#include "gdi/stock.h"

#include <array>
#include <cstdlib>
#include <memory>

#include "gdi/palette.h"
#include "gdi/stock_brush.h"
#include "kernel/out_of_memory.h"
#include "win32/user.h"

namespace gdi {
namespace {

// Builds one table of shared drawing objects, indexed by the GetStockObject numbers, along with a
// separate one-pixel bitmap. The Make helpers fill in a pen, brush or font and pass it to Keep,
// which marks it as stock and registers it. The first lookup through TheStock builds the whole
// table, and later lookups return the same pointers. MakeStockBrush uses the same helpers but adds
// a new object outside the table.
constexpr int kStockCount = DC_PEN + 1;

// Ownership goes to Register, so the raw pointer is taken first: the move leaves `object` empty.
// The stock marks are set before registration, so the object is never registered without them.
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
  // The LOGFONT is derived from the request, so the two descriptions of the font agree.
  font->log = LogFontOf(request);
  return Keep(std::move(font), name);
}

struct Stock {
  // Value-initialised to null, so index 9, which the constructor never fills, reads as null and
  // not as garbage.
  std::array<Object*, kStockCount> objects{};
  BitmapObj* defaultBitmap = nullptr;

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
    // Monochrome rows are padded to 16 bits: one pixel needs one bit, which rounds up to 2 bytes.
    bitmap->rowBytes = 2;
    bitmap->size = 2;
    bitmap->bits = static_cast<uint8_t*>(std::calloc(1, 2));
    // The target points into the bitmap object itself (its format) and at its bits. This stays
    // valid after Keep because moving the unique_ptr does not move the object.
    bitmap->target = Target{bitmap->bits, 2, 1, 1, &bitmap->format};
    defaultBitmap = Keep(std::move(bitmap), "DEFAULT_BITMAP");
  }
};

Stock& TheStock() {
  // Made on first use (thread-safe static), never destroyed.
  static Stock* stock = new Stock;
  return *stock;
}

}  // namespace

Object* StockObject(int index) {
  // Indexes below 0 or from 20 up never reach the array. Index 9 passes this test and returns its
  // null slot.
  if (index < 0 || index >= kStockCount) return nullptr;
  return TheStock().objects[index];
}

// The casts here and below are unchecked, so the index must name an object of the matching kind.
// Null passes through unchanged.
PenObj* StockPen(int index) { return static_cast<PenObj*>(StockObject(index)); }
BrushObj* StockBrush(int index) { return static_cast<BrushObj*>(StockObject(index)); }
FontObj* StockFont(int index) { return static_cast<FontObj*>(StockObject(index)); }
BitmapObj* DefaultBitmap() { return TheStock().defaultBitmap; }
PaletteObj* StockPalette() { return static_cast<PaletteObj*>(StockObject(DEFAULT_PALETTE)); }

// Makes a new object on every call, so a caller that wants one brush per colour must keep the
// handle.
HBRUSH MakeStockBrush(COLORREF colour, const char* name) {
  return static_cast<HBRUSH>(MakeBrush(BS_SOLID, colour, name)->handle);
}

}  // namespace gdi

HGDIOBJ GetStockObject(int i) try {
  gdi::Object* object = gdi::StockObject(i);
  return object ? object->handle : nullptr;
}
W32_CATCH_OUT_OF_MEMORY(nullptr)
