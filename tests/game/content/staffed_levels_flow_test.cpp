// Ten minutes of the shipped hospital and fast-food place at 30 frames a second with one worker
// per area (and the hospital with three), watched frame by frame in a world of the test: first-aid patients
// go from their seat to a bed on a worker's arms and are served with the tool their bed asks for, restaurant
// guests are served at their tables, fast-food orders are brought; no bed or seat stays waiting while a
// worker of its area stands about with empty hands, and no worker stays stuck on its way.
#include <map>

#include "game/business/bed.h"
#include "game/business/block.h"
#include "game/business/player_controller.h"
#include "game/business/sitting_trigger.h"
#include "game/shell/ui_manager.h"
#include "game/staff/worker.h"
#include "game/staff/worker_flex.h"
#include "level_world.h"

namespace tw::level_test {
namespace {

constexpr double kFps30 = 1.0 / 30;
constexpr double kRunSeconds = 600;
constexpr double kMaxWaitWithIdleStaff = 60;
constexpr double kMaxStuck = 20;

// An agent standing about: deciding with nothing in its hands and not serving.
bool idleEmptyHanded(const StaffAgent& a) {
  const auto* w = dynamic_cast<const Worker*>(&a);
  return a.isFindingTargets && a.listCarry.empty() && !(w && w->isMedicating);
}

// The longest time an agent of an area walked (its nav agent on) without getting anywhere.
class StuckWatch {
 public:
  void look(const std::vector<StaffAgent*>& agents, double now) {
    for (StaffAgent* a : agents) {
      Entry& e = entries_[a];
      const glm::vec3 p = a->gameObject().position();
      const bool walking = a->myAgent && a->myAgent->enabled();
      if (!walking || glm::distance(p, e.at) > 0.5f) {
        e.at = p;
        e.since = now;
      }
      longest = std::max(longest, now - e.since);
    }
  }
  double longest = 0;

 private:
  struct Entry {
    glm::vec3 at{0.0f};
    double since = 0;
  };
  std::map<StaffAgent*, Entry> entries_;
};

// For each station, the longest stretch during which it waited (`waiting` held) while an agent
// of its area stood idle with empty hands all along.
class IdleWait {
 public:
  template <class Station>
  void look(const Station* station, bool waiting, bool staffIdle, double now) {
    auto [it, fresh] = since_.try_emplace(station, now);
    if (!waiting || !staffIdle) it->second = now;
    longest = std::max(longest, now - it->second);
  }
  double longest = 0;

