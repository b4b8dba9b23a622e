// A small lumber yard for the tests: an unlocked yard area, tree plots built the way the content
// builds them (sale sign with its "TreeTrigger", one model and one log pile per tree level, stump,
// leaves, "CutDownTreeTrigger" and "WoodTrigger" beside the plot), a store house with its slots,
// "StoreTrigger" and full marker, an exchange point and the business player. Volumes stand 4 m
// apart around each plot so that walkTo meets one at a time; time is stepped by hand.
#pragma once

#include <string>
#include <vector>

#include "engine/nav/nav.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/visual/mesh_renderer.h"
#include "game/lumber/lumber_jack.h"
#include "game/lumber/register_lumber.h"
#include "game/lumber/store_house.h"
#include "game/lumber/tree.h"
#include "game/staff/register_staff.h"
#include "tests/game/business/business_fixture.h"

namespace tw::testing {

inline std::string treeAnimController() {
  return std::string(TW_SOURCE_DIR) + "/tests/game/lumber/content/animations/tree.json";
}

struct PlotSpots {
  glm::vec3 sign, cut, wood;
};

class LumberWorld : public BusinessWorld {
 public:
  LumberWorld() {
    registerStaffComponents();
    registerLumberComponents();
    GameObject& floor = world.createObject("Floor");
    floor.setPosition({0, -0.05f, 0});
    floor.addComponent<NavSurface>().size = {60, 0.1f, 60};
  }

  // A lumberjack of `area` at `position`, walking for real, with its hidden axe and a "Wood"
  // template under its carry holder.
  LumberJack& jack(Block& area, const std::string& name, glm::vec3 position) {
    GameObject& o = world.createObject(name, area.blockObj.get());
    o.setActive(false);
    o.setPosition(position);
    o.addComponent<SphereCollider>().radius = 0.3f;
    auto& navAgent = o.addComponent<NavMeshAgent>();
    navAgent.radius = 0.3f;
    auto& obstacle = o.addComponent<NavMeshObstacle>();
    obstacle.radius = 0.4f;
    obstacle.setEnabled(false);
    auto& animator = o.addComponent<Animator>();
    animator.controller = std::string(TW_SOURCE_DIR) + "/content/animations/lumberjack.json";
    GameObject& holder = world.createObject("CarryHolder", &o);
    holder.addComponent<CarryHolder>();
    holder.setLocalPosition({0, 1, 0.4f});
    world.createObject("Wood", &holder).setActive(false);
    GameObject& axe = world.createObject("Axe", &o);
    axe.setActive(false);
    LumberJack& j = o.addComponent<LumberJack>();
    j.myAgent = &navAgent;
    j.navObstacle = &obstacle;
    j.anim = &animator;
    j.axie = &axe;
    o.setActive(true);
    return j;
  }

  // A bin at `at` in `area`'s content: "BinTrigger" with its hole, and its point in the area's
  // trashTargets.
  GameObject& bin(Block& area, glm::vec3 at) {
    GameObject& station = volume("BinTrigger", at + glm::vec3(0, 1, 0), area.blockObj.get());
    world.createObject("Hole", &station).setPosition(at + glm::vec3(0, 0.5f, 0));
    GameObject& point = world.createObject("BinPoint", area.blockObj.get());
    point.setPosition(at);
    area.trashTargets.emplace_back(&point);
    return station;
  }

  // An unlocked area whose content is shown when it starts.
  Block& yard(const std::string& name = "Yard") {
    world.prefs().setInt(name, 1);
    return makeArea(name);
  }

  // Where a plot at `at` has its volumes: the sign's in front, the cut and wood spots aside.
  static PlotSpots spotsOf(glm::vec3 at) {
    return {at + glm::vec3(0, 0, -4), at + glm::vec3(4, 0, 0), at + glm::vec3(-4, 0, 0)};
  }

