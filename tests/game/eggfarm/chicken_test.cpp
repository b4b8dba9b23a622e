// Chickens: ages and deaths in real days, prices and texts by level and speed, the laying
// rhythm and the laid egg's way along the conveyor, upgrades, revivals, and death while the game
// runs (no laying after it, no second laying sequence or double count after a revival).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "egg_test_support.h"
#include "engine/anim/animator.h"
#include "engine/anim/controller_library.h"
#include "engine/tween/tweens.h"
#include "game/eggfarm/chicken.h"
#include "game/eggfarm/egg_player_controller.h"

namespace tw::eggs_test {
namespace {

constexpr std::int64_t kHour = 3600;
// 64-bit seconds, 86400 to a day. Lives are checked in hours below: 72, 120 and 168 hours are 3, 5
// and 7 days.
constexpr std::int64_t kDay = 24 * kHour;

// Two clocks matter in these tests. Laying follows game time, which world().step() moves; age
// follows the UTC clock, which stays put unless clock_.advance() is called. A test stores earlier
// progress with saved() first and builds the hen with chicken() second, because a hen takes level,
// speed and birth from the prefs as it loads. Then it runs frames with run(), live() or
// layingTimes().
class ChickenTest : public EggsFixture {
 protected:
  void SetUp() override {
    EggsFixture::SetUp();
    setAnimationContentRoot(std::filesystem::path(TW_SOURCE_DIR) / "tests/game/eggfarm/content");
    // Cleared after the root has changed, so that animations/chicken.json is read from the test
    // content and not taken from an earlier load.
    clearControllerCache();
    makeFarm();
  }
  void TearDown() override {
    EggsFixture::TearDown();
    clearControllerCache();
  }

  // The names count: area Farm and object Coop give the hens the key prefix that keyOf() spells
  // out. The objects belong to the world; the fixture keeps plain pointers to them.
  void makeFarm() {
    player = &world().createObject("Player").addComponent<EggPlayerController>();
    farm = &area("Farm");
    coop = &world().createObject("Coop", farm);
  }
  // The prefs outlast the restart but the farm does not, so the three pointers are set anew. A
  // Chicken reference from before the call must not be used after it.
  void restartFarm() {
    restart();
    makeFarm();
  }

  // Must match the dataKey a hen builds for itself; with a mismatch the stored values would go
  // unread and the hen would load as a new one.
  static std::string keyOf(const std::string& hen) { return "Farm_Coop_" + hen; }
  // Stores what a chicken saved in an earlier game: level 1 to 3, speed level, age in seconds.
  void saved(const std::string& hen, int level, int speed, std::int64_t ageSeconds) {
    // Levels are stored from zero: level 3 is saved as 2. The speed level is already zero-based
    // and goes in as it is.
    prefs().setInt(keyOf(hen) + "_level", level - 1);
    prefs().setInt(keyOf(hen) + "_speed", speed);
    // A negative age stores a birth in the future: -3 days gives a birth three days after
    // kStartUtc.
    prefs().setInt(keyOf(hen) + "_born", static_cast<std::int64_t>(kStartUtc) - ageSeconds);
  }

  // A chicken in the coop, with its spots, egg template, conveyor start and info labels. The
  // conveyor start lies 1 ahead of the hen, turned 30 degrees and scaled 0.8.
  Chicken& chicken(const std::string& name = "Hen1", bool flip = false) {
    GameObject& hen = world().createObject(name, coop);
    // Kept inactive while components, children and fields are put in place, so that the hen does
    // not start with half of them missing; the last step switches it on.
    hen.setActive(false);
    auto& animator = hen.addComponent<Animator>();
    animator.controller = "animations/chicken.json";
    auto& skin = hen.addComponent<MeshRenderer>();
    GameObject& crown = world().createObject("Crown", &hen);
    crown.setActive(false);
    GameObject& upgrade = world().createObject("UpgradeSpot", &hen);
    volume(upgrade, "UIUpgradeTrigger", {0, 0, -3});
    GameObject& revival = world().createObject("RevivalSpot", &hen);
    revival.setActive(false);
    volume(revival, "UIRevivalTrigger", {0, 0, -3});
    GameObject& egg = eggObject(&hen, "Egg", 1, false);
    egg.setLocalPosition({0, 0.5f, 0});
    egg.addComponent<SphereCollider>().radius = 0.05f;
    GameObject& dest = world().createObject("EggDest", &hen);
    // Position, rotation and scale all differ from the defaults, so that the conveyor test can
    // tell whether an egg takes over each of them.
    dest.setLocalPosition({0, 0.1f, 1});
    dest.setLocalEulerAngles({0, 30, 0});
    dest.setLocalScale(glm::vec3(0.8f));
    GameObject& info = world().createObject("Info", &hen);
    auto label = [&](const char* n) { return &world().createObject(n, &info).addComponent<WorldLabel>(); };

    auto& c = hen.addComponent<Chicken>();
    c.animator = &animator;
    c.skinMesh = &skin;
    c.matWhite = "HenWhite";
    c.matYellow = "HenYellow";
    c.crown = &crown;
    c.upgradeTrigger = &upgrade;
    c.revivalTrigger = &revival;
    c.egg = &egg;
    c.eggDest = &dest;
    c.info = &info;
    c.ageText = label("Age");
    c.levelText = label("Level");
    c.speedText = label("Speed");
    c.flipDirectionZ = flip;
    hen.setActive(true);
    return c;
  }

