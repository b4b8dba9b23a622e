// RIFF/WAVE decoding. Every offset is checked against the bytes actually present before it is
// read, so a damaged file is an error message, never a read past the end.
#include "engine/audio/wav_reader.h"

#include <cstring>
#include <optional>
#include <string_view>

namespace tw {
namespace {

// Format tags as they stand at the start of a 'fmt ' chunk. With the extensible tag the real
// format is in the sub-format GUID further on, so that tag alone does not settle whether the
// samples are PCM.
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// The PCM sub-format GUID of WAVE_FORMAT_EXTENSIBLE after its first two bytes (which repeat the
// format tag): 0000-0000-0010-8000-00AA00389B71.
constexpr std::uint8_t kPcmGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                           0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Builds the value byte by byte, lowest first, so neither the host's byte order nor the alignment
// of `p` matters: 0x44 0xAC gives 0xAC44, 44100. The caller must have checked that the bytes
// exist.
std::uint16_t readU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// The bytes are widened to unsigned before the shift, because a top byte of 0x80 or more would
// otherwise be shifted into the sign bit of an int.
std::uint32_t readU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Reads four bytes from both sides without a check, so `id` must have four characters, trailing
// space included ("fmt ").
bool hasId(const std::uint8_t* p, std::string_view id) { return std::memcmp(p, id.data(), 4) == 0; }

// Bytes outside printable ASCII become '?', so a binary header cannot put control characters into
// the error message.
std::string printableId(const std::uint8_t* p) {
  std::string id;
  for (int i = 0; i < 4; ++i) {
    const char c = static_cast<char>(p[i]);
    id += (c >= 0x20 && c < 0x7F) ? c : '?';
  }
  return id;
}

// One returned by readFormat has passed its checks, so blockAlign is at least 1 and decode can
// divide by it.
struct Format {
  std::uint16_t tag = 0;
  int channels = 0;
  int sampleRate = 0;
  int blockAlign = 0;
  int bits = 0;
};

// Holds a view of the bytes and a reference to the label, copying neither, so both must outlive
// it. parseWav meets this by using the reader as a temporary within one expression.
class Reader {
 public:
  Reader(std::span<const std::uint8_t> bytes, const std::string& label) : bytes_(bytes), label_(label) {}

  [[noreturn]] void fail(const std::string& what) const { throw AudioClipError(label_ + ": " + what); }

  AudioClip read(std::string clipName) {
    if (bytes_.size() < 12) fail("not a WAV file (too short for a RIFF header)");
    if (!hasId(bytes_.data(), "RIFF") || !hasId(bytes_.data() + 8, "WAVE"))
      fail("not a WAV file (starts with '" + printableId(bytes_.data()) + "', not a RIFF/WAVE header)");

    std::optional<Format> format;
    std::span<const std::uint8_t> data;
    bool haveData = false;
    // The RIFF size is not trusted: writers that stream often leave it wrong. Chunks are read
    // up to the real end of the bytes.
    std::size_t at = 12;
    while (at + 8 <= bytes_.size()) {
      const std::uint8_t* header = bytes_.data() + at;
      // Kept in 64 bits so that adding the offset and padding below cannot wrap, even for a stated
      // size of 0xFFFFFFFF where size_t has 32 bits.
      const std::uint64_t size = readU32(header + 4);
      const std::size_t body = at + 8;
      // Cannot go below zero: the loop condition guarantees that the whole 8-byte header is
      // present.
      const std::uint64_t available = bytes_.size() - body;
      if (hasId(header, "fmt ")) {
        if (size > available) fail("truncated 'fmt ' chunk");
        format = readFormat(bytes_.subspan(body, static_cast<std::size_t>(size)));
      } else if (hasId(header, "data")) {
        // Samples cannot be interpreted without a format, so the order of the two chunks is
        // enforced, not just their presence.
        if (!format) fail("'data' chunk before the 'fmt ' chunk");
        if (size > available)
          fail("truncated 'data' chunk (" + std::to_string(size) + " bytes stated, " +
               std::to_string(available) + " present)");
        data = bytes_.subspan(body, static_cast<std::size_t>(size));
        haveData = true;
        // The first 'data' chunk ends the walk; whatever follows it is not looked at.
        break;
      }
      // Chunks are padded to an even size.
      const std::uint64_t next = body + size + (size & 1);
      // A skipped chunk that runs past the end is no error in itself; the two checks after the
      // loop decide. A 5-byte chunk whose body starts at 20 puts the next header at 20 + 5 + 1 =
      // 26.
      if (next > bytes_.size()) break;
      at = static_cast<std::size_t>(next);
    }
    if (!format) fail("no 'fmt ' chunk");
    if (!haveData) fail("no 'data' chunk");
    return decode(*format, data, std::move(clipName));
  }

