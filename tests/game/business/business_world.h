// A small service-business level for the customer, seat, officer and spawner tests, laid out
// along z on a 40 x 40 nav floor: the spawner with one hidden customer template at the entrance
// (z = -10), an exit with its volume at z = -16, and areas made on demand: a ticket counter with
// officers at z = 0 (their "AI target" and "ReceptionTrigger" 1.5 m in front), seat areas with
// their seats in a row at a given z, and the business player out of the way. Customers walk for
// real (nav agents, trigger volumes); time is stepped by hand. Beds stand in a row at a given z
// like the seats, and a hotel room's cleaning station can be added to an area with its bed.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/nav/nav.h"
#include "engine/physics/collider.h"
#include "engine/platform/log.h"
#include "engine/visual/particle_effect.h"
#include "engine/world/world.h"
#include "game/business/bed.h"
#include "game/business/block.h"
#include "game/business/clean.h"
#include "game/business/customer.h"
#include "game/business/officer.h"
#include "game/business/player_controller.h"
#include "game/business/sitting_trigger.h"
#include "game/business/spawn_manager.h"
#include "game/shell/carry_holder.h"
#include "game/shell/sound_haptic_manager.h"
#include "tests/game/shell/carrying_player_fixture.h"

namespace tw::business_test {

using testing::kFrame;
inline const glm::vec3 kSpawn{0, 0, -10};
inline const glm::vec3 kExit{0, 0, -16};
inline const glm::vec3 kPlayerSpot{18, 0, 18};

inline std::string animController(const std::string& name) {
  return std::string(TW_SOURCE_DIR) + "/tests/game/business/content/animations/" + name + ".json";
}

// Money sounds asked for while it lives: with an empty sound table each shows up as a warning.
class MoneySounds {
 public:
  int count() const {
    int n = 0;
    for (std::size_t at = log_.text().find("money_"); at != std::string::npos;
         at = log_.text().find("money_", at + 1))
      ++n;
    return n;
  }

 private:
  LogCapture log_;
};

class BusinessWorld : public ::testing::Test, public testing::PlayerWorld {
 protected:
  BusinessWorld() {
    GameObject& floor = world.createObject("Floor");
    floor.setPosition({0, -0.05f, 0});
    floor.addComponent<NavSurface>().size = {40, 0.1f, 40};
    exit = &world.createObject("Exit");
    exit->setPosition(kExit);
    volume(kExitTrigger, kExit + glm::vec3(0, 1, 0), exit, {6, 2, 1});
    GameObject& s = world.createObject("Spawner");
    spawner = &s.addComponent<SpawnManager>();
    customerTemplate = &makeTemplate(s);
  }

  static constexpr const char* kExitTrigger = "ExitTrigger";

  // An effect that plays when told to.
  ParticleEffect& effect(const std::string& name, GameObject& parent) {
    auto& e = world.createObject(name, &parent).addComponent<ParticleEffect>();
    e.playOnAwake = false;
    return e;
  }

  Block& area(const std::string& name) {
    GameObject& o = world.createObject(name);
    return o.addComponent<Block>();
  }

  // A seat at (x, 0, z) inside `block`, under the groups "Wing"/"Row" (so its key is
  // "<area> Wing <name>"), with its "SitTrigger" volume, seated person, icons and leaving point
  // 1.5 m towards the entrance.
  SittingTrigger& seat(Block& block, const std::string& name, float x, float z) {
    GameObject* wing = block.gameObject().findChild("Wing");
    if (!wing) wing = &world.createObject("Wing", &block.gameObject());
    GameObject* row = wing->findChild("Row");
    if (!row) row = &world.createObject("Row", wing);
    GameObject& o = world.createObject(name, row);
    o.setActive(false);
    o.setPosition({x, 0, z});
    volume("SitTrigger", o.position(), &o, {1, 2, 1});
    GameObject& person = world.createObject("Person", &o);
    person.setActive(false);
    auto& pose = person.addComponent<Animator>();
    pose.controller = animController("seated_person");
    GameObject& icons = world.createObject("Requests", &o);
    for (const char* icon :
         {"None", "Restaurant", "FirstAid", "FastFood", "HairCut", "Hamburger", "Cola", "Donut"})
      world.createObject(icon, &icons).setActive(false);
    GameObject& virus = world.createObject("Virus", &o);
    virus.setActive(false);
    GameObject& out = world.createObject("Out", &o);
    out.setLocalPosition({0, 0, -1.5f});
    ParticleEffect& money = effect("Money", o);
    auto& s = o.addComponent<SittingTrigger>();
    s.person = &person;
    s.animator = &pose;
    s.requestTypeRoot = &icons;
    s.virus = &virus;
    s.aiTarget = &out;
    s.psMoney = &money;
    o.setActive(true);
    return s;
  }

