// FillBytes writes exactly the bytes it is asked for, whatever the alignment.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "graphics/fill_bytes.h"

namespace {

// Guard bytes on both sides of the range let a write up to 16 bytes before or after it show as a
// mismatch. With misalignment 3 and count 5, bytes 19 to 23 must hold 0x34 and the rest stay 0xA5;
// count 0 leaves the whole buffer at the guard value.
TEST(FillBytes, WritesExactlyCountBytesOfTheLowByte) {
  constexpr uint8_t kGuard = 0xA5;
  constexpr size_t kMargin = 16;
  for (uint32_t count : {0u, 1u, 3u, 4u, 5u, 31u, 32u, 33u, 36u, 84u, 8192u}) {
    for (size_t misalign = 0; misalign < 4; ++misalign) {
      std::vector<uint8_t> buffer(kMargin + misalign + count + kMargin, kGuard);
      uint8_t* start = buffer.data() + kMargin + misalign;
      FillBytes(start, count, 0x1234);
      for (size_t i = 0; i < buffer.size(); ++i) {
        const bool inside = i >= kMargin + misalign && i < kMargin + misalign + count;
        ASSERT_EQ(buffer[i], inside ? 0x34 : kGuard)
            << "count " << count << ", misalignment " << misalign << ", byte " << i;
      }
    }
  }
}

TEST(FillBytes, UsesOnlyTheLowByteOfTheValue) {
  uint8_t bytes[7] = {1, 1, 1, 1, 1, 1, 1};
  // The upper 24 bits are set and the low byte is zero, so a leaked upper bit would leave a
  // nonzero byte.
  FillBytes(bytes, 7, 0xFFFFFF00u);
  for (uint8_t b : bytes) EXPECT_EQ(b, 0);
  FillBytes(bytes, 7, 0x80u);
  for (uint8_t b : bytes) EXPECT_EQ(b, 0x80);
}

}  // namespace
