// Egg boxes: slots shown in filling order, the top egg out first, the count saved and restored,
// one shake at a time, and the content check.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "egg_test_support.h"
#include "engine/platform/log.h"
#include "engine/tween/tweens.h"

namespace tw::eggs_test {
namespace {

// The tests build a box, run one frame so that it starts, then call it directly and compare three
// views of the same eggs: the slots shown, the count in memory and the count in the prefs.
class EggBoxTest : public EggsFixture {
 protected:
  // A started box of `slots` slots in the area "Farm".
  EggBox& startedBox(int slots = 20) {
    EggBox& b = box(&area(), "Box1", slots);
    // The box reads its stored count in this frame, so a test that wants a stored count has to set
    // the pref before calling startedBox.
    run(kFrame);
    return b;
  }
  // The component is used without a null check, so the slot passed in must carry an Egg.
  static int levelOf(const GameObject& slot) { return slot.getComponent<Egg>()->level; }
  static const std::string& materialOf(const GameObject& slot) {
    return slot.getComponent<MeshRenderer>()->material;
  }
};

TEST_F(EggBoxTest, arrivingEggsFillTheSlotsInOrderWithTheirLevelsAndColours) {
  EggBox& b = startedBox(6);
  EXPECT_EQ(b.dataKey, "Farm_Box1");
  EXPECT_EQ(b.maxCapacity, 6);
  EXPECT_TRUE(b.IsEmpty());
  EXPECT_EQ(b.GetLast(), nullptr);

  b.AddToLast(1);
  b.AddToLast(2);
  b.AddToLast(3);
  // One digit per slot in child order, 1 for a shown slot: three eggs in six slots read 111000.
  EXPECT_EQ(shownSlots(*b.eggBox), "111000");
  EXPECT_EQ(b.count, 3);
  EXPECT_EQ(prefs().getInt("Farm_Box1_count"), 3);
  const GameObject& slots = *b.eggBox;
  EXPECT_EQ(materialOf(*slots.child(0)), "EggWhite");
  EXPECT_EQ(materialOf(*slots.child(1)), "EggOrange");
  EXPECT_EQ(materialOf(*slots.child(2)), "EggPurple");
  // With a count of 3 the top egg sits in child 2, one below the count.
  EXPECT_EQ(b.GetLast(), slots.child(2));
  EXPECT_EQ(levelOf(*b.GetLast()), 3);
}

TEST_F(EggBoxTest, aFullBoxOfTwentyEmptiesFromTheTopSlotDown) {
  EggBox& b = startedBox(20);
  for (int i = 0; i < 20; ++i) b.AddToLast(1);
  EXPECT_TRUE(b.IsFull());
  // The extra egg has level 3 while the others have level 1, so a box that wrongly overwrote its
  // top slot would show up in the level check below, not just in the count.
  b.AddToLast(3);
  EXPECT_EQ(b.count, 20) << "a full box takes no more";
  EXPECT_EQ(levelOf(*b.eggBox->child(19)), 1);

  // `left` is the count before the egg is taken. At 20 the top is child 19, and after the removal
  // 19 ones and 21 - 20 = 1 zero remain.
  for (int left = 20; left > 0; --left) {
    ASSERT_EQ(b.GetLast(), b.eggBox->child(static_cast<std::size_t>(left - 1)));
    b.RemoveLast();
    ASSERT_EQ(shownSlots(*b.eggBox), std::string(left - 1, '1') + std::string(21 - left, '0'))
        << "after taking egg " << left;
  }
  EXPECT_EQ(b.count, 0);
  EXPECT_EQ(b.GetLast(), nullptr);
  // Taking from an empty box must leave both the count and the stored value at 0 instead of going
  // to -1.
  b.RemoveLast();
  EXPECT_EQ(b.count, 0) << "an empty box stays empty";
  EXPECT_EQ(prefs().getInt("Farm_Box1_count"), 0);
}

struct StoredCount {
  std::int64_t stored;
  int count;          // after the start
  const char* shown;  // slots shown after the start (a box of 5)
};
// GoogleTest finds this by argument lookup and uses it to name the case in a failure; without it
// the struct would be printed as raw bytes.
void PrintTo(const StoredCount& c, std::ostream* os) { *os << "stored " << c.stored; }

class EggBoxRestore : public EggBoxTest, public ::testing::WithParamInterface<StoredCount> {};

TEST_P(EggBoxRestore, aStoredCountShowsThatManySlotsAtTheStart) {
  const StoredCount c = GetParam();
  // Stored before the box exists, since the value is read when the box starts.
  prefs().setInt("Farm_Box1_count", c.stored);
  EggBox& b = startedBox(5);
  EXPECT_EQ(b.count, c.count);
  EXPECT_EQ(shownSlots(*b.eggBox), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Counts, EggBoxRestore,
                         ::testing::Values(StoredCount{0, 0, "00000"}, StoredCount{3, 3, "11100"},
                                           StoredCount{5, 5, "11111"},
                                           // More than the slots: brought back to the slots.
                                           StoredCount{8, 5, "11111"},
                                           // Not a count: read as empty.
                                           StoredCount{-4, 0, "00000"}));

TEST_F(EggBoxTest, theCountOverTheBoxShowsTheStoredEggsAndFollowsEveryChange) {
  prefs().setInt("Farm_Box1_count", 2);
  EggBox& b = box(&area(), "Box1", 6);
  // The label is linked before the first frame, so the start itself has to write the restored 2/6.
  WorldLabel& label = world().createObject("Count", &b.gameObject()).addComponent<WorldLabel>();
  b.amountText = &label;
  run(kFrame);
  EXPECT_EQ(label.text, "2/6");
  b.AddToLast(1);
  EXPECT_EQ(label.text, "3/6");
  b.RemoveLast();
  b.RemoveLast();
  EXPECT_EQ(label.text, "1/6");
  // The box holds 1 egg here, so five of the eight fit and the last three are refused.
  for (int i = 0; i < 8; ++i) b.AddToLast(1);
  EXPECT_EQ(label.text, "6/6") << "a full box says so";
}

TEST_F(EggBoxTest, aStoredCountAboveTheSlotsIsReadAsAFullBoxAndLogged) {
  prefs().setInt("Farm_Box1_count", 8);
  // The capture has to exist before the box starts, because the message is written while the
  // stored count is read.
  LogCapture log;
  EggBox& b = startedBox(5);
  EXPECT_TRUE(log.contains("Farm_Box1_count holds 8")) << log.text();
  EXPECT_TRUE(log.contains("read as 5")) << log.text();
  // The count is cut to 5, which makes child 4 the top. An uncut 8 would point past the last slot,
  // and the first removals would hide nothing.
  EXPECT_EQ(b.GetLast(), b.eggBox->child(4));
  b.RemoveLast();
  EXPECT_EQ(shownSlots(*b.eggBox), "11110") << "the first egg taken hides the top slot";
  EXPECT_EQ(b.count, 4);
  EXPECT_EQ(prefs().getInt("Farm_Box1_count"), 4);
}

TEST_F(EggBoxTest, aRestartKeepsTheCountButTheEggsComeBackAtTheSlotsContentLevel) {
  EggBox& before = startedBox(5);
  before.AddToLast(3);
  before.AddToLast(3);
  // The second box has the same area and name and therefore the same key, which is how it finds
  // the 2. The levels are not stored, so the level 3 eggs return as level 1.
  restart();
  EggBox& after = startedBox(5);
  EXPECT_EQ(after.count, 2);
  EXPECT_EQ(shownSlots(*after.eggBox), "11000");
  EXPECT_EQ(levelOf(*after.GetLast()), 1);
  EXPECT_EQ(materialOf(*after.GetLast()), "EggWhite");
}

TEST_F(EggBoxTest, aBoxOutsideAnyAreaKeepsItsCountUnderItsOwnName) {
  // Without an area above it the key has no prefix: Loose, where a box in the farm gets Farm_Box1.
  EggBox& b = box(nullptr, "Loose", 3);
  run(kFrame);
  b.AddToLast(1);
  EXPECT_EQ(b.dataKey, "Loose");
  EXPECT_EQ(prefs().getInt("Loose_count"), 1);
}

TEST_F(EggBoxTest, onlyOneShakeRunsAtATimeAndItEndsAfterHalfASecond) {
  EggBox& b = startedBox();
  GameObject& open = *b.boxOpen;
  b.Shake();
  EXPECT_TRUE(b.isShaking);
  run(0.25);
  b.Shake();  // a second egg lands while the box still shakes
  // This is 0.55 s after the first shake began, so that one is over. A shake started by the second
  // call would run until 0.75 s and still be tweening here.
  run(0.3);
  EXPECT_FALSE(b.isShaking);
  EXPECT_FALSE(isTweening(open)) << "the second landing started no shake of its own";
  EXPECT_EQ(open.localScale(), glm::vec3(1.0f));
  b.Shake();
  EXPECT_TRUE(b.isShaking) << "a new shake after the last one ended";
}

TEST_F(EggBoxTest, theContentCheckNamesAMissingIntakeAndSlotsThatAreNoEggs) {
  EggBox& good = box(&area(), "Good", 3);
  std::vector<std::string> problems;
  good.checkContent(problems);
  EXPECT_THAT(problems, ::testing::IsEmpty());

  EggBox& bad = box(&area("Other"), "Bad", 2);
  // The bad box gets one fault of each kind, and the checks below expect the slot problem to be
  // listed before the missing intake.
  world().destroy(*bad.gameObject().findChild("EggBoxTrigger"));
  world().createObject("Plain", bad.eggBox.get());
  run(kFrame);
  bad.checkContent(problems);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("Plain"), std::string::npos);
  EXPECT_NE(problems[1].find("EggBoxTrigger"), std::string::npos);
}

}  // namespace
}  // namespace tw::eggs_test
