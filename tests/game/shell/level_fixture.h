// A game of several scenes for the level menu, the start-up's choice and the memory of the last
// level: a test build list, and a scene loader that records each load and builds a small level
// (a stand-in carrying player and a HUD with the level menu) for any build index but 0, which is
// the start-up scene with its MainMenu.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scene_loader.h"
#include "engine/store/pref_store.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "engine/world/world.h"
#include "game/shell/carrying_player.h"
#include "game/shell/level_catalog.h"
#include "game/shell/level_menu.h"
#include "game/shell/main_menu.h"

namespace tw::level_testing {

inline constexpr double kFrame = 1.0 / 60;

// The start-up, two playable levels, a scene that is a level but not a playable one, and a
// playable level without a title.
inline constexpr const char* kLevels = R"({
  "scenes": ["scenes/startup.json", "scenes/farm.json", "scenes/salon.json", "scenes/demo.json",
             "scenes/mine.json"],
  "levels": {
    "startup": 0,
    "farm": { "index": 1, "playable": true, "title": "Egg Farm" },
    "salon": { "index": 2, "playable": true, "title": "Hair Salon" },
    "demo": 3,
    "mine": { "index": 4, "playable": true }
  }
})";

// A level's player with nothing of its own.
class StandInPlayer : public CarryingPlayer {
  TW_COMPONENT(StandInPlayer)
 protected:
  void resetCarryType() override {}
};

struct LevelGame {
  explicit LevelGame(const std::string& buildList = kLevels) : store(PrefStore::openInMemory()) {
    world.setPrefs(store.get());
    world.emplaceService<LevelCatalog>(BuildList::parse(buildList, "test build list"));
    world.setSceneLoader([this](World& w, int index) {
      loads.push_back(index);
      if (index == 0)
        w.createObject("MainMenu").addComponent<MainMenu>();
      else
        buildLevel(w);
    });
  }

  static void buildLevel(World& w) {
    w.createObject("Player").addComponent<StandInPlayer>();
    GameObject& hud = w.createObject("Hud");
    GameObject& menu = w.createObject("Menu", &hud);
    menu.setActive(false);
    menu.addComponent<UiPanel>();
    LevelMenu& levels = menu.addComponent<LevelMenu>();
    GameObject& rows = w.createObject("Rows", &menu);
    GameObject& row = w.createObject("Row", &rows);
    row.setActive(false);
    row.addComponent<UiRect>().offset = {0, 10};
    row.addComponent<UiButton>();
    w.createObject(std::string(LevelMenu::kLabelChild), &row).addComponent<UiText>();
    w.createObject(std::string(LevelMenu::kCurrentChild), &row).setActive(false);
    levels.rowTemplate = &row;
    levels.rowStep = {0, 72};
  }

  GameObject& menu() { return *world.find("Hud/Menu"); }
  GameObject& rows() { return *world.find("Hud/Menu/Rows"); }
  GameObject* row(const std::string& level) { return world.find("Hud/Menu/Rows/" + level); }
  UiButton* rowButton(const std::string& level) {
    GameObject* r = row(level);
    return r ? r->getComponent<UiButton>() : nullptr;
  }
  CarryingPlayer& player() { return *world.findObjectOfType<CarryingPlayer>(); }
  void openMenu() { menu().getComponent<UiPanel>()->show(); }
  void closeMenu() { menu().getComponent<UiPanel>()->hide(); }
  // Starts the game at `buildIndex` and runs its first frame.
  void start(int buildIndex) {
    world.loadSceneNow(buildIndex);
    world.step(kFrame);
  }
  std::string lastLevel() const { return store->getString(LevelCatalog::kLastLevelKey, "(none)"); }

  std::unique_ptr<PrefStore> store;
  World world;
  std::vector<int> loads;
};

}  // namespace tw::level_testing
