// Cash piles: which slots are shown for a count, what is stored, and the animated Add.
#include "game/shell/money_group.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/store/pref_store.h"
#include "engine/world/world.h"

namespace tw {
namespace {

// Wakes a pile of bill slots with or without a stored count, then adds and removes bills while
// comparing three things: the count, the stored value and the slots shown. These are checked
// separately because the count may exceed the number of slots, and then the drawn bills no longer
// tell how many there are. The slots shown are the first ones of the box, as many as the count
// allows. Most tests change the pile directly; the last one goes through the animated Add and
// steps the World until the bill lands.
constexpr double kFrame = 1.0 / 60;

class MoneyGroupTest : public ::testing::Test {
 protected:
  // A pile "Pile" with `slots` hidden bill slots in the area "Market", woken by one frame.
  MoneyGroup& makePile(int slots, int storedCount = -1) {
    // Has to be stored before the step below, in which the pile reads it. A negative argument
    // leaves the key absent, which differs from a stored 0.
    if (storedCount >= 0) world.prefs().setInt("Market_Pile_count", storedCount);
    GameObject& area = world.createObject("Market");
    // The BaseBlock marks the parent as an area, which gives the key its "Market_" prefix.
    area.addComponent<BaseBlock>();
    GameObject& pile = world.createObject("Pile", &area);
    GameObject& box = world.createObject("Bills", &pile);
    for (int i = 0; i < slots; ++i) {
      GameObject& slot = world.createObject("Bill" + std::to_string(i), &box);
      slot.setLocalPosition({0, 0.05f * static_cast<float>(i), 0});
      slot.setActive(false);
    }
    auto& group = pile.addComponent<MoneyGroup>();
    // Set before the first step, because the pile takes its capacity from the box's children when
    // it wakes.
    group.moneyBox = &box;
    world.step(kFrame);
    return group;
  }

  // Reads each slot's own active flag in child order, so the result can be compared with
  // firstShown.
  std::vector<bool> shown(const MoneyGroup& group) const {
    std::vector<bool> out;
    for (std::size_t i = 0; i < group.moneyBox->childCount(); ++i)
      out.push_back(group.moneyBox->child(i)->activeSelf());
    return out;
  }

  // A count above the number of slots yields all true: firstShown(12, 10) equals firstShown(10,
  // 10).
  static std::vector<bool> firstShown(int shownCount, int slots) {
    std::vector<bool> out(static_cast<std::size_t>(slots), false);
    for (int i = 0; i < shownCount && i < slots; ++i) out[static_cast<std::size_t>(i)] = true;
    return out;
  }

  // The fallback of -99 keeps a key that was never written apart from a stored 0.
  int storedCount() { return static_cast<int>(world.prefs().getInt("Market_Pile_count", -99)); }

