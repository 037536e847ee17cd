// PlaySoundA: a WAV file from a file, a "WAVE" resource or memory, played by the host.
//
// The file is checked here before the host sees it: a RIFF WAVE with a "fmt " chunk of
// PCM (format 1) and a "data" chunk, every chunk inside the file. A malformed one fails.
// Where the host has no audio device the sound plays silently and the call succeeds.
//
// Choices: with SND_MEMORY the file's size is the one its RIFF header gives (the call
// has no size). SND_LOOP without SND_ASYNC fails with nothing played, as a loop that
// waited would never return. Where neither SND_FILENAME, SND_RESOURCE nor SND_MEMORY
// is given, the name is a file's.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/host.h"
#include "kernel/out_of_memory.h"
#include "win32/kernel.h"
#include "win32/mmsystem.h"

namespace mm {
namespace {

constexpr size_t kMaxWaveBytes = size_t{256} << 20;

uint32_t Le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

bool IsPcmWave(const unsigned char* bytes, size_t size) {
  if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) return false;
  bool format = false, data = false;
  size_t at = 12;
  while (at + 8 <= size) {
    const uint32_t length = Le32(bytes + at + 4);
    if (length > size - at - 8) return false;
    const unsigned char* body = bytes + at + 8;
    if (std::memcmp(bytes + at, "fmt ", 4) == 0) {
      if (length < 16 || Le16(body) != 1) return false;
      const uint16_t channels = Le16(body + 2);
      const uint32_t rate = Le32(body + 4);
      const uint16_t bits = Le16(body + 14);
      if (channels == 0 || rate == 0 || (bits != 8 && bits != 16 && bits != 32)) return false;
      format = true;
    } else if (std::memcmp(bytes + at, "data", 4) == 0) {
      if (!format) return false;
      data = true;
    }
    at += 8 + length + (length & 1);
  }
  return format && data;
}

}  // namespace
}  // namespace mm

BOOL PlaySoundA(LPCSTR pszSound, HMODULE hmod, DWORD fdwSound) try {
  host::Host& host = host::CurrentHost();
  if (!pszSound || (fdwSound & SND_PURGE)) {
    host.StopWave();
    return TRUE;
  }
  if ((fdwSound & SND_LOOP) && !(fdwSound & SND_ASYNC)) return FALSE;
  if ((fdwSound & SND_NOSTOP) && host.WavePlaying()) return FALSE;

  const unsigned char* bytes = nullptr;
  size_t size = 0;
  std::vector<unsigned char> file;
  // SND_RESOURCE holds SND_MEMORY's bit.
  if ((fdwSound & SND_RESOURCE) == SND_RESOURCE) {
    HRSRC info = FindResourceA(hmod, pszSound, "WAVE");
    HGLOBAL loaded = info ? LoadResource(hmod, info) : nullptr;
    bytes = loaded ? static_cast<const unsigned char*>(LockResource(loaded)) : nullptr;
    if (!bytes) return FALSE;
    size = SizeofResource(hmod, info);
  } else if (fdwSound & SND_MEMORY) {
    bytes = reinterpret_cast<const unsigned char*>(pszSound);
    // The RIFF header says how far the file goes.
    size = std::memcmp(bytes, "RIFF", 4) == 0 ? size_t{8} + mm::Le32(bytes + 4) : 12;
  } else {
    std::ifstream in(pszSound, std::ios::binary);
    if (!in) return FALSE;
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    if (length <= 0 || static_cast<uint64_t>(length) > mm::kMaxWaveBytes) return FALSE;
    in.seekg(0);
    file.resize(static_cast<size_t>(length));
    if (!in.read(reinterpret_cast<char*>(file.data()), length)) return FALSE;
    bytes = file.data();
    size = file.size();
  }
  if (size > mm::kMaxWaveBytes || !mm::IsPcmWave(bytes, size)) return FALSE;
  return host.PlayWave(bytes, size, (fdwSound & SND_LOOP) != 0, !(fdwSound & SND_ASYNC)) ? TRUE : FALSE;
}
W32_CATCH_OUT_OF_MEMORY(FALSE)
