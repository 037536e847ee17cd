// The exit hooks' registry (exit_hooks.h). A fixed table, so that registering needs no
// allocation and the exit path none either.
#include "kernel/exit_hooks.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace kernel {
namespace {

constexpr size_t kMaxHooks = 8;

struct ExitHooks {
  std::mutex mutex;
  std::array<ExitHook, kMaxHooks> hooks{};
  size_t count = 0;
};

ExitHooks& Hooks() {
  // Never destroyed: a thread may register or exit while static objects go away.
  static ExitHooks* hooks = new ExitHooks;
  return *hooks;
}

}  // namespace

void AddExitHook(ExitHook hook) {
  ExitHooks& h = Hooks();
  std::lock_guard lock(h.mutex);
  for (size_t i = 0; i < h.count; ++i) {
    if (h.hooks[i] == hook) return;
  }
  if (h.count == kMaxHooks) {
    std::fputs("AddExitHook: too many exit hooks\n", stderr);
    std::abort();
  }
  h.hooks[h.count++] = hook;
}

void RunExitHooks() {
  ExitHooks& h = Hooks();
  std::array<ExitHook, kMaxHooks> hooks;
  size_t count;
  {
    // The hooks run without the lock: one may wait for a thread that registers.
    std::lock_guard lock(h.mutex);
    hooks = h.hooks;
    count = h.count;
  }
  while (count > 0) hooks[--count]();
}

}  // namespace kernel