  World world;
};

TEST_F(MoneyGroupTest, takesItsKeyFromItsAreaAndItsSlotsFromItsBox) {
  MoneyGroup& group = makePile(10);
  EXPECT_EQ(group.dataKey, "Market_Pile");
  EXPECT_EQ(group.maxCapacity, 10);
  EXPECT_EQ(group.count, 0);
  EXPECT_TRUE(group.IsEmpty());
  EXPECT_EQ(group.GetLast(), nullptr);
}

TEST_F(MoneyGroupTest, aPileOfThreeStoredBillsShowsSlotsZeroToTwoAfterARestart) {
  MoneyGroup& group = makePile(10, 3);
  EXPECT_EQ(group.count, 3);
  EXPECT_EQ(shown(group), firstShown(3, 10));
  // Three bills fill slots 0 to 2, so the last one is child 2.
  EXPECT_EQ(group.GetLast(), group.moneyBox->child(2));
}

TEST_F(MoneyGroupTest, billsBeyondTheSlotsAreCountedAndStoredButNotDrawn) {
  MoneyGroup& group = makePile(10);
  // Twelve bills on ten slots: the count runs two past the last slot that can be drawn.
  for (int i = 0; i < 12; ++i) group.AddToLast();
  EXPECT_EQ(shown(group), firstShown(10, 10));
  EXPECT_EQ(group.count, 12);
  EXPECT_EQ(storedCount(), 12);
  EXPECT_TRUE(group.IsFull());
  EXPECT_EQ(group.GetLast(), group.moneyBox->child(9));

  // The first two collected bills were never drawn: nothing is hidden.
  group.RemoveLast();
  // The count is now 10, which still fills every slot.
  group.RemoveLast();
  EXPECT_EQ(shown(group), firstShown(10, 10));
  // The third hides the tenth slot.
  group.RemoveLast();
  EXPECT_EQ(shown(group), firstShown(9, 10));
  EXPECT_EQ(storedCount(), 9);
}

TEST_F(MoneyGroupTest, aFullPileCollectedOneByOneHidesTheTopSlotEachTime) {
  MoneyGroup& group = makePile(10);
  for (int i = 0; i < 10; ++i) group.AddToLast();
  // Here remaining is the count after the removal, and so also the index of the top slot before
  // it: at 9, child 9 is on top and nine slots stay shown.
  for (int remaining = 9; remaining >= 0; --remaining) {
    ASSERT_EQ(group.GetLast(), group.moneyBox->child(static_cast<std::size_t>(remaining)));
    group.RemoveLast();
    EXPECT_EQ(shown(group), firstShown(remaining, 10)) << "after collecting down to " << remaining;
    EXPECT_EQ(storedCount(), remaining);
  }
  EXPECT_TRUE(group.IsEmpty());
  EXPECT_EQ(group.GetLast(), nullptr);
  // An empty pile stays empty.
  group.RemoveLast();
  // The count stops at 0; a negative one would be stored and carried into the next start.
  EXPECT_EQ(group.count, 0);
  EXPECT_EQ(storedCount(), 0);
}

TEST_F(MoneyGroupTest, aPileWithoutSlotsCountsBillsAndNeverOffersOne) {
  MoneyGroup& group = makePile(0);
  // With a capacity of 0 the bill is counted, but there is no slot object for GetLast to return.
  group.AddToLast();
  EXPECT_EQ(group.count, 1);
  EXPECT_EQ(group.GetLast(), nullptr);
}

TEST_F(MoneyGroupTest, aPileOutsideAnyAreaUsesItsOwnNameAsKey) {
  GameObject& pile = world.createObject("LonePile");
  auto& group = pile.addComponent<MoneyGroup>();
  world.step(kFrame);
  EXPECT_EQ(group.dataKey, "LonePile");
  group.AddToLast();
  EXPECT_EQ(world.prefs().getInt("LonePile_count"), 1);
}

TEST_F(MoneyGroupTest, anAddedBillFliesToItsDestinationAndIsCountedWhenItLands) {
  MoneyGroup& group = makePile(10);
  GameObject& pile = group.gameObject();
  GameObject& clone = world.createObject("BillClone", &pile);
  // Away from the destination and at a different scale, so the flight has a distance to cover and
  // a size to change.
  clone.setLocalPosition({3, 0, 0});
  clone.setActive(false);
  GameObject& dest = world.createObject("BillDest", &pile);
  dest.setLocalScale(glm::vec3(2.0f));
  group.moneyClone = &clone;
  group.moneyDest = &dest;
  // Taken before Add, so the flying copy is the child at this index and its removal can be checked
  // at the end.
  const std::size_t childrenBefore = pile.childCount();

  group.Add();
  ASSERT_EQ(pile.childCount(), childrenBefore + 1);
  GameObject* flying = pile.child(childrenBefore);
  EXPECT_TRUE(flying->activeSelf());
  // The bill is not counted while in the air.
  EXPECT_EQ(group.count, 0);

  for (int i = 0; i < 17; ++i) world.step(kFrame);  // 0.283 s
  EXPECT_EQ(group.count, 0);
  // The 18th frame completes 18/60 = 0.3 s, and the landing counts the bill, shows its slot and
  // removes the flying copy.
  world.step(kFrame);  // 0.3 s
  EXPECT_EQ(group.count, 1);
  EXPECT_EQ(shown(group), firstShown(1, 10));
  EXPECT_EQ(pile.childCount(), childrenBefore);
}

}  // namespace
}  // namespace tw
