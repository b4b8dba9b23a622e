// Shelves: slots and the count label, where the next egg goes, the top egg out first, the count
// saved and restored within the shelf's slots, and prices of the eggs lying on it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "egg_test_support.h"

namespace tw::eggs_test {
namespace {

class ShelfTest : public EggsFixture {
 protected:
  // The one frame lets the shelf start, which is when it reads its stored count and fills in its
  // label. Anything a test wants restored must therefore be in the store before this call.
  ShelfBox& startedShelf(int slots = 12, glm::vec3 position = {}) {
    ShelfBox& s = shelf(&area(), "Shelf1", slots, position);
    run(kFrame);
    return s;
  }
  static std::string label(const ShelfBox& s) { return s.amountText->text; }
};

TEST_F(ShelfTest, theNextEggGoesToSlotNumberCountOfTheShelfWhereverItStands) {
  ShelfBox& s = startedShelf(12, {5, 1, 2});
  EXPECT_EQ(s.dataKey, "Farm_Shelf1");
  EXPECT_EQ(label(s), "0/12");
  // The position is asked for before each add, while the count is still i, so it must be that of
  // slot i: (6 + 0.2 * i, 1, 2) for the shelf at (5, 1, 2). After the twelfth egg there is no slot
  // 12, and the position falls back to slot 0.
  for (int i = 0; i < 12; ++i) {
    const GameObject& slot = *s.eggBox->child(static_cast<std::size_t>(i));
    ASSERT_EQ(s.GetPositionToAdd(), slot.position()) << "with " << i << " eggs";
    s.AddToLast(1);
    ASSERT_TRUE(slot.activeSelf());
  }
  EXPECT_EQ(s.GetPositionToAdd(), glm::vec3(6, 1, 2)) << "slot 0 of the shelf at (5, 1, 2)";
}

TEST_F(ShelfTest, aFullShelfOfTwelveShowsTwelveOfTwelveAndTakesNoMore) {
  ShelfBox& s = startedShelf(12);
  for (int i = 0; i < 12; ++i) s.AddToLast(2);
  EXPECT_EQ(label(s), "12/12");
  EXPECT_TRUE(s.IsFull());
  EXPECT_EQ(s.GetPositionToAdd(), s.eggBox->child(0)->position());
  // The refused egg has another level than the twelve on the shelf, so overwriting the top slot
  // would show as a 3.
  s.AddToLast(3);
  EXPECT_EQ(s.count, 12);
  EXPECT_EQ(label(s), "12/12");
  EXPECT_EQ(s.eggBox->child(11)->getComponent<Egg>()->level, 2) << "the top egg is unchanged";
  EXPECT_EQ(prefs().getInt("Farm_Shelf1_count"), 12);
}

// Three different levels tell the slots apart: once the level-2 egg on top is gone, the last egg
// must be the level-3 one in slot 1.
TEST_F(ShelfTest, takingAnEggHidesTheTopSlotAndUpdatesLabelAndStore) {
  ShelfBox& s = startedShelf(4);
  s.AddToLast(1);
  s.AddToLast(3);
  s.AddToLast(2);
  EXPECT_EQ(s.GetLast(), s.eggBox->child(2));
  s.RemoveLast();
  EXPECT_EQ(shownSlots(*s.eggBox), "1100");
  EXPECT_EQ(label(s), "2/4");
  EXPECT_EQ(prefs().getInt("Farm_Shelf1_count"), 2);
  EXPECT_EQ(s.GetLast()->getComponent<Egg>()->level, 3);
  s.RemoveLast();
  s.RemoveLast();
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_EQ(s.GetLast(), nullptr);
  s.RemoveLast();
  EXPECT_EQ(s.count, 0) << "an empty shelf stays empty";
  EXPECT_EQ(label(s), "0/4");
}

// A raw value in the store and what a shelf with 4 slots makes of it: 9 is cut to 4, and -3 is
// raised to 0.
struct StoredShelf {
  std::int64_t stored;
  int count;
  const char* shown;  // of a shelf with 4 slots
};
void PrintTo(const StoredShelf& c, std::ostream* os) { *os << "stored " << c.stored; }

class ShelfRestore : public ShelfTest, public ::testing::WithParamInterface<StoredShelf> {};

TEST_P(ShelfRestore, aStoredCountComesBackWithinTheShelfsSlots) {
  const StoredShelf c = GetParam();
  prefs().setInt("Farm_Shelf1_count", c.stored);
  ShelfBox& s = startedShelf(4);
  EXPECT_EQ(s.count, c.count);
  EXPECT_EQ(shownSlots(*s.eggBox), c.shown);
  EXPECT_EQ(label(s), std::to_string(c.count) + "/4");
  // Taking every egg hides every slot and never reaches for a slot that is not there.
  for (int i = 0; i < c.count; ++i) s.RemoveLast();
  EXPECT_EQ(shownSlots(*s.eggBox), "0000");
}

INSTANTIATE_TEST_SUITE_P(Counts, ShelfRestore,
                         ::testing::Values(StoredShelf{0, 0, "0000"}, StoredShelf{3, 3, "1110"},
                                           StoredShelf{4, 4, "1111"},
                                           // Saved when the shelf had more slots.
                                           StoredShelf{9, 4, "1111"}, StoredShelf{-3, 0, "0000"}));

// The store keeps how many eggs there are, not their levels. The restored egg thus has the level
// its slot was built with, 1, and its price falls from 3 to 1. `before` belongs to the old world
// and is dead after restart(); the second shelf finds the count because area and shelf have the
// same names again.
TEST_F(ShelfTest, aLevelThreeEggSellsForThreeAndComesBackAtTheSlotsLevelAfterARestart) {
  ShelfBox& before = startedShelf(4);
  before.AddToLast(3);
  EXPECT_EQ(before.GetLast()->getComponent<Egg>()->GetPrice(), 3);
  EXPECT_EQ(before.GetLast()->getComponent<MeshRenderer>()->material, "EggPurple");
  restart();
  ShelfBox& after = startedShelf(4);
  ASSERT_NE(after.GetLast(), nullptr);
  EXPECT_EQ(after.GetLast()->getComponent<Egg>()->GetPrice(), 1);
  EXPECT_EQ(after.GetLast()->getComponent<MeshRenderer>()->material, "EggWhite");
}

TEST_F(ShelfTest, theContentCheckWantsSlotsALabelAndTheUnloadingSpot) {
  ShelfBox& good = startedShelf(2);
  std::vector<std::string> problems;
  good.checkContent(problems);
  EXPECT_THAT(problems, ::testing::IsEmpty());

  // This shelf has no slots, no label and no unloading spot, which makes one problem each.
  // checkContent adds to the list it is given, and the list is still empty here.
  GameObject& bare = world().createObject("Bare", &area("Other"));
  bare.addComponent<ShelfBox>().checkContent(problems);
  EXPECT_EQ(problems.size(), 3u);
}

}  // namespace
}  // namespace tw::eggs_test
