// The clip cache and the warnings for clips that cannot be had.
#include "engine/audio/audio_library.h"

#include "engine/platform/log.h"

namespace tw {

// Turns names into shared clips through one map that holds clips read from files, clips added in
// code and failures alike. clip() looks in the map first, then on disk, and stores whatever came
// out, so later calls for that name are answered from the map until setSoundFolder() empties it.
// problemWith() makes similar checks but only reports, leaving the map as it was.
AudioLibrary::AudioLibrary() : folder_("content/sounds"), empty_(std::make_shared<const AudioClip>()) {}

void AudioLibrary::setSoundFolder(std::filesystem::path folder) {
  folder_ = std::move(folder);
  // This also drops clips put in by add() and remembered failures, so each name is looked up again
  // in the new folder.
  clips_.clear();
}

bool AudioLibrary::isValidName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // With separators refused, dots inside a longer name are harmless: "a..b" passes, "../a" does
  // not.
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0' || c == ':') return false;
  return true;
}

std::filesystem::path AudioLibrary::fileFor(std::string_view name) const {
  return folder_ / (std::string(name) + ".wav");
}

std::shared_ptr<const AudioClip> AudioLibrary::clip(std::string_view name) {
  if (name.empty()) return empty_;
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;

  std::shared_ptr<const AudioClip> loaded = empty_;
  if (!isValidName(name)) {
    logWarning("sound clip \"" + std::string(name) + "\" has an invalid name (a clip name is a file stem)");
  } else {
    const std::filesystem::path file = fileFor(name);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
      logWarning("sound clip \"" + std::string(name) + "\" not found: " + file.generic_string());
    } else {
      try {
        loaded = std::make_shared<const AudioClip>(AudioClip::load(file));
      } catch (const AudioClipError& e) {
        logWarning("sound clip \"" + std::string(name) + "\" cannot be used: " + e.what());
      }
    }
  }
  // Failures are cached too: one warning per name, not one per play.
  clips_.emplace(std::string(name), loaded);
  return loaded;
}

void AudioLibrary::add(AudioClip clip) {
  // The name is copied out first because the clip itself is moved from in the next statement.
  std::string name = clip.name();
  clips_.insert_or_assign(std::move(name), std::make_shared<const AudioClip>(std::move(clip)));
}

std::optional<std::string> AudioLibrary::problemWith(std::string_view name) const {
  if (name.empty()) return std::nullopt;
  if (!isValidName(name)) return "sound clip \"" + std::string(name) + "\" has an invalid name";
  // An empty clip in the map may stand for an earlier failure, so it does not count as fine; the
  // file is examined again to find the reason.
  if (auto it = clips_.find(name); it != clips_.end() && !it->second->empty()) return std::nullopt;
  const std::filesystem::path file = fileFor(name);
  std::error_code ec;
  if (!std::filesystem::exists(file, ec))
    return "sound clip \"" + std::string(name) + "\" not found: " + file.generic_string();
  try {
    AudioClip::load(file);
  } catch (const AudioClipError& e) {
    return "sound clip \"" + std::string(name) + "\" cannot be used: " + e.what();
  }
  return std::nullopt;
}

}  // namespace tw
