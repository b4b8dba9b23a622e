// Test helpers: WAV files built byte by byte (so a test can break any field on purpose), a
// scratch folder per test, and in-memory clips.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace tw::testing {

using Bytes = std::vector<std::uint8_t>;

// The low byte goes first, as WAV files require: 22050 is 0x5622 and is written as 22 56. Bits
// above the lowest 16 are dropped.
inline void putU16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xFF));
  b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
inline void putU32(Bytes& b, std::uint32_t v) {
  putU16(b, v & 0xFFFF);
  putU16(b, v >> 16);
}
// Reads exactly four characters, which is why a shorter id carries a trailing space, as in "fmt ".
inline void putId(Bytes& b, const char* id) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(id[i]));
}

inline void putChunk(Bytes& b, const char* id, const Bytes& body) {
  putId(b, id);
  putU32(b, static_cast<std::uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  // The pad byte keeps the next chunk on an even offset and is not counted in the size: a 3-byte
  // body states 3 and takes up 4.
  if (body.size() & 1) b.push_back(0);
}

// The defaults describe a valid file without samples, so a test changes just the field it is
// about. Nothing is checked here, and impossible values are written as given.
struct WavSpec {
  std::uint16_t format = 1;
  std::uint16_t channels = 1;
  std::uint32_t sampleRate = 22050;
  std::uint16_t bits = 16;
  Bytes data;
  bool extensible = false;
  std::uint16_t subFormat = 1;
  std::int32_t blockAlign = -1;  // -1: the consistent value
  Bytes extraChunkBeforeData;    // a body for an unknown "LIST" chunk
};

inline Bytes fmtBody(const WavSpec& s) {
  Bytes f;
  putU16(f, s.extensible ? 0xFFFE : s.format);
  putU16(f, s.channels);
  putU32(f, s.sampleRate);
  // For 16-bit stereo this is 2 x 16 / 8 = 4 bytes per frame. An overriding blockAlign also feeds
  // the byte rate below.
  const std::uint32_t align =
      s.blockAlign >= 0 ? static_cast<std::uint32_t>(s.blockAlign) : s.channels * s.bits / 8u;
  putU32(f, s.sampleRate * align);
  putU16(f, align);
  putU16(f, s.bits);
  if (s.extensible) {
    // The bytes that follow this field: 2 + 4 + 2 + 14 = 22.
    putU16(f, 22);
    putU16(f, s.bits);
    putU32(f, s.channels == 2 ? 3 : 4);
    putU16(f, s.subFormat);
    const std::uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                   0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    f.insert(f.end(), tail, tail + 14);
  }
  return f;
}

inline Bytes wavBytes(const WavSpec& s) {
  Bytes body;
  putId(body, "WAVE");
  putChunk(body, "fmt ", fmtBody(s));
  if (!s.extraChunkBeforeData.empty()) putChunk(body, "LIST", s.extraChunkBeforeData);
  putChunk(body, "data", s.data);
  Bytes file;
  putId(file, "RIFF");
  // Counts "WAVE" and the chunks but not the 8 bytes of id and size before them: four mono 16-bit
  // samples give 4 + 24 + 16 = 44 in a file of 52.
  putU32(file, static_cast<std::uint32_t>(body.size()));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

inline Bytes pcm16(const std::vector<std::int16_t>& samples) {
  Bytes b;
  for (std::int16_t s : samples) putU16(b, static_cast<std::uint16_t>(s));
  return b;
}

inline void writeFile(const std::filesystem::path& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A test-name suffix from a case's description: "8-bit mono" -> "_8_bit_mono".
inline std::string caseName(const char* what) {
  std::string out = "_";
  // isalnum is undefined for negative values, which a plain char may hold, hence the cast.
  for (const char* c = what; *c; ++c) out += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return out;
}

// A folder of its own for the running test, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    // Null outside a running test, so a TempFolder has to be made in a test body or fixture.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // Parameterized tests have slashes in their names, which would otherwise create nested
    // folders.
    for (char& c : name)
      if (c == '/') c = '_';
    path_ = std::filesystem::temp_directory_path() / ("tw_audio_" + std::to_string(::getpid()) + "_" + name);
    // Clears what an earlier process with the same id may have left.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    // With an error code remove_all does not throw on a file system error, which in a destructor
    // would end the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A mono 16-bit clip of `frames` frames: a sine wave, so it is not silent.
inline AudioClip toneClip(std::string name, std::size_t frames, int sampleRate = 22050) {
  std::vector<std::int16_t> s(frames);
  for (std::size_t i = 0; i < frames; ++i)
    s[i] =
        static_cast<std::int16_t>(12000 * std::sin(2 * M_PI * 440.0 * static_cast<double>(i) / sampleRate));
  return AudioClip(std::move(name), sampleRate, 1, std::move(s));
}

}  // namespace tw::testing
