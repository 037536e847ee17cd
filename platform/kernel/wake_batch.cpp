// The wakes a thread holds: a few distinct functions, each sent once.
#include "kernel/wake_batch.h"

#include <array>
#include <cstddef>

namespace kernel {
namespace {

struct Held {
  int depth = 0;
  std::array<WakeFunction, 4> wakes{};
  size_t count = 0;
};

thread_local Held t_held;

}  // namespace

void WakeOrHold(WakeFunction wake) {
  Held& held = t_held;
  if (held.depth == 0) {
    wake();
    return;
  }
  for (size_t i = 0; i < held.count; ++i) {
    if (held.wakes[i] == wake) return;
  }
  if (held.count == held.wakes.size()) {
    wake();  // more kinds of wake than a batch keeps: this one goes at once
    return;
  }
  held.wakes[held.count++] = wake;
}

void SendHeldWakes() {
  Held& held = t_held;
  // Taken out first: a wake function may itself send wakes.
  const std::array<WakeFunction, 4> wakes = held.wakes;
  const size_t count = held.count;
  held.count = 0;
  for (size_t i = 0; i < count; ++i) wakes[i]();
}

WakeBatch::WakeBatch() { ++t_held.depth; }

WakeBatch::~WakeBatch() {
  if (--t_held.depth == 0) SendHeldWakes();
}

}  // namespace kernel
