// PlaySoundA on the headless host, which records what it is asked to play: files,
// "WAVE" resources and memory, the flags, and malformed files refused.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kernel/resource_table.h"
#include "w32x/headless.h"
#include "win32.h"

namespace {

// A PCM WAV file: 8-bit mono at 8000 Hz with `samples` bytes of data.
std::vector<unsigned char> Wave(size_t samples) {
  // Writes the low byte first, as RIFF requires: 8000 is 0x1F40 and becomes 40 1F 00 00.
  auto le32 = [](std::vector<unsigned char>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<unsigned char>(x >> (8 * i)));
  };
  std::vector<unsigned char> v{'R', 'I', 'F', 'F'};
  // The RIFF size leaves out its own 8-byte header. For 101 samples it is 4 + 8 + 16 + 8 + 101 + 1
  // = 138, in a file of 146 bytes.
  le32(v, static_cast<uint32_t>(4 + 8 + 16 + 8 + samples + (samples & 1)));
  for (char c : std::string("WAVEfmt ")) v.push_back(static_cast<unsigned char>(c));
  le32(v, 16);
  // In order: format 1 (PCM), one channel, 8000 samples a second, 8000 bytes a second, 1 byte per
  // sample frame, 8 bits per sample.
  const unsigned char fmt[] = {1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x40, 0x1F, 0, 0, 1, 0, 8, 0};
  v.insert(v.end(), std::begin(fmt), std::end(fmt));
  for (char c : std::string("data")) v.push_back(static_cast<unsigned char>(c));
  le32(v, static_cast<uint32_t>(samples));
  for (size_t i = 0; i < samples; ++i) v.push_back(static_cast<unsigned char>(128 + (i % 16)));
  // RIFF chunks start at even offsets, so odd data gets a pad byte. The RIFF size counts it; the
  // data chunk's own size does not.
  if (samples & 1) v.push_back(0);
  return v;
}

// The odd length brings in the pad byte. The resource entry below points into this vector, so it
// must be defined first and stay unchanged.
const std::vector<unsigned char> kChime = Wave(101);
const kernel::ResourceEntry kSounds[] = {
    {"WAVE", 0, "CHIME", 0, kChime.data(), static_cast<uint32_t>(kChime.size())},
};

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Host().ClearSounds();
    // A null name stops a sound that is still playing, and the stop is not recorded as a sound.
    PlaySoundA(nullptr, nullptr, 0);
    kernel::RegisterResources(kSounds, std::size(kSounds));
  }
  void TearDown() override {
    kernel::UnregisterResources(kSounds);
    std::remove(Path().c_str());
  }
  static w32x::HeadlessHost& Host() { return w32x::InstallHeadlessHost(); }
  // ctest runs each test in a process of its own, side by side: each writes a file of its own.
  static std::string Path() {
    return ::testing::TempDir() + "sound_test_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
           "_" + std::to_string(getpid()) + ".wav";
  }
  static std::string WriteFile(const std::vector<unsigned char>& bytes) {
    // The path is the same for every call within a test, so each call replaces the file written
    // before.
    const std::string path = Path();
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
  }
};

TEST_F(SoundTest, FilesResourcesAndMemoryReachTheHostWhole) {
  const std::vector<unsigned char> file = Wave(40);
  const std::string path = WriteFile(file);
  EXPECT_TRUE(PlaySoundA(path.c_str(), nullptr, SND_FILENAME | SND_SYNC));
  EXPECT_TRUE(PlaySoundA("chime", nullptr, SND_RESOURCE | SND_ASYNC));
  // A memory sound comes without a length, so its end has to be found from the RIFF header. The 7
  // samples also put a pad byte at that end, which must be included.
  std::vector<unsigned char> memory = Wave(7);
  memory.resize(memory.size() + 32, 0xEE);  // what follows the file is not played
  EXPECT_TRUE(PlaySoundA(reinterpret_cast<LPCSTR>(memory.data()), nullptr, SND_MEMORY | SND_ASYNC));
  const std::vector<w32x::HeadlessSound>& sounds = Host().Sounds();
  ASSERT_EQ(sounds.size(), 3u);
  EXPECT_EQ(sounds[0].wave, file);
  EXPECT_TRUE(sounds[0].wait) << "SND_SYNC waits";
  EXPECT_EQ(sounds[1].wave, kChime);
  EXPECT_FALSE(sounds[1].wait);
  EXPECT_EQ(sounds[2].wave, Wave(7));
}