  // `count` seats in a row at z, 2 m apart, named "Seat1"...
  std::vector<SittingTrigger*> seats(Block& block, int count, float z) {
    std::vector<SittingTrigger*> out;
    for (int i = 0; i < count; ++i)
      out.push_back(&seat(block, "Seat" + std::to_string(i + 1), 2.0f * static_cast<float>(i) - 8.0f, z));
    return out;
  }

  // An officer at (x, 0, 0) inside `block`, its "AI target" and "ReceptionTrigger" 1.5 m in front.
  Officer& officer(Block& block, const std::string& name, float x) {
    GameObject& o = world.createObject(name, &block.gameObject());
    o.setActive(false);
    o.setPosition({x, 0, 0});
    GameObject& target = world.createObject("AI target", &o);
    target.setLocalPosition({0, 0, -1.5f});
    volume("ReceptionTrigger", target.position() + glm::vec3(0, 1, 0), &o, {1, 2, 1});
    auto& animator = o.addComponent<Animator>();
    animator.controller = animController("officer");
    ParticleEffect& typingFx = effect("Typing", o);
    typingFx.loop = true;
    ParticleEffect& psMoney = effect("Money", o);
    auto& officer = o.addComponent<Officer>();
    officer.anim = &animator;
    officer.typingFx = &typingFx;
    officer.psMoney = &psMoney;
    o.setActive(true);
    return officer;
  }

  // A bed of `type` at (x, 0, z) inside `block` (key "<area> <name>"), started with its model
  // shown: its walk-to point 1.5 m towards the entrance inside its "Put2BedTrigger" volume, two
  // hidden person models, a hidden icon per request, a hidden progress display holding the
  // label, the follow-up point 1.5 m to the side, and the money effect. `configure` runs before
  // the bed wakes.
  Bed& bed(Block& block, const std::string& name, Bed::BedType type, float x, float z,
           const std::function<void(Bed&)>& configure = {}) {
    GameObject& o = world.createObject(name, &block.gameObject());
    o.setActive(false);
    o.setPosition({x, 0, z});
    auto child = [&](const std::string& childName, GameObject& parent, bool shown) -> GameObject& {
      GameObject& c = world.createObject(childName, &parent);
      c.setActive(shown);
      return c;
    };
    GameObject& model = child("Model", o, true);
    GameObject& holder = child("Holder", o, true);
    GameObject& patients = child("Patients", o, true);
    child("Person1", patients, false);
    child("Person2", patients, false);
    GameObject& icons = child("Requests", o, true);
    const EnumTable& requests = describeEnum(Bed::RequestType::None);
    for (int r = 0; r <= static_cast<int>(Bed::RequestType::Sleep); ++r)
      child(requests.nameOf(r).value_or(""), icons, false);
    GameObject& display = child("Progress", o, false);
    GameObject& label = child("Percent", display, true);
    GameObject& target = child("AI", o, true);
    target.setLocalPosition({0, 0, -1.5f});
    volume(std::string(Bed::kPut2BedTrigger), target.position() + glm::vec3(0, 1, 0), &o, {1, 2, 1});
    GameObject& out = child("Out", o, true);
    out.setLocalPosition({1.5f, 0, -1.5f});
    ParticleEffect& money = effect("Money", o);
    auto& b = o.addComponent<Bed>();
    b.bedType = type;
    b.bed = &model;
    b.holder = &holder;
    b.patientsRoot = &patients;
    b.sickTypeRoot = &icons;
    b.progressText = &label.addComponent<WorldLabel>();
    b.aiTarget = &target;
    b.outTarget = &out;
    b.psMoney = &money;
    if (configure) configure(b);
    o.setActive(true);
    return b;
  }

  // How many of `holder`'s children are shown (person models, request icons).
  static int shownChildren(const GameObject& holder) {
    int n = 0;
    for (std::size_t i = 0; i < holder.childCount(); ++i) n += holder.child(i)->activeSelf() ? 1 : 0;
    return n;
  }
  static bool progressShown(const Bed& b) { return b.progressText->gameObject().parent()->activeSelf(); }

