// Area names across levels: an area's name begins the save keys of everything inside it and the
// store is shared by every level, so two levels with an area of the same name would read and
// write each other's progress. The content checker runs this over all scenes.
// Depends on engine/scene (building a scene without running it) and the areas (base_block.h).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tw {

class SceneLoader;

// One problem per area name met in more than one scene, naming the scenes. Scenes that do not
// load are left out (the per-scene check reports them).
std::vector<std::string> checkAreaNamesAcrossScenes(const SceneLoader& loader,
                                                    const std::vector<std::filesystem::path>& scenes);

}  // namespace tw
