// Dynamic strings: the pool, the byte copy, reserving, growing, releasing, appending,
// measuring, scrambling, and the out-of-memory path (through the FatalError double).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "services/fatal_error_double.h"
#include "services/random.h"
#include "services/strings.h"
#include "w32x/memory_faults.h"

namespace {

// Goes by Length and not by the terminator, so a missing final zero does not show here and has to
// be checked separately.
std::string Text(const StringDescriptor& s) { return std::string(s.Chars, static_cast<size_t>(s.Length)); }

// The range is half open: `from` is checked, `to` is not, so a Capacity can be passed as the end.
bool AllZero(const char* bytes, int32_t from, int32_t to) {
  for (int32_t i = from; i < to; ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

// Owns two descriptors whose blocks are freed after the test. Tests that use local descriptors
// free those blocks themselves.
class Strings : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fault setting outlives a test, and the failure tests do not reset it, so it is cleared
    // here before anything allocates.
    w32x::FailGlobalAllocAfter(-1);
    // With no cursor the next hand-out is the first pool entry, which the rotation test counts
    // from.
    TempStringCursor = nullptr;
  }
  void TearDown() override {
    for (StringDescriptor* s : {&a_, &b_}) {
      if (s->Block != nullptr) GlobalFree(s->Block);
    }
  }

  StringDescriptor a_{};
  StringDescriptor b_{};
};

TEST_F(Strings, PoolHandsOutItsEightDescriptorsInRotation) {
  // Two full rounds and one more: the 17th hand-out has i = 16, and 16 % 8 = 0 leads back to the
  // first entry.
  for (int i = 0; i < 2 * kTempStringCount + 1; ++i) {
    NextTempString();
    EXPECT_EQ(TempStringCursor, &TempStringPool[i % kTempStringCount]) << "hand-out " << i + 1;
  }
  // Handing out a descriptor reserves no memory; the block comes with the first operation that
  // needs one.
  for (const StringDescriptor& s : TempStringPool) {
    EXPECT_EQ(s.Block, nullptr);
    EXPECT_EQ(s.Capacity, 0);
  }
}

TEST_F(Strings, CopyBytesMovesWordsThenSingleBytes) {
  char source[12] = "abcdefghijk";
  char destination[16];
  std::memset(destination, '#', sizeof destination);
  // Seven bytes make one four-byte word and three single bytes, so both parts of the copy run.
  CopyBytes(source + 1, destination + 3, 7);  // unaligned at both ends
  EXPECT_EQ(std::string(destination, 16), "###bcdefgh######");
  CopyBytes(source, destination, 0);
  EXPECT_EQ(destination[0], '#');

  // Over an overlap the order shows: one word read whole and written, then three
  // bytes one after another, from lower to higher addresses.
  char overlap[9] = "abcdefgh";
  // The word "abcd" lands on offsets 1 to 4 and gives "aabcdfgh". The bytes then copy offset 4 to
  // 5, 5 to 6 and 6 to 7, so the 'd' just written is carried to the end.
  CopyBytes(overlap, overlap + 1, 7);
  EXPECT_STREQ(overlap, "aabcdddd");
}

// The XOR flips the two low bits, so the request can shrink as n grows: 0 + 16 = 16 becomes 19,
// while 3 + 16 = 19 becomes 16. It takes away at most 3, which leaves room for n bytes and a
// terminator. For -13 the formula yields 0, but the expected request is 4, as many bytes as
// reserving clears.
TEST_F(Strings, ReserveRequestsNPlusSixteenXorThree) {
  const struct {
    int32_t n;
    SIZE_T request;
  } cases[] = {{0, 19}, {1, 18}, {3, 16}, {4, 23}, {100, 119}, {-1, 12}, {-13, 4}};
  for (const auto& c : cases) {
    StringDescriptor s{};
    ReserveString(s, c.n);
    ASSERT_NE(s.Block, nullptr) << c.n;
    EXPECT_EQ(w32x::GlobalRequestedSize(s.Block), c.request) << c.n;
    // Capacity is the size the heap reports, which may be above the request, as with 119 and 120
    // in the next test.
    EXPECT_EQ(s.Capacity, static_cast<int32_t>(GlobalSize(s.Block)));
    EXPECT_EQ(s.Chars, GlobalLock(s.Block));
    EXPECT_NE(static_cast<void*>(s.Chars), s.Block) << "a moveable block";
    EXPECT_EQ(s.Length, 0);
    EXPECT_EQ(s.HighWater, 0);
    EXPECT_TRUE(AllZero(s.Chars, 0, 4));
    GlobalFree(s.Block);
  }
}

TEST_F(Strings, ReserveKeepsABlockThatHoldsTheRequest) {
  ReserveString(a_, 100);  // 119 requested, Capacity 120
  // Puts a space at offset 4, just behind the four bytes that the next reserve clears.
  AssignBytes("some text", a_, 9);
  char* const chars = a_.Chars;
  HGLOBAL const block = a_.Block;
  const size_t live = w32x::GlobalLiveBlockCount();

  ReserveString(a_, 107);  // (107 + 16) XOR 3 = 120, exactly the Capacity
  EXPECT_EQ(a_.Block, block);
  EXPECT_EQ(a_.Chars, chars);
  EXPECT_EQ(w32x::GlobalLiveBlockCount(), live);
  EXPECT_EQ(a_.Length, 0);
  EXPECT_EQ(a_.HighWater, 0);
  EXPECT_TRUE(AllZero(a_.Chars, 0, 4));
  EXPECT_EQ(a_.Chars[4], ' ') << "only the first four bytes are cleared";

  ReserveString(a_, 200);  // 219 > 120: the old block goes, a new one comes
  EXPECT_NE(a_.Block, block);
  // GlobalFlags reports GMEM_INVALID_HANDLE for a handle that has been freed, which shows that the
  // old block is really gone.
  EXPECT_EQ(GlobalFlags(block), static_cast<UINT>(GMEM_INVALID_HANDLE));
  EXPECT_EQ(w32x::GlobalLiveBlockCount(), live);
  EXPECT_EQ(w32x::GlobalRequestedSize(a_.Block), 219u);
}

TEST_F(Strings, ReleaseFreesOnlyBlocksAbove256Bytes) {
  const struct {
    int32_t capacity;
    bool freed;
  } cases[] = {{256, false}, {257, true}};
  for (const auto& c : cases) {
    StringDescriptor s{};
    // (240 + 16) XOR 3 = 259, which the heap rounds up to 264.
    ReserveString(s, 240);  // a block of 264 bytes
    AssignBytes("abc", s, 3);
    // Release decides by the Capacity field, so setting it by hand reaches both sides of the
    // limit, 256 and 257, with the same block.
    s.Capacity = c.capacity;
    HGLOBAL const block = s.Block;
    const size_t live = w32x::GlobalLiveBlockCount();

    ReleaseString(s);
    EXPECT_EQ(s.Length, 0);
    EXPECT_EQ(s.HighWater, 0);
    if (c.freed) {
      EXPECT_EQ(s.Chars, nullptr);
      EXPECT_EQ(s.Capacity, 0);
      EXPECT_EQ(s.Block, nullptr);
      EXPECT_EQ(w32x::GlobalLiveBlockCount(), live - 1);
      EXPECT_EQ(GlobalFlags(block), static_cast<UINT>(GMEM_INVALID_HANDLE));
    } else {
      EXPECT_EQ(s.Block, block);
      EXPECT_EQ(s.Capacity, 256);
      EXPECT_STREQ(s.Chars, "abc") << "kept bytes are neither cleared nor terminated";
      // A kept block still belongs to the descriptor, so the test has to free it.
      GlobalFree(s.Block);
    }
  }
}

// Growth starts from needed + 128 with the low bits flipped, then adds a quarter of that: 156 / 4
// = 39, 156 + 39 + 16 = 211, and 211 XOR 3 = 208.
TEST_F(Strings, AppendThatDoesNotFitGrowsTo208Bytes) {
  ReserveString(a_, 5);  // 22 requested, Capacity 24
  AssignBytes("0123456789", a_, 10);
  ASSERT_EQ(a_.Capacity, 24);
  HGLOBAL const block = a_.Block;

  // needed = 10 + 20 + 1 = 31; GrowString(159 XOR 3 = 156) asks for (156 + 39 + 16) XOR 3.
  AppendBytes("abcdefghijklmnopqrst", a_, 20);
  EXPECT_EQ(w32x::GlobalRequestedSize(a_.Block), 208u);
  EXPECT_EQ(a_.Capacity, 208);
  EXPECT_EQ(a_.Block, block) << "the handle stays";
  // Reallocation may move the bytes while the handle stays the same, so a pointer saved from Chars
  // before an append can be stale afterwards.
  EXPECT_EQ(a_.Chars, GlobalLock(a_.Block)) << "Chars follows the moved block";
  EXPECT_EQ(Text(a_), "0123456789abcdefghijklmnopqrst");
  EXPECT_EQ(a_.HighWater, 30);
  EXPECT_TRUE(AllZero(a_.Chars, 30, 208)) << "terminator, then the zero-filled growth";
}

// The comparison is strict: with needed = 24 and Capacity = 24 the text and its terminator would
// just fit, yet the string grows.
TEST_F(Strings, AppendGrowsWhenCapacityIsNotAboveNeeded) {
  const struct {
    int32_t n;
    bool grows;
  } cases[] = {{12, false}, {13, true}};  // needed 23 < 24, needed 24 = Capacity
  for (const auto& c : cases) {
    StringDescriptor s{};
    ReserveString(s, 5);
    AssignBytes("0123456789", s, 10);
    const SIZE_T requested = w32x::GlobalRequestedSize(s.Block);
    // The literal has 13 letters, enough for the longer row; the shorter one leaves the last
    // letter unread.
    AppendBytes("ABCDEFGHIJKLM", s, c.n);
    EXPECT_EQ(w32x::GlobalRequestedSize(s.Block) != requested, c.grows) << c.n;
    EXPECT_EQ(s.Length, 10 + c.n);
    EXPECT_GT(s.Capacity, s.Length);
    EXPECT_EQ(s.Chars[s.Length], 0);
    GlobalFree(s.Block);
  }
}

TEST_F(Strings, AppendOfNothingWritesTheTerminatorAndRaisesHighWater) {
  // A negative count behaves like zero.
  for (int32_t n : {0, -5}) {
    // The platform wrote text into a reserved string and its caller set Length.
    StringDescriptor s{};
    ReserveString(s, 20);
    std::memcpy(s.Chars, "hello world", 11);
    s.Length = 5;
    // The terminator goes to Chars[Length], here offset 5, over the space. HighWater rises from 0
    // to 5 because Length had been set by hand.
    AppendBytes("xyz", s, n);
    EXPECT_EQ(s.Length, 5) << n;
    EXPECT_EQ(s.HighWater, 5);
    EXPECT_STREQ(s.Chars, "hello");
    EXPECT_EQ(s.Chars[6], 'w') << "nothing but the terminator is written";

    // A shorter Length leaves the HighWater where it was.
    s.Length = 2;
    // The source is not read when there is nothing to append, so a null pointer is accepted.
    // HighWater is the larger of its old value and Length, hence still 5.
    AppendBytes(nullptr, s, n);
    EXPECT_EQ(s.HighWater, 5);
    EXPECT_STREQ(s.Chars, "he");
    GlobalFree(s.Block);
  }
}

TEST_F(Strings, AssignReplacesTheContents) {
  ReserveString(a_, 40);
  AssignBytes("a longer first text", a_, 19);
  // Unlike an append, an assignment also lowers HighWater, here from 19 to 5.
  AssignBytes("short", a_, 5);
  EXPECT_EQ(a_.Length, 5);
  EXPECT_EQ(a_.HighWater, 5);
  EXPECT_STREQ(a_.Chars, "short");
}

TEST_F(Strings, OperationsOnAStringWithoutABlockGiveItAFreshOne) {
  const size_t live = w32x::GlobalLiveBlockCount();
  AssignBytes("hi", a_, 2);
  ASSERT_NE(a_.Block, nullptr);
  EXPECT_EQ(Text(a_), "hi");
  EXPECT_EQ(a_.Chars[2], 0);
  // (2 + 16) XOR 3 = 17.
  EXPECT_EQ(w32x::GlobalRequestedSize(a_.Block), 17u) << "reserved for the two bytes";

  // Even an empty append needs a block, because it writes a terminator.
  AppendBytes(nullptr, b_, 0);
  ASSERT_NE(b_.Block, nullptr);
  EXPECT_EQ(b_.Length, 0);
  EXPECT_EQ(b_.Chars[0], 0);

  StringDescriptor grown{};
  GrowString(grown, 10);  // (10 + 2 + 16) XOR 3
  ASSERT_NE(grown.Block, nullptr);
  EXPECT_EQ(w32x::GlobalRequestedSize(grown.Block), 31u);
  EXPECT_EQ(grown.Chars, GlobalLock(grown.Block));
  EXPECT_TRUE(AllZero(grown.Chars, 0, grown.Capacity));
  // The three new blocks belong to a_, b_ and grown; TearDown frees the first two.
  EXPECT_EQ(w32x::GlobalLiveBlockCount(), live + 3);
  GlobalFree(grown.Block);
}

TEST_F(Strings, GrowKeepsTheTextAndZeroFillsTheRest) {
  ReserveString(a_, 0);
  AssignBytes("keep me", a_, 7);
  GrowString(a_, 1000);  // (1000 + 250 + 16) XOR 3
  EXPECT_EQ(w32x::GlobalRequestedSize(a_.Block), 1265u);
  EXPECT_EQ(a_.Capacity, 1272);
  EXPECT_EQ(a_.Chars, GlobalLock(a_.Block));
  EXPECT_EQ(Text(a_), "keep me");
  // Starts at offset 7, the terminator, and runs through the bytes that the growth added.
  EXPECT_TRUE(AllZero(a_.Chars, 7, a_.Capacity));
}

TEST_F(Strings, RescanMeasuresUpToTheFirstZeroWithinTheBlock) {
  ReserveString(a_, 20);
  // The embedded zero ends the measured text at 8 although 13 bytes were copied.
  std::memcpy(a_.Chars, "measured\0tail", 13);
  RescanLength(a_);
  EXPECT_EQ(a_.Length, 8);
  EXPECT_EQ(a_.HighWater, 8);

  // A block without a zero byte counts as full; the scan stops at its end.
  std::memset(a_.Chars, 'x', static_cast<size_t>(a_.Capacity));
  RescanLength(a_);
  // Length equal to Capacity leaves no room for a terminator, so Chars is not a C string in this
  // state.
  EXPECT_EQ(a_.Length, a_.Capacity);

  RescanLength(b_);
  EXPECT_EQ(b_.Length, 0) << "a string without a block";
}

TEST_F(Strings, TextLengthCountsBytesBeforeTheFirstZero) {
  const struct {
    const char* text;
    int32_t length;
  } cases[] = {{"hide CANVAS", 11}, {"", 0}, {"two\0parts", 3}, {nullptr, 0}};
  for (const auto& c : cases) EXPECT_EQ(TextLength(c.text), c.length);
  EXPECT_EQ(TextLength(EmptyString), 0);
}

TEST_F(Strings, ScrambleXorsUnitsWithDrawsOfTheKeyedGenerator) {
  ReserveString(a_, 20);
  AssignBytes("abcdef", a_, 6);
  std::memcpy(a_.Chars + 6, "\x11\x22\x33\x44", 4);  // beyond HighWater
  SetRandomSeed(12345678);

  // Key 1 draws the states 16807 (0x000041A7) and 282475249 (0x10D63AF1).
  ScrambleString(a_, 1);
  // The state bytes apply lowest first. A7 41 00 00 covers "abcd" and leaves 'c' and 'd' as they
  // are; F1 3A covers 'e' and 'f', and the bytes from offset 6 on keep their values.
  const unsigned char expected[10] = {'a' ^ 0xA7, 'b' ^ 0x41, 'c', 'd', 'e' ^ 0xF1, 'f' ^ 0x3A, 0x11, 0x22, 0x33, 0x44};
  EXPECT_EQ(std::memcmp(a_.Chars, expected, 10), 0);
  // Scrambling seeds the shared generator with the key, so it must put the caller's state back
  // afterwards.
  EXPECT_EQ(RandomSeed, 12345678u);
  EXPECT_EQ(a_.Length, 6);
  EXPECT_EQ(a_.HighWater, 6);

  // XOR with the same draws undoes itself, so a second call with the same key restores the text.
  ScrambleString(a_, 1);
  EXPECT_EQ(std::memcmp(a_.Chars, "abcdef\x11\x22\x33\x44", 10), 0);
  EXPECT_EQ(RandomSeed, 12345678u);
}

TEST_F(Strings, ScrambleWalksToHighWaterNotLength) {
  ReserveString(a_, 300);
  const std::string text(257, 'q');
  AssignBytes(text.data(), a_, 257);
  // Shortens the text without touching HighWater, which stays at 257. A walk that stopped at
  // Length would leave offset 256 a 'q'.
  a_.Length = 3;
  ScrambleString(a_, 987654321);
  EXPECT_NE(a_.Chars[256], 'q');
  ScrambleString(a_, 987654321);
  EXPECT_EQ(std::string(a_.Chars, 257), text);
}

TEST_F(Strings, ScrambleOfAnEmptyStringChangesNothing) {
  ReserveString(a_, 0);
  std::memcpy(a_.Chars, "left", 4);  // bytes of the block, but HighWater is 0
  SetRandomSeed(42);
  ScrambleString(a_, 7);
  EXPECT_EQ(std::memcmp(a_.Chars, "left", 4), 0);
  EXPECT_EQ(RandomSeed, 42u);
  // Without a block HighWater is 0 as well, so Chars, which is null, must not be read.
  ScrambleString(b_, 7);  // no block at all
  EXPECT_EQ(RandomSeed, 42u);
}

TEST_F(Strings, FailedAllocationRaisesInsufficientMemory) {
  // Zero lets no further allocation succeed, so the very next one fails.
  w32x::FailGlobalAllocAfter(0);
  try {
    ReserveString(a_, 10);
    ADD_FAILURE() << "ReserveString returned";
  } catch (const FatalErrorRaised& raised) {
    EXPECT_EQ(raised.index, 2);
  }
  // A failed reserve leaves no handle behind, so TearDown has nothing to free.
  EXPECT_EQ(a_.Block, nullptr);
}

TEST_F(Strings, FailedGrowthRaisesInsufficientMemoryAndLeavesTheString) {
  ReserveString(a_, 0);
  AssignBytes("intact", a_, 6);
  // Copies the pointer and the handle, not the characters; the text itself is compared separately
  // below.
  const StringDescriptor before = a_;
  w32x::FailGlobalAllocAfter(0);
  try {
    // needed = 6 + 24 + 1 = 31 exceeds the Capacity of 24, so the append must grow and meets the
    // armed failure.
    AppendBytes("a text that does not fit", a_, 24);
    ADD_FAILURE() << "AppendBytes returned";
  } catch (const FatalErrorRaised& raised) {
    EXPECT_EQ(raised.index, 2);
  }
  EXPECT_EQ(a_.Block, before.Block);
  EXPECT_EQ(a_.Chars, before.Chars);
  EXPECT_EQ(a_.Capacity, before.Capacity);
  EXPECT_EQ(Text(a_), "intact");
}

TEST_F(Strings, ImpossibleSizesRunOutOfMemoryInsteadOfWrapping) {
  // In 32 bits these requests would wrap to small or negative sizes and the copy would
  // run past the block. A count below -16 asks for a negative size, which no block has.
  ReserveString(a_, 0);
  AssignBytes("x", a_, 1);
  // Far shorter than the counts passed below, so the size has to be refused before a byte of the
  // source is read.
  char source[4] = "abc";
  // INT32_MAX overflows as soon as Length is added. INT32_MAX - 200 still gives a needed size that
  // fits 32 bits, 2147483449, and passes the limit when growth adds its quarter.
  for (int32_t n : {INT32_MAX, INT32_MAX - 200}) {
    try {
      AppendBytes(source, a_, n);
      ADD_FAILURE() << "AppendBytes returned for " << n;
    } catch (const FatalErrorRaised& raised) {
      EXPECT_EQ(raised.index, 2);
    }
    EXPECT_EQ(Text(a_), "x");
  }
  // INT32_MAX + 16 leaves the 32-bit range; -20 gives -4 XOR 3 = -1, a negative size.
  for (int32_t n : {INT32_MAX, -20}) {
    try {
      ReserveString(b_, n);
      ADD_FAILURE() << "ReserveString returned for " << n;
    } catch (const FatalErrorRaised& raised) {
      EXPECT_EQ(raised.index, 2);
    }
    EXPECT_EQ(b_.Block, nullptr);
  }
}

}  // namespace