 private:
  // The bits field ends at byte 16, hence the minimum size. Longer chunks are accepted and their
  // extra bytes ignored unless the tag is extensible.
  Format readFormat(std::span<const std::uint8_t> chunk) const {
    if (chunk.size() < 16) fail("'fmt ' chunk too short (" + std::to_string(chunk.size()) + " bytes)");
    Format f;
    f.tag = readU16(chunk.data());
    f.channels = readU16(chunk.data() + 2);
    const std::uint32_t rate = readU32(chunk.data() + 4);
    f.blockAlign = readU16(chunk.data() + 12);
    f.bits = readU16(chunk.data() + 14);
    if (f.tag == kFormatExtensible) {
      // The sub-format GUID starts at byte 24 and is 16 bytes long, so it ends at 40.
      if (chunk.size() < 40) fail("'fmt ' chunk too short for WAVE_FORMAT_EXTENSIBLE");
      const std::uint8_t* sub = chunk.data() + 24;
      if (readU16(sub) != kFormatPcm || std::memcmp(sub + 2, kPcmGuidTail, sizeof kPcmGuidTail) != 0)
        fail("unsupported sample format (extensible, not PCM)");
      // A container may carry fewer valid bits than its sample size; only full 8/16 are taken.
      const int validBits = readU16(chunk.data() + 18);
      // Zero counts as "not stated" and is let through.
      if (validBits != 0 && validBits != f.bits)
        fail("unsupported sample format (" + std::to_string(validBits) + " valid bits in " +
             std::to_string(f.bits) + ")");
    } else if (f.tag != kFormatPcm) {
      fail("unsupported sample format (format tag " + std::to_string(f.tag) + ", only PCM is read)");
    }
    if (f.bits != 8 && f.bits != 16)
      fail("unsupported sample size (" + std::to_string(f.bits) + " bits, only 8 and 16 are read)");
    if (f.channels != 1 && f.channels != 2)
      fail("unsupported channel count (" + std::to_string(f.channels) + ", only mono and stereo are read)");
    // The upper limit also keeps the conversion to int below in range.
    if (rate == 0 || rate > 384000) fail("unsupported sample rate (" + std::to_string(rate) + " Hz)");
    f.sampleRate = static_cast<int>(rate);
    // 16-bit stereo must state 2 * 16 / 8 = 4 bytes. Decoding relies on this match to step through
    // the samples.
    if (f.blockAlign != f.channels * f.bits / 8)
      fail("inconsistent block size (" + std::to_string(f.blockAlign) + " bytes for " +
           std::to_string(f.channels) + " x " + std::to_string(f.bits) + " bits)");
    return f;
  }

  AudioClip decode(const Format& f, std::span<const std::uint8_t> data, std::string clipName) const {
    // Ten bytes of 16-bit stereo leave 10 % 4 = 2 over and are refused. An empty chunk passes and
    // gives a clip without samples.
    if (data.size() % static_cast<std::size_t>(f.blockAlign) != 0)
      fail("'data' chunk holds a partial frame (" + std::to_string(data.size()) + " bytes, frames of " +
           std::to_string(f.blockAlign) + ")");
    std::vector<std::int16_t> samples;
    if (f.bits == 8) {
      // One byte per sample, scaled to the 16-bit range: 0 becomes -32768, 128 becomes 0 and 255
      // becomes 32512.
      samples.resize(data.size());
      // 8-bit WAV samples are unsigned with 128 as silence.
      for (std::size_t i = 0; i < data.size(); ++i)
        samples[i] = static_cast<std::int16_t>((static_cast<int>(data[i]) - 128) * 256);
    } else {
      // Stereo samples stay interleaved as in the file. The cast reinterprets the bits as signed,
      // so 0xFFFF becomes -1.
      samples.resize(data.size() / 2);
      for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(readU16(data.data() + 2 * i));
    }
    return AudioClip(std::move(clipName), f.sampleRate, f.channels, std::move(samples));
  }

  std::span<const std::uint8_t> bytes_;
  const std::string& label_;
};

}  // namespace

AudioClip parseWav(std::span<const std::uint8_t> bytes, const std::string& fileLabel, std::string clipName) {
  return Reader(bytes, fileLabel).read(std::move(clipName));
}

}  // namespace tw
