// Resource scripts on arbitrary text, and the loaders on arbitrary resources.
//
// The input is compiled as a script (it may include itself; other files do not
// exist). Whatever compiles is registered as the program's resources, and every menu,
// string and accelerator table in it must load: the compiler's templates are what the
// loaders read. Then the raw input is given to the loaders as a menu, a string block
// and an accelerator table, which they must refuse or read within its bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kernel/resource_table.h"
#include "script.h"
#include "w32x/check.h"
#include "w32x/testing.h"
#include "win32.h"

namespace {

constexpr uint16_t kRtMenu = 4;
constexpr uint16_t kRtString = 6;
constexpr uint16_t kRtAccelerator = 9;

struct Registered {
  std::vector<kernel::ResourceEntry> entries;
  ~Registered() {
    if (!entries.empty()) kernel::UnregisterResources(entries.data());
  }
};

LPCSTR NameOf(const kernel::ResourceEntry& e) { return e.name ? e.name : MAKEINTRESOURCEA(e.id); }

void LoadEverything(const std::vector<kernel::ResourceEntry>& entries, bool compiled) {
  char buffer[8];
  for (const kernel::ResourceEntry& e : entries) {
    if (e.type_name) continue;
    if (e.type_id == kRtMenu) {
      const HMENU menu = LoadMenuA(nullptr, NameOf(e));
      if (compiled) VELDRAW_CHECK(menu != nullptr);
      if (menu) VELDRAW_CHECK(DestroyMenu(menu));
    } else if (e.type_id == kRtString && !e.name) {
      for (UINT i = 0; i < 16; ++i) {
        const int length = LoadStringA(nullptr, (e.id - 1u) * 16 + i, buffer, sizeof buffer);
        VELDRAW_CHECK(length >= 0 && length < static_cast<int>(sizeof buffer) && buffer[length] == '\0');
      }
    } else if (e.type_id == kRtAccelerator) {
      const HACCEL accel = LoadAcceleratorsA(nullptr, NameOf(e));
      if (compiled) VELDRAW_CHECK(accel != nullptr);
      if (accel) {
        // No more entries than the resource holds records.
        VELDRAW_CHECK(CopyAcceleratorTableA(accel, nullptr, 0) <= static_cast<int>(e.size / 8));
        VELDRAW_CHECK(DestroyAcceleratorTable(accel));
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string script(reinterpret_cast<const char*>(data), size);
  const rescomp::FileReader read = [&](const std::string& path) -> std::optional<std::vector<uint8_t>> {
    if (path != "fuzz.rc") return std::nullopt;
    return std::vector<uint8_t>(script.begin(), script.end());
  };
  const rescomp::Compiled out = rescomp::CompileScript("fuzz.rc", {}, read);
  if (out.ok) {
    Registered registered;
    for (const rescomp::Resource& r : out.resources) {
      registered.entries.push_back(kernel::ResourceEntry{r.typeName.empty() ? nullptr : r.typeName.c_str(), r.type,
                                                         r.name.text.empty() ? nullptr : r.name.text.c_str(), r.name.id,
                                                         r.bytes.data(), static_cast<uint32_t>(r.bytes.size())});
    }
    if (!registered.entries.empty()) {
      kernel::RegisterResources(registered.entries.data(), registered.entries.size());
      LoadEverything(registered.entries, true);
    }
  } else {
    VELDRAW_CHECK(out.error.rfind("fuzz.rc:", 0) == 0);
  }

  // The raw bytes, copied so that the loaders' reads past them are caught.
  const std::vector<uint8_t> raw(data, data + size);
  Registered registered;
  registered.entries = {{nullptr, kRtMenu, "RAW", 0, raw.data(), static_cast<uint32_t>(raw.size())},
                        {nullptr, kRtString, nullptr, 1, raw.data(), static_cast<uint32_t>(raw.size())},
                        {nullptr, kRtAccelerator, "RAW", 0, raw.data(), static_cast<uint32_t>(raw.size())}};
  kernel::RegisterResources(registered.entries.data(), registered.entries.size());
  LoadEverything(registered.entries, false);
  return 0;
}
