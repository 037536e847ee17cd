// Wake batches: a thread that does a piece of work for another thread, such as the
// multimedia timer running a callback, holds back the wakes that the work sends and
// sends each once when the piece ends. A tick that invalidates two windows then wakes
// the GUI thread once, not once for each window with the GUI thread going back to
// sleep in between.
//
// Held wakes are only ever late by the rest of the piece of work: Sleep sends them
// before it blocks, and calls that wait for the woken thread (a SendMessageA from
// another thread) wake it directly.
#pragma once

namespace kernel {

using WakeFunction = void (*)();

// Calls `wake` now, or, inside a batch of the calling thread, once when the batch ends.
void WakeOrHold(WakeFunction wake);

// Sends the wakes that the calling thread holds now.
void SendHeldWakes();

// A batch of the calling thread, for the life of the object. Batches nest; the
// outermost one sends the held wakes.
class WakeBatch {
 public:
  WakeBatch();
  ~WakeBatch();
  WakeBatch(const WakeBatch&) = delete;
  WakeBatch& operator=(const WakeBatch&) = delete;
};

}  // namespace kernel
