// The pixel memory of a window system surface. Where the host asks for it, the pixels
// live in a System V shared memory segment that a display server on the same machine
// can read in place: a frame then reaches the server as a short request naming
// rectangles of the segment, instead of as a copy of every changed pixel written
// through the connection. Elsewhere, and when no segment can be had, they live on the
// heap. Either way the pixels start zeroed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/host.h"
#include "w32x/check.h"

namespace host {

class PixelMemory {
 public:
  PixelMemory() = default;
  // `count` zeroed pixels; in a segment when `shared` and the system grants one.
  // Throws std::bad_alloc when not even the heap has room, as a vector would.
  PixelMemory(size_t count, bool shared);
  ~PixelMemory();
  PixelMemory(PixelMemory&& other) noexcept;
  PixelMemory& operator=(PixelMemory&& other) noexcept;
  PixelMemory(const PixelMemory&) = delete;
  PixelMemory& operator=(const PixelMemory&) = delete;

  uint32_t* data() { return pixels_; }
  const uint32_t* data() const { return pixels_; }
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  uint32_t& operator[](size_t i) {
    VELDRAW_CHECK(i < count_);
    return pixels_[i];
  }
  uint32_t operator[](size_t i) const {
    VELDRAW_CHECK(i < count_);
    return pixels_[i];
  }
  void Fill(uint32_t value);

  // The segment that holds the pixels; id -1 when they are on the heap.
  const SharedPixels& shared() const { return shared_; }

  // A view of the pixels as `width` x `height` rows of `width` pixels, naming the segment;
  // the rows must lie in the memory, as the host reads all of them.
  PixelView View(int width, int height);

 private:
  void Release();

  uint32_t* pixels_ = nullptr;
  size_t count_ = 0;
  SharedPixels shared_;
};

}  // namespace host
