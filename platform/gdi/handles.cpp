// The handle table. A handle is a 32-bit value:
//
//   bits  0..15  slot index (1..65535; 0 is never used, so no handle is null)
//   bits 16..19  kind (the OBJ_ code)
//   bit  20      stock object
//   bits 21..31  generation of the slot, advanced each time the slot is freed
//
// Freed slots are reused oldest first, and only once enough of them are waiting, so a
// handle kept after DeleteObject stays invalid for a long time (about two million
// deletions) instead of naming the next object created.
#include "gdi/handles.h"

#include <deque>
#include <mutex>
#include <vector>

#include "w32x/check.h"
#include "w32x/gdi_debug.h"

namespace gdi {
namespace {

constexpr uint32_t kIndexMask = 0xFFFF;
constexpr int kKindShift = 16;
constexpr uint32_t kKindMask = 0xF;
constexpr uint32_t kStockBit = 1u << 20;
constexpr int kGenerationShift = 21;
constexpr uint32_t kGenerationMask = 0x7FF;
constexpr size_t kMaxSlots = 0xFFFF;
constexpr size_t kReuseDelay = 1024;

struct Slot {
  std::unique_ptr<Object> object;
  uint32_t generation = 0;
};

struct Table {
  std::mutex lock;
  std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stays empty
  std::deque<uint32_t> free;
  int live[16] = {};
  int liveTotal = 0;
};

Table& TheTable() {
  // Never destroyed: objects may still be looked up while other statics go away.
  static Table* table = new Table;
  return *table;
}

uint32_t ValueOf(HGDIOBJ handle) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)); }

// The slot a handle names, if the handle is well formed and current. Lock held.
Slot* Find(Table& table, HGDIOBJ handle) {
  uintptr_t raw = reinterpret_cast<uintptr_t>(handle);
  if (raw == 0 || raw > 0xFFFFFFFFu) return nullptr;
  uint32_t value = static_cast<uint32_t>(raw);
  uint32_t index = value & kIndexMask;
  if (index == 0 || index >= table.slots.size()) return nullptr;
  Slot& slot = table.slots[index];
  if (!slot.object || slot.object->handle != handle) return nullptr;
  return &slot;
}

}  // namespace

HGDIOBJ Register(std::unique_ptr<Object> object) {
  VELDRAW_CHECK(object);
  Table& table = TheTable();
  std::lock_guard<std::mutex> guard(table.lock);
  uint32_t index;
  if (!table.free.empty() && (table.free.size() >= kReuseDelay || table.slots.size() >= kMaxSlots + 1)) {
    index = table.free.front();
    table.free.pop_front();
  } else if (table.slots.size() < kMaxSlots + 1) {
    index = static_cast<uint32_t>(table.slots.size());
    table.slots.emplace_back();
  } else {
    return nullptr;
  }
  Slot& slot = table.slots[index];
  // A slot on the free list that still held an object would free it while its handle
  // is in use.
  VELDRAW_CHECK(!slot.object);
  uint32_t kind = static_cast<uint32_t>(object->kind) & kKindMask;
  uint32_t value = index | (kind << kKindShift) | (object->stock ? kStockBit : 0) |
                   ((slot.generation & kGenerationMask) << kGenerationShift);
  HGDIOBJ handle = reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(value));
  object->handle = handle;
  if (!object->stock) {
    table.live[kind]++;
    table.liveTotal++;
  }
  slot.object = std::move(object);
  return handle;
}

Object* Lookup(HGDIOBJ handle) {
  Table& table = TheTable();
  std::lock_guard<std::mutex> guard(table.lock);
  Slot* slot = Find(table, handle);
  return slot ? slot->object.get() : nullptr;
}

Object* Lookup(HGDIOBJ handle, Kind kind) {
  uint32_t value = ValueOf(handle);
  if (((value >> kKindShift) & kKindMask) != static_cast<uint32_t>(kind)) return nullptr;
  return Lookup(handle);
}

void Release(HGDIOBJ handle) {
  Table& table = TheTable();
  std::unique_ptr<Object> doomed;
  {
    std::lock_guard<std::mutex> guard(table.lock);
    Slot* slot = Find(table, handle);
    if (!slot || slot->object->stock) return;
    doomed = std::move(slot->object);
    slot->generation = (slot->generation + 1) & kGenerationMask;
    uint32_t index = ValueOf(handle) & kIndexMask;
    table.free.push_back(index);
    table.live[static_cast<uint32_t>(doomed->kind) & kKindMask]--;
    table.liveTotal--;
  }
  // Destroyed outside the lock: a bitmap's destructor frees its pixels.
  doomed.reset();
}

int LiveObjects(int kind) {
  Table& table = TheTable();
  std::lock_guard<std::mutex> guard(table.lock);
  if (kind == 0) return table.liveTotal;
  if (kind == OBJ_MEMDC) kind = OBJ_DC;
  if (kind < 0 || kind >= 16) return 0;
  return table.live[kind];
}

}  // namespace gdi

namespace w32x {

int GdiLiveObjectCount(UINT objType) { return gdi::LiveObjects(static_cast<int>(objType)); }

}  // namespace w32x
