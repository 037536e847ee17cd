// Global memory: handles, locks, sizes, zero-filling, moving, bad handles and forced
// failures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "w32x/memory_faults.h"
#include "win32.h"

namespace {

// Checks the GlobalAlloc family through its public calls and a few w32x hooks that count live
// blocks, report requested sizes and force failures. Most tests allocate, lock to reach the bytes,
// write a pattern, resize or free, and then compare bytes and the last error. The fixture compares
// the number of live blocks before and after a test, so a test must free whatever it allocates.
// The environment tests stay outside the fixture and allocate in child processes, whose exit code
// carries the result.
bool AllBytesAre(const void* bytes, size_t count, unsigned char value) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (size_t i = 0; i < count; ++i) {
    if (p[i] != value) return false;
  }
  return true;
}

class GlobalMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    // Forced failure is process-wide state. Passing -1 cancels a count that an earlier test may
    // have left armed.
    w32x::FailGlobalAllocAfter(-1);
    baseline_ = w32x::GlobalLiveBlockCount();
  }
  void TearDown() override { EXPECT_EQ(w32x::GlobalLiveBlockCount(), baseline_) << "leaked objects"; }

  size_t baseline_ = 0;
};

TEST_F(GlobalMemory, MoveableHandleIsNotThePointerAndLocksAreCounted) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 32);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(w32x::GlobalLiveBlockCount(), baseline_ + 1);
  EXPECT_EQ(GlobalFlags(h), 0u);

  void* p = GlobalLock(h);
  ASSERT_NE(p, nullptr);
  EXPECT_NE(p, static_cast<void*>(h));
  EXPECT_EQ(GlobalLock(h), p);
  EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2u);

  // Two locks are held here. The first unlock leaves one and returns TRUE; the second reaches zero
  // and returns FALSE with ERROR_SUCCESS; a third is an error. FALSE alone is therefore ambiguous,
  // and the last error starts at another value to prove that the call resets it.
  EXPECT_TRUE(GlobalUnlock(h));
  SetLastError(ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));

  EXPECT_EQ(GlobalFree(h), nullptr);
}

TEST_F(GlobalMemory, FixedHandleIsThePointer) {
  HGLOBAL h = GlobalAlloc(GMEM_FIXED, 10);
  ASSERT_NE(h, nullptr);
  // Locking a fixed block is not counted: the flags stay 0 after it, and GlobalUnlock returns TRUE
  // instead of counting down.
  EXPECT_EQ(GlobalLock(h), static_cast<void*>(h));
  EXPECT_EQ(GlobalFlags(h), 0u);
  EXPECT_TRUE(GlobalUnlock(h));
  EXPECT_EQ(GlobalFree(h), nullptr);
}

TEST_F(GlobalMemory, SizeIsTheRequestRoundedUpToEight) {
  // The expected size is the next multiple of 8, so 19 gives 24 while 208 stays as it is. A
  // request for 0 still yields a handle, with size 0.
  const struct {
    SIZE_T request;
    SIZE_T size;
  } cases[] = {{0, 0}, {1, 8}, {8, 8}, {12, 16}, {19, 24}, {119, 120}, {208, 208}, {255, 256}, {259, 264}};
  for (const auto& c : cases) {
    HGLOBAL h = GlobalAlloc(GMEM_FIXED, c.request);
    ASSERT_NE(h, nullptr) << c.request;
    EXPECT_EQ(GlobalSize(h), c.size) << c.request;
    EXPECT_EQ(w32x::GlobalRequestedSize(h), c.request);
    GlobalFree(h);
  }
}

TEST_F(GlobalMemory, ZeroInitFillsTheWholeUsableSize) {
  for (UINT flags : {UINT{GPTR}, UINT{GHND}, UINT{0x2042}}) {
    HGLOBAL h = GlobalAlloc(flags, 19);
    ASSERT_NE(h, nullptr) << flags;
    void* p = GlobalLock(h);
    // The 19-byte request has 24 usable bytes, so the 5 bytes added by rounding must be zero as
    // well.
    EXPECT_TRUE(AllBytesAre(p, GlobalSize(h), 0)) << flags;
    // The block is freed while still locked; the leak check in TearDown shows that an open lock
    // does not keep it alive.
    GlobalFree(h);
  }
}

