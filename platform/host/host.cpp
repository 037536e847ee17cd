// The one place that picks a host.
#include <atomic>

#include "host/host.h"
#include "host/sdl/sdl_new_host.h"

namespace host {
namespace {

std::atomic<Host*> g_installed{nullptr};

}  // namespace

Host& CurrentHost() {
  if (Host* installed = g_installed.load()) return *installed;
  // Never destroyed: other threads may wake it while the process exits.
  static Host* sdl = sdl::NewSdlHost();
  return *sdl;
}

void SetHost(Host* host) { g_installed.store(host); }

}  // namespace host
