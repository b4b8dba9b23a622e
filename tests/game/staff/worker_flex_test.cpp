// The fast-food worker: a seated customer's dish fetched and handed over, paid without a sound;
// a seat whose request names no station; a seat chosen by its dish whoever sits there; a dish
// nobody asks for any more.
#include <gtest/gtest.h>

#include "game/business/registry.h"
#include "tests/game/staff/staff_world.h"

namespace tw::staff_test {
namespace {

using Dish = SittingTrigger::RequestType;

class WorkerFlexTest : public StaffWorld {
 protected:
  // The fast-food place: the three dish stations on the west side, a bin on the east side.
  Block& fastFood() {
    Block& place = area("FastFood");
    supply(place, "Hamburger", -8, 4);
    supply(place, "Cola", -8, 0);
    supply(place, "Donut", -8, -4);
    bin(place, 8, 0);
    return place;
  }
};

TEST_F(WorkerFlexTest, fetches_the_dish_a_seated_customer_asks_for_and_hands_it_over) {
  PlayerController& p = player();
  soundManager();
  MoneySounds sounds;
  Block& place = fastFood();
  SittingTrigger& chair = seated(place, "Seat1", 2, 6, CustomerType::FastFood);
  const std::string dish = kind_names::nameOf(chair.requestType);
  ASSERT_NE(dish, "None");
  WorkerFlex& w = flex(place, {0, 0, 0});
  ASSERT_TRUE(runUntil([&] { return carried(w) == std::vector<std::string>{dish}; }, 20));
  EXPECT_EQ(w.currNavTarget, dish);
  ASSERT_TRUE(runUntil([&] { return !chair.isActive; }, 20));
  run(1.0);
  EXPECT_TRUE(w.listCarry.empty());
  EXPECT_GE(p.cashAmount, SittingTrigger::kMinPay);
  EXPECT_LE(p.cashAmount, SittingTrigger::kMaxPay);
  EXPECT_EQ(sounds.count(), 0) << "a request served by staff pays silently";
  EXPECT_TRUE(registry::contains(place.waitingChairs, &chair));
}

TEST_F(WorkerFlexTest, a_seat_asking_for_nothing_a_station_supplies_keeps_the_worker_where_it_is) {
  Block& place = fastFood();
  SittingTrigger& chair = seated(place, "Seat1", 2, 6, CustomerType::FastFood);
  chair.requestType = Dish::None;
  WorkerFlex& w = flex(place, {0, 0, 0});
  run(6.0);
  EXPECT_TRUE(w.listCarry.empty());
  EXPECT_LT(glm::length(at(w)), 0.2f) << "each errand ends at its first pass";
  EXPECT_TRUE(standingStill(w));
  chair.requestType = Dish::Cola;
  EXPECT_TRUE(runUntil([&] { return !w.listCarry.empty(); }, 15)) << "and it decides again";
}

TEST_F(WorkerFlexTest, a_seat_is_chosen_by_its_dish_but_only_a_fast_food_customer_takes_it) {
  PlayerController& p = player();
  Block& place = fastFood();
  SittingTrigger& chair = seated(place, "Seat1", 2, 6, CustomerType::FirstAid);
  chair.requestType = Dish::Cola;
  WorkerFlex& w = flex(place, {0, 0, 0});
  give(w, "Cola");
  run(15.0);
  EXPECT_TRUE(chair.isActive);
  EXPECT_EQ(carried(w), std::vector<std::string>{"Cola"});
  EXPECT_LT(glm::distance(at(w), glm::vec2(2, 6)), 1.0f) << "it stands at the seat";
  EXPECT_EQ(p.cashAmount, 0);
}

TEST_F(WorkerFlexTest, a_dish_nobody_asks_for_waits_while_seats_are_taken_and_then_goes_to_the_bin) {
  Block& place = fastFood();
  SittingTrigger& chair = seated(place, "Seat1", -2, 6, CustomerType::FastFood);
  chair.requestType = Dish::Hamburger;
  // Out of reach of this worker's errands: it only ever carries one dish.
  WorkerFlex& w = flex(place, {0, 0, 0});
  give(w, "Donut");
  run(6.0);
  EXPECT_EQ(carried(w), std::vector<std::string>{"Donut"}) << "a seat is taken: no throwing";
  EXPECT_LT(glm::length(at(w)), 0.2f);
  chair.ServiceCustomerRequest(nullptr);
  EXPECT_TRUE(runUntil([&] { return w.listCarry.empty(); }, 15));
  EXPECT_GT(at(w).x, 6.0f) << "thrown at the bin";
}

TEST_F(WorkerFlexTest, a_dish_held_in_vain_for_fifteen_decisions_goes_to_the_bin_though_seats_are_taken) {
  Block& place = fastFood();
  SittingTrigger& chair = seated(place, "Seat1", -2, 6, CustomerType::FastFood);
  chair.requestType = Dish::Hamburger;
  WorkerFlex& w = flex(place, {0, 0, 0});
  give(w, "Donut");
  run(13.0);
  EXPECT_EQ(carried(w), std::vector<std::string>{"Donut"});
  EXPECT_TRUE(runUntil([&] { return w.listCarry.empty(); }, 15));
  EXPECT_TRUE(chair.isActive);
}

}  // namespace
}  // namespace tw::staff_test
