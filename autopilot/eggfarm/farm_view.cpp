// Finding the farm's stations by their volumes, and the geometry of standing on them.
#include "autopilot/eggfarm/farm_view.h"

#include <algorithm>

#include "engine/control/character_mover.h"
#include "engine/world/world.h"
#include "game/eggfarm/chicken.h"
#include "game/eggfarm/egg_box.h"
#include "game/eggfarm/egg_player_controller.h"
#include "game/eggfarm/shelf_box.h"
#include "game/eggfarm/welcome_back_ledger.h"
#include "game/shell/carrying_player.h"
#include "game/shell/money_group.h"
#include "game/shell/object_lock.h"

namespace tw {

namespace {

// Every station volume of the tree, shown or hidden.
void collectTriggers(GameObject& object, std::vector<GameObject*>& out) {
  // An object is tested before its children, and a match does not stop the descent, so a volume
  // nested inside another is found too. This depth-first order becomes the order of the station
  // lists, whose positions the pilot uses as indices.
  if (object.compareTag(station::kTriggerTag)) out.push_back(&object);
  for (std::size_t i = 0; i < object.childCount(); ++i) collectTriggers(*object.child(i), out);
}

}  // namespace

// --- FarmView --------------------------------------------------------------------------------

FarmView FarmView::find(World& world) {
  FarmView view;
  view.world_ = &world;
  view.player_ = EggPlayerController::instance;
  // With no player, the mover and the ways stay as default-constructed, and the getters below
  // answer zero instead of failing.
  if (EggPlayerController* p = view.player_.get()) {
    view.mover_ = p->gameObject().getComponent<CharacterMover>();
    view.ways_ = SpotWays(world, &p->gameObject());
  }

  view.ledger_ = world.findObjectOfType<WelcomeBackLedger>(true);

  std::vector<GameObject*> triggers;
  for (std::size_t i = 0; i < world.rootCount(); ++i) collectTriggers(world.root(i), triggers);
  // The name decides the kind of station, and the component that owns it is looked up among the
  // volume's parents. A volume with a known name but no such owner is skipped, so a listed station
  // had its component when it was found.
  for (GameObject* volume : triggers) {
    const std::string& name = volume->name();
    if (name == EggPlayerController::kPickEggTrigger) {
      if (EggBox* box = volume->getComponentInParent<EggBox>()) view.boxes.push_back({box, Spot(volume)});
    } else if (name == EggPlayerController::kEggShelfTrigger) {
      if (ShelfBox* shelf = volume->getComponentInParent<ShelfBox>())
        view.shelves.push_back({shelf, Spot(volume)});
    } else if (name == station::kMoneyTrigger) {
      if (MoneyGroup* pile = volume->getComponentInParent<MoneyGroup>())
        view.piles.push_back({pile, Spot(volume)});
    } else if (name == station::kObjectTrigger) {
      if (ObjectLock* lock = volume->getComponentInParent<ObjectLock>())
        view.locks.push_back({lock, Spot(volume), lock->gameObject().path()});
    } else if (name == EggPlayerController::kUIUpgradeTrigger ||
               name == EggPlayerController::kUIRevivalTrigger) {
      Chicken* chicken = volume->getComponentInParent<Chicken>();
      if (!chicken) continue;
      // A chicken can have two volumes, met separately in this loop. The first one adds the entry
      // with both spots empty, and the second finds that entry by its chicken and fills in the
      // other spot. A chicken with one volume keeps a default spot for the missing one.
      auto it = std::find_if(view.chickens.begin(), view.chickens.end(),
                             [&](const ChickenStation& c) { return c.chicken.get() == chicken; });
      if (it == view.chickens.end()) {
        view.chickens.push_back({chicken, {}, {}, chicken->gameObject().path()});
        // Adding to the vector may move its storage, which would leave the old iterator dangling,
        // so it is taken again.
        it = std::prev(view.chickens.end());
      }
      (name == EggPlayerController::kUIUpgradeTrigger ? it->upgradeSpot : it->revivalSpot) = Spot(volume);
    }
  }
  return view;
}

int FarmView::cash() const { return player_ ? player_->cashAmount : 0; }

int FarmView::carried() const {
  if (!player_) return 0;
  // Entries can be empty references, so the list's size would count too many: five entries of
  // which two are empty give 3.
  return static_cast<int>(std::count_if(player_->listCarry.begin(), player_->listCarry.end(),
                                        [](const Ref<GameObject>& item) { return static_cast<bool>(item); }));
}

int FarmView::capacity() const { return player_ ? player_->GetCapacity() : 0; }

glm::vec3 FarmView::playerPosition() const {
  // The origin also stands for no player; a caller that must tell the two apart checks player()
  // first.
  return player_ ? player_->gameObject().position() : glm::vec3(0);
}

bool FarmView::standsOn(const Spot& spot) const { return ways_.standsOn(spot); }

std::optional<glm::vec3> FarmView::walkTarget(const Spot& spot) { return ways_.walkTarget(spot); }

void FarmView::markUnreachable(const Spot& spot, double seconds) { ways_.markUnreachable(spot, seconds); }

std::optional<glm::vec3> FarmView::stepOffPoint(const Spot& spot) const { return ways_.stepOffPoint(spot); }

}  // namespace tw
