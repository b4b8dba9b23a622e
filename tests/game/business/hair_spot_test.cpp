// The player's spot beside a basin: shown while the basin holds a customer nobody serves, it
// opens the shampoo shop after a 1.5 s stay, and every opening plays a fresh copy of the wash,
// so the basin serves one customer after another with the player standing where it was.
#include "game/business/hair_spot.h"

#include <gtest/gtest.h>

#include "engine/platform/log.h"
#include "game/business/bed.h"
#include "game/shell/sound_haptic_manager.h"
#include "tests/game/business/salon_world.h"

namespace tw::testing {
namespace {

inline const glm::vec3 kSpotPosition{4, 1, 0};

class HairSpotTest : public ::testing::Test, public SalonWorld {
 protected:
  // A basin with its spot beside it, the wash template and the shampoo shop; the player away.
  void SetUp() override {
    makeSalonPlayer(100);
    templ = &washTemplate(20);
    shampoo = &shop<ShampooShop>("ShampooShop", 3);
    GameObject& o = world.createObject("Basin1");
    o.setActive(false);
    bed = &o.addComponent<Bed>();
    bed->bedType = Bed::BedType::HairWash;
    spotVolume = &volume(std::string(HairSpot::kHairTrigger), kSpotPosition, &o);
    spotVolume->setActive(false);
    spot = &o.addComponent<HairSpot>();
    spot->hairTrigger = spotVolume;
    spot->station = &templ->gameObject();
    spot->shop = &shampoo->gameObject();
    o.setActive(true);
    world.step(kFrame);
  }

  // What the basin's own arrival does for this test: a customer lies down.
  void customerLiesDown() {
    bed->isFull = true;
    bed->isMedicated = false;
  }
  // Buys the first shampoo and holds the wash's control until the copy has closed itself.
  void washToTheEnd() {
    shampoo->Apply();
    HairWashing* wash = player->currHairWashing.get();
    ASSERT_NE(wash, nullptr);
    const Ref<GameObject> copy(&wash->gameObject());
    ASSERT_TRUE(copy->activeSelf());
    ASSERT_TRUE(copy->findChild("Control")->getComponent<UiButton>()->beginHold());
    ASSERT_TRUE(runUntil([&] { return !copy; }, 4));
  }
  bool opened() const { return shampoo->gameObject().activeSelf(); }

