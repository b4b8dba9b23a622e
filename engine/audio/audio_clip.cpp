// Clips: construction checks and reading a clip file from disk.
#include "engine/audio/audio_clip.h"

#include <fstream>
#include <system_error>

#include "engine/audio/wav_reader.h"

namespace tw {

// Makes clips and refuses bad ones. The constructor lets a clip exist only with 1 or 2 channels, a
// positive sample rate and whole frames, and throws otherwise. load() checks the file's kind and
// size before it allocates a buffer, then hands the bytes to parseWav with the path as the label
// and the file's stem as the clip's name.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {
  // The messages use name_ because the parameter has been moved from. This check also comes before
  // the modulo below, which would divide by zero for 0 channels.
  if (channels_ != 1 && channels_ != 2)
    throw AudioClipError(name_ + ": a clip has 1 or 2 channels, not " + std::to_string(channels_));
  if (sampleRate_ <= 0) throw AudioClipError(name_ + ": sample rate must be positive");
  // Five samples in stereo leave 5 % 2 = 1 and are refused; no samples at all pass.
  if (samples_.size() % static_cast<std::size_t>(channels_) != 0)
    throw AudioClipError(name_ + ": sample count is not a whole number of frames");
}

AudioClip AudioClip::load(const std::filesystem::path& file) {
  const std::string label = file.generic_string();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) throw AudioClipError(label + ": no such file");
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) throw AudioClipError(label + ": cannot read its size (" + ec.message() + ")");
  if (size > kMaxClipFileBytes)
    throw AudioClipError(label + ": too large for a sound clip (" + std::to_string(size) + " bytes)");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw AudioClipError(label + ": cannot be opened");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // The file may have shrunk since its size was read; decode only what arrived.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return parseWav(bytes, label, file.stem().string());
}

}  // namespace tw