TEST_F(GlobalMemory, ReAllocKeepsContentsAndZeroFillsWhatItAdds) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 19);
  auto* before = static_cast<unsigned char*>(GlobalLock(h));
  std::memset(before, 0xAB, GlobalSize(h));  // all 24 usable bytes

  // GMEM_MOVEABLE allows the move even though the block is locked. The handle stays the same, but
  // the pointer in before is stale from here on.
  ASSERT_EQ(GlobalReAlloc(h, 208, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
  EXPECT_EQ(GlobalSize(h), 208u);
  auto* after = static_cast<unsigned char*>(GlobalLock(h));
  EXPECT_NE(after, before) << "growth beyond the storage moves the block";
  EXPECT_TRUE(AllBytesAre(after, 24, 0xAB));
  // Zero-filling starts at the old usable size, 24, and not at the requested 19: bytes 19 to 23
  // keep their 0xAB.
  EXPECT_TRUE(AllBytesAre(after + 24, 208 - 24, 0));
  EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2u) << "the move keeps the lock count";
  GlobalFree(h);
}

TEST_F(GlobalMemory, ShrinkingAndGrowingBackStayInPlaceAndZeroFillAgain) {
  // The first allocation sets the storage at 64 bytes. Growing back from 8 to 64 fits in it, so
  // the fixed block keeps its address without GMEM_MOVEABLE.
  HGLOBAL h = GlobalAlloc(GMEM_FIXED, 64);
  std::memset(h, 0xAB, 64);
  ASSERT_EQ(GlobalReAlloc(h, 8, 0), h);
  EXPECT_EQ(GlobalSize(h), 8u);
  ASSERT_EQ(GlobalReAlloc(h, 64, GMEM_ZEROINIT), h);
  EXPECT_TRUE(AllBytesAre(h, 8, 0xAB));
  // These 56 bytes held 0xAB before the shrink, so they are zero only if growing in place clears
  // them again.
  EXPECT_TRUE(AllBytesAre(static_cast<unsigned char*>(h) + 8, 56, 0));
  GlobalFree(h);
}

TEST_F(GlobalMemory, ABlockThatMayNotMoveFailsToGrowAndStaysIntact) {
  HGLOBAL moveable = GlobalAlloc(GMEM_MOVEABLE, 16);
  void* locked = GlobalLock(moveable);
  std::memset(locked, 0x5A, 16);
  HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 16);
  std::memset(fixed, 0x5A, 16);

  // Without GMEM_MOVEABLE neither a locked moveable block nor a fixed one may change its address,
  // so growing from 16 to 1000 bytes has to fail and leave size and contents alone.
  for (HGLOBAL h : {moveable, fixed}) {
    SetLastError(0);
    EXPECT_EQ(GlobalReAlloc(h, 1000, GMEM_ZEROINIT), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    EXPECT_EQ(GlobalSize(h), 16u);
    EXPECT_TRUE(AllBytesAre(GlobalLock(h), 16, 0x5A));
  }
  EXPECT_EQ(GlobalLock(moveable), locked);

  // With GMEM_MOVEABLE both may move; the fixed one comes back under its new pointer.
  ASSERT_EQ(GlobalReAlloc(moveable, 1000, GMEM_MOVEABLE), moveable);
  // A fixed block's handle is its address, so a move changes the handle. The caller must continue
  // with the returned value and drop the old one.
  HGLOBAL moved = GlobalReAlloc(fixed, 1000, GMEM_MOVEABLE);
  ASSERT_NE(moved, nullptr);
  EXPECT_NE(moved, fixed);
  EXPECT_EQ(GlobalSize(fixed), 0u) << "the old pointer is no handle any more";
  EXPECT_TRUE(AllBytesAre(moved, 16, 0x5A));
  EXPECT_TRUE(AllBytesAre(GlobalLock(moveable), 16, 0x5A));
  GlobalFree(moveable);
  GlobalFree(moved);
}

