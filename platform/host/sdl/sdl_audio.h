// The SDL host's sound: one WAV at a time, decoded by SDL and fed to an audio device
// from SDL's audio thread, which loops it or ends it.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <mutex>

namespace host::sdl {

class WavePlayer {
 public:
  WavePlayer() = default;
  ~WavePlayer();
  WavePlayer(const WavePlayer&) = delete;
  WavePlayer& operator=(const WavePlayer&) = delete;

  // False for bytes SDL cannot decode; true, and silent, where no device opens.
  bool Play(const void* bytes, size_t size, bool loop, bool wait);
  void Stop();
  bool Playing();
  // The device playing now, 0 for none (for tests).
  SDL_AudioDeviceID device() const { return device_; }

 private:
  static void Feed(void* self, Uint8* stream, int length);

  bool audioTried_ = false;
  bool audioReady_ = false;
  SDL_AudioDeviceID device_ = 0;  // GUI thread
  // Shared with SDL's audio thread.
  std::mutex mutex_;
  std::condition_variable ended_;
  Uint8* wave_ = nullptr;
  Uint32 length_ = 0;
  Uint32 at_ = 0;
  Uint8 silence_ = 0;
  bool loop_ = false;
  bool playing_ = false;
};

}  // namespace host::sdl
