// PlayWave through SDL audio: SDL_LoadWAV_RW decodes the file, a device opened with its
// format plays it (SDL converts to what the device takes), and SDL's audio thread
// copies the samples, from the start again when looping, silence once it has ended.
#include "host/sdl/sdl_audio.h"

#include <algorithm>
#include <cstring>

#include "host/sdl/sdl_host.h"

namespace host::sdl {

WavePlayer::~WavePlayer() {
  Stop();
  if (audioReady_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void WavePlayer::Feed(void* self, Uint8* stream, int length) {
  auto& player = *static_cast<WavePlayer*>(self);
  std::lock_guard lock(player.mutex_);
  auto wanted = static_cast<Uint32>(length);
  while (wanted > 0 && player.playing_) {
    const Uint32 count = std::min(wanted, player.length_ - player.at_);
    std::memcpy(stream, player.wave_ + player.at_, count);
    stream += count;
    wanted -= count;
    player.at_ += count;
    if (player.at_ < player.length_) continue;
    if (player.loop_ && player.length_ > 0) {
      player.at_ = 0;
    } else {
      player.playing_ = false;
      player.ended_.notify_all();
    }
  }
  std::memset(stream, player.silence_, wanted);
}

bool WavePlayer::Play(const void* bytes, size_t size, bool loop, bool wait) {
  Stop();
  if (size > static_cast<size_t>(INT32_MAX)) return false;
  SDL_AudioSpec spec{};
  Uint8* wave = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes, static_cast<int>(size)), 1, &spec, &wave, &length)) return false;
  if (!audioTried_) {
    audioTried_ = true;
    audioReady_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  }
  spec.callback = &WavePlayer::Feed;
  spec.userdata = this;
  const SDL_AudioDeviceID device = audioReady_ ? SDL_OpenAudioDevice(nullptr, 0, &spec, nullptr, 0) : 0;
  if (!device) {
    // No audio device: the sound is silent, and played all the same.
    SDL_FreeWAV(wave);
    return true;
  }
  {
    std::lock_guard lock(mutex_);
    wave_ = wave;
    length_ = length;
    at_ = 0;
    silence_ = spec.silence;
    loop_ = loop;
    playing_ = length > 0;
  }
  device_ = device;
  SDL_PauseAudioDevice(device, 0);
  if (wait && !loop) {
    std::unique_lock lock(mutex_);
    ended_.wait(lock, [&] { return !playing_; });
  }
  return true;
}

void WavePlayer::Stop() {
  if (!device_) return;
  // Closing waits for the audio thread to leave Feed.
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  std::lock_guard lock(mutex_);
  SDL_FreeWAV(wave_);
  wave_ = nullptr;
  length_ = at_ = 0;
  playing_ = false;
}

bool WavePlayer::Playing() {
  std::lock_guard lock(mutex_);
  return playing_;
}

bool SdlHost::PlayWave(const void* bytes, size_t size, bool loop, bool wait) {
  return audio_.Play(bytes, size, loop, wait);
}

void SdlHost::StopWave() { audio_.Stop(); }

bool SdlHost::WavePlaying() { return audio_.Playing(); }

}  // namespace host::sdl
