/*
 * Fills memory with falling store sizes; the tail after the blocks is at most seven words and
 * three bytes.
 */
#include "graphics/fill_bytes.h"

#include <cstring>

void FillBytes(void* destination, uint32_t count, uint32_t value) {
  auto* d = static_cast<unsigned char*>(destination);
  const auto byte = static_cast<unsigned char>(value);
  // Repeats the low byte four times: 0xAB gives 0xABABABAB.
  const uint32_t word = byte * 0x01010101u;
  // Stores go through memcpy: destination may have any alignment.
  for (uint32_t blocks = count / 32; blocks > 0; --blocks, d += 32) {
    for (int i = 0; i < 8; ++i) std::memcpy(d + 4 * i, &word, 4);
  }
  const uint32_t rest = count % 32;
  for (uint32_t words = rest / 4; words > 0; --words, d += 4) std::memcpy(d, &word, 4);
  for (uint32_t bytes = rest % 4; bytes > 0; --bytes) *d++ = byte;
}
