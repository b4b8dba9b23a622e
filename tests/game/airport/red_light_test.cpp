// The alert sign: hidden while nothing needs the player, the hotel's picture and count before a
// busy restaurant, the restaurant's guests at their tables, the ticket counter's waiting line.
#include "game/airport/red_light.h"

#include <gtest/gtest.h>

#include "game/business/registry.h"
#include "tests/game/airport/airport_world.h"

namespace tw::airport_test {
namespace {

// Builds a sign with three pictures and a count over an otherwise empty restaurant and ticket
// counter, then checks what it shows as work piles up. Tests change the state shared through the
// spawner and its areas, run a frame so the sign can react, and read back the root, pictures and
// text. The cases together pin the precedence: rooms to clean come before restaurant guests, and
// the waiting line is tried with neither present.
class RedLightTest : public AirportWorld {
 protected:
  RedLightTest() {
    restaurant = &area("Restaurant");
    counter = &area("Counter");
    spawner->restaurantBlock = restaurant;
    spawner->ticketCounterBlock = counter;
    GameObject& o = world.createObject("Sign");
    GameObject& r = world.createObject("Root", &o);
    for (const char* part : {"Hotel", "Restaurant", "Counter"}) world.createObject(part, &r);
    auto& l = o.addComponent<RedLight>();
    l.root = &r;
    // Runs before "Count" is added under the same root, so the list holds just the three pictures
    // and not the text.
    for (std::size_t i = 0; i < r.childCount(); ++i) l.thumbList.emplace_back(r.child(i));
    l.text = &world.createObject("Count", &r).addComponent<UiText>();
    sign = &l;
    world.destroy(*customerTemplate);
    customerTemplate = nullptr;
  }

  // The names of the pictures shown.
  std::vector<std::string> shown() const {
    std::vector<std::string> names;
    // Reads each picture's own flag, not the root's, so a hidden sign needs signShown(). Comparing
    // with a one-name list also proves the other two pictures are off.
    for (const Ref<GameObject>& thumb : sign->thumbList)
      if (thumb->activeSelf()) names.push_back(thumb->name());
    return names;
  }
  bool signShown() const { return sign->root->activeSelf(); }

  // A restaurant guest at a table.
  Bed& guestAtTable(const std::string& name, float x) {
    Bed& table = bed(*restaurant, name, Bed::BedType::Restaurant, x, 8);
    frames(1);
    table.LayPerson();
    return table;
  }
  // A slept-in hotel bed whose room waits for cleaning.
  void roomToClean(const std::string& name, float x) {
    Block& room = area(name);
    Bed& b = bed(room, "Bed", Bed::BedType::Hotel, x, -4);
    frames(1);
    // Queued directly, with no guest having slept there, so the count depends only on this list.
    registry::append(spawner->roomsWaitingToClean, Ref<Bed>(&b));
  }

  Block* restaurant = nullptr;
  Block* counter = nullptr;
  RedLight* sign = nullptr;
};

TEST_F(RedLightTest, isHiddenWhileNothingIsReported) {
  frames(2);
  EXPECT_FALSE(signShown());
}

TEST_F(RedLightTest, showsTheHotelWithItsRoomCountEvenWhileTheRestaurantIsBusy) {
  guestAtTable("Table1", -4);
  frames(1);
  EXPECT_TRUE(signShown());
  EXPECT_EQ(shown(), std::vector<std::string>{"Restaurant"}) << "guests at their tables count";
  EXPECT_EQ(sign->text->text, "1");

  roomToClean("Room1", 4);
  roomToClean("Room2", 8);
  frames(1);
  EXPECT_EQ(shown(), std::vector<std::string>{"Hotel"});
  EXPECT_EQ(sign->text->text, "2");

  // The guest is still at Table1, so emptying the list must bring the restaurant back rather than
  // hide the sign.
  spawner->roomsWaitingToClean.clear();
  frames(1);
  EXPECT_EQ(shown(), std::vector<std::string>{"Restaurant"});
}

TEST_F(RedLightTest, showsTheTicketCounterWithItsWaitingLineWhenNothingElseCalls) {
  GameObject& waiting = world.createObject("Waiting");
  Customer& c = waiting.addComponent<Customer>();
  // Put in line by hand, so no officer or walk to the counter is involved.
  counter->waitingCustomers.emplace_back(&c);
  frames(1);
  EXPECT_EQ(shown(), std::vector<std::string>{"Counter"});
  EXPECT_EQ(sign->text->text, "1");
  counter->waitingCustomers.clear();
  frames(1);
  EXPECT_FALSE(signShown());
}

}  // namespace
}  // namespace tw::airport_test
