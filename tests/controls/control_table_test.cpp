// The control table: ids from one counter, entries of two kinds, lookups by id that
// never reach past the table, and the search by window handle.
#include <gtest/gtest.h>

#include <cstddef>

#include "controls/control_record.h"
#include "controls/control_table.h"
#include "controls/menu_item_record.h"

namespace {

HWND FakeWindow(uintptr_t n) { return reinterpret_cast<HWND>(n); }

TEST(ControlTable, HandsOutIdsFromZeroForBothKinds) {
  static ControlRecord form, label;
  static MenuItemRecord item;
  EXPECT_EQ(LastControlId, -1);
  EXPECT_EQ(RegisterTableEntry(TableEntryKind::Control, &form), 0);
  EXPECT_EQ(RegisterTableEntry(TableEntryKind::MenuItem, &item), 1);
  EXPECT_EQ(RegisterTableEntry(TableEntryKind::Control, &label), 2);
  EXPECT_EQ(LastControlId, 2);
  EXPECT_EQ(ControlAt(0), &form);
  EXPECT_EQ(ControlAt(2), &label);
  EXPECT_EQ(MenuItemAt(1), &item);
  // An entry of the other kind, an empty entry and ids at or past the capacity find
  // nothing.
  EXPECT_EQ(ControlAt(1), nullptr);
  EXPECT_EQ(MenuItemAt(0), nullptr);
  EXPECT_EQ(ControlAt(3), nullptr);
  for (uint32_t id : {4095u, 4096u, 65535u, 0xFFFFFFFFu}) {
    EXPECT_EQ(ControlAt(id), nullptr) << id;
    EXPECT_EQ(MenuItemAt(id), nullptr) << id;
  }
}

TEST(ControlTable, SearchByHandlePassesMenuItemsAndEndsAtTheFirstEmptyEntry) {
  static ControlRecord a, b, late;
  static MenuItemRecord item;
  a.Handle = FakeWindow(0x10);
  b.Handle = FakeWindow(0x20);
  late.Handle = FakeWindow(0x30);
  // A menu item's cch (and the padding after it) lies where a control record keeps its
  // Handle: read as a control record, this item would be the window 0x20.
  static_assert(offsetof(MenuItemRecord, cch) == offsetof(ControlRecord, Handle));
  item.cch = 0x20;
  RegisterTableEntry(TableEntryKind::Control, &a);
  RegisterTableEntry(TableEntryKind::MenuItem, &item);
  RegisterTableEntry(TableEntryKind::Control, &b);
  ControlTable[5] = {TableEntryKind::Control, &late};  // beyond a gap: never reached
  EXPECT_EQ(FindRecordByHandle(FakeWindow(0x10)), &a);
  EXPECT_EQ(FindRecordByHandle(FakeWindow(0x20)), &b);
  EXPECT_EQ(FindRecordByHandle(FakeWindow(0x30)), nullptr);
  EXPECT_EQ(FindRecordByHandle(FakeWindow(0x40)), nullptr);
  EXPECT_EQ(FindRecordByHandle(nullptr), nullptr);
}

TEST(ControlTable, SearchOfAFullTableStopsAtItsEnd) {
  static ControlRecord records[ControlTableCapacity];
  for (ControlRecord& r : records) RegisterTableEntry(TableEntryKind::Control, &r);
  EXPECT_EQ(LastControlId, ControlTableCapacity - 1);
  records[ControlTableCapacity - 1].Handle = FakeWindow(0x99);
  EXPECT_EQ(FindRecordByHandle(FakeWindow(0x99)), &records[ControlTableCapacity - 1]);
  EXPECT_EQ(FindRecordByHandle(FakeWindow(0x98)), nullptr);
}

TEST(MenuItemRecord, HandlerTravelsInTheItemData) {
  static int calls = 0;
  MenuItemRecord item;
  EXPECT_EQ(MenuItemHandler(item), nullptr);
  item.dwItemData = reinterpret_cast<ULONG_PTR>(+[] { ++calls; });
  MenuItemHandler(item)();
  EXPECT_EQ(calls, 1);
}

}  // namespace
