// kernel32's resource functions over the embedded resource tables.
//
// The program is the only module with resources: a module handle of NULL or of
// the program finds them, any other module has none. An HRSRC is the address of
// the table entry; LoadResource's handle is the address of the bytes themselves,
// which LockResource hands back, as the platform does for loaded images.
#include <mutex>
#include <vector>

#include "kernel/out_of_memory.h"
#include "kernel/resource_table.h"
#include "win32/kernel.h"

namespace kernel {
namespace {

struct Table {
  const ResourceEntry* entries;
  size_t count;
};

struct Registry {
  std::mutex mutex;
  std::vector<Table> tables;  // in registration order; lookups go newest first
};

// Never destroyed, so that destructors of other static objects may still look
// resources up during exit.
Registry& TheRegistry() {
  static Registry* registry = new Registry;
  return *registry;
}

// A type or name as the caller gives it: an id in the pointer, "#<decimal id>", or
// a string. A '#' string that is not a 16-bit decimal number names nothing.
struct Key {
  const char* text = nullptr;
  uint16_t id = 0;
  bool valid = true;
};

Key MakeKey(LPCSTR value) {
  Key key;
  if (IS_INTRESOURCE(value)) {
    key.id = LOWORD(value);
    return key;
  }
  if (value[0] != '#') {
    key.text = value;
    return key;
  }
  uint32_t id = 0;
  const char* digit = value + 1;
  for (; *digit >= '0' && *digit <= '9' && id <= 0xFFFF; ++digit) id = id * 10 + static_cast<uint32_t>(*digit - '0');
  key.valid = digit != value + 1 && *digit == '\0' && id <= 0xFFFF;
  key.id = static_cast<uint16_t>(id);
  return key;
}

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool Matches(const Key& key, const char* text, uint16_t id) {
  if (!key.valid) return false;
  if (!key.text) return !text && id == key.id;
  if (!text) return false;
  const char* a = key.text;
  const char* b = text;
  for (; *a && *b; ++a, ++b) {
    if (UpperAscii(*a) != UpperAscii(*b)) return false;
  }
  return *a == *b;
}

bool IsProgramModule(HMODULE module) { return module == nullptr || module == GetModuleHandleA(nullptr); }

// Called with the registry locked.
bool IsRegisteredEntry(const Registry& registry, const ResourceEntry* candidate) {
  for (const Table& table : registry.tables) {
    for (size_t i = 0; i < table.count; ++i) {
      if (&table.entries[i] == candidate) return true;
    }
  }
  return false;
}

// The entry behind an HRSRC, or null (with the last error set) when the module or
// the handle is not one of ours. Called with the registry locked.
const ResourceEntry* EntryOf(const Registry& registry, HMODULE module, HRSRC handle) {
  if (!IsProgramModule(module)) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  const auto* entry = reinterpret_cast<const ResourceEntry*>(handle);
  if (!entry || !IsRegisteredEntry(registry, entry)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return entry;
}

}  // namespace

void RegisterResources(const ResourceEntry* entries, size_t count) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  registry.tables.push_back(Table{entries, count});
}

void UnregisterResources(const ResourceEntry* entries) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  std::erase_if(registry.tables, [entries](const Table& table) { return table.entries == entries; });
}

}  // namespace kernel

using kernel::ResourceEntry;

HRSRC FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) try {
  if (!kernel::IsProgramModule(hModule)) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  const kernel::Key name = kernel::MakeKey(lpName);
  const kernel::Key type = kernel::MakeKey(lpType);
  kernel::Registry& registry = kernel::TheRegistry();
  std::lock_guard lock(registry.mutex);
  bool typeFound = false;
  for (auto table = registry.tables.rbegin(); table != registry.tables.rend(); ++table) {
    for (size_t i = 0; i < table->count; ++i) {
      const ResourceEntry& entry = table->entries[i];
      if (!kernel::Matches(type, entry.type_name, entry.type_id)) continue;
      typeFound = true;
      if (kernel::Matches(name, entry.name, entry.id))
        return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(&entry));
    }
  }
  SetLastError(typeFound ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
  return nullptr;
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo) {
  kernel::Registry& registry = kernel::TheRegistry();
  std::lock_guard lock(registry.mutex);
  const ResourceEntry* entry = kernel::EntryOf(registry, hModule, hResInfo);
  return entry ? const_cast<uint8_t*>(entry->data) : nullptr;
}

LPVOID LockResource(HGLOBAL hResData) {
  if (!hResData) return nullptr;
  kernel::Registry& registry = kernel::TheRegistry();
  std::lock_guard lock(registry.mutex);
  for (const kernel::Table& table : registry.tables) {
    for (size_t i = 0; i < table.count; ++i) {
      if (table.entries[i].data == hResData) return hResData;
    }
  }
  return nullptr;
}

DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo) {
  kernel::Registry& registry = kernel::TheRegistry();
  std::lock_guard lock(registry.mutex);
  const ResourceEntry* entry = kernel::EntryOf(registry, hModule, hResInfo);
  return entry ? entry->size : 0;
}
