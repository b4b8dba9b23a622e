// The clip library: lazy loading and caching, and what a missing or broken clip does.
#include "engine/audio/audio_library.h"

#include <gtest/gtest.h>

#include "engine/platform/log.h"
#include "wav_bytes.h"

namespace tw::testing {
namespace {

// Runs an AudioLibrary against WAV files that the tests write into a scratch folder of their own,
// and judges it by frame counts and captured log text. The fixture points the library at the
// folder before the test body starts, so a test writes its file first and then asks for the clip
// by name. Giving files different lengths makes the frame count show which source a clip came
// from.
Bytes shortWav(std::size_t frames) {
  WavSpec spec;
  spec.data = pcm16(std::vector<std::int16_t>(frames, 100));
  return wavBytes(spec);
}

// The search resumes one character after each hit, so overlapping matches count separately: "aa"
// occurs twice in "aaa".
std::size_t countOf(const std::string& text, const std::string& needle) {
  std::size_t n = 0;
  for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

struct LibraryFixture : ::testing::Test {
  // Declared before library so that it is destroyed after it; the folder is still there while the
  // library is torn down.
  TempFolder folder;
  AudioLibrary library;
  LibraryFixture() { library.setSoundFolder(folder.path()); }
};

TEST_F(LibraryFixture, aClipIsReadOnFirstUseAndThenServedFromMemory) {
  writeFile(folder.path() / "Pop.wav", shortWav(10));
  EXPECT_FALSE(library.isLoaded("Pop"));
  const auto first = library.clip("Pop");
  EXPECT_EQ(first->frameCount(), 10u);
  EXPECT_EQ(first->name(), "Pop");
  // Changing the file afterwards does not matter: the clip is not read again.
  writeFile(folder.path() / "Pop.wav", shortWav(20));
  // first keeps the old clip alive, so a clip read again could not get the same address by chance.
  EXPECT_EQ(library.clip("Pop").get(), first.get());
}

TEST_F(LibraryFixture, aMissingClipWarnsOnceNamingItAndPlaysAsTheEmptyClip) {
  LogCapture log;
  const auto clip = library.clip("Unlock");
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(clip->empty());
  EXPECT_DOUBLE_EQ(clip->duration(), 0);
  library.clip("Unlock");
  EXPECT_EQ(countOf(log.text(), "warning: "), 1u) << log.text();
  EXPECT_TRUE(log.contains("\"Unlock\" not found"));
  EXPECT_TRUE(log.contains((folder.path() / "Unlock.wav").generic_string()));
}

TEST_F(LibraryFixture, aBrokenFileWarnsWithTheFileAndTheReason) {
  Bytes cut = shortWav(10);
  // The chunk header still states 20 data bytes, but only 15 remain.
  cut.erase(cut.end() - 5, cut.end());
  writeFile(folder.path() / "Cash.wav", cut);
  LogCapture log;
  EXPECT_TRUE(library.clip("Cash")->empty());
  EXPECT_TRUE(log.contains((folder.path() / "Cash.wav").generic_string() + ": truncated 'data' chunk"))
      << log.text();
}

TEST_F(LibraryFixture, namesThatWouldLeaveTheSoundFolderAreRefusedWithoutTouchingFiles) {
  // The file really exists one level up, so "../outside" would load if the name were simply joined
  // to the folder.
  writeFile(folder.path().parent_path() / "outside.wav", shortWav(4));
  LogCapture log;
  for (const char* name : {"../outside", "sub/Pop", "..", "C:Pop", "a\\b"}) {
    EXPECT_FALSE(AudioLibrary::isValidName(name)) << name;
    EXPECT_TRUE(library.clip(name)->empty()) << name;
    EXPECT_TRUE(library.problemWith(name).has_value()) << name;
  }
  EXPECT_TRUE(log.contains("invalid name"));
  // TempFolder removes only its own folder, and this file lies beside it.
  std::filesystem::remove(folder.path().parent_path() / "outside.wav");
}

TEST_F(LibraryFixture, theEmptyNameIsTheEmptyClipWithoutAWarning) {
  LogCapture log;
  EXPECT_TRUE(library.clip("")->empty());
  EXPECT_EQ(log.text(), "");
}

TEST_F(LibraryFixture, anotherSoundFolderForgetsWhatWasRead) {
  writeFile(folder.path() / "Pop.wav", shortWav(10));
  library.clip("Pop");
  const auto other = folder.path() / "other";
  std::filesystem::create_directories(other);
  writeFile(other / "Pop.wav", shortWav(30));
  library.setSoundFolder(other);
  EXPECT_EQ(library.clip("Pop")->frameCount(), 30u);
}

TEST_F(LibraryFixture, aClipAddedInCodeIsServedBeforeAnyFile) {
  writeFile(folder.path() / "Pop.wav", shortWav(10));
  // 99 frames against the file's 10 tell which of the two was served.
  library.add(toneClip("Pop", 99));
  EXPECT_EQ(library.clip("Pop")->frameCount(), 99u);
}

TEST_F(LibraryFixture, theCheckerHearsOfMissingAndBrokenClipsWithoutLogging) {
  writeFile(folder.path() / "Good.wav", shortWav(4));
  writeFile(folder.path() / "Bad.wav", Bytes{'n', 'o', 'p', 'e'});
  LogCapture log;
  EXPECT_EQ(library.problemWith("Good"), std::nullopt);
  EXPECT_EQ(library.problemWith(""), std::nullopt);
  ASSERT_TRUE(library.problemWith("Missing").has_value());
  EXPECT_NE(library.problemWith("Missing")->find("not found"), std::string::npos);
  ASSERT_TRUE(library.problemWith("Bad").has_value());
  EXPECT_NE(library.problemWith("Bad")->find("Bad.wav: not a WAV file"), std::string::npos);
  EXPECT_EQ(log.text(), "");
  // The check of "Good" found no problem and still left the clip out of the cache.
  EXPECT_FALSE(library.isLoaded("Good"));
}

}  // namespace
}  // namespace tw::testing
