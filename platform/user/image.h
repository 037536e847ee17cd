// Icons, cursors and the pictures behind LoadBitmapA, inside the user library.
//
// An icon (or cursor) is a colour image and an AND mask of the same size, kept as
// pixels and as two bitmaps for drawing: a 32-bit display bitmap with the colour
// (XOR) part and a monochrome bitmap with the mask, 1 where the screen shows through.
// DrawIconEx ANDs the mask onto the screen, then XORs the colour onto it.
//
// Icon handles are checked on entry: each names a slot of one table and carries the
// slot's generation, so a destroyed handle, or any other value, is refused. Icons
// that LoadIconA, LoadCursorA and LoadImageA (LR_SHARED) hand out are shared: loaded
// once per module, name and size, and never destroyed. All of this runs on the GUI
// thread.
#pragma once

#include <cstdint>
#include <vector>

#include "win32/gdi.h"
#include "win32/user.h"

namespace user::image {

// Colour and mask of an icon, top row first.
struct IconPixels {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> xrgb;        // 0x00RRGGBB, XORed onto the screen
  std::vector<uint8_t> transparent;  // 1 where the AND mask keeps the screen
};

// Takes the pixels into a new icon; null if the bitmaps cannot be made.
HICON CreateIconFromPixels(IconPixels pixels, bool is_icon, POINT hotspot, bool shared);

// The icon's own size; false for a handle that names no icon.
bool GetIconSize(HICON icon, SIZE* size);
// The icon's pixels (valid until it is destroyed) and hotspot; null for a handle that
// names no icon.
const IconPixels* GetIconPixels(HICON icon, POINT* hotspot);
// The icon is about to be destroyed: the pointer lets go of it (cursor.cpp).
void ForgetCursorImage(HICON icon);

// A 32-bit display bitmap (a DDB) with the given 0x00RRGGBB pixels, top row first.
HBITMAP CreateDisplayBitmap(int width, int height, const uint32_t* xrgb);

// Nearest-neighbour scaling of an icon's pixels to a new size.
IconPixels ScalePixels(const IconPixels& source, int width, int height);

// The pictures the system draws itself. Null for an id it does not have.
IconPixels DrawSystemIcon(WORD id);  // 32 x 32; empty for an unknown id
bool DrawSystemCursor(WORD id, IconPixels* pixels, POINT* hotspot);
HBITMAP CreateSystemBitmap(WORD id);

// The icon and cursor sizes of the display.
int IconWidth();
int IconHeight();
int CursorWidth();
int CursorHeight();

}  // namespace user::image
