// Modules: the program's own, and the built-in libraries that other parts of the
// stand-in make loadable in place of library files.
#include <cctype>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/out_of_memory.h"
#include "w32x/libraries.h"
#include "win32/kernel.h"

namespace {

// The program's own module, at the classic load address of an executable image.
const HMODULE kProgramModule = reinterpret_cast<HMODULE>(uintptr_t{0x00400000});

// Built-in libraries get handles of their own, 64 KiB apart like loaded images.
constexpr uintptr_t kLibraryBase = 0x10000000;
constexpr uintptr_t kLibraryStride = 0x10000;

struct Library {
  std::string name;  // as NormalName gives it
  void (*onLoad)() = nullptr;
  bool setUp = false;
  unsigned references = 0;
};

struct Registry {
  std::recursive_mutex mutex;  // held through onLoad, which may load another library
  std::vector<Library> libraries;
};

// Never destroyed: libraries may be loaded while the process exits.
Registry& Libraries() {
  static Registry* registry = new Registry;
  return *registry;
}

// A library name as the loader compares it: upper case, ".DLL" added when the name
// has no extension, and a trailing dot meaning "no extension".
std::string NormalName(std::string_view name) {
  std::string normal(name);
  for (char& c : normal) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (!normal.empty() && normal.back() == '.') {
    normal.pop_back();
  } else if (normal.find('.') == std::string::npos) {
    normal += ".DLL";
  }
  return normal;
}

std::optional<size_t> FindByName(const Registry& registry, std::string_view name) {
  const std::string normal = NormalName(name);
  for (size_t i = 0; i < registry.libraries.size(); ++i) {
    if (registry.libraries[i].name == normal) return i;
  }
  return std::nullopt;
}

HMODULE HandleOf(size_t index) { return reinterpret_cast<HMODULE>(kLibraryBase + index * kLibraryStride); }

std::optional<size_t> FindByHandle(const Registry& registry, HMODULE module) {
  const uintptr_t value = reinterpret_cast<uintptr_t>(module);
  if (value < kLibraryBase || (value - kLibraryBase) % kLibraryStride != 0) return std::nullopt;
  const size_t index = (value - kLibraryBase) / kLibraryStride;
  if (index >= registry.libraries.size()) return std::nullopt;
  return index;
}

}  // namespace

namespace w32x {

void RegisterBuiltinLibrary(const char* name, void (*onLoad)()) {
  if (!name || !*name) return;
  Registry& registry = Libraries();
  std::lock_guard lock(registry.mutex);
  if (FindByName(registry, name)) return;
  registry.libraries.push_back(Library{NormalName(name), onLoad});
}

}  // namespace w32x

HMODULE GetModuleHandleA(LPCSTR lpModuleName) try {
  if (!lpModuleName) return kProgramModule;
  Registry& registry = Libraries();
  std::lock_guard lock(registry.mutex);
  const std::optional<size_t> index = FindByName(registry, lpModuleName);
  if (!index || registry.libraries[*index].references == 0) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  return HandleOf(*index);
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

HMODULE LoadLibraryA(LPCSTR lpLibFileName) try {
  if (!lpLibFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Registry& registry = Libraries();
  std::lock_guard lock(registry.mutex);
  const std::optional<size_t> index = FindByName(registry, lpLibFileName);
  if (!index) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  Library& library = registry.libraries[*index];
  ++library.references;
  // Set-up is done once per process: there is no unload step to undo it, so a library
  // loaded again after its last FreeLibrary is not set up twice. It is marked first,
  // so that an onLoad that loads its own library does not recurse.
  if (!library.setUp) {
    library.setUp = true;
    if (void (*onLoad)() = library.onLoad) onLoad();
  }
  return HandleOf(*index);
}
W32_CATCH_OUT_OF_MEMORY(nullptr)

BOOL FreeLibrary(HMODULE hLibModule) {
  Registry& registry = Libraries();
  std::lock_guard lock(registry.mutex);
  const std::optional<size_t> index = FindByHandle(registry, hLibModule);
  if (!index || registry.libraries[*index].references == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  --registry.libraries[*index].references;
  return TRUE;
}

// Built-in libraries export nothing by name: their users call the stand-in directly.
FARPROC GetProcAddress(HMODULE /*hModule*/, LPCSTR /*lpProcName*/) {
  SetLastError(ERROR_PROC_NOT_FOUND);
  return nullptr;
}
