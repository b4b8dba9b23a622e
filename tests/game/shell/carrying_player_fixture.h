// A small test world for the players: a HUD, a character with a body collider, an animator and
// a carry holder, and helpers that place station volumes and walk the character onto them.
// Shared by the shell's and the egg farm's player tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/world/world.h"
#include "game/shell/carry_holder.h"
#include "game/shell/register_shell.h"
#include "game/shell/ui_manager.h"

namespace tw::testing {

inline constexpr double kFrame = 1.0 / 60;
inline constexpr double kPhysicsStep = FrameTime::kFixedDeltaTime;

inline std::string playerAnimController() {
  return std::string(TW_SOURCE_DIR) + "/tests/game/shell/content/player_anim.json";
}

// Colliders join the physics world as what they are when enabled, so they are set up while
// their object is off.
template <class C>
C& addConfigured(GameObject& object, const std::function<void(C&)>& set) {
  const bool wasActive = object.activeSelf();
  object.setActive(false);
  C& c = object.addComponent<C>();
  set(c);
  object.setActive(wasActive);
  return c;
}

class PlayerWorld {
 public:
  // The shared stations are rows the shell adds when it registers.
  PlayerWorld() { registerShellComponents(); }

  World world;
  UiManager* hud = nullptr;

  // A HUD whose first tap has (or has not yet) happened, with its two chicken panels.
  UiManager& makeHud(bool tapped = true) {
    GameObject& o = world.createObject("HUD");
    hud = &o.addComponent<UiManager>();
    hud->tapToStart = tapped;
    GameObject& upgrade = world.createObject("UpgradePanel", &o);
    upgrade.setActive(false);
    GameObject& revival = world.createObject("RevivalPanel", &o);
    revival.setActive(false);
    hud->uiUpgradeManager = &upgrade;
    hud->uiRevivalManager = &revival;
    return *hud;
  }

  // A character at `position` with component T, a body collider, an animator and a carry
  // holder holding a hidden item template named `itemKind` (1 m above the character, 0.5 m
  // in front). `configure` runs before the character wakes.
  template <class T>
  T& makeCharacter(glm::vec3 position, const std::string& itemKind = "Egg",
                   const std::function<void(GameObject&, T&)>& configure = {}) {
    GameObject& o = world.createObject("Player");
    o.setActive(false);
    o.setPosition(position);
    o.addComponent<SphereCollider>().radius = 0.3f;
    o.addComponent<Animator>().controller = playerAnimController();
    GameObject& holder = world.createObject("Holder", &o);
    holder.addComponent<CarryHolder>();
    holder.setLocalPosition({0, 1, 0.5f});
    GameObject& item = world.createObject(itemKind, &holder);
    item.setLocalPosition({0, 0.2f, 0});
    item.setLocalScale(glm::vec3(0.5f));
    item.setActive(false);
    T& player = o.addComponent<T>();
    if (configure) configure(o, player);
    o.setActive(true);
    character = &o;
    return player;
  }

  // A box volume tagged `tag`, 2 m on a side unless `size` says otherwise.
  GameObject& volume(const std::string& name, glm::vec3 position, GameObject* parent = nullptr,
                     glm::vec3 size = glm::vec3(2.0f), const std::string& tag = "Trigger") {
    GameObject& o = world.createObject(name, parent);
    o.setTag(tag);
    o.setPosition(position);
    addConfigured<BoxCollider>(o, [&](BoxCollider& c) {
      c.isTrigger = true;
      c.size = size;
    });
    return o;
  }

  // Puts the character at `position`; the next physics step sees it there.
  void walkTo(glm::vec3 position) { character->setPosition(position); }

  void frames(int count, double dt = kFrame) {
    for (int i = 0; i < count; ++i) world.step(dt);
  }
  void run(double seconds, double dt = kFrame) { frames(static_cast<int>(seconds / dt + 0.5), dt); }
  // Steps until `done` holds or `limit` seconds have passed; returns whether it held.
  bool runUntil(const std::function<bool()>& done, double limit, double dt = kFrame) {
    for (double t = 0; t < limit; t += dt) {
      if (done()) return true;
      world.step(dt);
    }
    return done();
  }

  GameObject* character = nullptr;
};

}  // namespace tw::testing
