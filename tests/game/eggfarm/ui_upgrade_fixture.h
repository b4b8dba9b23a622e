// The egg farm's panels in a small world: the HUD with its chicken upgrade panel (rows "Level"
// and "Speed"), its revival panel and its capacity panel, the player (from the players' shared
// test world) and chickens in a coop, each with an upgrade and a revival spot the player can
// walk onto. Chickens are made with a saved level, speed level and age; the UTC clock is moved
// by hand. Shared by the upgrade, revival and capacity panel tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/platform/clock.h"
#include "engine/store/pref_store.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "game/eggfarm/chicken.h"
#include "game/eggfarm/egg.h"
#include "game/eggfarm/egg_block.h"
#include "game/eggfarm/egg_player_controller.h"
#include "game/eggfarm/register_eggfarm.h"
#include "game/eggfarm/ui_player_capacity_upgrade.h"
#include "game/eggfarm/ui_revival.h"
#include "game/eggfarm/ui_upgrade.h"
#include "game/shell/ad_manager.h"
#include "tests/game/shell/carrying_player_fixture.h"

namespace tw::panels_test {

using tw::testing::kFrame;
inline constexpr std::int64_t kNow = 1'700'000'000;
inline constexpr std::int64_t kDay = 86400;
inline const glm::vec3 kAway{0, 0, -20};

// A row or panel's parts, by the names the fixture gives them.
inline UiText& text(GameObject& panel, const char* name) {
  return *panel.findChild(name)->getComponent<UiText>();
}
inline UiButton& button(GameObject& panel, const char* name) {
  return *panel.findChild(name)->getComponent<UiButton>();
}
inline bool shown(GameObject& panel, const char* name) { return panel.findChild(name)->activeSelf(); }

class PanelWorld : public ::testing::Test, public tw::testing::PlayerWorld {
 protected:
  PanelWorld() {
    registerEggfarmComponents();
    world.setClock(&clock);
    makeHud(true);
    farm = &world.createObject("Farm");
    farm->addComponent<EggBlock>();
    coop = &world.createObject("Coop", farm);
    player = &makeCharacter<EggPlayerController>(kAway, "Egg", [](GameObject& o, EggPlayerController&) {
      o.findChild("Holder/Egg")->addComponent<Egg>();
    });
    upgradePanel = hud->uiUpgradeManager.get();
    levelRow = &row("Level");
    speedRow = &row("Speed");
    revivalPanel = hud->uiRevivalManager.get();
    makeRevivalPanel();
    makeCapacityPanel();
    world.step(kFrame);
  }

  PrefStore& prefs() { return world.prefs(); }

  // A chicken of the coop with a saved level (1 to 3), speed level (0 to 4) and age in
  // seconds, standing at (x, 0, 10); its spots lie 3 m in front of it.
  Chicken& chicken(const std::string& name, int level, int speed = 0, std::int64_t ageSeconds = 0,
                   float x = 0) {
    const std::string key = "Farm_Coop_" + name;
    prefs().setInt(key + "_level", level - 1);
    prefs().setInt(key + "_speed", speed);
    prefs().setInt(key + "_born", kNow - ageSeconds);
    GameObject& hen = world.createObject(name, coop);
    hen.setActive(false);
    hen.setPosition({x, 0, 10});
    GameObject& upgrade = world.createObject("UpgradeSpot", &hen);
    volume("UIUpgradeTrigger", {x, 0, 7}, &upgrade);
    GameObject& revival = world.createObject("RevivalSpot", &hen);
    volume("UIRevivalTrigger", {x, 0, 7}, &revival);
    auto& c = hen.addComponent<Chicken>();
    c.upgradeTrigger = &upgrade;
    c.revivalTrigger = &revival;
    hen.setActive(true);
    world.step(kFrame);
    return c;
  }
  static std::int64_t deadAt(int level) { return (2 * level + 1) * kDay; }

  // Opens a panel for `c` the way the player does: 1.5 s on the chicken's spot, then away
  // again. Nothing closes a panel when the player leaves the spot.
  void openFromSpot(Chicken& c) {
    walkTo(c.gameObject().position() + glm::vec3(0, 0, -3));
    run(1.6);
    walkTo(kAway);
    frames(2);
  }
  // Opens a panel for `c` as other code may: currChicken set, the panel shown (a panel already
  // open is merely kept open).
  void openDirectly(GameObject& panel, Chicken& c) {
    player->currChicken = &c;
    panel.setActive(true);
  }

