// The salon's shops: their prices, a choice the player can afford, and a confirm that charges
// once, gives the choice to the player's mini-game and shows it.
#include "game/business/hair_shop.h"

#include <gtest/gtest.h>

#include "game/business/shampoo_shop.h"
#include "tests/game/business/salon_world.h"

namespace tw::testing {
namespace {

// Each test sets the player's cash and builds a shop. The two purchase tests also store an
// instantiated copy of the mini-game template in the player's currHairWashing or currHairCutting
// before the shop is shown, because Apply gives the choice to that copy and activates it. The
// template must stay out of it. marks() reads as one digit per choice with a 1 at the current one,
// so "100" is the first of three.
class HairShopTest : public ::testing::Test, public SalonWorld {};

// The shops are built with 4 choices, yet index 9 is asked for too: an index past the price steps
// costs the same as the last step, 15 for shampoo and 50 for hair.
TEST_F(HairShopTest, eachShopPricesItsChoicesByIndex) {
  makeSalonPlayer(0);
  const ShampooShop& shampoo = shop<ShampooShop>("ShampooShop", 4);
  const HairShop& hair = shop<HairShop>("HairShop", 4);
  const int shampooPrices[] = {5, 10, 10, 15, 15};
  const int hairPrices[] = {5, 10, 50, 50, 50};
  const int indices[] = {0, 1, 2, 3, 9};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(shampoo.GetItemPrice(indices[i]), shampooPrices[i]) << indices[i];
    EXPECT_EQ(hair.GetItemPrice(indices[i]), hairPrices[i]) << indices[i];
  }
}

TEST_F(HairShopTest, withSevenCashTheFirstShampooCanBeChosenAndBoughtButNotTheSecond) {
  PlayerController& p = makeSalonPlayer(7);
  ShampooShop& s = shop<ShampooShop>("ShampooShop", 3);
  HairWashing& templ = washTemplate(4);
  GameObject& copy = world.instantiate(templ.gameObject());
  p.currHairWashing = copy.getComponent<HairWashing>();
  s.gameObject().setActive(true);  // shown: the first choice again
  EXPECT_EQ(marks(s), "100");
  s.Select(1);
  EXPECT_EQ(s.currIndex, 0);
  EXPECT_EQ(marks(s), "100");
  s.Apply();
  // 7 cash minus the first shampoo's 5 leaves 2. The second costs 10, so Select(1) above left the
  // choice at 0.
  EXPECT_EQ(p.cashAmount, 2);
  EXPECT_EQ(copy.getComponent<HairWashing>()->bubbles.front()->getComponent<MeshRenderer>()->material,
            "Pink");
  EXPECT_TRUE(hud->moveToPlayPanel->activeSelf());
  EXPECT_FALSE(s.gameObject().activeSelf()) << "a shop left open could charge again";
  EXPECT_TRUE(copy.activeSelf()) << "the bought wash is shown";
  EXPECT_FALSE(templ.gameObject().activeSelf());
}

TEST_F(HairShopTest, aHairShopShownWithLessThanFiveCashKeepsItsChoiceAndSellsNothing) {
  PlayerController& p = makeSalonPlayer(60);
  HairShop& s = shop<HairShop>("HairShop", 3);
  HairCutting& templ = cutTemplate(3, 2);
  GameObject& copy = world.instantiate(templ.gameObject());
  p.currHairCutting = copy.getComponent<HairCutting>();
  s.gameObject().setActive(true);
  s.Select(2);
  EXPECT_EQ(marks(s), "001");
  s.gameObject().setActive(false);
  p.cashAmount = 4;
  // Showing the shop normally goes back to the first choice, but that costs 5 and the player has
  // 4, so index 2 stays selected.
  s.gameObject().setActive(true);
  EXPECT_EQ(s.currIndex, 2);
  EXPECT_EQ(marks(s), "001");
  s.Apply();
  EXPECT_EQ(p.cashAmount, 4);
  EXPECT_TRUE(s.gameObject().activeSelf());
  EXPECT_FALSE(hud->moveToPlayPanel->activeSelf());
  EXPECT_FALSE(copy.activeSelf());
  p.cashAmount = 54;
  s.Apply();
  // With 54 cash the kept choice, priced at 50, goes through and leaves 4.
  EXPECT_EQ(p.cashAmount, 4);
  EXPECT_TRUE(copy.activeSelf());
  EXPECT_TRUE(copy.getComponent<HairCutting>()->hairstyles[2]->activeSelf()) << "the bought style";
  // The charge is stored by the player's autosave within a second.
  run(1.1);
  EXPECT_EQ(stored("TotalCash"), 4);
}

}  // namespace
}  // namespace tw::testing
