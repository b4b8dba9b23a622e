// Decoding RIFF/WAVE files into clips, without trusting any size the file states.
//
// Accepted: PCM (plain or WAVE_FORMAT_EXTENSIBLE with the PCM sub-format), 8-bit unsigned or
// 16-bit signed, one or two channels. Unknown chunks are skipped. Everything else (compressed or
// float formats, other bit depths, more channels, missing or truncated chunks) is an
// AudioClipError whose message starts with the file's name.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/audio_clip.h"

namespace tw {

// Files larger than this are refused before they are read: every clip of the game is small,
// and a huge file is more likely a mistake than a sound.
inline constexpr std::uintmax_t kMaxClipFileBytes = 64u * 1024 * 1024;

// `fileLabel` is how messages name the file (its path); `clipName` becomes the clip's name.
AudioClip parseWav(std::span<const std::uint8_t> bytes, const std::string& fileLabel, std::string clipName);

}  // namespace tw
