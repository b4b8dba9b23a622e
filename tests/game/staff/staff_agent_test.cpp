// The staff agents' shared body, through a stand-in agent whose choice the test sets: the
// decision cycle's timing, the errand walk and its re-tests, picking up at a supply station,
// throwing into a bin, and the carry flag.
#include <gtest/gtest.h>

#include "engine/world/type_info.h"
#include "game/staff/kind_names.h"
#include "tests/game/staff/staff_world.h"

namespace tw::staff_test {
namespace {

// An agent with the kinds "Box" and "Crate" whose GetTarget the test decides: it counts the
// calls and, when `target` is set, walks there while `wanted` holds.
class ProbeAgent : public StaffAgent {
  TW_COMPONENT(ProbeAgent)
 public:
  // The table's names are the same strings that probe() passes as template names and that the
  // tests give their stations, so one word links a station, a template and a carry kind.
  enum class CarryObjType { None = 0, Box = 1, Crate = 2 };
  friend const EnumTable& describeEnum(CarryObjType) {
    static const EnumTable table{{"None", 0}, {"Box", 1}, {"Crate", 2}};
    return table;
  }
  CarryObjType carryType = CarryObjType::None;
  std::string sentTo;
  bool needsSending = true;
  GameObject* target = nullptr;
  bool wanted = true;
  int choices = 0;
  int errandsEnded = 0;

  std::string carryTypeName() const override { return kind_names::nameOf(carryType); }
  template <class R>
  static void describe(R& r) {
    StaffAgent::describe(r);
  }

 protected:
  // Counts before it looks at the target, so a call that finds nothing shows in `choices` too.
  // False leaves the agent polling; true, once startErrand has run, ends the poll.
  bool GetTarget() override {
    ++choices;
    if (!target) return false;
    startErrand(walkThere());
    return true;
  }
  // An unknown name and "None" are both refused with carryType left as it was, which is why a
  // "Bag" station gives nothing.
  bool setCarryTypeByName(std::string_view kind) override {
    auto named = kind_names::named<CarryObjType>(kind);
    if (!named || *named == CarryObjType::None) return false;
    carryType = *named;
    return true;
  }
  void resetCarryType() override { carryType = CarryObjType::None; }
  void stayInStation(GameObject& volume) override {
    // nullopt drops the condition of having been sent. An empty sentTo does not: it is still a
    // name to match, and "Box" differs from it.
    pickUpAtSupplyStation(volume, needsSending ? std::optional<std::string_view>(sentTo) : std::nullopt);
  }

 private:
  Task walkThere() {
    Run();
    // Copied, so that a test can clear `target` during the walk without changing where this errand
    // goes. `wanted` is read through `this`, so a change to it is seen at the next re-test.
    GameObject* point = target;
    const TargetFn to = [point] { return point; };
    const TestFn goOn = [this] { return wanted; };
    co_await walkWhile(to, goOn);
    ++errandsEnded;
    ThinkAndNext();
  }
};

class StaffAgentTest : public StaffWorld {
 protected:
  StaffAgentTest() { registerComponent<ProbeAgent>(); }

  // Several tests put their station or mat at x 0, z 5, so an agent at the default spot starts
  // inside that volume and no walking is involved.
  ProbeAgent& probe(glm::vec3 position = {0, 0, 5}) {
    return agent<ProbeAgent>(*room, "Probe", position, {"Box", "Crate"});
  }

