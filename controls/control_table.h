// The table that finds records by control id, and its search by window handle.
#pragma once

#include <cstdint>

#include "win32.h"

struct ControlRecord;
struct MenuItemRecord;

// Control records and menu item records draw their ids from one counter and share the
// table. Their layouts differ, so every entry says which kind it holds.
enum class TableEntryKind : uint8_t { Empty, Control, MenuItem };

struct ControlTableEntry {
  TableEntryKind Kind = TableEntryKind::Empty;
  void* Record = nullptr;
};

// Every 12-bit id that a message can carry has an entry.
inline constexpr int32_t ControlTableCapacity = 4096;

// Filled from entry 0 upwards without gaps; nothing is ever removed.
extern ControlTableEntry ControlTable[ControlTableCapacity];

// The last id handed out; -1 before the first.
extern int32_t LastControlId;

// Hands out the next id and enters the record under it. A registration beyond the
// table's capacity writes nothing and ends the program with FatalError(3) ("Array
// index error", exit code 4).
int32_t RegisterTableEntry(TableEntryKind kind, void* record);

// The control record or menu item record with the given id; null for an id at or
// beyond the capacity, an empty entry, or an entry of the other kind.
ControlRecord* ControlAt(uint32_t id);
MenuItemRecord* MenuItemAt(uint32_t id);

// The first registered control record whose Handle is the given window, scanning
// from entry 0 up to the first empty entry or the end of the table; menu items are
// passed over. Null for none, and for a null window (a record whose window is still
// being created, or failed to be, has no window to be found by).
ControlRecord* FindRecordByHandle(HWND window);