  // A plot named `name` at `at` in `area`'s content, with `logs[i]` logs at tree level i + 1.
  Tree& plot(Block& area, const std::string& name, glm::vec3 at, std::vector<int> logs = {4, 6, 8},
             bool firstFree = false) {
    GameObject& o = world.createObject(name, area.blockObj.get());
    o.setActive(false);
    o.setPosition(at);
    const PlotSpots spots = spotsOf(at);
    GameObject& sign = world.createObject("Sign", &o);
    GameObject& label = world.createObject("Price", &sign);
    volume(std::string(Tree::kTreeTrigger), spots.sign, &sign);
    GameObject& planted = world.createObject("Planted", &o);
    planted.setActive(false);
    GameObject& models = world.createObject("Models", &planted);
    GameObject& piles = world.createObject("Logs", &planted);
    for (std::size_t level = 0; level < logs.size(); ++level) {
      GameObject& model = world.createObject("Level" + std::to_string(level + 1), &models);
      model.setActive(false);
      GameObject& grows = world.createObject("Tree", &model);
      grows.setLocalScale(glm::vec3(Tree::kGrownScale));
      auto& mesh = world.createObject("Crown", &grows).addComponent<MeshRenderer>();
      mesh.material = "Leaves";
      mesh.extraMaterials = {"Bark"};
      world.createObject("Collider", &model);
      model.addComponent<Animator>().controller = treeAnimController();
      GameObject& pile = world.createObject("Pile" + std::to_string(level + 1), &piles);
      pile.setActive(false);
      GameObject& group = world.createObject(std::string(Tree::kLogsChild), &pile);
      for (int i = 0; i < logs[level]; ++i) world.createObject("Log" + std::to_string(i + 1), &group);
    }
    GameObject& stump = world.createObject("Stump", &planted);
    volume(std::string(Tree::kCutDownTreeTrigger), spots.cut, &planted);
    volume(std::string(Tree::kWoodTrigger), spots.wood, &planted);
    GameObject& cutSpot = world.createObject("CutSpot", &o);
    cutSpot.setPosition(spots.cut);
    GameObject& woodSpot = world.createObject("WoodSpot", &o);
    woodSpot.setPosition(spots.wood);
    auto& leaves = world.createObject("Leaves", &o).addComponent<ParticleEffect>();
    leaves.playOnAwake = false;
    Tree& tree = o.addComponent<Tree>();
    tree.holderObj = &sign;
    tree.blockObj = &planted;
    tree.unlockText = &label.addComponent<WorldLabel>();
    tree.treeRoot = &models;
    tree.treeLogRoot = &piles;
    tree.treeStump = &stump;
    tree.psLeaf = &leaves;
    tree.firstFree = firstFree;
    tree.aiCutTarget = &cutSpot;
    tree.aiWoodTarget = &woodSpot;
    o.setActive(true);
    return tree;
  }

  // A store house named "Store" at `at` in `area`'s content with `slots` log slots, its
  // "StoreTrigger" 4 m in front and its full marker beside it.
  StoreHouse& store(Block& area, glm::vec3 at, int slots = 30) {
    GameObject& o = world.createObject("Store", area.blockObj.get());
    o.setActive(false);
    o.setPosition(at);
    for (int i = 0; i < slots; ++i) {
      GameObject& slot = world.createObject("Slot" + std::to_string(i + 1), &o);
      slot.setLocalPosition({static_cast<float>(i % 5) * 0.3f, static_cast<float>(i / 5) * 0.2f, 0});
    }
    storeSpot = at + glm::vec3(0, 0, -4);
    volume(std::string(PlayerController::kStoreTrigger), storeSpot, area.blockObj.get());
    GameObject& marker = world.createObject("Full", area.blockObj.get());
    marker.setActive(false);
    GameObject& target = world.createObject("Unload", area.blockObj.get());
    target.setPosition(storeSpot);
    auto& s = o.addComponent<StoreHouse>();
    s.uiMax = &marker;
    s.aiTarget = &target;
    o.setActive(true);
    return s;
  }

  // Logs on the player's stack, made from its "Wood" template.
  void giveLogs(PlayerController& player, int count) {
    GameObject* wood = player.carryTemplate("Wood");
    for (int i = 0; i < count; ++i) {
      GameObject& log = world.instantiate(*wood, player.carryHolder.get());
      log.setActive(true);
      player.listCarry.push_back(&log);
    }
    player.carryType = PlayerController::CarryObjType::Wood;
  }

  static int shownLogs(const Tree& tree) {
    if (!tree.currLogs) return 0;
    int n = 0;
    for (std::size_t i = 0; i < tree.currLogs->childCount(); ++i)
      n += tree.currLogs->child(i)->activeSelf() ? 1 : 0;
    return n;
  }
  static int shownSlots(const StoreHouse& s) {
    int n = 0;
    for (std::size_t i = 0; i < s.gameObject().childCount(); ++i)
      n += s.gameObject().child(i)->activeSelf() ? 1 : 0;
    return n;
  }

  glm::vec3 storeSpot{};
};

}  // namespace tw::testing