 private:
  std::map<const void*, double> since_;
};

std::vector<StaffAgent*> agentsOf(World& world, const Block& area) {
  std::vector<StaffAgent*> out;
  for (StaffAgent* a : world.findObjectsOfType<StaffAgent>())
    if (a->block == &area) out.push_back(a);
  return out;
}

bool anyIdle(const std::vector<StaffAgent*>& agents) {
  for (const StaffAgent* a : agents)
    if (idleEmptyHanded(*a)) return true;
  return false;
}

// With the restaurant bought in an earlier session and the given number of workers hired in each
// area: more workers crowd each other at the beds, where one standing in the way must not stop
// the others for good.
class HospitalWorld : public LevelWorld, public ::testing::WithParamInterface<int> {
 protected:
  HospitalWorld()
      : LevelWorld("scenes/hospital.json", [](PrefStore& p) {
          p.setInt("Restaurant", 1);
          p.setInt("FirstAid_workers", GetParam());
          p.setInt("Restaurant_workers", GetParam());
        }) {}
};

INSTANTIATE_TEST_SUITE_P(Workers, HospitalWorld, ::testing::Values(1, 3));

TEST_P(HospitalWorld, patientsAreCarriedToBedsAndServedTablesAreServedAndNoBedWaitsOnIdleStaff) {
  step(kFps30, kFps30);
  ASSERT_NE(UiManager::instance, nullptr);
  UiManager::instance->TapToStart();
  PlayerController* player = PlayerController::instance;
  ASSERT_NE(player, nullptr);
  std::map<std::string, Block*> areas;
  for (Block* b : world.findObjectsOfType<Block>()) areas[b->gameObject().name()] = b;
  ASSERT_TRUE(areas.count("FirstAid") && areas.count("Restaurant"));

  bool carriedPatient = false, carriedTool = false;
  std::map<const Bed*, bool> wasFull;
  int firstAidServed = 0, tablesServed = 0;
  IdleWait waits;
  StuckWatch stuck;
  for (double t = 0; t < kRunSeconds; t += kFps30) {
    step(kFps30, kFps30);
    for (const char* name : {"FirstAid", "Restaurant"}) {
      Block& area = *areas[name];
      const std::vector<StaffAgent*> agents = agentsOf(world, area);
      ASSERT_EQ(agents.size(), static_cast<std::size_t>(GetParam())) << name;
      stuck.look(agents, t);
      for (StaffAgent* a : agents) {
        const auto& w = static_cast<const Worker&>(*a);
        carriedPatient = carriedPatient || w.carryType == Worker::CarryObjType::Person_Virus;
        carriedTool = carriedTool || w.carryType == Worker::CarryObjType::Syringer ||
                      w.carryType == Worker::CarryObjType::Drug;
      }
      for (const Ref<Bed>& ref : area.medicatingBeds)
        if (const Bed* b = ref.get()) waits.look(b, b->isFull && !b->isMedicating, anyIdle(agents), t);
    }
    for (Bed* b : world.findObjectsOfType<Bed>()) {
      if (wasFull[b] && !b->isFull) ++(b->bedType == Bed::BedType::Virus ? firstAidServed : tablesServed);
      wasFull[b] = b->isFull;
    }
  }
  EXPECT_TRUE(carriedPatient);
  EXPECT_TRUE(carriedTool);
  EXPECT_GE(firstAidServed, 5);
  EXPECT_GE(tablesServed, 5);
  EXPECT_GE(player->cashAmount, Bed::kMinPay * (firstAidServed + tablesServed) - Bed::kMaxPay);
  EXPECT_LT(waits.longest, kMaxWaitWithIdleStaff) << "a bed waited while its worker stood about";
  EXPECT_LT(stuck.longest, kMaxStuck) << "a worker walked without getting anywhere";
}

class FastFoodWorld : public LevelWorld {
 protected:
  FastFoodWorld() : LevelWorld("scenes/fastfood.json") {}
};

TEST_F(FastFoodWorld, ordersAreBroughtAndNoSeatWaitsOnIdleStaff) {
  step(kFps30, kFps30);
  ASSERT_NE(UiManager::instance, nullptr);
  UiManager::instance->TapToStart();
  PlayerController* player = PlayerController::instance;
  ASSERT_NE(player, nullptr);
  Block* place = nullptr;
  for (Block* b : world.findObjectsOfType<Block>())
    if (b->gameObject().name() == "FastFood") place = b;
  ASSERT_NE(place, nullptr);

  std::map<const SittingTrigger*, bool> wasSeated;
  int served = 0;
  IdleWait waits;
  StuckWatch stuck;
  for (double t = 0; t < kRunSeconds; t += kFps30) {
    step(kFps30, kFps30);
    const std::vector<StaffAgent*> agents = agentsOf(world, *place);
    ASSERT_EQ(agents.size(), 1u);
    stuck.look(agents, t);
    for (SittingTrigger* s : world.findObjectsOfType<SittingTrigger>()) {
      if (wasSeated[s] && !s->isActive) ++served;
      wasSeated[s] = s->isActive;
      waits.look(s, s->isActive, anyIdle(agents), t);
    }
  }
  EXPECT_GE(served, 10);
  EXPECT_GE(player->cashAmount, SittingTrigger::kMinPay * served - SittingTrigger::kMaxPay);
  EXPECT_LT(waits.longest, kMaxWaitWithIdleStaff) << "a seat waited while the worker stood about";
  EXPECT_LT(stuck.longest, kMaxStuck);
}

}  // namespace
}  // namespace tw::level_test