  HairWashing* templ = nullptr;
  ShampooShop* shampoo = nullptr;
  Bed* bed = nullptr;
  GameObject* spotVolume = nullptr;
  HairSpot* spot = nullptr;
};

TEST_F(HairSpotTest, theSpotIsShownOnlyWhileTheBasinHoldsACustomerThatNobodyServes) {
  struct Case {
    const char* name;
    bool isFull, isMedicating, isMedicated, shown;
  };
  const Case cases[] = {
      {"free", false, false, false, false},
      {"occupied", true, false, false, true},
      {"servedByStaff", true, true, false, false},
      {"completed", true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bed->isFull = c.isFull;
    bed->isMedicating = c.isMedicating;
    bed->isMedicated = c.isMedicated;
    world.step(kFrame);
    EXPECT_EQ(spotVolume->activeSelf(), c.shown);
  }
}

TEST_F(HairSpotTest, astayOfOneAndAHalfSecondsOpensTheShopAndThePurchaseAFreshCopyOfTheWash) {
  customerLiesDown();
  world.step(kFrame);
  walkTo(kSpotPosition);
  run(1.4);
  EXPECT_FALSE(opened());
  run(0.2);
  ASSERT_TRUE(opened());
  EXPECT_EQ(player->currBed.get(), bed);
  EXPECT_FALSE(mainCam->isShown());
  EXPECT_FALSE(hud->joystick->activated);
  EXPECT_FALSE(spotVolume->activeSelf()) << "a basin in play is being served";
  HairWashing* wash = player->currHairWashing.get();
  ASSERT_NE(wash, nullptr);
  EXPECT_NE(wash, templ);
  EXPECT_FALSE(wash->gameObject().activeSelf()) << "the wash waits for the purchase";
  EXPECT_EQ(marks(*shampoo), "100");

  UiButton& buy = *shampoo->gameObject().findChild("Buy")->getComponent<UiButton>();
  EXPECT_TRUE(buy.press());
  EXPECT_EQ(player->cashAmount, 95);
  EXPECT_FALSE(opened());
  EXPECT_TRUE(wash->gameObject().activeSelf());
  EXPECT_FALSE(buy.press()) << "the shop hid itself: a second confirm charges nothing";
  EXPECT_EQ(player->cashAmount, 95);
  EXPECT_FALSE(templ->gameObject().activeSelf());
  EXPECT_EQ(templ->bubbleRoot->childCount(), 20u);
}

TEST_F(HairSpotTest, aPlayerWhoCannotPayTheFirstShampooIsNotLetIn) {
  player->cashAmount = 4;
  customerLiesDown();
  world.step(kFrame);
  walkTo(kSpotPosition);
  run(2);
  EXPECT_FALSE(opened());
  EXPECT_TRUE(mainCam->isShown());
  EXPECT_TRUE(hud->joystick->activated);
  EXPECT_FALSE(player->currBed);
}

// Used once, a wash destroys itself; were the template itself the wash, and the basin an
// editor-set one, the second customer could never be washed and the salon would stop. Each wash
// is the player's own service: paid with the money sound, and the player's carried log stays.
TEST_F(HairSpotTest, theNextCustomerOnTheSameBasinIsWashedWithANewCopyWhileThePlayerStaysPut) {
  world.createObject("Sound").addComponent<SoundHapticManager>();
  player->playMode = "HairCut";
  GameObject& log = world.instantiate(*player->carryTemplate("Wood"), player->carryHolder.get());
  player->listCarry.push_back(&log);
  walkTo(kSpotPosition);
  for (int customer = 1; customer <= 3; ++customer) {
    SCOPED_TRACE(customer);
    bed->LayPerson();
    ASSERT_TRUE(runUntil([&] { return opened(); }, 2)) << "the spot opens again under the player";
    EXPECT_EQ(player->currBed.get(), bed);
    const int cashBefore = player->cashAmount;
    LogCapture sounds;  // with an empty sound table every money sound shows as a warning
    washToTheEnd();
    EXPECT_TRUE(mainCam->isShown());
    EXPECT_TRUE(hud->joystick->activated);
    EXPECT_TRUE(bed->isMedicated);
    EXPECT_FALSE(bed->isFull);
    run(1);  // the pay, one unit every 0.05 s
    const int paid = player->cashAmount - cashBefore + 5;
    EXPECT_GE(paid, Bed::kMinHairCutPay);
    EXPECT_LE(paid, Bed::kMaxHairCutPay);
    EXPECT_NE(sounds.text().find("money_"), std::string::npos) << "paid with the money sound";
    EXPECT_EQ(player->listCarry.size(), 1u) << "no carried item is taken for a wash";
    EXPECT_FALSE(spotVolume->activeSelf()) << "a free basin has no customer to wash";
    run(1.1);  // the basin's reset
  }
  EXPECT_TRUE(templ) << "the template is never used up";
}

// A chair's spot works the same way with the hair shop and a copy of the cut.
TEST_F(HairSpotTest, aChairsSpotOpensTheHairShopAndItsPurchaseCutsTheBoughtStyleOnACopy) {
  HairCutting& cutTempl = cutTemplate(3, 4);
  HairShop& hairShop = shop<HairShop>("HairShop", 3);
  GameObject& o = world.createObject("Chair1");
  o.setActive(false);
  Bed& chair = o.addComponent<Bed>();
  chair.bedType = Bed::BedType::HairCut;
  const glm::vec3 at{-4, 1, 0};
  GameObject& trigger = volume(std::string(HairSpot::kHairTrigger), at, &o);
  trigger.setActive(false);
  HairSpot& chairSpot = o.addComponent<HairSpot>();
  chairSpot.hairTrigger = &trigger;
  chairSpot.station = &cutTempl.gameObject();
  chairSpot.shop = &hairShop.gameObject();
  o.setActive(true);
  world.step(kFrame);
  chair.LayPerson();
  walkTo(at);
  ASSERT_TRUE(runUntil([&] { return hairShop.gameObject().activeSelf(); }, 2));
  EXPECT_EQ(player->currBed.get(), &chair);
  EXPECT_FALSE(opened()) << "the basin's shop stays shut";
  hairShop.Select(1);
  hairShop.Apply();
  EXPECT_EQ(player->cashAmount, 90);
  HairCutting* cut = player->currHairCutting.get();
  ASSERT_NE(cut, nullptr);
  ASSERT_NE(cut, &cutTempl);
  const Ref<GameObject> copy(&cut->gameObject());
  EXPECT_TRUE(cut->hairstyles[1]->activeSelf());
  EXPECT_FALSE(cutTempl.hairstyles[1]->activeSelf()) << "the template keeps its looks";
  cut->Cut();
  ASSERT_TRUE(runUntil([&] { return !copy; }, 3));
  EXPECT_TRUE(chair.isMedicated);
  EXPECT_TRUE(mainCam->isShown());
}

// A customer that waits out the basin's patience gets up and its spot hides; one whose shop the
// player has opened in time is served to the end however long the player takes.
TEST_F(HairSpotTest, theSpotHidesWhenAnUnservedCustomerLeavesButAnOpenShopKeepsItsCustomer) {
  bed->patience = 10;
  bed->LayPerson();
  world.step(kFrame);
  EXPECT_TRUE(spotVolume->activeSelf());
  run(10.1);
  EXPECT_FALSE(bed->isFull) << "left unserved";
  EXPECT_FALSE(spotVolume->activeSelf());

  run(Bed::kResetDelay);
  bed->LayPerson();
  world.step(kFrame);
  walkTo(kSpotPosition);
  run(1.6);
  ASSERT_TRUE(opened());
  run(10);
  EXPECT_TRUE(bed->isFull) << "the shop is open for it";
  washToTheEnd();
  EXPECT_TRUE(bed->isMedicated) << "served to the end";
}

TEST_F(HairSpotTest, theCheckerReportsAMissingSpotAStationThatIsNoMiniGameAndACrossedShop) {
  std::vector<std::string> problems;
  spot->checkContent(problems);
  EXPECT_TRUE(problems.empty()) << problems.front();
  HairShop& hair = shop<HairShop>("HairShop", 2);
  spot->shop = &hair.gameObject();
  spot->checkContent(problems);
  EXPECT_EQ(problems, std::vector<std::string>{"a wash station needs the ShampooShop as its shop"});
  problems.clear();
  spot->hairTrigger = nullptr;
  spot->station = spotVolume;
  spot->checkContent(problems);
  EXPECT_EQ(problems,
            (std::vector<std::string>{"no hairTrigger: the player has no spot to open the mini-game from",
                                      "station is not a HairWashing or HairCutting template"}));
}

}  // namespace
}  // namespace tw::testing
