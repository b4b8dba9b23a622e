// The committed sound files (made by scripts/make-sounds): each one loads, and each is as small
// as the content rules ask: mono, 16-bit, 22050 or 44100 Hz, at most 400 KB.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/audio_library.h"

namespace tw::testing {
namespace {

TEST(ContentSounds, everyCommittedSoundLoadsAsSmallSixteenBitMono) {
  const std::filesystem::path folder = std::filesystem::path(TW_SOURCE_DIR) / "content" / "sounds";
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  AudioLibrary library;
  library.setSoundFolder(folder);
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".wav") continue;
    ++count;
    const std::string name = entry.path().stem().string();
    EXPECT_TRUE(AudioLibrary::isValidName(name)) << name;
    EXPECT_EQ(library.problemWith(name), std::nullopt) << name;
    const AudioClip clip = AudioClip::load(entry.path());
    EXPECT_EQ(clip.channels(), 1) << name;
    EXPECT_TRUE(clip.sampleRate() == 22050 || clip.sampleRate() == 44100) << name << " " << clip.sampleRate();
    EXPECT_GT(clip.duration(), 0) << name;
    // 16-bit: two bytes per frame besides the header (an 8-bit file would have one).
    EXPECT_GE(entry.file_size(), 2 * clip.frameCount()) << name;
    EXPECT_LE(entry.file_size(), 400u * 1024) << name;
  }
  EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace tw::testing
