// kernel32 global memory: GlobalAlloc and the calls on its handles.
//
// Every object lives in one handle table. A GMEM_FIXED object's handle is its pointer,
// as on the platform; a GMEM_MOVEABLE object gets a handle of its own that is never a
// pointer and reaches its bytes only through GlobalLock, which counts the locks. Every
// call looks its handle up first: a handle that is not in the table (never issued, or
// already freed) fails with ERROR_INVALID_HANDLE and changes nothing.
//
// Choices where the documentation is silent:
// - Sizes: GlobalSize reports the request rounded up to a multiple of 8, the
//   platform's allocation granularity, and the caller may use all of it. No object
//   holds more than kMaxObjectBytes, so every size fits a signed 32-bit field; larger
//   requests fail with ERROR_NOT_ENOUGH_MEMORY.
// - Moving: growing beyond the storage an object already owns always moves it to new
//   storage where moving is allowed (an unlocked moveable object, or GMEM_MOVEABLE in
//   the reallocation's flags) and fails otherwise. Shrinking, and growing back within
//   the storage owned, stay in place. A caller that keeps a stale pointer across a
//   growth is thus caught every time, not by chance.
// - GMEM_ZEROINIT on a reallocation zero-fills every byte between the old and the new
//   GlobalSize.
// - Zero bytes: a moveable object of 0 bytes is discarded (GlobalAlloc of 0, or
//   GlobalReAlloc to 0): its handle stays valid, GlobalLock gives NULL with
//   ERROR_DISCARDED, GlobalSize 0, GlobalFlags GMEM_DISCARDED and a lock count of 0; a
//   later reallocation gives it storage again. A fixed object of 0 bytes keeps a
//   pointer of its own, which GlobalLock returns.
// - Flags: bits outside the documented ones fail with ERROR_INVALID_PARAMETER.
//   GMEM_MODIFY changes no attribute (discardability is obsolete and ignored) and
//   returns the handle; turning a fixed object into a moveable one is refused with
//   ERROR_INVALID_PARAMETER.
// - The lock count saturates instead of wrapping; GlobalFlags shows at most 255.
// - GlobalFree(NULL) does nothing and returns NULL.
//
// Every call is thread-safe: one mutex guards the table. What a caller does with the
// bytes it has locked is its own business.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <unordered_map>

#include "kernel/global_memory_hook.h"
#include "kernel/out_of_memory.h"
#include "w32x/check.h"
#include "win32/kernel.h"

namespace {

constexpr SIZE_T kGranularity = 8;
constexpr SIZE_T kMaxObjectBytes = 0x7FFFFFF8;

constexpr UINT kObsoleteFlags =
    GMEM_NOCOMPACT | GMEM_NODISCARD | GMEM_DISCARDABLE | GMEM_LOWER | GMEM_DDESHARE | GMEM_NOTIFY;
constexpr UINT kAllocFlags = GMEM_MOVEABLE | GMEM_ZEROINIT | kObsoleteFlags;
constexpr UINT kReAllocFlags = kAllocFlags | GMEM_MODIFY;

// Moveable handles carry 4 in their low three bits, where no fixed object's pointer
// (aligned to at least 8) has anything, so the two kinds never collide in the table.
constexpr uintptr_t kMoveableTag = 4;
static_assert(alignof(std::max_align_t) >= kGranularity);

struct GlobalObject {
  std::byte* storage = nullptr;  // null only for a discarded moveable object
  SIZE_T storageBytes = 0;       // what the storage holds, at least usableBytes
  SIZE_T usableBytes = 0;        // GlobalSize
  SIZE_T requestedBytes = 0;
  uint32_t lockCount = 0;  // stays 0 for fixed objects
  bool moveable = false;
};

struct GlobalMemory {
  std::mutex mutex;
  std::unordered_map<uintptr_t, GlobalObject> objects;
  uintptr_t nextSerial = 1;
  kernel::GlobalAllocFaultHook faultHook = nullptr;  // tests only
};

GlobalMemory& Memory() {
  // Never destroyed: another thread may still use global memory while the process exits.
  static GlobalMemory* memory = new GlobalMemory;
  return *memory;
}

SIZE_T RoundUp(SIZE_T bytes) { return (bytes + kGranularity - 1) & ~(kGranularity - 1); }

std::byte* AllocateStorage(SIZE_T bytes) {
  // One byte at least, so that an empty fixed object still has a pointer of its own.
  return static_cast<std::byte*>(std::malloc(bytes == 0 ? 1 : bytes));
}

uintptr_t Key(HGLOBAL handle) { return reinterpret_cast<uintptr_t>(handle); }

HGLOBAL Fail(DWORD error) {
  SetLastError(error);
  return nullptr;
}

// Asks the fault hook whether this allocation or reallocation must fail. Caller holds
// the mutex.
bool ForcedFailure(GlobalMemory& memory) { return memory.faultHook != nullptr && memory.faultHook(); }

void Discard(GlobalObject& object) {
  std::free(object.storage);
  object.storage = nullptr;
  object.storageBytes = 0;
  object.usableBytes = 0;
  object.requestedBytes = 0;
  object.lockCount = 0;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes) try {
  if ((uFlags & ~kAllocFlags) != 0) return Fail(ERROR_INVALID_PARAMETER);
  GlobalMemory& memory = Memory();
  std::lock_guard lock(memory.mutex);
  if (ForcedFailure(memory) || dwBytes > kMaxObjectBytes) return Fail(ERROR_NOT_ENOUGH_MEMORY);

