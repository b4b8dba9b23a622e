// A shipped level's scene loaded into a world of the test, set up as the game sets one up:
// every component class registered, the content folder, a store in memory and a hand-set UTC
// clock. Also the level's helpers: paying every lock at once, and where a volume lies.
// Depends on engine_scene and the game's shell and egg-farm libraries.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/controller_library.h"
#include "engine/audio/audio_service.h"
#include "engine/control/character_mover.h"
#include "engine/nav/nav.h"
#include "engine/physics/collider.h"
#include "engine/platform/clock.h"
#include "engine/scene/scene_loader.h"
#include "engine/store/pref_store.h"
#include "engine/world/world.h"
#include "game/registry/register_game.h"
#include "game/shell/object_lock.h"

namespace tw::level_test {

inline constexpr double kFrame = 1.0 / 60;
inline constexpr double kStartUtc = 1767225600;  // 2026-01-01, as the headless runs start

inline std::filesystem::path contentRoot() { return std::filesystem::path(TW_SOURCE_DIR) / "content"; }

inline void registerEverything() { registerGameComponents(); }

class LevelWorld : public ::testing::Test {
 protected:
  // `saved` writes what an earlier session would have stored, before the scene loads.
  explicit LevelWorld(const std::string& scene, const std::function<void(PrefStore&)>& saved = {})
      : prefs(PrefStore::openInMemory()), clock(kStartUtc), loader(contentRoot()) {
    registerEverything();
    if (saved) saved(*prefs);
    setAnimationContentRoot(contentRoot());
    world.setPrefs(prefs.get());
    world.setClock(&clock);
    world.random().seed(1);
    world.ensureService<AudioService>().setSoundFolder(contentRoot() / "sounds");
    loader.load(world, scene);
  }

  void step(double seconds, double frame = kFrame) {
    for (double t = 0; t < seconds - 1e-9; t += frame) {
      world.step(frame);
      clock.advance(frame);
    }
  }

  // The object path from the scene root, for messages.
  static std::string pathOf(const GameObject& o) {
    return o.parent() ? pathOf(*o.parent()) + "/" + o.name() : o.name();
  }

  World world;
  std::unique_ptr<PrefStore> prefs;
  ManualUtcClock clock;
  SceneLoader loader;
};

class EggFarmWorld : public LevelWorld {
 protected:
  EggFarmWorld() : LevelWorld("scenes/eggfarm.json") {}

  // Pays every lock of the level, the ones inside unlocked parts too, so that the whole farm is
  // out as a player who bought everything sees it.
  void unlockEverything() {
    step(kFrame);
    for (int round = 0; round < 8; ++round) {
      bool any = false;
      for (ObjectLock* lock : world.findObjectsOfType<ObjectLock>()) {
        if (lock->IsUnlock()) continue;
        lock->Unlock();
        any = true;
      }
      step(kFrame);
      if (!any) return;
    }
    FAIL() << "locks kept appearing after 8 rounds of unlocking";
  }
};

// Whether a world point lies in a box volume (its size grown by `margin` on every side).
inline bool insideBox(const BoxCollider& box, glm::vec3 point, float margin = 0) {
  const glm::vec3 local = box.gameObject().inverseTransformPoint(point) - box.center;
  const glm::vec3 scale = glm::abs(box.gameObject().lossyScale());
  for (int i = 0; i < 3; ++i)
    if (std::abs(local[i]) * scale[i] > std::abs(box.size[i]) * scale[i] / 2 + margin) return false;
  return true;
}

}  // namespace tw::level_test