  // The cleaning station of `room`'s hotel bed at (x, 0, z), hidden as the content saves it,
  // with its "CleanTrigger" volume (2 m on a side, on the floor) and progress display.
  Clean& cleanStation(Block& room, Bed& hotelBed, float x, float z) {
    GameObject& o = world.createObject("CleanRoom", &room.gameObject());
    o.setActive(false);
    o.setPosition({x, 0, z});
    volume(std::string(Clean::kCleanTrigger), o.position() + glm::vec3(0, 1, 0), &o);
    GameObject& display = world.createObject("Progress", &o);
    display.setActive(false);
    GameObject& label = world.createObject("Percent", &display);
    auto& c = o.addComponent<Clean>();
    c.progress = &display;
    c.progressText = &label.addComponent<WorldLabel>();
    c.psMoney = &effect("Money", o);
    c.bed = &hotelBed;
    room.cleanRoomTriger = &o;
    return c;
  }

  // The business player, out of the way, carrying nothing.
  PlayerController& player() {
    GameObject& o = world.createObject("Player");
    o.setActive(false);
    o.setPosition(kPlayerSpot);
    GameObject& holder = world.createObject("Holder", &o);
    holder.addComponent<CarryHolder>();
    holder.setLocalPosition({0, 1, 0.5f});
    GameObject& wood = world.createObject("Wood", &holder);
    wood.setActive(false);
    auto& p = o.addComponent<PlayerController>();
    o.setActive(true);
    return p;
  }

  // The business player with a body collider, at `position`: it meets stations when moved
  // with walkTo.
  PlayerController& walkingPlayer(glm::vec3 position = kPlayerSpot) {
    return makeCharacter<PlayerController>(position, "Wood");
  }

  // The sound manager with an empty table, so that every money sound asked for is logged.
  void soundManager() { world.createObject("Sound").addComponent<SoundHapticManager>(); }

  std::vector<Customer*> customers() const { return world.findObjectsOfType<Customer>(); }
  // A customer made by hand beside the spawner, as the spawner places them, at `position`.
  Customer& customerAt(glm::vec3 position) {
    Customer* c = spawner->spawnFollowUp(position);
    EXPECT_NE(c, nullptr);
    return *c;
  }
  // Stood still by a station (its agent off) and not yet handed over.
  static bool standing(const Customer& c) { return c.myAgent && !c.myAgent->enabled(); }

  NavService& nav = world.ensureService<NavService>();
  GameObject* exit = nullptr;
  SpawnManager* spawner = nullptr;
  GameObject* customerTemplate = nullptr;

 private:
  GameObject& makeTemplate(GameObject& spawnerObject) {
    GameObject& o = world.createObject("Customer", &spawnerObject);
    o.setActive(false);
    o.setPosition(kSpawn);
    o.addComponent<SphereCollider>().radius = 0.3f;
    auto& agent = o.addComponent<NavMeshAgent>();
    agent.radius = 0.3f;
    auto& obstacle = o.addComponent<NavMeshObstacle>();
    obstacle.radius = 0.4f;
    obstacle.setEnabled(false);
    auto& animator = o.addComponent<Animator>();
    animator.controller = animController("customer");
    auto holder = [&](const std::string& name, const std::vector<std::string>& children) -> GameObject& {
      GameObject& h = world.createObject(name, &o);
      for (const std::string& c : children) world.createObject(c, &h).setActive(false);
      return h;
    };
    GameObject& backpacks = holder("Backpacks", {"Backpack1", "Backpack2", "Backpack3"});
    GameObject& issues = holder("Issues", {"Security", "Passport"});
    GameObject& hair = holder("Hair", {"Style0", "Style1"});
    GameObject& tooth = holder("ToothBuddies", {});
    GameObject& virus = holder("Virus", {});
    virus.setActive(false);

    auto& c = o.addComponent<Customer>();
    c.exitTargets = {exit};
    c.myAgent = &agent;
    c.navObstacle = &obstacle;
    c.anim = &animator;
    c.backPackRoot = &backpacks;
    c.issueTypeRoot = &issues;
    c.hairRoot = &hair;
    c.toothBuddies = &tooth;
    c.virus = &virus;
    return o;
  }
};

}  // namespace tw::business_test