  // Runs frames while the UTC clock moves with game time, as it does in a real game.
  void live(double seconds) {
    // Rounded to the nearest frame, so that a quotient a hair below a whole number does not lose a
    // frame; live(kFrame) is exactly one.
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) {
      // The clock moves before the step, so the frame already sees the new time and a death falls
      // in the frame that reaches its second.
      clock_.advance(kFrame);
      world().step(kFrame);
    }
  }

  // Laid eggs: the shown copies of the template beside it.
  static std::vector<GameObject*> laidEggs(const Chicken& c) {
    // Children come in their order under the hen, which puts older eggs first. The template is
    // left out by identity, since its copies share its name.
    std::vector<GameObject*> out;
    const GameObject* parent = c.egg->parent();
    for (std::size_t i = 0; i < parent->childCount(); ++i) {
      GameObject* o = parent->child(i);
      if (o != c.egg.get() && o->name() == "Egg" && o->activeSelf()) out.push_back(o);
    }
    return out;
  }
  // Game time of each egg laid during the next `seconds` (clock moving or not).
  std::vector<double> layingTimes(const Chicken& c, double seconds, bool clockMoves = false) {
    // Compares the number of shown eggs from frame to frame, so times are exact to one frame. A
    // laying is missed when another egg vanishes meanwhile, so this suits hens with no box on
    // their conveyor.
    std::vector<double> times;
    std::size_t seen = laidEggs(c).size();
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) {
      if (clockMoves) clock_.advance(kFrame);
      world().step(kFrame);
      const std::size_t n = laidEggs(c).size();
      // Two eggs in one frame get two equal times, so a doubled laying sequence can show up as a
      // gap of 0.
      for (; seen < n; ++seen) times.push_back(world().time().time);
    }
    return times;
  }
  // Gives one value fewer than there are times, and nothing for zero or one. A loop over the gaps
  // therefore passes without checking anything unless the number of times is asserted first.
  static std::vector<double> gaps(const std::vector<double>& times) {
    std::vector<double> out;
    for (std::size_t i = 1; i < times.size(); ++i) out.push_back(times[i] - times[i - 1]);
    return out;
  }

  static std::string text(const Ref<WorldLabel>& label) { return label->text; }
  static std::string state(const Chicken& c) { return c.animator->currentStateName(); }
  static bool shown(const Ref<GameObject>& o) { return o->activeSelf(); }

  EggPlayerController* player = nullptr;
  GameObject* farm = nullptr;
  GameObject* coop = nullptr;
};

// --- A new chicken ---------------------------------------------------------------------------

TEST_F(ChickenTest, aBirthAtTheSixtyFourBitEdgesIsReadInsideTheClocksWindow) {
  struct Case {
    const char* name;
    std::int64_t stored;
    std::int64_t storedAfter;  // a birth before 1970 is none: the hen is born now
  };
  const std::int64_t now = static_cast<std::int64_t>(kStartUtc);
  const Case cases[] = {
      {"Largest", INT64_MAX, INT64_MAX},  // its death time would overflow
      {"AfterYear9999", kLatestUtcSeconds + 1, kLatestUtcSeconds + 1},
      {"Smallest", INT64_MIN, now},  // its age would overflow
      {"Before1970", -1, now},
  };
  std::vector<Chicken*> hens;
  for (const Case& c : cases) {
    prefs().setInt(keyOf(c.name) + "_born", c.stored);
    hens.push_back(&chicken(c.name));
  }
  // A full second with the clock running: the two births before 1970 have been replaced by the
  // starting second, and the two future ones must still stand as they were stored.
  live(1);
  for (std::size_t i = 0; i < hens.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    // Born in the future (a clock set back) or just now: age 1, alive, laying.
    EXPECT_EQ(text(hens[i]->ageText), "Age: 1/3");
    EXPECT_TRUE(shown(hens[i]->upgradeTrigger));
    EXPECT_FALSE(shown(hens[i]->revivalTrigger));
    EXPECT_EQ(prefs().getInt(keyOf(cases[i].name) + "_born"), cases[i].storedAfter);
  }
}

