// Scenes and templates from JSON content files (docs/content-format.md).
//
// A scene file lists root objects; an object names its components with their field values and
// its children, or includes a template file and overrides some of its values. References name
// objects by path from the scene root, or from the template root inside a template. Every
// problem is reported with the file, the object path and the field.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/world/game_object.h"

namespace tw {

class World;

// All problems found while loading, one per line: "file: object path: field: message".
class SceneError : public std::runtime_error {
 public:
  explicit SceneError(std::vector<std::string> problems);
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  std::vector<std::string> problems_;
};

// The scenes of the game in build order, the level names that pick one, and which of them a
// player may choose in the game's level menu.
struct BuildList {
  struct PlayableLevel {
    std::string name;   // its key under "levels"
    std::string title;  // shown to the player; the name when the build list gives none
    int buildIndex = -1;
  };

  std::vector<std::string> scenes;  // paths relative to the content folder
  std::vector<std::pair<std::string, int>> levels;
  std::vector<PlayableLevel> playable;  // in build order

  // Reads "<content>/scenes/build.json"; throws SceneError.
  static BuildList read(const std::filesystem::path& contentRoot);
  // The same from the file's text; `where` names the file in the errors.
  static BuildList parse(std::string_view text, const std::string& where);
  int levelIndex(std::string_view level) const;                     // -1 when unknown
  const PlayableLevel* playableLevel(std::string_view name) const;  // null when not one
  const PlayableLevel* playableAtBuildIndex(int buildIndex) const;  // null when not one
};

class SceneLoader {
 public:
  explicit SceneLoader(std::filesystem::path contentRoot);

  const std::filesystem::path& contentRoot() const { return contentRoot_; }

  // Builds the objects of a scene file without putting them into the world. `file` is relative
  // to the content folder or absolute. Throws SceneError.
  std::vector<std::unique_ptr<GameObject>> build(World& world, const std::filesystem::path& file) const;
  // Builds and wakes a scene: every Awake runs before anything else.
  void load(World& world, const std::filesystem::path& file) const;
  // Loading problems and what the scene's components say is missing (checkContent); empty
  // when the scene is sound.
  std::vector<std::string> check(const std::filesystem::path& file) const;

 private:
  std::filesystem::path contentRoot_;
};

// The content folder: $THUMBWORKS_CONTENT, else "content" beside the executable's parent
// folders, else "./content".
std::filesystem::path findContentRoot();

}  // namespace tw
