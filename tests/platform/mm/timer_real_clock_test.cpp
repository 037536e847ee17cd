// The multimedia timer on the real clock: the thread's deadline waits wake it, and no
// event ever runs before its deadline. (A binary of its own: the other timer tests
// switch their process to the virtual clock.)
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "kernel/wake_batch.h"
#include "win32.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TIMER_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TIMER_TEST_SANITIZED 1
#endif
#endif

namespace {

struct Log {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<DWORD> ticks;
};

void CALLBACK Record(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  auto* log = reinterpret_cast<Log*>(user);
  std::lock_guard lock(log->mutex);
  log->ticks.push_back(GetTickCount());
  log->changed.notify_all();
}

std::vector<DWORD> WaitForFirings(Log& log, size_t count) {
  std::unique_lock lock(log.mutex);
  log.changed.wait(lock, [&] { return log.ticks.size() >= count; });
  return log.ticks;
}

TEST(TimerRealClock, PeriodicEventsFireOnTheirThreadAndNeverEarly) {
  Log log;
  const DWORD start = GetTickCount();
  const UINT id = timeSetEvent(3, 1, Record, reinterpret_cast<DWORD_PTR>(&log), TIME_PERIODIC);
  ASSERT_NE(id, 0u);
  const std::vector<DWORD> ticks = WaitForFirings(log, 5);
  EXPECT_EQ(timeKillEvent(id), MMSYSERR_NOERROR);
  for (size_t k = 0; k < 5; ++k) EXPECT_GE(ticks[k] - start, 3 * (k + 1)) << "firing " << k;
}

TEST(TimerRealClock, OneShotFiresOnce) {
  Log log;
  const DWORD start = GetTickCount();
  Log later;
  const UINT once = timeSetEvent(2, 1, Record, reinterpret_cast<DWORD_PTR>(&log), TIME_ONESHOT);
  // A later one-shot marks a point by which the first would have fired again.
  const UINT marker = timeSetEvent(20, 1, Record, reinterpret_cast<DWORD_PTR>(&later), TIME_ONESHOT);
  ASSERT_NE(once, 0u);
  ASSERT_NE(marker, 0u);
  WaitForFirings(later, 1);
  const std::vector<DWORD> ticks = WaitForFirings(log, 1);
  ASSERT_EQ(ticks.size(), 1u);
  EXPECT_GE(ticks[0] - start, 2u);
  EXPECT_EQ(timeKillEvent(once), MMSYSERR_INVALPARAM);
}

std::atomic<int> g_wakes{0};
void CountWake() { ++g_wakes; }

struct WakeLog {
  std::atomic<int> seenInCallback{-1};
  std::atomic<bool> fired{false};
};

// What a callback asks of the GUI thread (posts, invalidations) wakes it once, after
// the callback has returned.
void CALLBACK WakeTwice(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  auto* log = reinterpret_cast<WakeLog*>(user);
  kernel::WakeOrHold(&CountWake);
  kernel::WakeOrHold(&CountWake);
  log->seenInCallback = g_wakes.load();
  log->fired = true;
}

TEST(TimerRealClock, WakesSentFromACallbackGoOnceWhenItReturns) {
  WakeLog log;
  const UINT id = timeSetEvent(1, 1, WakeTwice, reinterpret_cast<DWORD_PTR>(&log), TIME_ONESHOT);
  ASSERT_NE(id, 0u);
  while (g_wakes.load() == 0) std::this_thread::yield();
  // Room for a second wake, which would be wrong, to show.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(log.fired);
  EXPECT_EQ(log.seenInCallback.load(), 0);
  EXPECT_EQ(g_wakes.load(), 1);
}

#ifndef TIMER_TEST_SANITIZED
// In an address space with 4 MiB to spare, where a window's surface still fits but the
// usual 8 MiB thread stack does not, the timer's thread starts and runs its callback.
// Run in a process of its own (the limit stays with it), started before any timer.
void StartATimerWithLittleRoom() {
  long pages = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  if (pages <= 0) _exit(3);
  const rlim_t room = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (4u << 20);
  const rlimit limit{room, room};
  if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(4);
  Log log;
  if (timeSetEvent(1, 1, Record, reinterpret_cast<DWORD_PTR>(&log), TIME_ONESHOT) == 0) _exit(1);
  WaitForFirings(log, 1);
  _exit(0);
}
#endif

TEST(TimerRealClockDeathTest, StartsInAnAddressSpaceTooSmallForADefaultThreadStack) {
#ifdef TIMER_TEST_SANITIZED
  GTEST_SKIP() << "a sanitizer's shadow memory does not fit under an address-space limit";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(StartATimerWithLittleRoom(), ::testing::ExitedWithCode(0), "");
#endif
}

}  // namespace