TEST_F(SoundTest, MissingAndMalformedSoundsFailAndPlayNothing) {
  std::vector<unsigned char> noData = Wave(4);
  noData.resize(noData.size() - 12);  // cut inside the data chunk's header
  // The 48 bytes less 12 leave 36, so the size byte becomes 28. With the RIFF size correct again,
  // the absent data is the only reason to refuse the file.
  noData[4] = static_cast<unsigned char>(noData.size() - 8);
  std::vector<unsigned char> notPcm = Wave(4);
  // Offset 20 is the low byte of the format tag, where 1 means PCM.
  notPcm[20] = 3;
  std::vector<unsigned char> longChunk = Wave(4);
  // Offset 40 is the low byte of the data size: 255 is claimed where 4 bytes follow.
  longChunk[40] = 0xFF;  // the data chunk claims more than the file has
  std::vector<unsigned char> notRiff = Wave(4);
  notRiff[0] = 'X';
  for (const auto* bytes : {&noData, &notPcm, &longChunk, &notRiff}) {
    EXPECT_FALSE(PlaySoundA(WriteFile(*bytes).c_str(), nullptr, SND_FILENAME | SND_ASYNC));
    EXPECT_FALSE(PlaySoundA(reinterpret_cast<LPCSTR>(bytes->data()), nullptr, SND_MEMORY | SND_ASYNC));
  }
  EXPECT_FALSE(PlaySoundA((::testing::TempDir() + "no_such.wav").c_str(), nullptr, SND_FILENAME));
  EXPECT_FALSE(PlaySoundA("nothing", nullptr, SND_RESOURCE));
  EXPECT_TRUE(Host().Sounds().empty());
}

TEST_F(SoundTest, ALoopPlaysUntilStoppedAndNoStopLeavesItAlone) {
  EXPECT_FALSE(PlaySoundA("chime", nullptr, SND_RESOURCE | SND_LOOP)) << "a loop that waited would never end";
  ASSERT_TRUE(PlaySoundA("chime", nullptr, SND_RESOURCE | SND_ASYNC | SND_LOOP));
  // Only the second call is recorded; the refused one never reached the host.
  ASSERT_EQ(Host().Sounds().size(), 1u);
  EXPECT_TRUE(Host().Sounds()[0].loop);
  EXPECT_TRUE(Host().WavePlaying());
  // SND_NOSTOP makes the call give way: it fails while a sound plays and leaves that sound
  // running. After the stop below, the same call succeeds.
  EXPECT_FALSE(PlaySoundA("chime", nullptr, SND_RESOURCE | SND_ASYNC | SND_NOSTOP)) << "a sound plays";
  EXPECT_EQ(Host().Sounds().size(), 1u);
  EXPECT_TRUE(PlaySoundA(nullptr, nullptr, 0));
  EXPECT_FALSE(Host().WavePlaying());
  EXPECT_TRUE(PlaySoundA("chime", nullptr, SND_RESOURCE | SND_ASYNC | SND_NOSTOP));
  // Without SND_NOSTOP the new loop is accepted even though a sound was started just before.
  ASSERT_TRUE(PlaySoundA("chime", nullptr, SND_RESOURCE | SND_ASYNC | SND_LOOP));
  // SND_PURGE stops the loop and succeeds; the name passed with it is not played.
  EXPECT_TRUE(PlaySoundA("chime", nullptr, SND_PURGE));
  EXPECT_FALSE(Host().WavePlaying());
}

}  // namespace
