// A small airport for the airport tests, on the staff tests' world: an immigration area with
// police desks in a row at z = 6 (each with its "AI target" 1.5 m towards the entrance, the
// customers' "SecurityTrigger" there, the staff's "OfficerTrigger" 1.5 m behind the desk), a
// passport station and a bin, and simple workers carrying the "Passport" template.
#pragma once

#include <string>

#include "game/airport/register_airport.h"
#include "game/airport/worker_simple.h"
#include "game/business/police.h"
#include "game/business/register_business.h"
#include "game/business/registry.h"
#include "tests/game/staff/staff_world.h"

namespace tw::airport_test {

using business_test::kPlayerSpot;
using business_test::kSpawn;
using staff_test::kFrame;
using staff_test::MoneySounds;

class AirportWorld : public staff_test::StaffWorld {
 protected:
  // The player's station table gets its desk row.
  AirportWorld() {
    registerBusinessComponents();
    registerAirportComponents();
  }

  static constexpr float kDeskZ = 6.0f;

  // The immigration area, known to the spawner, with no desks yet.
  Block& immigration() {
    Block& gate = area("Immigration");
    spawner->immigrationBlock = &gate;
    return gate;
  }

  Police& desk(Block& gate, const std::string& name, float x) {
    GameObject& o = world.createObject(name, &gate.gameObject());
    o.setActive(false);
    o.setPosition({x, 0, kDeskZ});
    GameObject& target = world.createObject("AI target", &o);
    target.setLocalPosition({0, 0, -1.5f});
    const glm::vec3 standAt = target.position() + glm::vec3(0, 1, 0);
    volume(std::string(Customer::kSecurityTrigger), standAt, &o, {1, 2, 1});
    volume(std::string(WorkerSimple::kOfficerTrigger), o.position() + glm::vec3(0, 1, 1.5f), &o, {2, 2, 2});
    ParticleEffect& typing = effect("Typing", o);
    typing.loop = true;
    auto& d = o.addComponent<Police>();
    d.typingFx = &typing;
    d.psMoney = &effect("Money", o);
    o.setActive(true);
    return d;
  }

  WorkerSimple& runner(Block& gate, glm::vec3 position, const std::string& name = "Runner") {
    return agent<WorkerSimple>(gate, name, position, {"Passport"});
  }

  // A customer beside desk `d` that the desk has flagged, waiting there; the desk was taken off
  // the free desks as a customer walking to it takes it.
  Customer& flaggedAt(Police& d) {
    Customer& c = customerAt(d.GetAITarget()->position());
    frames(1);
    c.StopMove();
    if (d.block) registry::remove(d.block->waitingPolices, &d);
    d.Judge(c, 1);
    return c;
  }

  bool isFree(Block& gate, const Police& d) const { return registry::contains(gate.waitingPolices, &d); }
  static bool isWaiting(Block& gate, const Customer& c) {
    return registry::contains(gate.waitingCustomers, &c);
  }
};

}  // namespace tw::airport_test
