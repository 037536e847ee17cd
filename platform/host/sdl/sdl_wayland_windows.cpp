// The stand-in Vulkan loader that SDL takes for Wayland windows without EGL.
#include "host/sdl/sdl_wayland_windows.h"

#include <SDL_vulkan.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace host::sdl {
namespace {

// The loader's own types, as Vulkan's ABI has them.
using VoidFunction = void (*)();
constexpr int32_t kSuccess = 0;
constexpr int32_t kIncomplete = 5;
constexpr int32_t kLayerNotPresent = -6;
struct ExtensionProperties {
  char extensionName[256];
  uint32_t specVersion;
};

struct Extension {
  const char* name;
  uint32_t version;
};
// The instance extensions SDL's Wayland driver requires of a loader, at the versions
// of the Vulkan headers that define them.
constexpr Extension kExtensions[] = {{"VK_KHR_surface", 25}, {"VK_KHR_wayland_surface", 6}};
constexpr uint32_t kExtensionCount = std::size(kExtensions);

// vkEnumerateInstanceExtensionProperties: the count alone without `properties`,
// else as many as fit, VK_INCOMPLETE when not all did. No layer is present. (The
// properties come as an untyped pointer, the one type that every caller's
// declaration of the structure converts to.)
int32_t EnumerateInstanceExtensionProperties(const char* layerName, uint32_t* count, void* list) {
  if (layerName) return kLayerNotPresent;
  auto* properties = static_cast<ExtensionProperties*>(list);
  if (!properties) {
    *count = kExtensionCount;
    return kSuccess;
  }
  const uint32_t written = std::min(*count, kExtensionCount);
  for (uint32_t i = 0; i < written; ++i) {
    properties[i] = {};
    std::strncpy(properties[i].extensionName, kExtensions[i].name, sizeof properties[i].extensionName - 1);
    properties[i].specVersion = kExtensions[i].version;
  }
  *count = written;
  return written < kExtensionCount ? kIncomplete : kSuccess;
}

}  // namespace
}  // namespace host::sdl

// The loader's one entry point, looked up by SDL in the program's exported symbols:
// the extension list, and no instance or device function.
extern "C" __attribute__((visibility("default"))) host::sdl::VoidFunction vkGetInstanceProcAddr(void* instance,
                                                                                                const char* name) {
  if (instance || !name || std::strcmp(name, "vkEnumerateInstanceExtensionProperties") != 0) return nullptr;
  return reinterpret_cast<host::sdl::VoidFunction>(&host::sdl::EnumerateInstanceExtensionProperties);
}

namespace host::sdl {

Uint32 UseWindowsWithoutEgl() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "wayland") != 0) return 0;
  // An empty name opens the program itself, whose exported symbols come first.
  if (SDL_Vulkan_LoadLibrary("") != 0) return 0;
  return SDL_WINDOW_VULKAN;
}

void EndWindowsWithoutEgl() { SDL_Vulkan_UnloadLibrary(); }

}  // namespace host::sdl
