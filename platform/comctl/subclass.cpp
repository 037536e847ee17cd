/*
 * Lets several owners see a window's messages first, through a single replacement window procedure
 * per target. AddMessageHook installs HookedProc on first use and records the procedure it
 * displaced; later calls only extend that target's hook list. HookedProc runs the hooks in the
 * order they were added until one returns true, and otherwise passes the message to the recorded
 * procedure. Removal ends in Release, which undoes the replacement once the list is empty.
 */
#include <vector>

#include "comctl/comctl.h"

namespace comctl {
namespace {

struct Hook {
  HWND owner;
  MessageHook hook;
};

struct Subclassed {
  HWND target;
  WNDPROC previous;
  std::vector<Hook> hooks;
};

std::vector<Subclassed>& Registry() {
  static std::vector<Subclassed> registry;
  return registry;
}

// The pointer goes into the registry's vector, so adding or erasing an entry can invalidate it.
Subclassed* Find(HWND target) {
  for (Subclassed& s : Registry()) {
    if (s.target == target) return &s;
  }
  return nullptr;
}

LRESULT CALLBACK HookedProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Gives the window its procedure back once nothing hooks it, unless another
// subclass sits on top of ours; then we stay in the chain as a plain relay.
void Release(HWND target) {
  auto& registry = Registry();
  for (auto it = registry.begin(); it != registry.end(); ++it) {
    if (it->target != target || !it->hooks.empty()) continue;
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(target, GWLP_WNDPROC)) == HookedProc) {
      SetWindowLongPtrA(target, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->previous));
      registry.erase(it);
    }
    return;
  }
}

LRESULT CALLBACK HookedProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  Subclassed* entry = Find(window);
  if (!entry) return DefWindowProcA(window, message, wparam, lparam);
  // Copied before the hooks run, since one may remove the last hook and so erase this entry, or
  // grow the registry and move it.
  const WNDPROC previous = entry->previous;
  // A hook may add or remove hooks: work on a copy.
  const std::vector<Hook> hooks = entry->hooks;
  for (const Hook& h : hooks) {
    LRESULT result = 0;
    if (h.hook(h.owner, window, message, wparam, lparam, &result)) return result;
  }
  if (message == WM_NCDESTROY) {
    auto& registry = Registry();
    // Dropped with the window, so a later window given the same handle value doesn't inherit these
    // hooks.
    std::erase_if(registry, [&](const Subclassed& s) { return s.target == window; });
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC)) == HookedProc) {
      SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    }
  }
  return CallWindowProcA(previous, window, message, wparam, lparam);
}

}  // namespace

bool AddMessageHook(HWND target, HWND owner, MessageHook hook) {
  if (!IsWindow(target) || !hook) return false;
  Subclassed* entry = Find(target);
  if (!entry) {
    const auto previous =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(target, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HookedProc)));
    if (!previous) return false;
    Registry().push_back(Subclassed{target, previous, {}});
    entry = &Registry().back();
  }
  // Adding the same owner and hook again succeeds without a second entry, so it still runs once
  // per message.
  for (const Hook& h : entry->hooks) {
    if (h.owner == owner && h.hook == hook) return true;
  }
  entry->hooks.push_back(Hook{owner, hook});
  return true;
}

void RemoveMessageHook(HWND target, HWND owner) {
  Subclassed* entry = Find(target);
  if (!entry) return;
  std::erase_if(entry->hooks, [&](const Hook& h) { return h.owner == owner; });
  Release(target);
}

void RemoveMessageHooksOf(HWND owner) {
  // Release can erase from the registry, which would break the loop over it, so the targets are
  // collected first.
  std::vector<HWND> targets;
  for (Subclassed& s : Registry()) {
    const size_t before = s.hooks.size();
    std::erase_if(s.hooks, [&](const Hook& h) { return h.owner == owner; });
    if (s.hooks.size() != before) targets.push_back(s.target);
  }
  for (HWND target : targets) Release(target);
}

}  // namespace comctl