TEST_F(GlobalMemory, InvalidHandlesFailAndChangeNothing) {
  HGLOBAL live = GlobalAlloc(GMEM_FIXED, 8);
  HGLOBAL freedMoveable = GlobalAlloc(GMEM_MOVEABLE, 8);
  HGLOBAL freedFixed = GlobalAlloc(GMEM_FIXED, 8);
  ASSERT_EQ(GlobalFree(freedMoveable), nullptr);
  ASSERT_EQ(GlobalFree(freedFixed), nullptr);
  int local = 0;
  // Taken after the two frees, so a bad handle that released or created a block would change the
  // count checked after the loop.
  const size_t count = w32x::GlobalLiveBlockCount();

  // freedFixed is tried only while no allocation can have reused its address; the last
  // value has the form of a moveable handle that was never issued.
  for (HGLOBAL bad :
       {freedMoveable, freedFixed, static_cast<HGLOBAL>(&local), static_cast<HGLOBAL>(static_cast<char*>(live) + 8),
        reinterpret_cast<HGLOBAL>((uintptr_t{1} << 40) | 4)}) {
    // One of the handles points 8 bytes into a live block: only the start address of a fixed block
    // counts as its handle.
    SetLastError(0);
    EXPECT_EQ(GlobalSize(bad), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GlobalLock(bad), nullptr);
    EXPECT_FALSE(GlobalUnlock(bad));
    EXPECT_EQ(GlobalFlags(bad), static_cast<UINT>(GMEM_INVALID_HANDLE));
    EXPECT_EQ(GlobalReAlloc(bad, 64, GMEM_MOVEABLE), nullptr);
    // GlobalFree reports failure by returning the handle it was given and success by returning
    // null. Null itself gives null back, as checked below.
    EXPECT_EQ(GlobalFree(bad), bad);
    EXPECT_EQ(w32x::GlobalRequestedSize(bad), 0u);
  }
  EXPECT_EQ(w32x::GlobalLiveBlockCount(), count);
  EXPECT_EQ(local, 0);
  EXPECT_EQ(GlobalFree(nullptr), nullptr);
  GlobalFree(live);
}

TEST_F(GlobalMemory, ZeroByteMoveableObjectIsDiscardedUntilReallocated) {
  HGLOBAL h = GlobalAlloc(GHND, 0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GlobalFlags(h), static_cast<UINT>(GMEM_DISCARDED));
  EXPECT_EQ(GlobalSize(h), 0u);
  EXPECT_EQ(GlobalLock(h), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISCARDED));

  // Storage is given to the discarded object without GMEM_MOVEABLE; the handle stays the same and
  // the discarded mark goes away.
  ASSERT_EQ(GlobalReAlloc(h, 16, GMEM_ZEROINIT), h);
  EXPECT_EQ(GlobalFlags(h), 0u);
  EXPECT_TRUE(AllBytesAre(GlobalLock(h), 16, 0));
  // One lock is still open here. A resize to 0 with GMEM_MOVEABLE discards the block anyway, and
  // the flags then equal GMEM_DISCARDED exactly, so the lock count is 0.
  ASSERT_EQ(GlobalReAlloc(h, 0, GMEM_MOVEABLE), h);
  EXPECT_EQ(GlobalFlags(h), static_cast<UINT>(GMEM_DISCARDED)) << "discarding drops the locks";
  EXPECT_EQ(GlobalFree(h), nullptr);
}

TEST_F(GlobalMemory, FlagsAndSizesOutsideTheDomainFail) {
  SetLastError(0);
  EXPECT_EQ(GlobalAlloc(GMEM_MODIFY, 16), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // Rounded up to eight, 0x7FFFFFF9 becomes 0x80000000, the size that the reallocation below is
  // refused as well.
  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 0x7FFFFFF9), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  // Rounding this size up would wrap around to 0, so the limit has to hold for the request itself
  // and not just for the rounded value.
  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(-4)), nullptr);

  HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 16);
  HGLOBAL moveable = GlobalAlloc(GMEM_MOVEABLE, 16);
  EXPECT_EQ(GlobalReAlloc(moveable, 0x80000000u, GMEM_MOVEABLE), nullptr);
  EXPECT_EQ(GlobalSize(moveable), 16u);
  // GMEM_MODIFY changes no attribute and ignores the size; a fixed block stays fixed.
  EXPECT_EQ(GlobalReAlloc(moveable, 999, GMEM_MODIFY | GMEM_DISCARDABLE), moveable);
  EXPECT_EQ(GlobalSize(moveable), 16u);
  EXPECT_EQ(GlobalReAlloc(fixed, 0, GMEM_MODIFY | GMEM_MOVEABLE), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(GlobalLock(fixed), static_cast<void*>(fixed));
  GlobalFree(fixed);
  GlobalFree(moveable);
}

