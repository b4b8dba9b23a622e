// The egg farm's layout, checked in a world built from the shipped scene: what the code cannot
// check on one object alone (keys that two objects share, conveyors that miss their box, stations
// nobody can walk to, a way out that skips the pay point, names of materials and sounds that do
// not exist, a first lock nobody can afford).
#include <filesystem>
#include <map>
#include <set>

#include "engine/tween/tweens.h"
#include "engine/visual/material_library.h"
#include "engine/visual/mesh_renderer.h"
#include "game/eggfarm/ai_target.h"
#include "game/eggfarm/chicken.h"
#include "game/eggfarm/egg.h"
#include "game/eggfarm/egg_block.h"
#include "game/eggfarm/egg_box.h"
#include "game/eggfarm/egg_customer.h"
#include "game/eggfarm/egg_customer_manager.h"
#include "game/eggfarm/egg_player_controller.h"
#include "game/eggfarm/shelf_box.h"
#include "game/shell/carry_holder.h"
#include "game/shell/money_group.h"
#include "game/shell/sound_haptic_manager.h"
#include "game/shell/sprite_progress.h"
#include "level_world.h"

namespace tw::level_test {
namespace {

constexpr float kPlayerRadius = 0.4f;
constexpr float kCustomerRadius = 0.3f;

std::vector<BoxCollider*> volumesNamed(World& world, std::string_view name) {
  std::vector<BoxCollider*> out;
  for (BoxCollider* c : world.findObjectsOfType<BoxCollider>(true))
    if (c->isTrigger && c->gameObject().name() == name && c->gameObject().compareTag("Trigger"))
      out.push_back(c);
  return out;
}

// Points along a path of corners, every 5 cm.
std::vector<glm::vec3> pointsAlong(const std::vector<glm::vec3>& corners) {
  std::vector<glm::vec3> points;
  for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
    const glm::vec3 a = corners[i], b = corners[i + 1];
    const int steps = std::max(1, static_cast<int>(glm::length(b - a) / 0.05f));
    for (int s = 0; s < steps; ++s) points.push_back(a + (b - a) * (static_cast<float>(s) / steps));
  }
  if (!corners.empty()) points.push_back(corners.back());
  return points;
}

TEST_F(EggFarmWorld, everyObjectThatSavesStateHasAKeyOfItsOwn) {
  unlockEverything();
  std::map<std::string, std::string> owner;  // key -> object path
  auto claim = [&](const std::string& key, const Component& c) {
    EXPECT_FALSE(key.empty()) << pathOf(c.gameObject()) << " has no key";
    auto [it, fresh] = owner.emplace(key, pathOf(c.gameObject()));
    EXPECT_TRUE(fresh) << "\"" << key << "\" is the key of both " << it->second << " and "
                       << pathOf(c.gameObject());
  };
  for (auto* c : world.findObjectsOfType<BaseBlock>(true)) claim(c->dataKey, *c);
  for (auto* c : world.findObjectsOfType<EggBox>()) claim(c->dataKey, *c);
  for (auto* c : world.findObjectsOfType<ShelfBox>()) claim(c->dataKey, *c);
  for (auto* c : world.findObjectsOfType<Chicken>()) claim(c->dataKey, *c);
  for (auto* c : world.findObjectsOfType<MoneyGroup>()) claim(c->dataKey, *c);
  for (auto* c : world.findObjectsOfType<ObjectLock>(true)) claim(c->dataKey, *c);
  for (auto* c : world.findObjectsOfType<AITarget>()) claim(c->dataKey, *c);
  // Every station of the level took part: nothing stayed locked away from the check.
  EXPECT_EQ(world.findObjectsOfType<Chicken>().size(), world.findObjectsOfType<Chicken>(true).size());
  EXPECT_EQ(world.findObjectsOfType<AITarget>().size(), world.findObjectsOfType<AITarget>(true).size());
}

TEST_F(EggFarmWorld, everyChickensEggsSlideIntoABoxOfTheirOwn) {
  unlockEverything();
  const auto chickens = world.findObjectsOfType<Chicken>();
  const auto boxes = world.findObjectsOfType<EggBox>();
  ASSERT_GE(chickens.size(), 2u);
  EXPECT_EQ(chickens.size(), boxes.size()) << "one box per chicken row";
  // A hen lays its first egg 7 to 10 s in, then one every 7 s; an egg reaches its box about 6 s
  // after it is laid. By 40 s each box holds at least three.
  step(40);
  for (const EggBox* box : boxes)
    EXPECT_GE(box->count, 3) << pathOf(box->gameObject()) << " gets no eggs (or another row's)";
  // An egg whose slide ended without meeting an intake lies on the floor for good.
  for (const Egg* egg : world.findObjectsOfType<Egg>()) {
    if (!egg->isSliding() || egg->isTakenByBox()) continue;
    EXPECT_TRUE(isTweening(egg->gameObject()))
        << "an egg of " << pathOf(*egg->gameObject().parent()) << " slid past every box, to "
        << egg->gameObject().position().x << ", " << egg->gameObject().position().z;
  }
}

TEST_F(EggFarmWorld, thePlayerCanWalkOntoEveryStation) {
  unlockEverything();
  NavService& nav = world.ensureService<NavService>();
  ASSERT_TRUE(nav.hasMesh());
  GameObject* player = world.find("Player");
  ASSERT_NE(player, nullptr);
  int stations = 0;
  for (const char* name : {"PickEggTrigger", "EggShelfTrigger", "MoneyTrigger", "ObjectTrigger", "BinTrigger",
                           "UIUpgradeTrigger", "UIRevivalTrigger"}) {
    const auto volumes = volumesNamed(world, name);
    EXPECT_FALSE(volumes.empty()) << "the level has no " << name;
    for (BoxCollider* volume : volumes) {
      ++stations;
      const auto path = nav.findPath(player->position(), volume->gameObject().position());
      ASSERT_FALSE(path.empty()) << "no way to " << pathOf(volume->gameObject());
      EXPECT_TRUE(insideBox(*volume, path.back() + glm::vec3(0, 0.5f, 0), kPlayerRadius))
          << "the way to " << pathOf(volume->gameObject()) << " ends beside it";
    }
  }
  EXPECT_GT(stations, 20);
}

TEST_F(EggFarmWorld, customersReachEverySpotAndPayInItsAreaOnTheirWayOut) {
  unlockEverything();
  NavService& nav = world.ensureService<NavService>();
  EggCustomerManager* manager = world.findObjectOfType<EggCustomerManager>(true);
  ASSERT_NE(manager, nullptr);
  const auto templates = manager->gameObject().getComponentsInChildren<EggCustomer>(true);
  ASSERT_GE(templates.size(), 2u);
  const auto pays = volumesNamed(world, "PayTrigger");
  const auto exitVolumes = volumesNamed(world, "ExitTrigger");
  auto payAt = [&](glm::vec3 p) -> BoxCollider* {
    for (BoxCollider* pay : pays)
      if (pay->gameObject().activeInHierarchy() &&
          insideBox(*pay, p + glm::vec3(0, 0.5f, 0), kCustomerRadius))
        return pay;
    return nullptr;
  };
  auto exitAt = [&](glm::vec3 p) {
    for (BoxCollider* e : exitVolumes)
      if (insideBox(*e, p + glm::vec3(0, 0.5f, 0), kCustomerRadius)) return true;
    return false;
  };

  const auto spots = world.findObjectsOfType<AITarget>();
  ASSERT_GE(spots.size(), 4u);
  for (const EggCustomer* customer : templates) {
    ASSERT_FALSE(customer->exitTargets.empty()) << pathOf(customer->gameObject()) << " has no exits";
    const glm::vec3 spawn = customer->gameObject().position();
    EXPECT_FALSE(exitAt(spawn)) << "customers are sent in inside an exit";
    for (const AITarget* spot : spots) {
      const std::string where = pathOf(spot->gameObject());
      const auto in = nav.findPath(spawn, spot->gameObject().position());
      ASSERT_FALSE(in.empty()) << "customers find no way to " << where;
      for (glm::vec3 p : pointsAlong(in))
        ASSERT_FALSE(exitAt(p)) << "the way to " << where << " passes an exit";
      // A customer stops as soon as its body touches the spot. Standing there it must be clear of
      // every pay point: one it already stands in is never entered on the way out, and nobody pays.
      if (const auto* spotBox = spot->gameObject().getComponent<BoxCollider>()) {
        const glm::vec3 half = spotBox->size * 0.5f + glm::vec3(kCustomerRadius);
        for (float dx = -half.x; dx <= half.x + 1e-4f; dx += half.x / 4)
          for (float dz = -half.z; dz <= half.z + 1e-4f; dz += half.z / 4) {
            const glm::vec3 standing = spot->gameObject().position() + glm::vec3(dx, 0, dz);
            const BoxCollider* inside = payAt(standing);
            EXPECT_EQ(inside, nullptr) << "a customer standing at " << where << " is already inside "
                                       << (inside ? pathOf(inside->gameObject()) : std::string());
          }
      }
      const EggBlock* area = spot->gameObject().getComponentInParent<EggBlock>();
      for (const Ref<GameObject>& exit : customer->exitTargets) {
        ASSERT_TRUE(exit);
        const auto out = nav.findPath(spot->gameObject().position(), exit->position());
        ASSERT_FALSE(out.empty()) << "no way out from " << where << " to " << pathOf(*exit);
        BoxCollider* first = nullptr;
        for (glm::vec3 p : pointsAlong(out))
          if ((first = payAt(p))) break;
        ASSERT_NE(first, nullptr) << "from " << where << " to " << pathOf(*exit) << " nobody pays";
        EXPECT_EQ(first->gameObject().getComponentInParent<EggBlock>(), area)
            << "from " << where << " to " << pathOf(*exit) << " the first pay point is "
            << pathOf(first->gameObject());
      }
    }
  }
}

TEST_F(EggFarmWorld, everyMaterialTheLevelNamesIsInTheLibrary) {
  MaterialLibrary& library = world.ensureService<MaterialLibrary>();
  library.loadFromContent(contentRoot());
  std::set<std::string> missing;
  auto need = [&](const std::string& name, const GameObject& where) {
    if (!name.empty() && !library.has(name)) missing.insert(name + " (" + pathOf(where) + ")");
  };
  for (const MeshRenderer* r : world.findObjectsOfType<MeshRenderer>(true)) {
    need(r->material, r->gameObject());
    for (const std::string& m : r->extraMaterials) need(m, r->gameObject());
  }
  for (const Egg* egg : world.findObjectsOfType<Egg>(true))
    for (const std::string& m : egg->colorMaterials) need(m, egg->gameObject());
  for (const Chicken* hen : world.findObjectsOfType<Chicken>(true)) {
    need(hen->matWhite, hen->gameObject());
    need(hen->matYellow, hen->gameObject());
  }
  EXPECT_TRUE(missing.empty()) << [&] {
    std::string s;
    for (const auto& m : missing) s += "\n  " + m;
    return "unknown materials:" + s;
  }();
  // The rings draw an arc of "_Arc1" whole degrees: only the ring shader does that.
  const auto rings = world.findObjectsOfType<SpriteProgress>(true);
  EXPECT_FALSE(rings.empty());
  for (const SpriteProgress* ring : rings) {
    ASSERT_TRUE(ring->spriteRenderer) << pathOf(ring->gameObject());
    const Material* m = library.find(ring->spriteRenderer->material);
    ASSERT_NE(m, nullptr) << pathOf(ring->gameObject());
    EXPECT_EQ(m->shader, "Ring") << pathOf(ring->gameObject());
    EXPECT_TRUE(m->properties.getInt(SpriteProgress::kArcProperty).has_value()) << m->name;
  }
}

TEST_F(EggFarmWorld, everySoundPlaysAFileOfTheSoundFolder) {
  const auto folder = contentRoot() / "sounds";
  const SoundHapticManager* sounds = world.findObjectOfType<SoundHapticManager>();
  ASSERT_NE(sounds, nullptr);
  std::set<std::string> names;
  for (const Sound& row : sounds->sounds) {
    EXPECT_TRUE(names.insert(row.name).second) << "two rows named " << row.name << ": the second never plays";
    EXPECT_TRUE(std::filesystem::exists(folder / (row.clip + ".wav"))) << row.name << " plays " << row.clip;
    EXPECT_FALSE(row.loop) << row.name << " would never stop";
  }
  ASSERT_TRUE(sounds->bgAS);
  EXPECT_EQ(sounds->bgAS->clip, "music_loop");
  EXPECT_TRUE(sounds->bgAS->loop);
  EXPECT_FALSE(sounds->bgAS->playOnAwake) << "the music waits for the first tap";
}

TEST_F(EggFarmWorld, theFirstLockIsPaidByAFewMinutesOfTheStartingHens) {
  step(kFrame);
  double cashPerSecond = 0;
  for (const Chicken* hen : world.findObjectsOfType<Chicken>())
    cashPerSecond += static_cast<double>(std::min(hen->GetLevel(), Egg::kMaxPrice)) / hen->currSpeed;
  ASSERT_GT(cashPerSecond, 0);
  int cheapest = 0;
  for (const ObjectLock* lock : world.findObjectsOfType<ObjectLock>())
    if (!lock->IsUnlock() && (cheapest == 0 || lock->unlockPrice < cheapest)) cheapest = lock->unlockPrice;
  ASSERT_GT(cheapest, 0) << "no lock to buy at the start";
  // Every egg sold at once: the hens' output sets the pace, the player's walks only slow it.
  EXPECT_LE(cheapest / cashPerSecond, 4 * 60) << "the first lock costs " << cheapest;
}

// Copies are made from templates kept in the scene; a template left shown would stand in the
// world at its place and run its own behaviour (an egg that counts, a customer that walks in).
TEST_F(EggFarmWorld, everyTemplateTheGameCopiesIsHidden) {
  unlockEverything();
  std::vector<std::pair<std::string, const GameObject*>> templates;
  auto add = [&](const std::string& what, const GameObject* t) { templates.emplace_back(what, t); };
  for (Chicken* c : world.findObjectsOfType<Chicken>(true))
    add("the egg of " + pathOf(c->gameObject()), c->egg.get());
  for (CarryHolder* h : world.findObjectsOfType<CarryHolder>(true))
    for (std::size_t i = 0; i < h->gameObject().childCount(); ++i)
      add("a carried item under " + pathOf(h->gameObject()), h->gameObject().child(i));
  for (EggCustomerManager* m : world.findObjectsOfType<EggCustomerManager>(true))
    for (std::size_t i = 0; i < m->gameObject().childCount(); ++i)
      add("a customer template of " + pathOf(m->gameObject()), m->gameObject().child(i));
  for (MoneyGroup* g : world.findObjectsOfType<MoneyGroup>(true))
    add("the bill of " + pathOf(g->gameObject()), g->moneyClone.get());
  for (EggPlayerController* p : world.findObjectsOfType<EggPlayerController>(true))
    for (const Ref<GameObject>& cloud : p->clouds)
      add("a cloud puff of " + pathOf(p->gameObject()), cloud.get());

  ASSERT_FALSE(templates.empty());
  for (const auto& [what, t] : templates) {
    if (!t) continue;  // a missing template is the components' own check
    EXPECT_FALSE(t->activeInHierarchy()) << what << " (" << pathOf(*t) << ") is shown";
  }
}

}  // namespace
}  // namespace tw::level_test
