// The hiring panel: prices, the full label, cash, and the immigration desk's hidden button.
#include "game/business/ui_worker.h"

#include <gtest/gtest.h>

#include "tests/game/business/business_fixture.h"

namespace tw {
namespace {

// Buys staff through a hand-built hiring panel and checks the labels, the cash and the area's
// workers. Stored values go in before the objects that read them are made. A test then makes the
// areas and the panel, steps a frame and opens the panel for one area; opening brings the labels
// up to date, so a change of area goes through a close and a new open.
class UiWorkerTest : public ::testing::Test, public testing::BusinessWorld {
 protected:
  // A closed hiring panel inside the HUD's area panel: a price group holding the price label,
  // the full label, the count label in its own group, and the upgrade button.
  UiWorker& makePanel() {
    GameObject& o = world.createObject("Hiring", hud->uiUpgradeManager.get());
    o.setActive(false);
    UiWorker& panel = o.addComponent<UiWorker>();
    GameObject& priceGroup = world.createObject("PriceGroup", &o);
    panel.textOfficeWorkerPrice = &world.createObject("Price", &priceGroup).addComponent<UiText>();
    panel.textMaxOfficeWorker = &world.createObject("Full", &o).addComponent<UiText>();
    GameObject& countGroup = world.createObject("CountGroup", &o);
    // Starts hidden, so that a test can see the opened panel show it.
    countGroup.setActive(false);
    panel.textNumberOfficeWorker = &world.createObject("Count", &countGroup).addComponent<UiText>();
    panel.btnUpgrade = &world.createObject("Upgrade", &o);
    o.setActive(true);
    return panel;
  }

  void open(Block& area) {
    areaPanel->block = &area;
    hud->uiUpgradeManager->setActive(true);
  }

  bool full(const UiWorker& panel) const { return panel.textMaxOfficeWorker->gameObject().activeSelf(); }
  // The group around the label is what gets hidden, so the label's own flag would tell nothing.
  bool priceShown(const UiWorker& panel) const {
    return panel.textOfficeWorkerPrice->gameObject().parent()->activeSelf();
  }
};

TEST_F(UiWorkerTest, hiringCostsFiveHundredThenAThousandThenTheAreaIsFull) {
  world.prefs().setInt("TotalCash", 2000);
  PlayerController& player = makePlayer();
  Block& cafe = makeArea("Cafe", 3, {}, [](Block& a) {
    // One worker at the start and a maximum of three leave two hires.
    a.initWorkers = 1;
    a.maxWorkers = 3;
  });
  UiWorker& panel = makePanel();
  frames(1);
  open(cafe);
  ASSERT_EQ(shownCount(cafe.officeWorkers), 1);
  EXPECT_EQ(panel.textOfficeWorkerPrice->text, "500");
  EXPECT_EQ(panel.textNumberOfficeWorker->text, "1");
  EXPECT_TRUE(panel.textNumberOfficeWorker->gameObject().parent()->activeSelf());
  EXPECT_FALSE(full(panel));

  struct Step {
    int cashAfter;
    int staffShown;
    const char* priceAfter;
    bool fullAfter;
  };
  // The price is 500 times one more than the staff hired beyond the starting one: 500, then 1000,
  // then 1500. The cash goes from 2000 to 1500 to 500, and the label still moves to 1.5K although
  // its group is then hidden.
  for (const Step& s : {Step{1500, 2, "1K", false}, Step{500, 3, "1.5K", true}}) {
    panel.AddOfficeWorker();
    EXPECT_EQ(player.cashAmount, s.cashAfter);
    EXPECT_EQ(stored("TotalCash"), s.cashAfter) << "a purchase is stored at once";
    EXPECT_EQ(shownCount(cafe.officeWorkers), s.staffShown);
    EXPECT_EQ(panel.textOfficeWorkerPrice->text, s.priceAfter);
    EXPECT_EQ(full(panel), s.fullAfter);
    EXPECT_EQ(priceShown(panel), !s.fullAfter);
  }
  // The cash of 500 is also below the next price of 1500, yet the panel stays open, so a full area
  // is refused before the cash is looked at.
  panel.AddOfficeWorker();
  EXPECT_EQ(player.cashAmount, 500) << "a full area sells no more staff";
  EXPECT_EQ(stored("Cafe_workers"), 3);
  EXPECT_TRUE(hud->uiUpgradeManager->activeSelf());
}

TEST_F(UiWorkerTest, tooLittleCashClosesThePanelAndBuysNothing) {
  // One short of the first price of 500.
  world.prefs().setInt("TotalCash", 499);
  PlayerController& player = makePlayer();
  Block& cafe = makeArea("Cafe", 3, {}, [](Block& a) { a.maxWorkers = 3; });
  UiWorker& panel = makePanel();
  frames(1);
  open(cafe);
  panel.AddOfficeWorker();
  EXPECT_FALSE(hud->uiUpgradeManager->activeSelf()) << "the whole area panel closes";
  EXPECT_EQ(player.cashAmount, 499);
  EXPECT_EQ(cafe.GetOfficeWorkerNum(), 0);
}

TEST_F(UiWorkerTest, thePanelFollowsTheAreaItIsOpenedFor) {
  makePlayer();
  // Stored before the lobby is made, which then has these two workers; with no starting staff they
  // put the price at 3 * 500.
  world.prefs().setInt("Lobby_workers", 2);
  Block& cafe = makeArea("Cafe", 0, {}, [](Block& a) { a.maxWorkers = 3; });
  Block& lobby = makeArea("Lobby", 0, {}, [](Block& a) { a.maxWorkers = 3; });
  UiWorker& panel = makePanel();
  frames(1);
  open(cafe);
  EXPECT_EQ(panel.textNumberOfficeWorker->text, "0");
  hud->uiUpgradeManager->setActive(false);
  open(lobby);
  EXPECT_EQ(panel.block.get(), &lobby);
  EXPECT_EQ(panel.textNumberOfficeWorker->text, "2");
  EXPECT_EQ(panel.textOfficeWorkerPrice->text, "1.5K");
}

TEST_F(UiWorkerTest, onlyTheImmigrationAreaHidesTheUpgradeButton) {
  makePlayer();
  Block& immigration = makeArea("Immigration");
  Block& lobby = makeArea("Lobby");
  UiWorker& panel = makePanel();
  frames(1);
  // The immigration area comes twice, so that the button has to return for the lobby and go away
  // again afterwards.
  for (auto [area, shown] :
       {std::pair{&immigration, false}, std::pair{&lobby, true}, std::pair{&immigration, false}}) {
    hud->uiUpgradeManager->setActive(false);
    open(*area);
    EXPECT_EQ(panel.btnUpgrade->activeSelf(), shown) << area->gameObject().name();
  }
}

}  // namespace
}  // namespace tw
