// The GDI handle table. Every pen, brush, font, bitmap, palette and DC lives in one
// slot of it; a handle names the slot, the kind of object and the slot's generation,
// so a null, stale or wrong-kind handle finds nothing and the call that got it fails
// without changing anything.
//
// GDI objects belong to the GUI thread. The table takes a lock on every operation all
// the same, so that a misbehaving caller on another thread cannot corrupt it; the
// objects themselves are not protected.
#pragma once

#include <cstdint>
#include <memory>

#include "win32/gdi.h"

namespace gdi {

// Values are the OBJ_ codes of GetObjectType (a DC reports OBJ_MEMDC when it is one).
enum class Kind : uint8_t {
  Pen = OBJ_PEN,
  Brush = OBJ_BRUSH,
  Dc = OBJ_DC,
  Palette = OBJ_PAL,
  Font = OBJ_FONT,
  Bitmap = OBJ_BITMAP,
  Region = OBJ_REGION
};

struct Object {
  explicit Object(Kind k) : kind(k) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  const Kind kind;
  HGDIOBJ handle = nullptr;
  // Stock objects are shared, never deleted, and named in recordings by stockName.
  bool stock = false;
  const char* stockName = nullptr;
  // DC states, current or saved, that hold this object. DeleteObject refuses while
  // it is not 0.
  int selections = 0;
};

// Takes ownership and returns the new handle, or null when the table is full.
HGDIOBJ Register(std::unique_ptr<Object> object);

// The object behind a handle; null for a null, stale or foreign handle.
Object* Lookup(HGDIOBJ handle);
// The same, and null as well when the object is of another kind.
Object* Lookup(HGDIOBJ handle, Kind kind);

template <class T>
T* LookupAs(HGDIOBJ handle) {
  return static_cast<T*>(Lookup(handle, T::kKind));
}

// Frees the slot and destroys the object. The caller has checked that it may go.
void Release(HGDIOBJ handle);

// Live objects that are not stock objects, of one kind or (kind 0) of every kind.
int LiveObjects(int kind);

}  // namespace gdi
