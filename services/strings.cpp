// Operations on dynamic strings.
//
// Sizes are worked out in 64 bits. Wherever the 32-bit forms of the request formulas
// would not wrap (every string that fits in memory), the results are the same; where
// they would wrap, a 32-bit request could come out smaller than the text and let the
// copy run past the block. In 64 bits such a request exceeds what global memory gives
// out, and the string ends through FatalError(2) instead.
#include "services/strings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/fatal_error.h"
#include "services/random.h"

namespace {

constexpr UINT kStringBlockFlags = GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE;  // 0x2042
static_assert(kStringBlockFlags == 0x2042);

constexpr int32_t kKeptBlockBytes = 256;
constexpr int32_t kInsufficientMemory = 2;

// A broken invariant here would let a later operation write outside the block.
void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "veldraw: string invariant broken: %s\n", what);
  std::abort();
}

void DropBlock(StringDescriptor& string) {
  GlobalFree(string.Block);
  string.Chars = nullptr;
  string.Capacity = 0;
  string.Block = nullptr;
}

// Locks a block just allocated or reallocated. Blocks are never unlocked, so the lock
// count only grows; the pointer is what matters.
void AdoptBlock(StringDescriptor& string, HGLOBAL block) {
  string.Block = block;
  string.Capacity = static_cast<int32_t>(GlobalSize(block));
  string.Chars = static_cast<char*>(GlobalLock(block));
}

}  // namespace

void CopyBytes(const void* source, void* destination, uint32_t count) {
  const auto* from = static_cast<const unsigned char*>(source);
  auto* to = static_cast<unsigned char*>(destination);
  // Disjoint ranges come out the same whatever the order of the copy.
  const auto fromAt = reinterpret_cast<uintptr_t>(from);
  const auto toAt = reinterpret_cast<uintptr_t>(to);
  if (fromAt + count <= toAt || toAt + count <= fromAt) {
    if (count > 0) std::memcpy(to, from, count);
    return;
  }
  // Overlapping ranges see the word-then-bytes order: each word is read whole before it
  // is written, through memcpy so that unaligned addresses are fine.
  for (uint32_t words = count >> 2; words > 0; --words, from += 4, to += 4) {
    uint32_t word;
    std::memcpy(&word, from, 4);
    std::memcpy(to, &word, 4);
  }
  for (uint32_t rest = count & 3; rest > 0; --rest) *to++ = *from++;
}

void ReleaseString(StringDescriptor& string) {
  // Blocks of up to 256 bytes stay with the descriptor for its next use, unchanged.
  if (string.Capacity > kKeptBlockBytes) DropBlock(string);
  string.Length = 0;
  string.HighWater = 0;
}

void ReserveString(StringDescriptor& string, int32_t n) {
  // The XOR flips the two lowest bits: 0 gives 19, 100 gives 119; never below n + 13.
  int64_t request = (int64_t{n} + 16) ^ 3;
  // n from -16 to -13 would ask for 0 to 3 bytes (0 gives a discarded block without
  // storage); the four zero bytes below always need room.
  if (request >= 0 && request < 4) request = 4;

  const bool keep = string.Block != nullptr && string.Capacity >= request;
  if (!keep) {
    if (string.Block != nullptr) DropBlock(string);
    // A negative request (n below -16) converts to a size no block can have.
    HGLOBAL block = GlobalAlloc(kStringBlockFlags, static_cast<SIZE_T>(request));
    if (block == nullptr) FatalError(kInsufficientMemory);
    AdoptBlock(string, block);
  }
  string.Length = 0;
  string.HighWater = 0;
  Require(string.Capacity >= 4, "reserved block below four bytes");
  std::memset(string.Chars, 0, 4);
}

void GrowString(StringDescriptor& string, int32_t n) {
  const int64_t size = (int64_t{n} + (static_cast<uint32_t>(n) >> 2) + 16) ^ 3;
  const SIZE_T bytes = static_cast<SIZE_T>(size);
  HGLOBAL block = string.Block != nullptr ? GlobalReAlloc(string.Block, bytes, kStringBlockFlags)
                                          : GlobalAlloc(kStringBlockFlags, bytes);
  if (block == nullptr) FatalError(kInsufficientMemory);
  AdoptBlock(string, block);
  // The contents stay only if the block still holds every byte written since the
  // string was last emptied.
  Require(string.Capacity >= string.HighWater && string.Capacity > string.Length,
          "GrowString shrank the block below the text");
}

void RescanLength(StringDescriptor& string) {
  // Bounded by the block: a block without a zero byte counts as full.
  int32_t count = 0;
  if (string.Chars != nullptr && string.Capacity > 0) {
    const void* zero = std::memchr(string.Chars, 0, static_cast<size_t>(string.Capacity));
    count = zero != nullptr ? static_cast<int32_t>(static_cast<const char*>(zero) - string.Chars) : string.Capacity;
  }
  string.Length = count;
  string.HighWater = count;
}

void AssignBytes(const void* source, StringDescriptor& string, int32_t n) {
  string.Length = 0;
  string.HighWater = 0;
  AppendBytes(source, string, n);
}

void AppendBytes(const void* source, StringDescriptor& string, int32_t n) {
  if (string.Block == nullptr) ReserveString(string, n > 0 ? n : 0);
  if (n > 0) {
    const int64_t needed = int64_t{string.Length} + n + 1;
    // Equality grows too: the block must hold more than the text and its terminator.
    if (!(string.Capacity > needed)) {
      const int64_t grow = (needed + 128) ^ 3;
      if (grow > INT32_MAX) FatalError(kInsufficientMemory);
      GrowString(string, static_cast<int32_t>(grow));
    }
    Require(string.Capacity > needed, "append does not fit the grown block");
    CopyBytes(source, string.Chars + string.Length, static_cast<uint32_t>(n));
    string.Length += n;
  }
  if (string.HighWater < string.Length) string.HighWater = string.Length;
  Require(string.Length >= 0 && string.Length < string.Capacity, "terminator outside the block");
  string.Chars[string.Length] = 0;
}

int32_t TextLength(const char* text) {
  if (text == nullptr) return 0;
  return static_cast<int32_t>(std::strlen(text));
}

void ScrambleString(StringDescriptor& string, uint32_t key) {
  const int32_t end = string.HighWater;
  Require(end <= 0 || (string.Chars != nullptr && end <= string.Capacity), "HighWater outside the block");
  const uint32_t saved = RandomSeed;
  RandomSeed = key;
  auto* bytes = reinterpret_cast<unsigned char*>(string.Chars);
  for (int32_t offset = 0; offset < end; offset += 4) {
    // Random(2^31 - 2) is the new state itself: every state lies below 2^31 - 1.
    const auto value = static_cast<uint32_t>(Random(2147483646));
    // The unit is read as a little-endian word; a short last unit takes the low bytes.
    const int32_t unit = end - offset < 4 ? end - offset : 4;
    for (int32_t i = 0; i < unit; ++i) bytes[offset + i] ^= static_cast<unsigned char>(value >> (8 * i));
  }
  RandomSeed = saved;
}
