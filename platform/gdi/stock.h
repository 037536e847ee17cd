// Stock objects: the pens, brushes, fonts and palette of GetStockObject and the 1 x 1
// monochrome bitmap of new memory DCs. All are made on first use, live until process
// exit and are never deleted. The window system's system colour brushes are stock
// objects too (stock_brush.h).
#pragma once

#include "gdi/bitmap.h"
#include "gdi/objects.h"

namespace gdi {

// The object of a GetStockObject index (0..19, 9 excepted), else null.
Object* StockObject(int index);
PenObj* StockPen(int index);
BrushObj* StockBrush(int index);
FontObj* StockFont(int index);
BitmapObj* DefaultBitmap();
PaletteObj* StockPalette();

}  // namespace gdi