TEST_F(ChickenTest, aNewChickenIsBornNowAndReadsAgeOneLevelOneAndSevenSeconds) {
  Chicken& c = chicken();
  run(kFrame);
  EXPECT_EQ(c.dataKey, "Farm_Coop_Hen1");
  EXPECT_EQ(prefs().getInt("Farm_Coop_Hen1_born"), static_cast<std::int64_t>(kStartUtc));
  EXPECT_EQ(text(c.ageText), "Age: 1/3");
  EXPECT_EQ(text(c.levelText), "Level: 1");
  EXPECT_EQ(text(c.speedText), "Speed: 7s");
  EXPECT_EQ(c.currSpeed, 7);
  EXPECT_EQ(c.skinMesh->material, "HenWhite");
  EXPECT_FALSE(shown(c.crown));
  EXPECT_TRUE(shown(c.info));
  EXPECT_TRUE(shown(c.upgradeTrigger));
  EXPECT_FALSE(shown(c.revivalTrigger));
  EXPECT_EQ(state(c), "Idle");
  EXPECT_EQ(player->totalChicken, 1);
  EXPECT_EQ(player->totalActiveChicken, 1);
}

TEST_F(ChickenTest, newChickensLayTheirFirstEggBetweenSevenAndTenSecondsThenEverySeven) {
  std::vector<Chicken*> hens;
  for (int i = 1; i <= 6; ++i) hens.push_back(&chicken("Hen" + std::to_string(i)));
  // Everything is recorded in one run so that the chickens share the same frames.
  std::vector<std::vector<double>> times(hens.size());
  std::vector<std::size_t> seen(hens.size(), 0);
  // 25 s of frames at 60 a second. The latest first egg comes at about 10 s and the next two at 17
  // and 24 s, so three are due from every hen.
  for (int frame = 0; frame < 25 * 60; ++frame) {
    world().step(kFrame);
    for (std::size_t h = 0; h < hens.size(); ++h)
      for (const std::size_t n = laidEggs(*hens[h]).size(); seen[h] < n; ++seen[h])
        times[h].push_back(world().time().time);
  }
  std::set<long> firsts;
  for (std::size_t h = 0; h < hens.size(); ++h) {
    SCOPED_TRACE("Hen" + std::to_string(h + 1));
    ASSERT_GE(times[h].size(), 3u);
    EXPECT_GE(times[h][0], 7.0);
    EXPECT_LE(times[h][0], 10.0 + 2 * kFrame);
    for (double gap : gaps(times[h])) EXPECT_NEAR(gap, 7.0, kFrame + 1e-9);
    // The time as a frame number. A single value among six hens would mean that they all began in
    // the same frame.
    firsts.insert(std::lround(times[h][0] * 60));
  }
  EXPECT_GT(firsts.size(), 1u) << "chickens loaded together do not lay in step";
  EXPECT_EQ(player->totalActiveChicken, 6);
}

// --- Ages and deaths -------------------------------------------------------------------------

struct AgeCase {
  int level;
  std::int64_t age;  // seconds since birth at the start
  bool alive;
  const char* ageText;
};
void PrintTo(const AgeCase& c, std::ostream* os) { *os << "level " << c.level << ", " << c.age << " s old"; }

class ChickenAge : public ChickenTest, public ::testing::WithParamInterface<AgeCase> {};

// The day is the number of whole days lived plus one, held between 1 and the maximum: 24 h gives
// day 2, and 40 days at level 1 still reads 3/3. Death comes when the age reaches the maximum in
// full days, so at level 1 a hen of 71 h 59 min is alive on day 3 and one of 72 h is dead.
TEST_P(ChickenAge, aChickenLoadsAliveOrDeadByItsAgeInRealDays) {
  const AgeCase c = GetParam();
  saved("Hen1", c.level, 0, c.age);
  Chicken& hen = chicken();
  run(kFrame);
  EXPECT_EQ(hen.IsMaxAge(), !c.alive);
  EXPECT_EQ(hen.isLiving(), c.alive);
  EXPECT_EQ(text(hen.ageText), std::string("Age: ") + c.ageText);
  EXPECT_EQ(hen.GetMaxAge(), 2 * c.level + 1);
  EXPECT_EQ(shown(hen.info), c.alive);
  EXPECT_EQ(shown(hen.upgradeTrigger), c.alive);
  EXPECT_EQ(shown(hen.revivalTrigger), !c.alive);
  EXPECT_EQ(state(hen), c.alive ? "Idle" : "Dead");
  EXPECT_EQ(player->totalChicken, 1) << "dead or alive, a chicken is in the scene";
  EXPECT_EQ(player->totalActiveChicken, c.alive ? 1 : 0);
  // Long enough for any first egg, due by about 10 s. The clock must stand still here: the hen one
  // second short of 120 h would otherwise die before laying.
  run(11);
  EXPECT_EQ(laidEggs(hen).empty(), !c.alive);
}

