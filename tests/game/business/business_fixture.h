// A small business level for the tests: a HUD whose upgrade panel is an area panel, areas with
// their locked look, content, star icons and hidden staff, and the business player.
#pragma once

#include <string>
#include <vector>

#include "engine/store/pref_store.h"
#include "engine/ui/ui_text.h"
#include "game/business/block.h"
#include "game/business/player_controller.h"
#include "game/business/register_business.h"
#include "game/business/ui_area_panel.h"
#include "tests/game/shell/carrying_player_fixture.h"

namespace tw::testing {

class BusinessWorld : public PlayerWorld {
 public:
  BusinessWorld() { registerBusinessComponents(); }

  // An area at the origin of its own object: "Locked" and "Holder" shown, "Content" hidden (the
  // content's locked state), star icons named by `starNames` under "Stars", and `staff` hidden
  // staff objects. Configure the area in `configure`, before it starts.
  Block& makeArea(const std::string& name, int staff = 0, const std::vector<std::string>& starNames = {},
                  const std::function<void(Block&)>& configure = {}) {
    GameObject& o = world.createObject(name);
    o.setActive(false);
    Block& area = o.addComponent<Block>();
    area.lockObj = &world.createObject("Locked", &o);
    area.holderObj = &world.createObject("Holder", &o);
    GameObject& content = world.createObject("Content", &o);
    content.setActive(false);
    area.blockObj = &content;
    if (!starNames.empty()) {
      area.starRoot = &world.createObject("Stars", &o);
      for (const std::string& star : starNames)
        world.createObject(star, area.starRoot.get()).setActive(false);
    }
    for (int i = 0; i < staff; ++i) {
      GameObject& worker = world.createObject("Worker" + std::to_string(i + 1), &o);
      worker.setActive(false);
      area.officeWorkers.push_back(&worker);
    }
    if (configure) configure(area);
    o.setActive(true);
    return area;
  }

  // The business player, with a HUD whose upgrade panel holds an area panel (closed).
  PlayerController& makePlayer(bool tapped = true) {
    makeHud(tapped);
    areaPanel = &hud->uiUpgradeManager->addComponent<UiAreaPanel>();
    return makeCharacter<PlayerController>(glm::vec3(0, 0, -20), "Wood");
  }

  static int shownCount(const std::vector<Ref<GameObject>>& objects) {
    int n = 0;
    for (const auto& o : objects) n += o && o->activeSelf() ? 1 : 0;
    return n;
  }

  std::int64_t stored(std::string_view key, std::int64_t fallback = -1) {
    return world.prefs().getInt(key, fallback);
  }

  UiAreaPanel* areaPanel = nullptr;
};

}  // namespace tw::testing