  // The ad wrapper over the world's simulated ad service, initialised (after 0.5 s); each
  // video plays 5 s and is watched to the end.
  AdManager& makeAds() {
    GameObject& o = world.createObject("Ads");
    o.setActive(false);
    auto& ads = o.addComponent<AdManager>();
    ads.androidGameId = "farm-game";
    ads.rewardVideoAdId_android = "Rewarded_Android";
    o.setActive(true);
    run(1);
    EXPECT_TRUE(ads.isInitialized);
    return ads;
  }

  UiUpgrade& rowOf(GameObject& r) { return *r.getComponent<UiUpgrade>(); }
  UiRevival& revival() { return *revivalPanel->getComponent<UiRevival>(); }
  UiPlayerCapacityUpgrade& capacity() { return *capacityPanel->getComponent<UiPlayerCapacityUpgrade>(); }

  ManualUtcClock clock{static_cast<double>(kNow)};
  EggPlayerController* player = nullptr;
  GameObject* farm = nullptr;
  GameObject* coop = nullptr;
  GameObject* upgradePanel = nullptr;
  GameObject* levelRow = nullptr;
  GameObject* speedRow = nullptr;
  GameObject* revivalPanel = nullptr;
  GameObject* capacityPanel = nullptr;

 private:
  GameObject& part(GameObject& parent, const char* name, bool shownAtStart = true) {
    GameObject& o = world.createObject(name, &parent);
    o.setActive(shownAtStart);
    return o;
  }
  UiButton& buttonCalling(GameObject& parent, const char* name, GameObject& target, const char* component,
                          const char* method, bool shownAtStart = true) {
    GameObject& o = part(parent, name, shownAtStart);
    auto& b = o.addComponent<UiButton>();
    b.onClick.push_back(UiBinding{&target, component, method, {}});
    return b;
  }

  // A row of the upgrade panel, its free button shown by the content as a designer might.
  GameObject& row(const char* name) {
    GameObject& r = world.createObject(name, upgradePanel);
    auto& value = part(r, "Value").addComponent<UiText>();
    GameObject& upgrade = part(r, "Upgrade");
    auto& price = part(upgrade, "Price").addComponent<UiText>();
    GameObject& max = part(r, "Max", false);
    buttonCalling(upgrade, "Buy", r, "UiUpgrade", "Upgrade");
    buttonCalling(r, "Free", r, "UiUpgrade", "GetFree");
    auto& u = r.addComponent<UiUpgrade>();
    u.textValue = &value;
    u.textPrice = &price;
    u.maxObj = &max;
    u.upgradeObj = &upgrade;
    u.btnBuyObj = upgrade.findChild("Buy");
    u.btnFreeObj = r.findChild("Free");
    return r;
  }

  // Its buttons start hidden, as after it was last opened for a living chicken.
  void makeRevivalPanel() {
    auto& price = part(*revivalPanel, "Price").addComponent<UiText>();
    buttonCalling(*revivalPanel, "Buy", *revivalPanel, "UiRevival", "Revival", false);
    buttonCalling(*revivalPanel, "Free", *revivalPanel, "UiRevival", "GetFree", false);
    auto& r = revivalPanel->addComponent<UiRevival>();
    r.textPrice = &price;
    r.btnBuyObj = revivalPanel->findChild("Buy");
    r.btnFreeObj = revivalPanel->findChild("Free");
  }

  void makeCapacityPanel() {
    capacityPanel = &world.createObject("CapacityPanel", &hud->gameObject());
    capacityPanel->setActive(false);
    auto& amount = part(*capacityPanel, "Amount").addComponent<UiText>();
    auto& price = part(*capacityPanel, "Price").addComponent<UiText>();
    buttonCalling(*capacityPanel, "Buy", *capacityPanel, "UiPlayerCapacityUpgrade", "Upgrade");
    auto& c = capacityPanel->addComponent<UiPlayerCapacityUpgrade>();
    c.textAmount = &amount;
    c.textPrice = &price;
    hud->uiPlayerUpgrade = capacityPanel;
  }
};

}  // namespace tw::panels_test