constexpr std::int64_t kMinute = 60;
INSTANTIATE_TEST_SUITE_P(
    Ages, ChickenAge,
    ::testing::Values(AgeCase{1, 0, true, "1/3"}, AgeCase{1, kDay - 1, true, "1/3"},
                      AgeCase{1, kDay, true, "2/3"}, AgeCase{1, 71 * kHour + 59 * kMinute, true, "3/3"},
                      AgeCase{1, 72 * kHour, false, "3/3"}, AgeCase{1, 40 * kDay, false, "3/3"},
                      AgeCase{2, 120 * kHour - 1, true, "5/5"}, AgeCase{2, 120 * kHour, false, "5/5"},
                      AgeCase{3, 168 * kHour - 1, true, "7/7"}, AgeCase{3, 168 * kHour, false, "7/7"},
                      // Born "in the future" (the clock was set back): still day 1, not day -1.
                      AgeCase{1, -3 * kDay, true, "1/3"}));

// --- Prices and texts ------------------------------------------------------------------------

struct PriceCase {
  // As kept in the prefs, so counted from zero: 0 is level 1, and speed level 0 means 7 s.
  std::int64_t storedLevel;
  std::int64_t storedSpeed;
  // A level upgrade costs 200 x level, a speed upgrade 200 x (speed level + 1), so 800 from speed
  // level 3 to 4. Both are 0 at the maximum, where nothing is left to buy. Revival is 200 x level
  // + 100: 300, 500 and 700.
  int levelPrice, speedPrice, revivalPrice;
  bool maxLevel, maxSpeed;
  const char* levelNow;
  const char* levelNext;
  const char* speedNow;
  const char* speedNext;
};

TEST_F(ChickenTest, pricesAndTextsFollowLevelAndSpeedLevel) {
  const PriceCase cases[] = {
      {0, 0, 200, 200, 300, false, false, "Lv1", "Lv2", "7s", "6s"},
      {1, 1, 400, 400, 500, false, false, "Lv2", "Lv3", "6s", "5s"},
      {2, 2, 0, 600, 700, true, false, "Lv3", "Lv4", "5s", "4s"},
      {0, 3, 200, 800, 300, false, false, "Lv1", "Lv2", "4s", "3s"},
      {2, 4, 0, 0, 700, true, true, "Lv3", "Lv4", "3s", "2s"},
      // An edited save beyond the limits is read as the nearest limit, never as a laying
      // interval of 0 s or less.
      {6, 9, 0, 0, 700, true, true, "Lv3", "Lv4", "3s", "2s"},
      {-5, -2, 200, 200, 300, false, false, "Lv1", "Lv2", "7s", "6s"},
  };
  std::vector<Chicken*> hens;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string name = "Hen" + std::to_string(i);
    prefs().setInt(keyOf(name) + "_level", cases[i].storedLevel);
    prefs().setInt(keyOf(name) + "_speed", cases[i].storedSpeed);
    hens.push_back(&chicken(name));
  }
  run(kFrame);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const PriceCase& p = cases[i];
    Chicken& c = *hens[i];
    SCOPED_TRACE("stored level " + std::to_string(p.storedLevel) + ", speed " +
                 std::to_string(p.storedSpeed));
    EXPECT_EQ(c.GetUpgradePriceForLevel(), p.levelPrice);
    EXPECT_EQ(c.GetUpgradePriceForSpeed(), p.speedPrice);
    EXPECT_EQ(c.GetRevivalPrice(), p.revivalPrice);
    EXPECT_EQ(c.IsMaxLevel(), p.maxLevel);
    EXPECT_EQ(c.IsMaxSpeed(), p.maxSpeed);
    EXPECT_EQ(c.GetLevelAsText(false), p.levelNow);
    // At the maximum this still names a level that cannot be bought, Lv4, so a caller has to ask
    // IsMaxLevel() as well; the speed text does the same with 2s.
    EXPECT_EQ(c.GetLevelAsText(true), p.levelNext);
    EXPECT_EQ(c.GetSpeedAsText(false), p.speedNow);
    EXPECT_EQ(c.GetSpeedAsText(true), p.speedNext);
    EXPECT_EQ(c.currSpeed, std::stoi(p.speedNow));
  }
}

// --- Laying ----------------------------------------------------------------------------------

class ChickenSpeed : public ChickenTest, public ::testing::WithParamInterface<int> {};

TEST_P(ChickenSpeed, aChickenLaysEverySevenMinusItsSpeedLevelSeconds) {
  const int speed = GetParam();
  saved("Hen1", 1, speed, 0);
  Chicken& c = chicken();
  // The first egg comes within 3 s plus one interval and three more follow, which makes 3 s plus
  // four intervals; 0.5 s allows for frame rounding. At speed level 4 that is 3 + 4 x 3 + 0.5 =
  // 15.5 s.
  const auto times = layingTimes(c, 3 + 4 * (7 - speed) + 0.5);
  ASSERT_GE(times.size(), 4u);
  for (double gap : gaps(times)) EXPECT_NEAR(gap, 7 - speed, kFrame + 1e-9);
  EXPECT_EQ(text(c.speedText), "Speed: " + std::to_string(7 - speed) + "s");
}