  Block* room = &area("Room");
};

TEST_F(StaffAgentTest, the_first_choice_comes_a_second_after_start_then_every_half_second) {
  ProbeAgent& a = probe();
  // 0.95 s and 1.05 s bracket the first choice at 1 s. The following second, up to 2.05 s, adds
  // those at 1.5 s and 2 s, making 3.
  run(0.95);
  EXPECT_EQ(a.choices, 0);
  run(0.1);
  EXPECT_EQ(a.choices, 1);
  run(1.0);
  EXPECT_EQ(a.choices, 3);
  EXPECT_TRUE(a.isFindingTargets);
  EXPECT_TRUE(standingStill(a)) << "an agent with nothing to do stands as an obstacle";
  EXPECT_TRUE(a.navObstacle->enabled());
}

TEST_F(StaffAgentTest, a_think_during_the_poll_clears_its_flag_so_the_agent_still_decides) {
  ProbeAgent& a = probe();
  run(1.2);
  ASSERT_TRUE(a.isFindingTargets);
  // As when a volume switched on around a standing agent makes it decide again.
  a.ThinkAndNext();
  EXPECT_FALSE(a.isFindingTargets);
  const int before = a.choices;
  run(1.05);
  EXPECT_EQ(a.choices, before + 1) << "left set, the flag would end every later poll at once";
}

TEST_F(StaffAgentTest, an_errand_walks_to_its_target_and_ends_when_no_longer_wanted) {
  GameObject& goal = world.createObject("Goal");
  goal.setPosition({6, 0, 5});
  ProbeAgent& a = probe();
  a.target = &goal;
  run(1.05);
  ASSERT_EQ(a.choices, 1);
  EXPECT_FALSE(a.isFindingTargets) << "an errand started: the poll is over";
  EXPECT_FALSE(standingStill(a));
  EXPECT_FLOAT_EQ(a.myAgent->speed, StaffAgent::kWalkSpeed);
  // After 4 s at 1 m/s the agent is near x = 4: past the 3 checked here, yet short of the goal at
  // 6, so the errand is still under way when `wanted` drops.
  run(4.0);
  EXPECT_GT(at(a).x, 3.0f) << "walked towards the goal at 1 m/s";
  a.wanted = false;
  // Cleared as well, or the next choice would start a fresh errand.
  a.target = nullptr;
  run(0.55);
  EXPECT_EQ(a.errandsEnded, 1) << "the errand re-tests its target every 0.5 s";
  EXPECT_TRUE(standingStill(a));
  const int before = a.choices;
  run(1.05);
  EXPECT_EQ(a.choices, before + 1);
}

TEST_F(StaffAgentTest, picks_up_at_the_station_it_was_sent_to_until_full_and_flags_the_carry) {
  supply(*room, "Box", 0, 5);
  ProbeAgent& a = probe();
  a.maxObject = 2;
  a.sentTo = "Box";
  run(0.05);
  EXPECT_TRUE(a.isGetObjects);
  run(0.3);
  EXPECT_TRUE(a.listCarry.empty()) << "the first item is still in the air";
  run(0.15);
  EXPECT_EQ(carried(a), (std::vector<std::string>{"Box"}));
  EXPECT_EQ(a.carryType, ProbeAgent::CarryObjType::Box);
  EXPECT_TRUE(a.animCarrying);
  EXPECT_TRUE(a.anim->getBool("Carry"));
  // By now 1.5 s have passed, the time in which the bin test below collects three items, so the
  // limit of two is what stops this pick-up.
  run(1.0);
  EXPECT_EQ(carried(a).size(), 2u) << "never more than maxObject";
  EXPECT_FALSE(a.isGetObjects);
  const float step = a.listCarry[1]->localPosition().y - a.listCarry[0]->localPosition().y;
  EXPECT_NEAR(step, StaffAgent::kItemStep, 1e-4f);
}

TEST_F(StaffAgentTest, takes_nothing_where_it_was_not_sent_or_of_another_kind_than_it_carries) {
  struct Case {
    const char* name;
    std::string sentTo;
    bool needsSending;
    const char* station;
    size_t expected;
  };
  const Case cases[] = {
      {"never sent anywhere", "", true, "Box", 0},
      {"sent to another station", "Crate", true, "Box", 0},
      {"sent there", "Box", true, "Box", 1},
      {"an agent that goes by no sending", "", false, "Box", 1},
      {"a station whose name names no kind", "Bag", true, "Bag", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Block& place = area(std::string("Place") + c.station + c.sentTo + (c.needsSending ? "1" : "0"));
    // `c` refers into the array, so the address difference is the row's index: the third case gets
    // z = -5 - 4 * 2 = -13. The spacing keeps an agent out of the other cases' stations.
    const float z = -5.0f - 4.0f * static_cast<float>(&c - cases);
    GameObject& station = volume(std::string(c.station) + "Trigger", {10, 1, z}, &place.gameObject());
    world.createObject(c.station, &world.createObject("Objs", &station));
    ProbeAgent& a = agent<ProbeAgent>(place, "Probe", {10, 0, z}, {"Box", "Crate"}, [&](ProbeAgent& p) {
      p.sentTo = c.sentTo;
      p.needsSending = c.needsSending;
    });
    run(0.5);
    EXPECT_EQ(a.listCarry.size(), c.expected);
  }
}

TEST_F(StaffAgentTest, leaving_the_station_ends_the_pick_up_but_a_jump_in_flight_still_lands) {
  supply(*room, "Box", 0, 5);
  ProbeAgent& a = probe();
  // A limit of five rules out a full stack as the reason the pick-up ends. At 0.2 s the first item
  // has jumped but not landed.
  a.maxObject = 5;
  a.sentTo = "Box";
  run(0.2);
  ASSERT_TRUE(a.isGetObjects);
  a.gameObject().setPosition({0, 0, 12});
  run(0.6);
  EXPECT_FALSE(a.isGetObjects);
  EXPECT_EQ(carried(a).size(), 1u) << "the item already jumping lands; no other follows";
}

TEST_F(StaffAgentTest, a_bin_takes_the_whole_stack_and_the_kind_is_forgotten_the_next_frame) {
  supply(*room, "Box", 0, 5);
  bin(*room, 8, 5);
  ProbeAgent& a = probe();
  a.maxObject = 3;
  a.sentTo = "Box";
  run(1.5);
  ASSERT_EQ(carried(a).size(), 3u);
  a.gameObject().setPosition({8, 0, 5});
  run(0.1);
  EXPECT_TRUE(a.isThrowObjects);
  // Three items at 0.15 s each take 0.45 s, within the 0.5 s since the agent was moved onto the
  // bin.
  run(0.4);
  EXPECT_TRUE(a.listCarry.empty()) << "one item every 0.15 s";
  EXPECT_EQ(a.carryType, ProbeAgent::CarryObjType::None);
  EXPECT_FALSE(a.anim->getBool("Carry"));
  run(0.3);
  EXPECT_FALSE(a.isThrowObjects);
}

TEST_F(StaffAgentTest, a_trigger_area_swells_under_the_agent_and_shrinks_after) {
  GameObject& mat = volume("Mat", {0, 1, 5}, nullptr, glm::vec3(2), "TriggerArea");
  ProbeAgent& a = probe();
  run(0.3);
  EXPECT_NEAR(mat.localScale().x, 1.3f, 1e-3f);
  a.gameObject().setPosition({0, 0, 12});
  run(0.3);
  EXPECT_NEAR(mat.localScale().x, 1.0f, 1e-3f);
}

}  // namespace
}  // namespace tw::staff_test