TEST_F(GlobalMemory, ForcedFailureHitsTheRequestedCallOnce) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 16);
  std::memset(GlobalLock(h), 0x77, 16);

  // A count of 2 lets two calls pass and fails the third. Allocations and reallocations share the
  // count: GlobalAlloc of 8 is the first, the resize to 24 the second, the resize to 400 the
  // third.
  w32x::FailGlobalAllocAfter(2);
  HGLOBAL first = GlobalAlloc(GMEM_FIXED, 8);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(GlobalReAlloc(h, 24, GMEM_MOVEABLE), h);
  SetLastError(0);
  EXPECT_EQ(GlobalReAlloc(h, 400, GMEM_MOVEABLE), nullptr) << "the third call fails";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  EXPECT_EQ(GlobalSize(h), 24u);
  EXPECT_TRUE(AllBytesAre(GlobalLock(h), 16, 0x77));
  HGLOBAL after = GlobalAlloc(GMEM_FIXED, 8);
  EXPECT_NE(after, nullptr) << "only one call fails";

  // A count of 0 would fail the very next call; -1 cancels it before any call is made.
  w32x::FailGlobalAllocAfter(0);
  w32x::FailGlobalAllocAfter(-1);
  HGLOBAL cancelled = GlobalAlloc(GMEM_FIXED, 8);
  EXPECT_NE(cancelled, nullptr);

  GlobalFree(first);
  GlobalFree(after);
  GlobalFree(cancelled);
  GlobalFree(h);
}

// The environment variable is read at the first call of a process, so each case runs
// in a freshly started copy of this test binary. The child exits with the number of
// the first of four allocations that failed, or 0.
int FirstFailingOfFourAllocations() {
  // The blocks are left allocated because the callers end the process with the result.
  for (int i = 1; i <= 4; ++i) {
    if (GlobalAlloc(GMEM_MOVEABLE, 8) == nullptr) return i;
  }
  return 0;
}

TEST(GlobalMemoryEnvironment, FailureCountComesFromTheEnvironment) {
  // In this style the child starts the test binary anew and repeats the test body up to its own
  // EXPECT_EXIT, so setenv has run there before the first allocation.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    // The value is the number of calls that succeed first: "2" makes the third fail. A negative
    // number or trailing characters, as in "3x", leave forced failure off.
    const char* value;
    int firstFailing;
  } cases[] = {{"0", 1}, {"2", 3}, {"", 0}, {"-1", 0}, {"3x", 0}};
  for (const auto& c : cases) {
    setenv("VELDRAW_FAIL_GLOBALALLOC", c.value, 1);
    EXPECT_EXIT(std::_Exit(FirstFailingOfFourAllocations()), ::testing::ExitedWithCode(c.firstFailing), "")
        << "VELDRAW_FAIL_GLOBALALLOC=" << c.value;
  }
  unsetenv("VELDRAW_FAIL_GLOBALALLOC");
}

TEST(GlobalMemoryEnvironment, IsReadOnceAtFirstUse) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  unsetenv("VELDRAW_FAIL_GLOBALALLOC");
  // The first allocation makes the child read the variable while it is unset. The "0" set
  // afterwards must have no effect, so all four allocations succeed and the code is 0.
  EXPECT_EXIT(
      {
        GlobalFree(GlobalAlloc(GMEM_FIXED, 8));
        setenv("VELDRAW_FAIL_GLOBALALLOC", "0", 1);
        std::_Exit(FirstFailingOfFourAllocations());
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(GlobalMemory, ConcurrentUseKeepsEveryBlockIntact) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 2000;
  std::vector<std::thread> threads;
  // Each thread writes only its own element and the main thread reads after the joins, so no lock
  // is needed. The vector must not be resized while threads run.
  std::vector<int> failures(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &failures] {
      // Each thread has its own fill byte, so a block overwritten by another thread shows up.
      const auto mark = static_cast<unsigned char>(0x10 + t);
      for (int round = 0; round < kRounds; ++round) {
        // Sizes run from 8 to 104 in steps of 8, so rounding adds nothing. Tripling 8 gives 24
        // bytes: 8 marked ones followed by 16 zeros.
        const SIZE_T size = 8 + (round % 13) * 8;
        HGLOBAL h = GlobalAlloc(GHND, size);
        std::memset(GlobalLock(h), mark, size);
        GlobalUnlock(h);
        if (GlobalReAlloc(h, size * 3, GMEM_MOVEABLE | GMEM_ZEROINIT) != h) ++failures[t];
        const auto* p = static_cast<const unsigned char*>(GlobalLock(h));
        if (!AllBytesAre(p, size, mark) || !AllBytesAre(p + size, size * 2, 0)) ++failures[t];
        if (GlobalFree(h) != nullptr) ++failures[t];
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
}

}  // namespace
