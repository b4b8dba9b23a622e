// A sound clip: decoded PCM samples held in memory, 16-bit, interleaved when stereo.
//
// Clips are read from WAV files (wav_reader.h) or made from samples in code. A clip never
// changes once made, so sources and backends share it through std::shared_ptr<const AudioClip>.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace tw {

// A clip file that cannot be used; the message names the file and says what is wrong with it.
class AudioClipError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AudioClip {
 public:
  // The empty clip: no samples, zero duration. Playing it plays nothing.
  AudioClip() = default;
  // `samples` holds `channels` values per frame (1 or 2). Throws AudioClipError on a channel
  // count other than 1 or 2, a non-positive sample rate or a partial last frame.
  AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

  // Reads a WAV file (PCM, 8 or 16 bits, mono or stereo); the clip is named after the file's
  // stem. Throws AudioClipError naming the file.
  static AudioClip load(const std::filesystem::path& file);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  std::size_t frameCount() const { return channels_ ? samples_.size() / channels_ : 0; }
  // Seconds at pitch 1.
  double duration() const { return sampleRate_ ? static_cast<double>(frameCount()) / sampleRate_ : 0.0; }
  bool empty() const { return samples_.empty(); }
  const std::vector<std::int16_t>& samples() const { return samples_; }

 private:
  std::string name_;
  int sampleRate_ = 0;
  int channels_ = 0;
  std::vector<std::int16_t> samples_;
};

}  // namespace tw
