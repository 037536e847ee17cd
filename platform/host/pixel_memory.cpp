#include "host/pixel_memory.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <utility>

namespace host {
namespace {

// Segment ids can be handed out again once a segment is gone; serials cannot.
std::atomic<uint64_t> g_lastSerial{0};

// A private segment of `bytes`, mapped here and already marked for removal, so that it
// goes with the last process that maps it (ours, or the display server's after it
// attached) however the program ends. Linux lets a marked segment be attached.
void* MapSegment(size_t bytes, int* id) {
  const int segment = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (segment < 0) return nullptr;
  void* address = shmat(segment, nullptr, 0);
  shmctl(segment, IPC_RMID, nullptr);
  if (address == reinterpret_cast<void*>(-1)) return nullptr;
  *id = segment;
  return address;
}

}  // namespace

PixelMemory::PixelMemory(size_t count, bool shared) {
  if (count == 0) return;
  if (count > SIZE_MAX / sizeof(uint32_t)) throw std::bad_alloc();
  const size_t bytes = count * sizeof(uint32_t);
  int id = -1;
  if (void* address = shared ? MapSegment(bytes, &id) : nullptr) {
    // Fresh segments are zeroed by the system.
    pixels_ = static_cast<uint32_t*>(address);
    shared_ = SharedPixels{id, g_lastSerial.fetch_add(1) + 1, address, bytes};
  } else {
    pixels_ = new uint32_t[count]();
  }
  count_ = count;
}

PixelMemory::~PixelMemory() { Release(); }

PixelMemory::PixelMemory(PixelMemory&& other) noexcept
    : pixels_(std::exchange(other.pixels_, nullptr)),
      count_(std::exchange(other.count_, 0)),
      shared_(std::exchange(other.shared_, SharedPixels{})) {}

PixelMemory& PixelMemory::operator=(PixelMemory&& other) noexcept {
  if (this != &other) {
    Release();
    pixels_ = std::exchange(other.pixels_, nullptr);
    count_ = std::exchange(other.count_, 0);
    shared_ = std::exchange(other.shared_, SharedPixels{});
  }
  return *this;
}

void PixelMemory::Release() {
  if (shared_.id >= 0) {
    shmdt(pixels_);
  } else {
    delete[] pixels_;
  }
  pixels_ = nullptr;
  count_ = 0;
  shared_ = SharedPixels{};
}

void PixelMemory::Fill(uint32_t value) { std::fill(pixels_, pixels_ + count_, value); }

PixelView PixelMemory::View(int width, int height) {
  VELDRAW_CHECK(width >= 0 && height >= 0 && static_cast<size_t>(width) * static_cast<size_t>(height) <= count_);
  return PixelView(pixels_, width, height, width * 4, shared_);
}

}  // namespace host
