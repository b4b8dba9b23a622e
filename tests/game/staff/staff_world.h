// A small staffed business level for the staff tests, on the business tests' 40 x 40 nav floor:
// agents that walk for real (nav agent, obstacle, body collider, animator, carry holder with the
// item templates), supply stations with their "Objs" item and walk-to point, bins with their
// hole and point, beds with their "MedicateTrigger", and seats from the business fixture. Time is
// stepped by hand.
#pragma once

#include <string>
#include <vector>

#include "game/business/carry_person.h"
#include "game/staff/kind_names.h"
#include "game/staff/register_staff.h"
#include "game/staff/worker.h"
#include "game/staff/worker_flex.h"
#include "tests/game/business/business_world.h"

namespace tw::staff_test {

using business_test::kFrame;
using business_test::MoneySounds;

class StaffWorld : public business_test::BusinessWorld {
 protected:
  StaffWorld() { registerStaffComponents(); }

  // An agent of class T at `position` inside `area`, with a template under its carry holder for
  // each of `kinds` ("Person" gets a CarryPerson with a hidden `virus` look). `configure` runs
  // before the agent wakes.
  template <class T>
  T& agent(Block& area, const std::string& name, glm::vec3 position, const std::vector<std::string>& kinds,
           const std::function<void(T&)>& configure = {}) {
    GameObject& o = world.createObject(name, &area.gameObject());
    o.setActive(false);
    o.setPosition(position);
    o.addComponent<SphereCollider>().radius = 0.3f;
    auto& navAgent = o.addComponent<NavMeshAgent>();
    navAgent.radius = 0.3f;
    auto& obstacle = o.addComponent<NavMeshObstacle>();
    obstacle.radius = 0.4f;
    obstacle.setEnabled(false);
    auto& animator = o.addComponent<Animator>();
    animator.controller = testing::playerAnimController();
    GameObject& holder = world.createObject("CarryHolder", &o);
    holder.addComponent<CarryHolder>();
    holder.setLocalPosition({0, 1, 0.4f});
    for (const std::string& kind : kinds) {
      GameObject& item = world.createObject(kind, &holder);
      item.setActive(false);
      if (kind == Worker::kPersonTemplate) {
        GameObject& virus = world.createObject("Virus", &item);
        virus.setActive(false);
        item.addComponent<CarryPerson>().virus = &virus;
      }
    }
    T& a = o.addComponent<T>();
    a.myAgent = &navAgent;
    a.navObstacle = &obstacle;
    a.anim = &animator;
    if (configure) configure(a);
    o.setActive(true);
    return a;
  }

  Worker& worker(Block& area, glm::vec3 position, const std::string& name = "Worker") {
    return agent<Worker>(area, name, position, {"Person", "Syringer", "Drug", "Pizza", "Sushi", "Beef"});
  }
  WorkerFlex& flex(Block& area, glm::vec3 position, const std::string& name = "Flex") {
    return agent<WorkerFlex>(area, name, position, {"Hamburger", "Cola", "Donut"});
  }

  // A supply station for `kind` at (x, 0, z) inside `area`: the volume "<kind>Trigger" with its
  // "Objs" child holding the displayed item, and the walk-to point named `kind` in the area's
  // objTargets.
  GameObject& supply(Block& area, const std::string& kind, float x, float z) {
    GameObject& station = volume(kind + "Trigger", {x, 1, z}, &area.gameObject());
    GameObject& objs = world.createObject("Objs", &station);
    world.createObject(kind, &objs);
    GameObject& point = world.createObject(kind, &area.gameObject());
    point.setPosition({x, 0, z});
    area.objTargets.emplace_back(&point);
    return station;
  }

  // A bin at (x, 0, z) inside `area`: "BinTrigger" with its hole, and a point in trashTargets.
  GameObject& bin(Block& area, float x, float z) {
    GameObject& station = volume("BinTrigger", {x, 1, z}, &area.gameObject());
    world.createObject("Hole", &station).setPosition({x, 0.5f, z});
    GameObject& point = world.createObject("BinPoint", &area.gameObject());
    point.setPosition({x, 0, z});
    area.trashTargets.emplace_back(&point);
    return station;
  }

  // A bed of `type` with its "MedicateTrigger" around the walk-to point, where a worker
  // standing by the bed is inside it.
  Bed& servedBed(Block& area, const std::string& name, Bed::BedType type, float x, float z) {
    Bed& b = bed(area, name, type, x, z);
    volume(std::string(Bed::kMedicateTrigger), b.GetAITarget()->position() + glm::vec3(0, 1, 0),
           &b.gameObject(), {2, 2, 2});
    return b;
  }

  // A seat of `area` with a customer of `type` sitting on it.
  SittingTrigger& seated(Block& area, const std::string& name, float x, float z, CustomerType type) {
    SittingTrigger& s = seat(area, name, x, z);
    frames(1);
    s.customerType = type;
    s.SitDown();
    return s;
  }

  // Puts an item of `kind` on the agent's stack, as a pick-up would, and sets its carried kind;
  // an agent not yet started is given a frame to find its carry holder.
  template <class T>
  void give(T& a, const std::string& kind) {
    if (!a.carryHolder) frames(1);
    GameObject* itemTemplate = a.carryTemplate(kind);
    ASSERT_NE(itemTemplate, nullptr) << kind;
    CarryStack(a.listCarry).push(a.carryHolder.get(), *itemTemplate).setActive(true);
    a.carryType = *kind_names::named<typename T::CarryObjType>(kind);
  }

  // The names of the items an agent carries, bottom first.
  static std::vector<std::string> carried(const StaffAgent& a) {
    std::vector<std::string> names;
    for (const Ref<GameObject>& item : a.listCarry)
      if (item) names.push_back(item->name());
    return names;
  }
  static bool standingStill(const StaffAgent& a) { return a.myAgent && !a.myAgent->enabled(); }
  // Where the agent is, on the floor.
  static glm::vec2 at(const StaffAgent& a) {
    const glm::vec3 p = a.gameObject().position();
    return {p.x, p.z};
  }
};

}  // namespace tw::staff_test
