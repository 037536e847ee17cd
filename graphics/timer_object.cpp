/*
 * Starts or kills a multimedia timer from the current object's fields, storing Enabled before
 * either system call.
 */
#include "graphics/timer_object.h"

#include "controls/object_pointers.h"
#include "core/process_context.h"

void SetTimerEnabled(int32_t enabled) {
  TimerObject& t = CurrentAs<TimerObject>();
  // The timer's own handler may read these fields: store them whole.
  std::atomic_ref<int32_t>(t.Enabled).store(enabled, std::memory_order_relaxed);
  if (enabled != 0) {
    // A failed start returns 0, which is stored as the id.
    const MMRESULT id =
        timeSetEvent(t.Interval, t.Resolution, t.Callback, reinterpret_cast<DWORD_PTR>(AppInstance), t.EventType);
    std::atomic_ref<uint32_t>(t.TimerId).store(id, std::memory_order_relaxed);
  } else {
    timeKillEvent(t.TimerId);
  }
}