INSTANTIATE_TEST_SUITE_P(SpeedLevels, ChickenSpeed, ::testing::Values(0, 1, 2, 3, 4));

struct ConveyorCase {
  bool flip;
  float slideZ;
};
void PrintTo(const ConveyorCase& c, std::ostream* os) { *os << (c.flip ? "flipped" : "forward"); }

class ChickenConveyor : public ChickenTest, public ::testing::WithParamInterface<ConveyorCase> {};

TEST_P(ChickenConveyor, aLaidEggJumpsOntoTheConveyorStartThenSlidesSidewaysAndAlongIt) {
  Chicken& c = chicken("Hen1", GetParam().flip);
  // Stops in the frame that shows the first egg, so the waits below count from its laying.
  ASSERT_LT(runUntil([&] { return !laidEggs(c).empty(); }, 11), 11);
  GameObject& e = *laidEggs(c).front();
  EXPECT_TRUE(e.getComponent<Egg>()->isSliding());
  EXPECT_EQ(e.parent(), c.egg->parent()) << "laid beside the template";
  const GameObject& dest = *c.eggDest;

  run(0.5);
  EXPECT_NEAR(glm::distance(e.localPosition(), dest.localPosition()), 0, 1e-4);
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
  EXPECT_NEAR(std::abs(glm::dot(e.localRotation(), dest.localRotation())), 1, 1e-5);
  EXPECT_NEAR(e.localScale().x, 0.8f, 1e-6);
  run(2.0);
  // 2.5 s after laying, the egg has gone 1.2 to the side and has yet to move along z.
  EXPECT_NEAR(e.localPosition().x, dest.localPosition().x - 1.2f, 1e-4);
  EXPECT_NEAR(e.localPosition().z, dest.localPosition().z, 1e-4) << "sideways first";
  run(20.0);
  EXPECT_NEAR(e.localPosition().z, dest.localPosition().z + GetParam().slideZ, 1e-3);
  EXPECT_NEAR(e.localPosition().y, dest.localPosition().y, 1e-4);
  EXPECT_FALSE(isTweening(e)) << "an egg that meets no intake stops at the end and stays";
}

INSTANTIATE_TEST_SUITE_P(Directions, ChickenConveyor,
                         ::testing::Values(ConveyorCase{false, 10.0f}, ConveyorCase{true, -10.0f}));

TEST_F(ChickenTest, aChickensEggsSlideIntoTheBoxAtTheEndOfTheConveyorWithItsLevel) {
  saved("Hen1", 3, 4, 0);
  Chicken& c = chicken();
  // The conveyor runs from (-1.2, 0.1, 1) towards +z; the box's intake sits across it.
  EggBox& b = box(farm, "Box1", 20, {-1.2f, 0.1f, 6});
  run(30);
  EXPECT_GE(b.count, 2);
  EXPECT_EQ(b.eggBox->child(0)->getComponent<Egg>()->level, 3);
  EXPECT_EQ(b.eggBox->child(0)->getComponent<MeshRenderer>()->material, "EggPurple");
  // Every egg that reached the box is gone; the others are still on their way.
  for (GameObject* e : laidEggs(c)) EXPECT_LT(e->localPosition().z, 6.6f);
}

// --- Upgrades --------------------------------------------------------------------------------

TEST_F(ChickenTest, aLevelUpgradeLengthensTheLifeOfAnOldChickenFromTheSameBirth) {
  saved("Hen1", 1, 0, 50 * kHour);  // age 3 of 3
  Chicken& c = chicken();
  run(kFrame);
  EXPECT_EQ(text(c.ageText), "Age: 3/3");
  // Takes effect at once, without a frame in between. The maximum goes from 3 to 5 days while the
  // birth stays, so the hen keeps its age of 3.
  c.UpgradeLevel();
  EXPECT_EQ(prefs().getInt("Farm_Coop_Hen1_level"), 1);
  EXPECT_EQ(text(c.ageText), "Age: 3/5");
  EXPECT_EQ(text(c.levelText), "Level: 2");
  EXPECT_EQ(c.skinMesh->material, "HenYellow");
  EXPECT_FALSE(shown(c.crown));
  EXPECT_EQ(prefs().getInt("Farm_Coop_Hen1_born"), static_cast<std::int64_t>(kStartUtc) - 50 * kHour);

  // 70 h less one second brings the age to 119 h 59 min 59 s; the single second added afterwards
  // makes it 120 h, the end of level 2's five days.
  clock_.advance(static_cast<double>(120 * kHour - 50 * kHour - 1));  // the last second of day 5
  run(kFrame);
  EXPECT_TRUE(c.isLiving());
  clock_.advance(1);
  run(kFrame);
  EXPECT_FALSE(c.isLiving());
}

