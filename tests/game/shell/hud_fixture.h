// One start of the game scene with its HUD (day, cash and level counters, the start panel and its
// tap, the capacity panel), over a preference store that survives restarts, optionally with a
// level's player. Shared by the HUD's tests and the levels' tests of what their player shows.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/device/device_services.h"
#include "engine/device/simulated_review_service.h"
#include "engine/platform/clock.h"
#include "engine/store/pref_store.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "engine/world/world.h"
#include "game/shell/ui_manager.h"

namespace tw::hud_testing {

inline constexpr double kFrame = 1.0 / 60;

// Adds a level's player component to the object "Player".
using AddPlayer = std::function<void(GameObject&)>;

template <class P>
void withPlayer(GameObject& player) {
  player.addComponent<P>();
}

// One start of the game scene: its own world over the store that survives restarts.
struct GameStart {
  explicit GameStart(PrefStore& store, double utc, const AddPlayer& addPlayer = {}) : clock(utc) {
    world.setPrefs(&store);
    world.setClock(&clock);
    std::vector<std::unique_ptr<GameObject>> roots;
    if (addPlayer) {
      auto player = std::make_unique<GameObject>(world, "Player");
      addPlayer(*player);
      roots.push_back(std::move(player));
    }
    auto hud = std::make_unique<GameObject>(world, "Hud");
    UiManager& ui = hud->addComponent<UiManager>();
    ui.levelNumber = &addChild(*hud, "Day").addComponent<UiText>();
    ui.totalCash = &addChild(*hud, "Cash").addComponent<UiText>();
    ui.totalObj = &addChild(*hud, "Chickens").addComponent<UiText>();
    GameObject& start = addChild(*hud, "Start");
    ui.startPanel = &start;
    UiButton& tap = addChild(start, "Tap").addComponent<UiButton>();
    tap.onClick.push_back({hud.get(), "UiManager", "TapToStart", nullptr});
    GameObject& capacity = addChild(*hud, "Capacity");
    capacity.setActive(false);
    ui.uiPlayerUpgrade = &capacity;
    hud_ = &ui;
    roots.push_back(std::move(hud));
    world.adoptScene(std::move(roots));
    world.step(kFrame);
  }

  static GameObject& addChild(GameObject& parent, const char* name) {
    return parent.buildChild(std::make_unique<GameObject>(parent.world(), name));
  }

  UiManager& hud() { return *hud_; }
  SimulatedReviewService& review() { return *DeviceServices::of(world).as<SimulatedReviewService>(); }
  void run(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i) world.step(kFrame);
  }
  void tap() { world.find("Hud/Start/Tap")->getComponent<UiButton>()->press(); }

  ManualUtcClock clock;
  World world;

 private:
  UiManager* hud_ = nullptr;
};

}  // namespace tw::hud_testing
