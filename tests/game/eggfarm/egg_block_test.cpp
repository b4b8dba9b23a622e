// An egg-farm area as content: the fixture scene (a hen, its conveyor, a box, a shelf and the
// cash pile) passes the content check, everything inside takes its keys from the area's name,
// and a laid egg travels from the hen into the box. Also the area's own content check.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "egg_test_support.h"
#include "engine/anim/controller_library.h"
#include "engine/anim/register_anim.h"
#include "engine/physics/register_physics.h"
#include "engine/scene/scene_loader.h"
#include "engine/visual/register_visual.h"
#include "game/eggfarm/chicken.h"
#include "game/eggfarm/register_eggfarm.h"
#include "game/shell/money_group.h"

namespace tw::eggs_test {
namespace {

const std::filesystem::path kContent = std::filesystem::path(TW_SOURCE_DIR) / "tests/game/eggfarm/content";
constexpr const char* kScene = "scenes/egg_farm.json";

class EggBlockTest : public EggsFixture {
 protected:
  void SetUp() override {
    EggsFixture::SetUp();
    registerPhysicsComponents();
    registerVisualComponents();
    registerAnimComponents();
    registerComponent<MoneyGroup>();
    registerEggfarmComponents();
    setAnimationContentRoot(kContent);
    clearControllerCache();
  }
  void TearDown() override {
    EggsFixture::TearDown();
    clearControllerCache();
  }

  template <class T>
  T& in(const char* path) {
    GameObject* o = world().find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o->getComponent<T>();
  }
};

TEST_F(EggBlockTest, theFarmSceneOffersEverythingItsEggsBoxesShelvesAndChickensNeed) {
  SceneLoader loader(kContent);
  EXPECT_THAT(loader.check(kScene), ::testing::IsEmpty());
}

TEST_F(EggBlockTest, everythingInTheAreaIsKeyedByTheAreasNameAndEggsTravelFromHenToBox) {
  SceneLoader(kContent).load(world(), kScene);
  run(kFrame);
  EXPECT_EQ(in<EggBlock>("Farm").dataKey, "Farm");
  EXPECT_EQ(in<EggBlock>("Farm").moneyGroup.get(), &in<MoneyGroup>("Farm/Cash"));
  Chicken& hen = in<Chicken>("Farm/Coop/Hen1");
  EggBox& box = in<EggBox>("Farm/Box1");
  ShelfBox& shelf = in<ShelfBox>("Farm/Shelf1");
  EXPECT_EQ(hen.dataKey, "Farm_Coop_Hen1");
  EXPECT_EQ(box.dataKey, "Farm_Box1");
  EXPECT_EQ(shelf.dataKey, "Farm_Shelf1");
  EXPECT_EQ(box.block.get(), &in<EggBlock>("Farm"));
  EXPECT_EQ(shelf.amountText->text, "0/4");
  EXPECT_TRUE(prefs().hasKey("Farm_Coop_Hen1_born"));

  // First egg within 10 s, 0.5 s onto the conveyor, 2 s sideways, about 5 s to the intake and
  // 0.5 s into the box.
  const double took = runUntil([&] { return box.count > 0; }, 20);
  EXPECT_LT(took, 20);
  EXPECT_GT(took, 7 + 0.5 + 2);
  EXPECT_EQ(prefs().getInt("Farm_Box1_count"), 1);
  EXPECT_EQ(shownSlots(*box.eggBox), "10000");
}

TEST_F(EggBlockTest, anAreaWhereCustomersPayButWithoutACashPileIsReported) {
  GameObject& paying = area("Market");
  volume(paying, "PayTrigger", {0, 0, 0});
  GameObject& quiet = area("Meadow");
  std::vector<std::string> problems;
  quiet.getComponent<EggBlock>()->checkContent(problems);
  EXPECT_THAT(problems, ::testing::IsEmpty()) << "an area without a pay point needs no pile";
  paying.getComponent<EggBlock>()->checkContent(problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_THAT(problems[0], ::testing::HasSubstr("moneyGroup"));
}

}  // namespace
}  // namespace tw::eggs_test
