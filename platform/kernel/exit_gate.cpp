#include "kernel/exit_gate.h"

#include <unistd.h>

#include <atomic>

namespace kernel {
namespace {

// The id of the thread that ends the process, 0 while none does.
std::atomic<pid_t> g_exitingThread{0};

}  // namespace

bool BeginProcessExit() {
  pid_t none = 0;
  return g_exitingThread.compare_exchange_strong(none, gettid());
}

bool AnotherThreadExits() {
  const pid_t exiting = g_exitingThread.load(std::memory_order_acquire);
  return exiting != 0 && exiting != gettid();
}

void ParkForExit() {
  // Only a signal ends pause(); the exiting thread's _exit ends the process instead.
  for (;;) pause();
}

}  // namespace kernel
