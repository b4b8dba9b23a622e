// Shared set-up of the egg, egg box, shelf and chicken tests: a world with a hand-moved UTC clock
// and a preference store that outlives it (so a test can restart the game), and builders for
// an area, egg slots, boxes with their intake, shelves with their label, and sliding eggs.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/platform/clock.h"
#include "engine/store/pref_store.h"
#include "engine/visual/mesh_renderer.h"
#include "engine/visual/world_label.h"
#include "engine/world/world.h"
#include "game/eggfarm/egg.h"
#include "game/eggfarm/egg_block.h"
#include "game/eggfarm/egg_box.h"
#include "game/eggfarm/shelf_box.h"

namespace tw::eggs_test {

inline constexpr double kFrame = 1.0 / 60;
inline constexpr double kStartUtc = 1'700'000'000;  // a Tuesday in November 2023
inline const std::vector<std::string> kEggMaterials{"EggWhite", "EggOrange", "EggPurple"};

class EggsFixture : public ::testing::Test {
 protected:
  void SetUp() override { makeWorld(); }
  void TearDown() override { world_.reset(); }

  World& world() { return *world_; }
  PrefStore& prefs() { return *store_; }

  // Closes the game and starts it again on the same store and clock: what was saved survives.
  void restart() {
    world_.reset();
    makeWorld();
  }

  // Runs whole frames of 1/60 s for about `seconds` of game time.
  void run(double seconds) {
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) world_->step(kFrame);
  }
  // Runs frames until `done` holds or `limit` seconds have passed; returns the time it took.
  double runUntil(const std::function<bool()>& done, double limit) {
    const double start = world_->time().time;
    while (!done() && world_->time().time - start < limit) world_->step(kFrame);
    return world_->time().time - start;
  }

  GameObject& area(const std::string& name = "Farm") {
    GameObject& a = world_->createObject(name);
    a.addComponent<EggBlock>();
    return a;
  }

  // An egg with its body renderer and the three colour materials; hidden unless `shown`.
  GameObject& eggObject(GameObject* parent, const std::string& name, int level, bool shown) {
    GameObject& o = world_->createObject(name, parent);
    o.setActive(false);
    auto& renderer = o.addComponent<MeshRenderer>();
    renderer.mesh = MeshShape::Sphere;
    renderer.material = "Unpainted";
    auto& egg = o.addComponent<Egg>();
    egg.level = level;
    egg.colorMaterials = kEggMaterials;
    egg.meshRenderer = &renderer;
    o.setActive(shown);
    return o;
  }

  // A body collider that makes the egg a sliding egg a box intake can take.
  GameObject& slidingEgg(GameObject* parent, glm::vec3 position, int level) {
    GameObject& o = eggObject(parent, "LaidEgg", level, false);
    o.setPosition(position);
    auto& body = o.addComponent<SphereCollider>();
    body.radius = 0.05f;
    o.getComponent<Egg>()->startSliding();
    o.setActive(true);
    return o;
  }

  GameObject& volume(GameObject& parent, const std::string& name, glm::vec3 localPosition,
                     glm::vec3 size = glm::vec3(1.0f)) {
    GameObject& v = world_->createObject(name, &parent);
    v.setActive(false);
    v.setTag("Trigger");
    v.setLocalPosition(localPosition);
    auto& c = v.addComponent<BoxCollider>();
    c.isTrigger = true;
    c.size = size;
    v.setActive(true);
    return v;
  }

  // A box at `position` with `slots` hidden level-1 egg slots (0.1 apart along x), its eggDest
  // 0.5 up and 0.3 behind, the open box to shake, its intake around it and a pick-up spot.
  EggBox& box(GameObject* parent, const std::string& name, int slots, glm::vec3 position = {}) {
    GameObject& b = world_->createObject(name, parent);
    b.setPosition(position);
    GameObject& holder = world_->createObject("Slots", &b);
    for (int i = 0; i < slots; ++i)
      eggObject(&holder, "Slot" + std::to_string(i), 1, false)
          .setLocalPosition({0.1f * static_cast<float>(i), 0, 0});
    GameObject& dest = world_->createObject("Dest", &b);
    dest.setLocalPosition({0, 0.5f, 0.3f});
    GameObject& open = world_->createObject("Open", &b);
    volume(b, "EggBoxTrigger", {0, 0, 0});
    volume(b, "PickEggTrigger", {0, 0, -2});
    auto& eggBox = b.addComponent<EggBox>();
    eggBox.eggBox = &holder;
    eggBox.eggDest = &dest;
    eggBox.boxOpen = &open;
    return eggBox;
  }

  // A shelf with `slots` hidden level-1 slots (0.2 apart along x from (1, 0, 0)), its count
  // label and its unloading spot.
  ShelfBox& shelf(GameObject* parent, const std::string& name, int slots, glm::vec3 position = {}) {
    GameObject& s = world_->createObject(name, parent);
    s.setPosition(position);
    GameObject& holder = world_->createObject("Slots", &s);
    for (int i = 0; i < slots; ++i)
      eggObject(&holder, "Slot" + std::to_string(i), 1, false)
          .setLocalPosition({1.0f + 0.2f * static_cast<float>(i), 0, 0});
    GameObject& label = world_->createObject("Amount", &s);
    auto& text = label.addComponent<WorldLabel>();
    volume(s, "EggShelfTrigger", {0, 0, -2});
    auto& shelfBox = s.addComponent<ShelfBox>();
    shelfBox.eggBox = &holder;
    shelfBox.amountText = &text;
    return shelfBox;
  }

  // Which slots are shown, as a string of 0s and 1s ("1100").
  static std::string shownSlots(const GameObject& holder) {
    std::string out;
    for (std::size_t i = 0; i < holder.childCount(); ++i) out += holder.child(i)->activeSelf() ? '1' : '0';
    return out;
  }

  ManualUtcClock clock_{kStartUtc};

 private:
  void makeWorld() {
    world_ = std::make_unique<World>();
    world_->setPrefs(store_.get());
    world_->setClock(&clock_);
  }

  std::unique_ptr<PrefStore> store_ = PrefStore::openInMemory();
  std::unique_ptr<World> world_;
};

}  // namespace tw::eggs_test
