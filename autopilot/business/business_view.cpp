// Finding a business level's stations by their volumes.
#include "autopilot/business/business_view.h"

#include "engine/control/character_mover.h"
#include "engine/world/world.h"
#include "game/business/bed.h"
#include "game/business/block.h"
#include "game/business/hair_spot.h"
#include "game/business/officer.h"
#include "game/business/player_controller.h"
#include "game/shell/carrying_player.h"
#include "game/shell/money_group.h"
#include "game/shell/object_lock.h"
#include "game/shell/ui_manager.h"

namespace tw {

namespace {

// Walks the tree depth first, a parent before its children, and never asks whether an object is
// active, so hidden stations are found too. The resulting order matters: the pilot's offers refer
// to locks, panel spots and hair stations by index. A tagged volume counts only if its owner is
// found from it up through its parents.
void collect(GameObject& object, BusinessView& view) {
  if (object.compareTag(station::kTriggerTag)) {
    const std::string& name = object.name();
    if (name == station::kObjectTrigger) {
      if (ObjectLock* lock = object.getComponentInParent<ObjectLock>())
        view.locks.push_back({lock, Spot(&object), lock->gameObject().path()});
    } else if (name == station::kUIUpgradeTrigger) {
      if (Block* block = object.getComponentInParent<Block>())
        view.panelSpots.push_back({block, Spot(&object)});
    } else if (name == station::kMoneyTrigger) {
      if (MoneyGroup* pile = object.getComponentInParent<MoneyGroup>())
        view.piles.push_back({pile, Spot(&object)});
    }
  }
  if (Officer* officer = object.getComponent<Officer>()) view.officers.emplace_back(officer);
  // Salon stations are found by their component, not by the volume's name. A spot without a
  // trigger is left out, and its own bed is preferred to one found up the tree.
  if (HairSpot* spot = object.getComponent<HairSpot>(); spot && spot->hairTrigger)
    view.hairStations.push_back(
        {spot, spot->bed ? spot->bed : object.getComponentInParent<Bed>(), Spot(spot->hairTrigger.get())});
  for (std::size_t i = 0; i < object.childCount(); ++i) collect(*object.child(i), view);
}

}  // namespace

BusinessView BusinessView::find(World& world) {
  BusinessView view;
  view.world_ = &world;
  view.player_ = PlayerController::instance;
  // Without a player the mover stays null and the ways stay default, yet the stations are still
  // collected; callers therefore check the player before using the view.
  if (PlayerController* p = view.player_.get()) {
    view.mover_ = p->gameObject().getComponent<CharacterMover>();
    view.ways_ = SpotWays(world, &p->gameObject());
  }
  for (std::size_t i = 0; i < world.rootCount(); ++i) collect(world.root(i), view);
  return view;
}

int BusinessView::cash() const { return player_ ? player_->cashAmount : 0; }

GameObject* BusinessView::panel() const {
  return UiManager::instance ? UiManager::instance->uiUpgradeManager.get() : nullptr;
}

}  // namespace tw
