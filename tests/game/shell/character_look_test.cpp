// The player's look: the shop's choice saved under "CurrentCharacterIndex" and shown again at
// the next start, and a saved choice that cannot be shown read as character 0.
#include "game/shell/character_look.h"

#include <gtest/gtest.h>

#include "engine/store/pref_store.h"
#include "engine/ui/ui_image.h"
#include "engine/world/world.h"
#include "game/shell/item_button.h"
#include "game/shell/ui_manager.h"

namespace tw {
namespace {

constexpr double kFrame = 1.0 / 60;

// A game started on `store`: a HUD, a player whose body takes the look, one shop button.
struct Game {
  explicit Game(PrefStore& store) {
    world.setPrefs(&store);
    hud = &world.createObject("Hud").addComponent<UiManager>();
    GameObject& player = world.createObject("Player");
    GameObject& body = world.createObject("Body", &player);
    renderer = &body.addComponent<MeshRenderer>();
    look = &player.addComponent<CharacterLook>();
    look->renderers = {renderer};
    look->materials = {"Blue", "Orange", "Purple", "Green"};
    GameObject& item = world.createObject("Item2", &world.createObject("Row"));
    item.addComponent<UiImage>();
    button = &item.addComponent<ItemButton>();
    world.step(kFrame);
  }
  World world;
  UiManager* hud = nullptr;
  MeshRenderer* renderer = nullptr;
  CharacterLook* look = nullptr;
  ItemButton* button = nullptr;
};

TEST(CharacterLook, TheCharacterChosenInTheShopIsThePlayersLookNowAndAfterARestart) {
  auto store = PrefStore::openInMemory();
  store->setInt("player2", 1);
  {
    Game game(*store);
    EXPECT_EQ(game.renderer->material, "Blue") << "character 0 on a fresh save";
    game.button->Select(2);
    EXPECT_EQ(store->getInt("CurrentCharacterIndex"), 2);
    EXPECT_EQ(game.renderer->material, "Purple");
    EXPECT_EQ(game.hud->itemIndex, 2);
  }
  Game again(*store);
  EXPECT_EQ(again.look->current, 2);
  EXPECT_EQ(again.renderer->material, "Purple");
  EXPECT_EQ(again.hud->itemIndex, 2) << "the HUD knows the choice from the start";
}

TEST(CharacterLook, ASavedChoiceThatCannotBeShownReadsAsCharacterZero) {
  struct Case {
    std::int64_t stored;
    bool unlocked;  // "player" + stored holds 1
    int shown;
  };
  const Case cases[] = {{0, false, 0}, {3, true, 3},  {3, false, 0},  // locked: a save edited by hand
                        {4, true, 0},  {-1, true, 0}, {1LL << 40, true, 0}};
  for (const Case& c : cases) {
    auto store = PrefStore::openInMemory();
    store->setInt("CurrentCharacterIndex", c.stored);
    if (c.unlocked && c.stored >= 0 && c.stored < 100) store->setInt("player" + std::to_string(c.stored), 1);
    Game game(*store);
    EXPECT_EQ(game.look->current, c.shown) << "stored " << c.stored;
    EXPECT_EQ(game.renderer->material, game.look->materials[static_cast<std::size_t>(c.shown)]);
  }
}

}  // namespace
}  // namespace tw
