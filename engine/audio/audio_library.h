// Clips by name: "<sound folder>/<name>.wav", read on first use and kept.
//
// The app points the library at the content's sound folder; until then it reads
// "content/sounds" below the working directory. A clip that is missing or cannot be read is
// reported once as a developer warning naming it, and then serves as the empty clip, so a
// content mistake silences one sound instead of stopping the game.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace tw {

class AudioLibrary {
 public:
  AudioLibrary();

  // Forgets every clip read so far; sources keep the clips they already hold.
  void setSoundFolder(std::filesystem::path folder);
  const std::filesystem::path& soundFolder() const { return folder_; }

  // Never null. The empty name gives the empty clip without a warning.
  std::shared_ptr<const AudioClip> clip(std::string_view name);
  // Makes a clip made in code available under its name (ahead of any file of that name).
  void add(AudioClip clip);
  bool isLoaded(std::string_view name) const { return clips_.find(name) != clips_.end(); }

  // What is wrong with the clip of that name, read afresh and without logging; nothing when it
  // is fine. For the content checker.
  std::optional<std::string> problemWith(std::string_view name) const;

  // A clip name is a plain file stem: no folders, nothing that could leave the sound folder.
  static bool isValidName(std::string_view name);
  std::filesystem::path fileFor(std::string_view name) const;

 private:
  std::filesystem::path folder_;
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
  std::shared_ptr<const AudioClip> empty_;
};

}  // namespace tw
