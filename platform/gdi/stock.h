// Stock objects: the pens, brushes, fonts and palette of GetStockObject, the 1 x 1
// monochrome bitmap of new memory DCs, and the system colour brushes. All are made on
// first use, live until process exit and are never deleted.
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

// The stock brush of a system colour index, or null for an index without one.
BrushObj* SysColorBrush(int index);

}  // namespace gdi