TEST_F(ChickenTest, theThirdLevelBringsTheCrownAndNoFurtherLevelUpgrade) {
  Chicken& c = chicken();
  run(kFrame);
  c.UpgradeLevel();
  c.UpgradeLevel();
  EXPECT_EQ(c.GetLevel(), 3);
  EXPECT_TRUE(shown(c.crown));
  EXPECT_EQ(c.skinMesh->material, "HenYellow");
  EXPECT_EQ(c.egg->getComponent<Egg>()->level, 3);
  c.UpgradeLevel();
  EXPECT_EQ(prefs().getInt("Farm_Coop_Hen1_level"), 2) << "an upgrade at the maximum does nothing";
  EXPECT_EQ(text(c.ageText), "Age: 1/7");
}

TEST_F(ChickenTest, speedUpgradesShortenTheIntervalAndHideTheSpotOnlyWhenTheLevelIsAlsoMax) {
  Chicken& c = chicken();
  run(kFrame);
  const int prices[] = {200, 400, 600, 800};
  for (int step = 0; step < 4; ++step) {
    EXPECT_EQ(c.GetUpgradePriceForSpeed(), prices[step]);
    c.UpgradeSpeed();
    EXPECT_EQ(c.currSpeed, 6 - step);
    EXPECT_EQ(text(c.speedText), "Speed: " + std::to_string(6 - step) + "s");
  }
  EXPECT_EQ(c.GetUpgradePriceForSpeed(), 0);
  c.UpgradeSpeed();
  EXPECT_EQ(prefs().getInt("Farm_Coop_Hen1_speed"), 4);
  // For a living hen the spot is shown or hidden here and not in the upgrade calls; it goes when
  // both level and speed are at their maximum.
  c.SettingTriggers();
  EXPECT_TRUE(shown(c.upgradeTrigger)) << "level 1 can still be upgraded";
  c.UpgradeLevel();
  c.UpgradeLevel();
  EXPECT_TRUE(shown(c.upgradeTrigger)) << "the spot changes at the next SettingTriggers";
  c.SettingTriggers();
  EXPECT_FALSE(shown(c.upgradeTrigger));
  EXPECT_FALSE(shown(c.revivalTrigger));
}

TEST_F(ChickenTest, aSpeedUpgradeCountsFromTheNextEgg) {
  Chicken& c = chicken();
  // Holds exactly one egg: the first is due between 7 and 10 s, the second not before 14 s.
  const auto first = layingTimes(c, 10.1);
  ASSERT_EQ(first.size(), 1u);
  run(1.0);
  c.UpgradeSpeed();  // during the 7 s wait for the second egg
  // Starts at 11.1 s and ends at 24.6 s. The second egg falls at 14 to 17 s, the third 6 s later
  // at 20 to 23 s, and a fourth not before 26 s, so two are expected.
  const auto later = layingTimes(c, 13.5);
  ASSERT_EQ(later.size(), 2u);
  EXPECT_NEAR(later[0] - first[0], 7, kFrame + 1e-9);
  EXPECT_NEAR(later[1] - later[0], 6, kFrame + 1e-9);
}

TEST_F(ChickenTest, eggsLaidAfterALevelUpgradeCarryTheNewLevelWhileLaidOnesKeepTheirs) {
  Chicken& c = chicken();
  ASSERT_EQ(layingTimes(c, 10.1).size(), 1u);
  c.UpgradeLevel();
  // Runs to 17.2 s, past the second egg, due by about 17 s, and well before a third at 21 s or
  // later.
  ASSERT_EQ(layingTimes(c, 7.1).size(), 1u);
  const auto eggs = laidEggs(c);
  ASSERT_EQ(eggs.size(), 2u);
  EXPECT_EQ(eggs[0]->getComponent<Egg>()->level, 1);
  EXPECT_EQ(eggs[0]->getComponent<MeshRenderer>()->material, "EggWhite");
  EXPECT_EQ(eggs[1]->getComponent<Egg>()->level, 2);
  EXPECT_EQ(eggs[1]->getComponent<MeshRenderer>()->material, "EggOrange");
}

TEST_F(ChickenTest, levelSpeedAndBirthSurviveARestart) {
  saved("Hen1", 1, 0, 30 * kHour);
  Chicken& before = chicken();
  run(kFrame);
  before.UpgradeLevel();
  before.UpgradeSpeed();
  restartFarm();
  Chicken& after = chicken();
  run(kFrame);
  EXPECT_EQ(text(after.ageText), "Age: 2/5");
  EXPECT_EQ(text(after.levelText), "Level: 2");
  EXPECT_EQ(text(after.speedText), "Speed: 6s");
  EXPECT_EQ(after.currSpeed, 6);
  EXPECT_EQ(after.skinMesh->material, "HenYellow");
}

// --- Revival ---------------------------------------------------------------------------------

