// The character shop: which buttons can be pressed, and the random unlock of a locked character.
#include "game/shell/player_shop.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/platform/log.h"
#include "engine/store/pref_store.h"
#include "engine/world/world.h"

namespace tw {
namespace {

// Exercises the shop through UnlockRandom, which picks a locked character, stores its unlock and
// makes its button pressable, and CharactersAvailable, which sets the buttons from the stored
// unlocks. A character's number is its index in characterButtons, and its unlock is the integer 1
// under a key such as "player2" in the world's preferences. Tests that need earlier unlocks store
// them before calling the shop. The seed loops build a new World each round, so no unlock carries
// over to the next seed.
class PlayerShopTest : public ::testing::Test {
 protected:
  // A shop panel with one button per character, every button pressable as content leaves it.
  PlayerShop& makeShop(int characters) {
    GameObject& panel = world.createObject("Shop");
    PlayerShop& shop = panel.addComponent<PlayerShop>();
    for (int i = 0; i < characters; ++i) {
      GameObject& button = world.createObject("Character" + std::to_string(i), &panel);
      shop.characterButtons.push_back(&button.addComponent<UiButton>());
    }
    return shop;
  }

  // Element i is character i. Every entry is dereferenced, so a shop with a null entry has to be
  // checked button by button instead.
  std::vector<bool> pressable(const PlayerShop& shop) {
    std::vector<bool> out;
    for (const auto& b : shop.characterButtons) out.push_back(b->interactable);
    return out;
  }

