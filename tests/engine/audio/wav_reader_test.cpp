// Reading WAV files: the formats the game's sounds use, and every way a file can be broken.
#include "engine/audio/wav_reader.h"

#include <gtest/gtest.h>

#include <random>

#include "wav_bytes.h"

namespace tw::testing {
namespace {

// Builds WAV files in memory, valid or with a chosen fault, and checks what parseWav makes of
// them; the last tests go through AudioClip and files on disk. Good cases pair a file description
// with the samples expected from it, and bad cases pair raw bytes with a piece of the error
// message. Further tests cut one file at every length and overwrite random bytes, where the only
// accepted outcomes are a clip or an AudioClipError. This label stands in for a file path, and
// error messages have to start with it.
constexpr const char* kLabel = "sounds/test.wav";

// --- Good files ---------------------------------------------------------------------------

struct GoodCase {
  const char* what;
  WavSpec spec;
  int channels;
  // Interleaved 16-bit samples. The 16-bit cases also build their input from this list, while the
  // 8-bit ones spell out their bytes.
  std::vector<std::int16_t> expected;
};

std::ostream& operator<<(std::ostream& os, const GoodCase& c) { return os << c.what; }

Bytes bytesOf(std::initializer_list<int> values) {
  Bytes b;
  for (int v : values) b.push_back(static_cast<std::uint8_t>(v));
  return b;
}

std::vector<GoodCase> goodCases() {
  std::vector<GoodCase> cases;
  {
    // Both ends of the range and a negative value are included, so a mistake in sign or byte order
    // shows up.
    GoodCase c{"16-bit mono", {}, 1, {0, 1000, -1000, 32767, -32768}};
    c.spec.data = pcm16(c.expected);
    cases.push_back(c);
  }
  {
    GoodCase c{"16-bit stereo", {}, 2, {100, -100, 200, -200}};
    c.spec.channels = 2;
    c.spec.sampleRate = 44100;
    c.spec.data = pcm16(c.expected);
    cases.push_back(c);
  }
  {
    // Unsigned 8-bit: 128 is silence, 0 the lowest value.
    GoodCase c{"8-bit mono with a pad byte after its odd-sized data", {}, 1, {-32768, 0, 32512}};
    c.spec.bits = 8;
    // Each byte becomes (value - 128) x 256: 0 gives -32768, 128 gives 0 and 255 gives 127 x 256 =
    // 32512. Three bytes are odd, so putChunk adds a pad byte that must not turn into a fourth
    // sample.
    c.spec.data = bytesOf({0, 128, 255});
    cases.push_back(c);
  }
  {
    GoodCase c{"8-bit stereo", {}, 2, {-32768, 32512, 0, 256}};
    c.spec.bits = 8;
    c.spec.channels = 2;
    // Two frames of two channels each; 129 is one step above silence and becomes 256.
    c.spec.data = bytesOf({0, 255, 128, 129});
    cases.push_back(c);
  }
  {
    GoodCase c{"extensible PCM", {}, 1, {5, 6, 7}};
    c.spec.extensible = true;
    c.spec.data = pcm16(c.expected);
    cases.push_back(c);
  }
  {
    GoodCase c{"an odd-sized unknown chunk before the data", {}, 1, {1, 2}};
    // Five bytes, so a pad byte follows. A reader that skipped only the stated size would look for
    // the next chunk one byte too early.
    c.spec.extraChunkBeforeData = bytesOf({'I', 'N', 'F', 'O', 'x'});
    c.spec.data = pcm16(c.expected);
    cases.push_back(c);
  }
  {
    // An empty data chunk is valid: the clip has 0 frames and duration 0, unlike a file with no
    // data chunk.
    GoodCase c{"no samples at all", {}, 1, {}};
    cases.push_back(c);
  }
  return cases;
}

class GoodWav : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodWav, decodesToSixteenBitSamplesWithRateAndDuration) {
  const GoodCase& c = GetParam();
  const AudioClip clip = parseWav(wavBytes(c.spec), kLabel, "test");
  EXPECT_EQ(clip.name(), "test");
  EXPECT_EQ(clip.channels(), c.channels);
  EXPECT_EQ(clip.sampleRate(), static_cast<int>(c.spec.sampleRate));
  EXPECT_EQ(clip.samples(), c.expected);
  // Samples are counted over all channels: the 4 samples of the 16-bit stereo case make 2 frames.
  EXPECT_EQ(clip.frameCount(), c.expected.size() / static_cast<std::size_t>(c.channels));
  EXPECT_DOUBLE_EQ(clip.duration(), static_cast<double>(clip.frameCount()) / c.spec.sampleRate);
}

INSTANTIATE_TEST_SUITE_P(Formats, GoodWav, ::testing::ValuesIn(goodCases()),
                         [](const auto& info) { return caseName(info.param.what); });

TEST(WavReader, aWrongRiffSizeIsToleratedBecauseStreamingWritersLeaveItWrong) {
  WavSpec spec;
  spec.data = pcm16({1, 2, 3});
  Bytes file = wavBytes(spec);
  for (std::uint32_t stated : {0u, 0xFFFFFFFFu}) {
    // Bytes 4 to 7 hold the RIFF size. Both stated values repeat one byte, 0x00 or 0xFF, so the
    // low byte can fill all four.
    file[4] = file[5] = file[6] = file[7] = static_cast<std::uint8_t>(stated & 0xFF);
    EXPECT_EQ(parseWav(file, kLabel, "t").frameCount(), 3u) << "RIFF size " << stated;
  }
}

// --- Broken files -------------------------------------------------------------------------

struct BadCase {
  const char* what;
  Bytes bytes;
  const char* reason;  // part of the message
};

std::ostream& operator<<(std::ostream& os, const BadCase& c) { return os << c.what; }

Bytes goodFile() {
  WavSpec spec;
  spec.data = pcm16({10, 20, 30, 40});
  return wavBytes(spec);
}

// Takes a plain function pointer, so the lambdas passed in cannot capture anything. The change
// runs after the samples are set and may therefore edit them too.
Bytes withSpec(void (*change)(WavSpec&)) {
  WavSpec spec;
  spec.data = pcm16({10, 20, 30, 40});
  change(spec);
  return wavBytes(spec);
}

std::vector<BadCase> badCases() {
  std::vector<BadCase> cases;
  cases.push_back({"empty file", {}, "too short"});
  cases.push_back({"text file", bytesOf({'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '\n'}),
                   "starts with 'hell'"});
  {
    Bytes b = goodFile();
    // Bytes 8 to 11 hold the form type, "WAVE" in a sound file.
    b[8] = 'A';
    b[9] = 'V';
    b[10] = 'I';
    b[11] = ' ';
    cases.push_back({"a RIFF file that is not WAVE", b, "not a RIFF/WAVE header"});
  }
  {
    Bytes b;
    putId(b, "RIFF");
    putU32(b, 4);
    putId(b, "WAVE");
    cases.push_back({"a header and nothing else", b, "no 'fmt ' chunk"});
  }
  {
    Bytes b = goodFile();
    // 36 bytes end exactly where the format chunk does, so that chunk is whole and only the data
    // is absent.
    b.resize(12 + 8 + 16);  // header and format, the data chunk cut away
    cases.push_back({"no data chunk", b, "no 'data' chunk"});
  }
  {
    Bytes b = goodFile();
    // 5 of the 8 stated data bytes remain.
    b.resize(b.size() - 3);
    cases.push_back({"data cut short", b, "truncated 'data' chunk"});
  }
  {
    Bytes b = goodFile();
    b.resize(12 + 8 + 10);
    cases.push_back({"format chunk cut short", b, "truncated 'fmt ' chunk"});
  }
  {
    Bytes body;
    putId(body, "WAVE");
    // Assembled by hand because wavBytes puts the format chunk first.
    putChunk(body, "data", pcm16({1, 2}));
    Bytes b;
    putId(b, "RIFF");
    putU32(b, static_cast<std::uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    cases.push_back({"data before format", b, "before the 'fmt ' chunk"});
  }
  {
    Bytes body;
    putId(body, "WAVE");
    // Tag 1, one channel and a rate of 0x5622 = 22050 are sound values, but the body ends after 8
    // bytes, before the byte rate.
    putChunk(body, "fmt ", bytesOf({1, 0, 1, 0, 0x22, 0x56, 0, 0}));
    putChunk(body, "data", pcm16({1, 2}));
    Bytes b;
    putId(b, "RIFF");
    putU32(b, static_cast<std::uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    cases.push_back({"format chunk too small", b, "'fmt ' chunk too short"});
  }
  // fmtBody works out a block size of 1 x 32 / 8 = 4 to match, so the header agrees with itself
  // and the tag is what gets reported.
  cases.push_back({"float samples", withSpec([](WavSpec& s) {
                     s.format = 3;
                     s.bits = 32;
                   }),
                   "format tag 3"});
  cases.push_back({"mu-law", withSpec([](WavSpec& s) {
                     s.format = 7;
                     s.bits = 8;
                   }),
                   "format tag 7"});
  // Blocks of 3 bytes do not divide the 8 data bytes either, so the bit depth has to be reported
  // ahead of the partial frame.
  cases.push_back({"24-bit", withSpec([](WavSpec& s) { s.bits = 24; }), "24 bits"});
  cases.push_back({"four channels", withSpec([](WavSpec& s) { s.channels = 4; }), "channel count (4"});
  // The block size comes out as 0 here, so the channel count must be rejected before anything is
  // divided by it.
  cases.push_back({"no channels", withSpec([](WavSpec& s) { s.channels = 0; }), "channel count (0"});
  cases.push_back({"sample rate 0", withSpec([](WavSpec& s) { s.sampleRate = 0; }), "sample rate (0"});
  // One 16-bit channel needs 2 bytes per block, not 3.
  cases.push_back(
      {"block size that disagrees", withSpec([](WavSpec& s) { s.blockAlign = 3; }), "block size"});
  // The byte goes before the chunk is written, so the header states 7 and the data is complete,
  // yet 7 is not a multiple of the 2-byte frame. Cutting the finished file would be reported as
  // truncation instead.
  cases.push_back({"half a frame of data", withSpec([](WavSpec& s) { s.data.pop_back(); }), "partial frame"});
  cases.push_back({"extensible but float", withSpec([](WavSpec& s) {
                     s.extensible = true;
                     // In an extensible header the real format is here; the format field is not
                     // written.
                     s.subFormat = 3;
                   }),
                   "not PCM"});
  return cases;
}

class BadWav : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadWav, isAnErrorThatNamesTheFileAndTheFault) {
  const BadCase& c = GetParam();
  try {
    parseWav(c.bytes, kLabel, "test");
    FAIL() << "no error for " << c.what;
  } catch (const AudioClipError& e) {
    const std::string message = e.what();
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(message.rfind(std::string(kLabel) + ": ", 0), 0u) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, BadWav, ::testing::ValuesIn(badCases()),
                         [](const auto& info) { return caseName(info.param.what); });

TEST(WavReader, everyTruncationOfAGoodFileIsAnErrorNeverACrash) {
  WavSpec spec;
  spec.channels = 2;
  // An odd length puts a pad byte in the middle of the file, so some of the cuts fall right beside
  // it.
  spec.extraChunkBeforeData = Bytes(7, 'x');
  spec.data = pcm16({1, 2, 3, 4, 5, 6});
  const Bytes full = wavBytes(spec);
  // The file is 72 bytes long, so 0 to 71 are tried. Cuts between whole frames must fail too,
  // because the data chunk still states 12 bytes.
  for (std::size_t n = 0; n < full.size(); ++n) {
    const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_THROW(parseWav(cut, kLabel, "t"), AudioClipError) << n << " of " << full.size() << " bytes";
  }
}

TEST(WavReader, randomlyDamagedFilesGiveAClipOrAnErrorNeverACrash) {
  // Under the sanitizer build this catches any read outside the bytes.
  std::mt19937 rng(1234);
  const Bytes good = goodFile();
  for (int trial = 0; trial < 3000; ++trial) {
    Bytes b = good;
    // Between 1 and 6 bytes are overwritten per trial; the generator's fixed seed makes a failing
    // trial repeatable.
    const int flips = 1 + static_cast<int>(rng() % 6);
    for (int i = 0; i < flips; ++i) b[rng() % b.size()] = static_cast<std::uint8_t>(rng());
    // About a quarter of the trials also shorten the file, possibly to nothing or not at all.
    if (rng() % 4 == 0) b.resize(rng() % (b.size() + 1));
    try {
      const AudioClip clip = parseWav(b, kLabel, "t");
      // A damaged size field must not produce samples the file has no room for. Undamaged, this
      // compares 4 x 2 = 8 with 52. Exceptions other than AudioClipError are not caught and fail
      // the test.
      EXPECT_LE(clip.samples().size() * 2, b.size());
    } catch (const AudioClipError&) {
    }
  }
}

// --- Files on disk ------------------------------------------------------------------------

TEST(AudioClipFile, isNamedAfterItsFileStem) {
  TempFolder folder;
  writeFile(folder.path() / "Pop.wav", goodFile());
  const AudioClip clip = AudioClip::load(folder.path() / "Pop.wav");
  EXPECT_EQ(clip.name(), "Pop");
  EXPECT_EQ(clip.frameCount(), 4u);
}

TEST(AudioClipFile, aMissingOrOversizedFileIsAnErrorNamingIt) {
  TempFolder folder;
  const auto missing = folder.path() / "nothing.wav";
  const auto huge = folder.path() / "huge.wav";
  writeFile(huge, goodFile());
  // One byte past the limit, and the front is still a valid WAV, so the size alone is at fault.
  std::filesystem::resize_file(huge, kMaxClipFileBytes + 1);  // sparse: costs no disk
  for (const auto& [file, reason] : {std::pair{missing, "no such file"}, std::pair{huge, "too large"}}) {
    try {
      AudioClip::load(file);
      FAIL() << file;
    } catch (const AudioClipError& e) {
      EXPECT_NE(std::string(e.what()).find(file.generic_string()), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
    }
  }
}

TEST(AudioClipFile, clipsMadeInCodeRejectImpossibleShapes) {
  // Three samples would make one whole frame of three channels, so it is the channel count that is
  // refused.
  EXPECT_THROW(AudioClip("x", 22050, 3, {1, 2, 3}), AudioClipError);
  EXPECT_THROW(AudioClip("x", 0, 1, {1}), AudioClipError);
  // Three samples cannot be split into stereo frames.
  EXPECT_THROW(AudioClip("x", 22050, 2, {1, 2, 3}), AudioClipError);
  // 100 samples over 2 channels are 50 frames, and at 100 Hz they last 0.5 s.
  EXPECT_DOUBLE_EQ(AudioClip("x", 100, 2, std::vector<std::int16_t>(100)).duration(), 0.5);
}

}  // namespace
}  // namespace tw::testing