TEST_F(ChickenTest, revivingADeadLevelThreeChickenCostsSevenHundredAndKeepsLevelAndSpeed) {
  saved("Hen1", 3, 2, 200 * kHour);
  Chicken& c = chicken();
  run(kFrame);
  ASSERT_TRUE(c.IsMaxAge());
  EXPECT_EQ(text(c.ageText), "Age: 7/7");
  EXPECT_EQ(c.GetRevivalPrice(), 700);
  // Sets the birth to the current second, which restarts the age, and leaves level and speed in
  // place.
  c.Revival();
  run(kFrame);
  EXPECT_FALSE(c.IsMaxAge());
  EXPECT_EQ(c.GetAge(), 1);
  EXPECT_EQ(prefs().getInt("Farm_Coop_Hen1_born"), static_cast<std::int64_t>(kStartUtc));
  EXPECT_EQ(c.GetLevel(), 3);
  EXPECT_EQ(c.GetSpeed(), 5);
  EXPECT_EQ(text(c.ageText), "Age: 1/7") << "the label of a newborn";
  EXPECT_TRUE(shown(c.info));
  EXPECT_EQ(state(c), "Idle");
  EXPECT_EQ(player->totalActiveChicken, 1);
  EXPECT_TRUE(shown(c.revivalTrigger)) << "spots change when the player leaves the spot";
  c.SettingTriggers();
  EXPECT_FALSE(shown(c.revivalTrigger));
  EXPECT_TRUE(shown(c.upgradeTrigger));
  // Speed level 2 means 5 s. Eggs come at 5 to 8, 10 to 13 and 15 to 18 s, and the next not before
  // 20 s, so 18.5 s holds exactly three.
  const auto times = layingTimes(c, 3 + 5 * 3 + 0.5);
  ASSERT_EQ(times.size(), 3u);
  for (double gap : gaps(times)) EXPECT_NEAR(gap, 5, kFrame + 1e-9);
}

TEST_F(ChickenTest, revivingALivingChickenNeitherCountsItTwiceNorLaysTwice) {
  Chicken& c = chicken();
  run(1.0);
  // Puts the hen on day 2, still alive, so that the return to age 1 can be seen.
  clock_.advance(static_cast<double>(kDay + 5));
  c.Revival();
  EXPECT_EQ(player->totalActiveChicken, 1);
  EXPECT_EQ(c.GetAge(), 1);
  // A second laying sequence beside the first would add eggs in between and break both the count
  // and the 7 s gaps.
  const auto times = layingTimes(c, 30);
  ASSERT_EQ(times.size(), 4u);
  for (double gap : gaps(times)) EXPECT_NEAR(gap, 7, kFrame + 1e-9);
}

// --- Death while the game runs ---------------------------------------------------------------

TEST_F(ChickenTest, aChickenWhoseLastDayEndsWhileTheGameRunsDiesAtThatMoment) {
  saved("Hen1", 1, 0, 72 * kHour - 20);  // 20 s to live
  Chicken& c = chicken();
  // Ends 0.1 s before death. Eggs are due at 7 to 10 and 14 to 17 s; a third would come at 21 s or
  // later, after the hen has died.
  const auto beforeDeath = layingTimes(c, 19.9, true);
  EXPECT_EQ(beforeDeath.size(), 2u);
  EXPECT_TRUE(c.isLiving());
  EXPECT_EQ(player->totalActiveChicken, 1);

  live(0.2);
  EXPECT_FALSE(c.isLiving());
  EXPECT_EQ(state(c), "Dead");
  EXPECT_FALSE(shown(c.info));
  EXPECT_TRUE(shown(c.revivalTrigger));
  EXPECT_FALSE(shown(c.upgradeTrigger));
  EXPECT_EQ(player->totalActiveChicken, 0);
  EXPECT_EQ(player->totalChicken, 1);
  EXPECT_TRUE(layingTimes(c, 30, true).empty()) << "a dead chicken lays nothing";
}

TEST_F(ChickenTest, aChickenThatDiedWhileTheGameRanIsRevivedWithOneLayingSequenceAndOneCount) {
  saved("Hen1", 1, 0, 72 * kHour - 5);
  Chicken& c = chicken();
  // Death at 5 s comes before the first egg, due at 7 s or later, so the hen dies during its first
  // wait. That wait must not go on beside the new one after the revival.
  live(6);
  ASSERT_FALSE(c.isLiving());
  c.Revival();
  EXPECT_EQ(player->totalActiveChicken, 1);
  EXPECT_TRUE(c.isLiving());
  live(kFrame);
  EXPECT_EQ(state(c), "Idle");
  const auto times = layingTimes(c, 31, true);
  ASSERT_EQ(times.size(), 4u) << "one egg every 7 s after the first, not two";
  for (double gap : gaps(times)) EXPECT_NEAR(gap, 7, kFrame + 1e-9);
  EXPECT_EQ(player->totalActiveChicken, 1);
}

