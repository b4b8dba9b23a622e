// A small egg farm for the customer tests, laid out along z on a 40 x 40 nav floor: the
// customer manager with one hidden customer template at the spawn point (z = -10), shelves at
// z = 0 with their customer spots 1.5 m in front, the area's pay point across the way out
// (z = -6), and an exit with its volume at z = -14. The area's cash pile has 30 bill slots.
// Customers walk for real (nav agents, trigger volumes); time is stepped by hand.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/nav/nav.h"
#include "engine/physics/collider.h"
#include "engine/visual/particle_effect.h"
#include "engine/visual/world_label.h"
#include "engine/world/world.h"
#include "game/eggfarm/ai_target.h"
#include "game/eggfarm/egg.h"
#include "game/eggfarm/egg_block.h"
#include "game/eggfarm/egg_customer.h"
#include "game/eggfarm/egg_customer_manager.h"
#include "game/eggfarm/shelf_box.h"
#include "game/shell/carry_holder.h"
#include "game/shell/money_group.h"

namespace tw::customers_test {

inline constexpr double kFrame = 1.0 / 60;
inline const glm::vec3 kSpawn{0, 0, -10};
inline const glm::vec3 kExit{0, 0, -14};
inline constexpr float kPayZ = -6.0f;

inline std::string customerAnimController() {
  return std::string(TW_SOURCE_DIR) + "/tests/game/eggfarm/content/animations/egg_customer.json";
}

class CustomerWorld : public ::testing::Test {
 protected:
  CustomerWorld() {
    GameObject& floor = world.createObject("Floor");
    floor.setPosition({0, -0.05f, 0});
    floor.addComponent<NavSurface>().size = {40, 0.1f, 40};
    farm = &world.createObject("Farm");
    block = &farm->addComponent<EggBlock>();
    shelves = &world.createObject("Shelves", farm);
    makePile();
    pay = &volume("PayTrigger", farm, {0, 1, kPayZ}, {30, 2, 0.5f});
    exit = &world.createObject("Exit");
    exit->setPosition(kExit);
    volume("ExitTrigger", exit, {0, 1, 0}, {4, 2, 1});
    GameObject& m = world.createObject("Customers");
    manager = &m.addComponent<EggCustomerManager>();
    customerTemplate = &makeTemplate(m);
  }

  // A volume tagged `tag`; its collider joins the physics world as a volume because the object
  // is off while it is set up.
  GameObject& volume(const std::string& name, GameObject* parent, glm::vec3 localPosition, glm::vec3 size,
                     const std::string& tag = "Trigger") {
    GameObject& v = world.createObject(name, parent);
    v.setActive(false);
    v.setTag(tag);
    v.setLocalPosition(localPosition);
    auto& c = v.addComponent<BoxCollider>();
    c.isTrigger = true;
    c.size = size;
    v.setActive(true);
    return v;
  }

  // A shelf at (x, 0, 0) with `slots` egg slots, holding `eggs` (levels bottom to top), and
  // `spots` customer spots 1.5 m in front of it, 2 m apart.
  ShelfBox& shelf(const std::string& name, float x, int spots, const std::vector<int>& eggs = {},
                  int slots = 12) {
    GameObject& s = world.createObject(name, shelves);
    s.setPosition({x, 0, 0});
    GameObject& holder = world.createObject("Slots", &s);
    for (int i = 0; i < slots; ++i) {
      GameObject& slot = world.createObject("Slot" + std::to_string(i), &holder);
      slot.setActive(false);
      slot.setLocalPosition({0.2f * static_cast<float>(i) - 1.0f, 1, 0.3f});
      slot.addComponent<Egg>();
    }
    auto& label = world.createObject("Amount", &s).addComponent<WorldLabel>();
    auto& shelfBox = s.addComponent<ShelfBox>();
    shelfBox.eggBox = &holder;
    shelfBox.amountText = &label;
    for (int i = 0; i < spots; ++i) {
      const float offset = 2.0f * (static_cast<float>(i) - 0.5f * static_cast<float>(spots - 1));
      volume("Spot" + std::to_string(i + 1), &s, {offset, 1, -1.5f}, {1, 2, 1}).addComponent<AITarget>();
    }
    world.step(kFrame);  // the shelf and its spots start
    for (int level : eggs) shelfBox.AddToLast(level);
    return shelfBox;
  }