  World world;
};

TEST_F(PlayerShopTest, OnAFreshStoreOnlyTheFirstCharacterCanBeChosen) {
  PlayerShop& shop = makeShop(4);
  // No step has run yet: the instance is already set once the component has been added.
  EXPECT_EQ(PlayerShop::instance, &shop);
  shop.CharactersAvailable();
  EXPECT_EQ(pressable(shop), (std::vector<bool>{true, false, false, false}));
}

TEST_F(PlayerShopTest, StoredUnlocksMakeTheirButtonsPressable) {
  world.prefs().setInt("player2", 1);
  // A stored 0 is as locked as a missing key, so character 3 ends up like character 1, which has
  // no key here.
  world.prefs().setInt("player3", 0);
  world.prefs().setInt("player0", 0);  // character 0 needs no key
  PlayerShop& shop = makeShop(4);
  shop.CharactersAvailable();
  EXPECT_EQ(pressable(shop), (std::vector<bool>{true, false, true, false}));
}

TEST_F(PlayerShopTest, WithCharacterTwoUnlockedTheOnlyChoiceIsCharacterOneThenNothingIsLeft) {
  // Character 1 is the only candidate, so the result must be the same whatever the seed draws.
  for (int seed = 0; seed < 20; ++seed) {
    World fresh;
    fresh.random().seed(seed);
    fresh.prefs().setInt("player2", 1);
    GameObject& panel = fresh.createObject("Shop");
    PlayerShop& shop = panel.addComponent<PlayerShop>();
    for (int i = 0; i < 3; ++i)
      shop.characterButtons.push_back(&fresh.createObject("B", &panel).addComponent<UiButton>());
    shop.CharactersAvailable();

    shop.UnlockRandom();
    ASSERT_EQ(fresh.prefs().getInt("player1"), 1) << "seed " << seed;
    EXPECT_TRUE(shop.characterButtons[1]->interactable) << "pressable at once";

    LogCapture log;
    // No locked character remains, so this call may only log. It must not fall back to character 0
    // and store a key for it.
    shop.UnlockRandom();
    EXPECT_TRUE(log.contains("all items are unlocked"));
    EXPECT_FALSE(fresh.prefs().hasKey("player0"));
  }
}

TEST_F(PlayerShopTest, UnlocksNeverPickCharacterZeroOrAnUnlockedOneAndAreEvenlySpread) {
  std::map<int, int> firstPicks;
  for (int seed = 0; seed < 600; ++seed) {
    World fresh;
    fresh.random().seed(seed);
    GameObject& panel = fresh.createObject("Shop");
    PlayerShop& shop = panel.addComponent<PlayerShop>();
    for (int i = 0; i < 4; ++i)
      shop.characterButtons.push_back(&fresh.createObject("B", &panel).addComponent<UiButton>());
    for (int call = 0; call < 3; ++call) {
      // The keys are copied before the call, so the character just unlocked is the one whose key
      // is 1 now and was absent then.
      std::map<std::string, PrefValue> before = {fresh.prefs().all().begin(), fresh.prefs().all().end()};
      shop.UnlockRandom();
      // Stays -1 if the call stored nothing, and would be 0 if it picked character 0; the
      // assertion below stops on both.
      int unlocked = -1;
      for (int i = 0; i < 4; ++i)
        if (fresh.prefs().getInt(PlayerShop::characterKey(i)) == 1 &&
            !before.count(PlayerShop::characterKey(i)))
          unlocked = i;
      ASSERT_GE(unlocked, 1) << "seed " << seed << " call " << call;
      // Only the first call chooses among all three locked characters. Later calls have two
      // candidates, then one, and would blur the count.
      if (call == 0) ++firstPicks[unlocked];
    }
    // Three calls for three locked characters leave none over, so no call was spent on one already
    // unlocked.
    for (int i = 1; i < 4; ++i) EXPECT_EQ(fresh.prefs().getInt(PlayerShop::characterKey(i)), 1);
    EXPECT_FALSE(fresh.prefs().hasKey("player0"));
  }
  // A character that was never picked has no entry in the map and would escape the loop below, so
  // the size is checked first.
  ASSERT_EQ(firstPicks.size(), 3u);
  for (const auto& [index, count] : firstPicks) {
    // 600 picks over three characters give about 200 each. An even draw strays by roughly 12, so a
    // margin of 50 is wide.
    EXPECT_GT(count, 150) << index;
    EXPECT_LT(count, 250) << index;
  }
}

TEST_F(PlayerShopTest, AnUnlockTouchesNoOtherButton) {
  world.prefs().setInt("player1", 1);
  world.prefs().setInt("player2", 1);
  PlayerShop& shop = makeShop(4);
  shop.characterButtons[0]->interactable = false;  // as the content left them
  shop.characterButtons[1]->interactable = false;
  // Only character 3 is locked. Buttons 0 and 1 stay off although their characters are available,
  // and button 2 keeps its state: an unlock does not refresh the whole panel.
  shop.UnlockRandom();
  EXPECT_EQ(world.prefs().getInt("player3"), 1);
  EXPECT_EQ(pressable(shop), (std::vector<bool>{false, false, true, true}));
}

TEST_F(PlayerShopTest, UnlocksSurviveARestart) {
  // Declared outside the inner block because both worlds use it through a plain pointer; it has to
  // outlive them.
  auto store = PrefStore::openInMemory();
  {
    World first;
    first.setPrefs(store.get());
    GameObject& panel = first.createObject("Shop");
    PlayerShop& shop = panel.addComponent<PlayerShop>();
    shop.characterButtons = {&first.createObject("A", &panel).addComponent<UiButton>(),
                             &first.createObject("B", &panel).addComponent<UiButton>()};
    shop.UnlockRandom();
  }
  EXPECT_EQ(PlayerShop::instance, nullptr);
  World second;
  second.setPrefs(store.get());
  GameObject& panel = second.createObject("Shop");
  PlayerShop& shop = panel.addComponent<PlayerShop>();
  shop.characterButtons = {&second.createObject("A", &panel).addComponent<UiButton>(),
                           &second.createObject("B", &panel).addComponent<UiButton>()};
  // Switched off first, so a pressable button below can only come from CharactersAvailable reading
  // the store.
  for (auto& b : shop.characterButtons) b->interactable = false;
  shop.CharactersAvailable();
  EXPECT_EQ(pressable(shop), (std::vector<bool>{true, true}));
}

TEST_F(PlayerShopTest, AnEmptyPanelOnlyLogsOnUnlock) {
  PlayerShop& shop = makeShop(0);
  shop.CharactersAvailable();
  LogCapture log;
  shop.UnlockRandom();
  EXPECT_TRUE(log.contains("all items are unlocked"));
  EXPECT_TRUE(world.prefs().all().empty());
}

TEST_F(PlayerShopTest, AMissingButtonEntryIsSkipped) {
  PlayerShop& shop = makeShop(3);
  shop.characterButtons[1] = nullptr;
  shop.CharactersAvailable();
  // Character 1 has no button but can still be drawn. Two calls use up characters 1 and 2 in
  // either order, so both keys must be stored.
  shop.UnlockRandom();
  shop.UnlockRandom();
  EXPECT_EQ(world.prefs().getInt("player1"), 1);
  EXPECT_EQ(world.prefs().getInt("player2"), 1);
  EXPECT_TRUE(shop.characterButtons[2]->interactable);
}

}  // namespace
}  // namespace tw