TEST_F(ChickenTest, aChickenFoundDeadAtTheStartCountsOnlyOnceItIsRevived) {
  saved("Hen1", 2, 0, 10 * kDay);
  saved("Hen2", 1, 0, 0);
  Chicken& dead = chicken("Hen1");
  chicken("Hen2");
  run(kFrame);
  EXPECT_EQ(player->totalChicken, 2);
  EXPECT_EQ(player->totalActiveChicken, 1);
  EXPECT_EQ(dead.GetRevivalPrice(), 500);
  // The first call raises the active count from 1 to 2; the second finds a living hen and must add
  // neither a count nor a laying sequence.
  dead.Revival();
  dead.Revival();  // a second tap before the panel closes
  EXPECT_EQ(player->totalActiveChicken, 2);
  const auto times = layingTimes(dead, 25);
  ASSERT_EQ(times.size(), 3u);
}

TEST_F(ChickenTest, aDeadChickenWhoseLevelUpgradeGivesItMoreDaysLivesAgain) {
  // Its upgrade panel was left open when it died; the upgrade lengthens its life as it would
  // after a restart.
  saved("Hen1", 1, 0, 72 * kHour - 2);
  Chicken& c = chicken();
  // The age is now 72 h and 1 s: dead at level 1, but day 4 of 5 at level 2.
  live(3);
  ASSERT_FALSE(c.isLiving());
  ASSERT_EQ(player->totalActiveChicken, 0);
  c.UpgradeLevel();
  EXPECT_TRUE(c.isLiving());
  EXPECT_EQ(player->totalActiveChicken, 1);
  EXPECT_TRUE(shown(c.info));
  // Here the upgrade itself switches the spots, unlike Revival(), which leaves them for
  // SettingTriggers().
  EXPECT_TRUE(shown(c.upgradeTrigger));
  EXPECT_FALSE(shown(c.revivalTrigger));
  EXPECT_EQ(text(c.ageText), "Age: 4/5");
  EXPECT_FALSE(layingTimes(c, 11, true).empty());
}

TEST_F(ChickenTest, aDearerPriceStepScalesEveryUpgradeAndAStepTheCheckerRefusesKeepsTheUsualOne) {
  struct StepCase {
    int step;
    int levelPrices[2];  // levels 1 and 2
    int speedPrices[4];  // speed levels 0 to 3
    bool refused;
  };
  const StepCase cases[] = {
      {200, {200, 400}, {200, 400, 600, 800}, false},  // what a hen that sets nothing costs
      {350, {350, 700}, {350, 700, 1050, 1400}, false},
      // Never free, never overflowing: a broken step costs what the usual one does.
      {0, {200, 400}, {200, 400, 600, 800}, true},
      {-50, {200, 400}, {200, 400, 600, 800}, true},
      {Chicken::kMaxUpgradePriceStep + 1, {200, 400}, {200, 400, 600, 800}, true},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE("step " + std::to_string(c.step));
    // The name gives every case its own prefs key, so that levels bought in one do not carry into
    // the next. Adding 100 keeps it free of a minus sign: -50 becomes Step50.
    Chicken& hen = chicken("Step" + std::to_string(c.step + 100));
    hen.upgradePriceStep = c.step;
    run(kFrame);
    // Two purchases reach level 3, and the four below reach speed level 4. With a step of 350 the
    // prices are 350 and 700, then 350, 700, 1050 and 1400.
    for (int l = 0; l < 2; ++l) {
      EXPECT_EQ(hen.GetUpgradePriceForLevel(), c.levelPrices[l]);
      hen.UpgradeLevel();
    }
    for (int s = 0; s < 4; ++s) {
      EXPECT_EQ(hen.GetUpgradePriceForSpeed(), c.speedPrices[s]);
      hen.UpgradeSpeed();
    }
    std::vector<std::string> problems;
    hen.checkContent(problems);
    EXPECT_EQ(
        std::any_of(problems.begin(), problems.end(),
                    [](const std::string& p) { return p.find("upgradePriceStep") != std::string::npos; }),
        c.refused)
        << ::testing::PrintToString(problems);
  }
}

// --- Content ---------------------------------------------------------------------------------

TEST_F(ChickenTest, theContentCheckWantsTheAnimationTriggersEggTemplateAndBothSpots) {
  Chicken& good = chicken();
  std::vector<std::string> problems;
  good.checkContent(problems);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);

  world().destroy(*good.egg->getComponent<SphereCollider>());
  // The frame lets the destruction take effect before the check looks for the collider again. The
  // list is still empty from the first check, so one report means one new problem.
  run(kFrame);
  good.checkContent(problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("body collider"), std::string::npos);
  problems.clear();

  Chicken& bare = world().createObject("Bare", coop).addComponent<Chicken>();
  bare.checkContent(problems);
  EXPECT_EQ(problems.size(), 5u) << ::testing::PrintToString(problems);
}

}  // namespace
}  // namespace tw::eggs_test
