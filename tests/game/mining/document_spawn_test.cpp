// Document desks: the producing desk's pace and limit, the officer's pace and "Work" flag.
#include "game/mining/document_spawn.h"

#include <gtest/gtest.h>

#include "tests/game/mining/mining_world.h"

namespace tw {
namespace {

class DocumentSpawnTest : public ::testing::Test, public testing::MiningWorld {};

// Nothing lies on the desk at 0.7 seconds and one document at 0.8. The ten seconds after that are
// long enough for far more than four, so the count shows the limit at work.
TEST_F(DocumentSpawnTest, aProducingDeskStopsAtItsLimitAndResumesWhenOneIsTaken) {
  DocumentSpawn& desk = makeDesk("Producer", {-5, 0, 0}, true, 4);
  run(0.7);
  EXPECT_EQ(desk.documentList.size(), 0u);
  run(0.1);
  EXPECT_EQ(desk.documentList.size(), 1u);
  run(10);
  EXPECT_EQ(desk.documentList.size(), 4u);
  EXPECT_TRUE(desk.IsFull());
  const glm::vec3 top = desk.documentList.back()->position();
  EXPECT_EQ(desk.GetLastPosition(), top);
  // Documents are stacked 0.025 apart, so the fourth lies three steps above the template's height.
  EXPECT_NEAR(desk.documentList[3]->localPosition().y - desk.documentPrefab->localPosition().y, 3 * 0.025f,
              1e-5f);
  // GetLast removes the document from the list and hands it over, which makes room for the next
  // one.
  GameObject* taken = desk.GetLast();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->parent(), nullptr) << "detached from the desk";
  world.destroy(*taken);
  run(0.8);
  EXPECT_EQ(desk.documentList.size(), 4u);
}

TEST_F(DocumentSpawnTest, anOfficerTurnsOneDocumentIntoABundleEveryTwoAndAHalfSeconds) {
  DocumentSpawn& desk = makeDesk("Officer", {-5, 0, 0}, false);
  Animator& officer = *desk.officerAnimator;
  frames(1);
  EXPECT_EQ(desk.GetLastPosition(), desk.gameObject().position()) << "an empty desk points at itself";
  for (int i = 0; i < 3; ++i) desk.AddToLast();
  frames(1);
  EXPECT_TRUE(officer.getBool("Work"));
  EXPECT_TRUE(desk.isOfficerWorking);
  // Stops just short of 2.5 seconds of work, as the officer had already started in the frame
  // before.
  run(2.5 - 2 * testing::kFrame);
  EXPECT_EQ(desk.documentList.size(), 3u);
  run(0.3);
  EXPECT_EQ(desk.documentList.size(), 2u);
  EXPECT_EQ(desk.cashList.size(), 1u) << "the bundle lands when the throw does";
  // The two documents left take 2.5 seconds each.
  run(5);
  EXPECT_EQ(desk.documentList.size(), 0u);
  EXPECT_EQ(desk.cashList.size(), 3u);
  EXPECT_FALSE(officer.getBool("Work"));
  // Bundles are stacked 0.0625 apart, so the third lies 0.125 above the template's height.
  EXPECT_NEAR(desk.cashList[2]->localPosition().y - desk.cashPrefab->localPosition().y, 2 * 0.0625f, 1e-5f);
  run(5);
  EXPECT_EQ(desk.cashList.size(), 3u) << "no documents, no bundles";
  EXPECT_NE(desk.GetLastCash(), nullptr);
  EXPECT_EQ(desk.cashList.size(), 2u);
}

}  // namespace
}  // namespace tw
