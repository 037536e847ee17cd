/*
 * Hands out consecutive ids for control and menu item records and finds the records again by id or
 * by window handle. The table stores plain pointers, so a registered record must outlive its use
 * through it.
 */
#include "controls/control_table.h"

#include "controls/control_record.h"
#include "controls/menu_item_record.h"
#include "core/fatal_error.h"

ControlTableEntry ControlTable[ControlTableCapacity] = {};
int32_t LastControlId = -1;

namespace {
constexpr int32_t kArrayIndexError = 3;

// The id is unsigned, so a negative one, such as -1 turned into 0xFFFFFFFF, fails the bound check.
void* RecordOfKind(uint32_t id, TableEntryKind kind) {
  if (id >= static_cast<uint32_t>(ControlTableCapacity)) return nullptr;
  const ControlTableEntry& entry = ControlTable[id];
  return entry.Kind == kind ? entry.Record : nullptr;
}
}  // namespace

int32_t RegisterTableEntry(TableEntryKind kind, void* record) {
  // Checked before the counter moves: id 4095 is the last that fits.
  if (LastControlId + 1 >= ControlTableCapacity) FatalError(kArrayIndexError);
  ++LastControlId;
  ControlTable[LastControlId] = {kind, record};
  return LastControlId;
}

ControlRecord* ControlAt(uint32_t id) { return static_cast<ControlRecord*>(RecordOfKind(id, TableEntryKind::Control)); }

MenuItemRecord* MenuItemAt(uint32_t id) {
  return static_cast<MenuItemRecord*>(RecordOfKind(id, TableEntryKind::MenuItem));
}

ControlRecord* FindRecordByHandle(HWND window) {
  if (!window) return nullptr;
  for (const ControlTableEntry& entry : ControlTable) {
    if (entry.Kind == TableEntryKind::Empty) break;
    if (entry.Kind != TableEntryKind::Control) continue;
    auto* record = static_cast<ControlRecord*>(entry.Record);
    if (record->Handle == window) return record;
  }
  return nullptr;
}