  GlobalObject object;
  object.moveable = (uFlags & GMEM_MOVEABLE) != 0;
  if (!(object.moveable && dwBytes == 0)) {
    object.usableBytes = RoundUp(dwBytes);
    object.storageBytes = object.usableBytes;
    object.requestedBytes = dwBytes;
    object.storage = AllocateStorage(object.storageBytes);
    if (object.storage == nullptr) return Fail(ERROR_NOT_ENOUGH_MEMORY);
    if (uFlags & GMEM_ZEROINIT) std::memset(object.storage, 0, object.usableBytes);
  }

  const uintptr_t key =
      object.moveable ? (memory.nextSerial++ << 3) | kMoveableTag : reinterpret_cast<uintptr_t>(object.storage);
  try {
    // A live key issued twice would give two objects one handle.
    const bool fresh = memory.objects.emplace(key, object).second;
    VELDRAW_CHECK(fresh);
  } catch (const std::bad_alloc&) {
    std::free(object.storage);
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
  return reinterpret_cast<HGLOBAL>(key);
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

HGLOBAL GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags) try {
  if ((uFlags & ~kReAllocFlags) != 0) return Fail(ERROR_INVALID_PARAMETER);
  GlobalMemory& memory = Memory();
  std::lock_guard lock(memory.mutex);
  const auto it = memory.objects.find(Key(hMem));
  if (it == memory.objects.end()) return Fail(ERROR_INVALID_HANDLE);
  GlobalObject& object = it->second;

  if (uFlags & GMEM_MODIFY) {
    if (!object.moveable && (uFlags & GMEM_MOVEABLE)) return Fail(ERROR_INVALID_PARAMETER);
    return hMem;
  }
  if (ForcedFailure(memory) || dwBytes > kMaxObjectBytes) return Fail(ERROR_NOT_ENOUGH_MEMORY);

  if (object.moveable && dwBytes == 0) {
    Discard(object);
    return hMem;
  }

  const SIZE_T usable = RoundUp(dwBytes);
  const bool zeroFill = (uFlags & GMEM_ZEROINIT) != 0;
  if (object.storage != nullptr && usable <= object.storageBytes) {
    if (zeroFill && usable > object.usableBytes) {
      std::memset(object.storage + object.usableBytes, 0, usable - object.usableBytes);
    }
    object.usableBytes = usable;
    object.requestedBytes = dwBytes;
    return hMem;
  }

  const bool mayMove =
      object.storage == nullptr || (object.moveable && object.lockCount == 0) || (uFlags & GMEM_MOVEABLE) != 0;
  if (!mayMove) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  std::byte* storage = AllocateStorage(usable);
  if (storage == nullptr) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  if (object.storage != nullptr) std::memcpy(storage, object.storage, object.usableBytes);
  if (zeroFill) std::memset(storage + object.usableBytes, 0, usable - object.usableBytes);
  std::free(object.storage);
  object.storage = storage;
  object.storageBytes = usable;
  object.usableBytes = usable;
  object.requestedBytes = dwBytes;
  if (object.moveable) return hMem;

  // A fixed object's handle is its pointer, so the move gives it a new key.
  auto node = memory.objects.extract(it);
  node.key() = reinterpret_cast<uintptr_t>(storage);
  const bool fresh = memory.objects.insert(std::move(node)).inserted;
  VELDRAW_CHECK(fresh);
  return reinterpret_cast<HGLOBAL>(storage);
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

SIZE_T GlobalSize(HGLOBAL hMem) {
  GlobalMemory& memory = Memory();
  std::lock_guard lock(memory.mutex);
  const auto it = memory.objects.find(Key(hMem));
  if (it == memory.objects.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return it->second.usableBytes;
}

LPVOID GlobalLock(HGLOBAL hMem) {
  GlobalMemory& memory = Memory();
  std::lock_guard lock(memory.mutex);
  const auto it = memory.objects.find(Key(hMem));
  if (it == memory.objects.end()) return Fail(ERROR_INVALID_HANDLE);
  GlobalObject& object = it->second;
  if (!object.moveable) return object.storage;
  if (object.storage == nullptr) return Fail(ERROR_DISCARDED);
  if (object.lockCount < std::numeric_limits<uint32_t>::max()) ++object.lockCount;
  return object.storage;
}

BOOL GlobalUnlock(HGLOBAL hMem) {
  GlobalMemory& memory = Memory();
  std::lock_guard lock(memory.mutex);
  const auto it = memory.objects.find(Key(hMem));
  if (it == memory.objects.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  GlobalObject& object = it->second;
  if (!object.moveable) return TRUE;
  if (object.lockCount == 0) {
    SetLastError(ERROR_NOT_LOCKED);
    return FALSE;
  }
  if (--object.lockCount > 0) return TRUE;
  SetLastError(ERROR_SUCCESS);
  return FALSE;
}

HGLOBAL GlobalFree(HGLOBAL hMem) {
  if (hMem == nullptr) return nullptr;
  GlobalMemory& memory = Memory();
  std::lock_guard lock(memory.mutex);
  const auto it = memory.objects.find(Key(hMem));
  if (it == memory.objects.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return hMem;
  }
  std::free(it->second.storage);
  memory.objects.erase(it);
  return nullptr;
}

UINT GlobalFlags(HGLOBAL hMem) {
  GlobalMemory& memory = Memory();
  std::lock_guard lock(memory.mutex);
  const auto it = memory.objects.find(Key(hMem));
  if (it == memory.objects.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return GMEM_INVALID_HANDLE;
  }
  const GlobalObject& object = it->second;
  if (!object.moveable) return 0;
  if (object.storage == nullptr) return GMEM_DISCARDED;
  return object.lockCount < GMEM_LOCKCOUNT ? object.lockCount : GMEM_LOCKCOUNT;
}

namespace kernel {

void SetGlobalAllocFaultHook(GlobalAllocFaultHook hook) {
  GlobalMemory& memory = Memory();
  std::lock_guard lock(memory.mutex);
  memory.faultHook = hook;
}

std::size_t GlobalObjectCount() {
  GlobalMemory& memory = Memory();
  std::lock_guard lock(memory.mutex);
  return memory.objects.size();
}

SIZE_T GlobalObjectRequestedBytes(HGLOBAL hMem) {
  GlobalMemory& memory = Memory();
  std::lock_guard lock(memory.mutex);
  const auto it = memory.objects.find(Key(hMem));
  return it == memory.objects.end() ? 0 : it->second.requestedBytes;
}

}  // namespace kernel