  std::vector<EggCustomer*> customers() const { return world.findObjectsOfType<EggCustomer>(); }
  EggCustomer* onlyCustomer() const {
    auto all = customers();
    return all.size() == 1 ? all.front() : nullptr;
  }
  // The spot's object of a customer's reservation.
  static GameObject* spotOf(const EggCustomer& c) {
    return c.currentAITarget ? &c.currentAITarget->gameObject() : nullptr;
  }
  bool isFree(const GameObject& spot) const {
    for (const auto& t : manager->aiTargets)
      if (t && &t->gameObject() == &spot) return true;
    return false;
  }

  void frames(int count, double dt = kFrame) {
    for (int i = 0; i < count; ++i) world.step(dt);
  }
  void run(double seconds, double dt = kFrame) { frames(static_cast<int>(seconds / dt + 0.5), dt); }
  // Steps until `done` holds or `limit` seconds have passed; whether it held.
  bool runUntil(const std::function<bool()>& done, double limit, double dt = kFrame) {
    for (double t = 0; t < limit; t += dt) {
      if (done()) return true;
      world.step(dt);
    }
    return done();
  }

  // The first customer in, after the manager's first 0.5 s, with its request set to `wanted`
  // (so a test decides how many eggs it takes).
  EggCustomer& firstCustomer(int wanted = 0, double dt = kFrame) {
    EXPECT_TRUE(runUntil([&] { return !customers().empty(); }, 1.0, dt));
    frames(1, dt);  // its first frame: speed, request, spot
    EggCustomer& c = *customers().front();
    if (wanted > 0) c.requestEggAmount = wanted;
    return c;
  }
  bool atSpot(const EggCustomer& c) const { return c.myAgent && !c.myAgent->enabled(); }

  World world;
  NavService& nav = world.ensureService<NavService>();
  GameObject* farm = nullptr;
  EggBlock* block = nullptr;
  GameObject* shelves = nullptr;
  MoneyGroup* pile = nullptr;
  GameObject* pay = nullptr;
  GameObject* exit = nullptr;
  EggCustomerManager* manager = nullptr;
  GameObject* customerTemplate = nullptr;

 private:
  void makePile() {
    GameObject& p = world.createObject("Cash", farm);
    p.setPosition({8, 0, -8});
    GameObject& box = world.createObject("Bills", &p);
    for (int i = 0; i < 30; ++i) world.createObject("Bill" + std::to_string(i), &box).setActive(false);
    pile = &p.addComponent<MoneyGroup>();
    pile->moneyBox = &box;
    block->moneyGroup = pile;
  }

  GameObject& makeTemplate(GameObject& managerObject) {
    GameObject& o = world.createObject("Customer", &managerObject);
    o.setActive(false);
    o.setPosition(kSpawn);
    o.addComponent<SphereCollider>().radius = 0.3f;
    auto& agent = o.addComponent<NavMeshAgent>();
    agent.radius = 0.3f;
    auto& obstacle = o.addComponent<NavMeshObstacle>();
    obstacle.radius = 0.4f;
    obstacle.setEnabled(false);
    auto& animator = o.addComponent<Animator>();
    animator.controller = customerAnimController();
    GameObject& holder = world.createObject("Holder", &o);
    holder.addComponent<CarryHolder>();
    holder.setLocalPosition({0, 1, 0.4f});
    GameObject& egg = world.createObject("Egg", &holder);
    egg.setActive(false);
    egg.setLocalPosition({0, 0.1f, 0});
    egg.setLocalScale(glm::vec3(0.6f));
    egg.addComponent<Egg>();
    GameObject& info = world.createObject("Info", &o);
    info.setActive(false);
    auto& amount = world.createObject("Amount", &info).addComponent<WorldLabel>();
    GameObject& money = world.createObject("Money", &o);
    money.setActive(false);
    auto& effect = money.addComponent<ParticleEffect>();
    effect.kind = "money";
    effect.burst = 5;

    auto& c = o.addComponent<EggCustomer>();
    c.exitTargets = {exit};
    c.myAgent = &agent;
    c.navObstacle = &obstacle;
    c.anim = &animator;
    c.info = &info;
    c.amountText = &amount;
    c.moneyEffect = &effect;
    return o;
  }
};

}  // namespace tw::customers_test
