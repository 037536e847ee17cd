// Forced GlobalAlloc failures and the handle-table view (w32x/memory_faults.h), for
// test builds only: the fault hook registers itself with the kernel's global memory
// when the program starts, so a test program has it from its first allocation on,
// and a program built without this file has no such hook at all.
#include "w32x/memory_faults.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>

#include "kernel/global_memory_hook.h"

namespace {

struct FaultPlan {
  std::mutex mutex;
  bool environmentRead = false;
  long long countdown = -1;  // allocations left before the forced failure; -1 none
};

FaultPlan& Plan() {
  // Never destroyed: another thread may still allocate while the process exits.
  static FaultPlan* plan = new FaultPlan;
  return *plan;
}

// Caller holds the plan's mutex.
void ReadEnvironment(FaultPlan& plan) {
  if (plan.environmentRead) return;
  plan.environmentRead = true;
  const char* text = std::getenv("VELDRAW_FAIL_GLOBALALLOC");
  if (text == nullptr || *text == '\0') return;
  char* end = nullptr;
  errno = 0;
  const long long n = std::strtoll(text, &end, 10);
  if (*end == '\0' && errno == 0 && n >= 0) plan.countdown = n;
}

// The kernel's fault hook: counts one allocation; true for the one that must fail.
bool CountAllocation() {
  FaultPlan& plan = Plan();
  std::lock_guard lock(plan.mutex);
  ReadEnvironment(plan);
  if (plan.countdown < 0) return false;
  if (plan.countdown == 0) {
    plan.countdown = -1;
    return true;
  }
  --plan.countdown;
  return false;
}

[[maybe_unused]] const bool g_registered = (kernel::SetGlobalAllocFaultHook(&CountAllocation), true);

}  // namespace

namespace w32x {

void FailGlobalAllocAfter(int n) {
  FaultPlan& plan = Plan();
  std::lock_guard lock(plan.mutex);
  plan.environmentRead = true;
  plan.countdown = n < 0 ? -1 : n;
}

std::size_t GlobalLiveBlockCount() { return kernel::GlobalObjectCount(); }

SIZE_T GlobalRequestedSize(HGLOBAL hMem) { return kernel::GlobalObjectRequestedBytes(hMem); }

}  // namespace w32x
