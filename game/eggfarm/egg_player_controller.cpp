#include "game/eggfarm/egg_player_controller.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/store/pref_store.h"
#include "engine/tween/tweens.h"
#include "engine/world/world.h"
#include "game/eggfarm/chicken.h"
#include "game/eggfarm/egg.h"
#include "game/eggfarm/egg_box.h"
#include "game/eggfarm/shelf_box.h"
#include "game/shell/carry_holder.h"
#include "game/shell/ui_manager.h"

namespace tw {

void EggPlayerController::Awake() {
  claimInstance();
  listCarry.clear();
}

void EggPlayerController::OnDestroy() { releaseInstance(); }

int EggPlayerController::GetCapacity() const {
  const std::int64_t stored = world().prefs().getInt(kCapacityKey, baseCapacity);
  // A save edited by hand: a negative capacity would make the next slot's price negative and
  // buying it hand out cash, so it reads as no upgrade at all; a huge one stops where the
  // price still fits an int.
  if (stored < 0) return baseCapacity;
  return static_cast<int>(std::min<std::int64_t>(stored, kMaxCapacity));
}

std::optional<std::string> EggPlayerController::hudCounterText() const {
  return std::to_string(totalChicken) + "/" + std::to_string(totalActiveChicken);
}

// --- Stations -------------------------------------------------------------------------------

void EggPlayerController::registerStations() {
  constexpr std::string_view kModule = "eggfarm";
  using Self = EggPlayerController;
  StationTable& table = stations();
  table.add<Self>(
      kPickEggTrigger, kModule,
      {.stay = &Self::stayOnEggBox, .exit = [](Self& player, GameObject&) { player.isGetObjects = false; }});
  table.add<Self>(kEggShelfTrigger, kModule,
                  {.enter = &Self::enterShelf,
                   .exit = [](Self& player, GameObject&) { player.isDeliverObjects = false; }});
  // A chicken's upgrade spot is the shell's "UIUpgradeTrigger" row, met through the hooks below.
  table.add<Self>(kUIRevivalTrigger, kModule,
                  {.stay = [](Self& player, GameObject& volume) { player.stayOnChickenSpot(volume, true); },
                   .exit = &Self::leaveChickenSpot});
}

void EggPlayerController::stayOnChickenSpot(GameObject& volume, bool revival) {
  if (!stayOnPanelSpot(volume)) return;
  openChickenPanel(volume, revival);
}

void EggPlayerController::openChickenPanel(GameObject& volume, bool revival) {
  currChicken = volume.getComponentInParent<Chicken>();
  if (!UiManager::instance) return;
  UiManager& hud = *UiManager::instance;
  openPanel(revival ? hud.uiRevivalManager.get() : hud.uiUpgradeManager.get());
}

void EggPlayerController::leaveChickenSpot(GameObject& volume) {
  leavePanelSpot(volume);
  leaveUpgradeSpot(volume);
}

void EggPlayerController::leaveUpgradeSpot(GameObject& volume) {
  // The stay has ended; the chicken shows whichever of its spots fits its state now.
  if (Chicken* chicken = volume.getComponentInParent<Chicken>()) chicken->SettingTriggers();
}

void EggPlayerController::stayOnEggBox(GameObject& volume) {
  // No stay time: standing on the spot picks up each egg that arrives while there is room.
  if (isGetObjects) return;
  if (carryType != CarryObjType::None && carryType != CarryObjType::Egg) return;
  EggBox* box = volume.getComponentInParent<EggBox>();
  if (!box || carriedAndLanding() >= GetCapacity()) return;
  startSequence(GetEgg(box));
}

void EggPlayerController::enterShelf(GameObject& volume) {
  // Only on entering: a player whose stack outlasts the shelf's room must leave and come back.
  ShelfBox* shelf = volume.getComponentInParent<ShelfBox>();
  if (!shelf || listCarry.empty() || carryType != CarryObjType::Egg || isDeliverObjects) return;
  startSequence(DeliverEgg(shelf));
}

// --- Picking eggs ---------------------------------------------------------------------------

namespace {
constexpr float kPickJumpHeight = 0.5f;
constexpr float kPickJumpTime = 0.11f;
constexpr double kPickInterval = 0.12;
constexpr float kDeliverJumpHeight = 0.5f;
constexpr float kDeliverJumpTime = 0.1f;
constexpr double kDeliverInterval = 0.11;

// Drops the flights that have ended (landed, killed, or their egg gone) and counts the rest.
int stillFlying(std::vector<Ref<GameObject>>& flights) {
  std::erase_if(flights, [](const Ref<GameObject>& f) { return !f || !isTweening(*f); });
  return static_cast<int>(flights.size());
}

int levelOf(const GameObject& egg, int fallback) {
  const Egg* e = egg.getComponent<Egg>();
  return e ? e->level : fallback;
}
}  // namespace

int EggPlayerController::carriedAndLanding() {
  return static_cast<int>(listCarry.size()) + stillFlying(landingEggs_);
}

int EggPlayerController::stillFlyingTo(const ShelfBox& shelf) {
  std::erase_if(deliveringEggs_, [](const Delivery& d) { return !d.egg || !isTweening(*d.egg) || !d.shelf; });
  return static_cast<int>(std::count_if(deliveringEggs_.begin(), deliveringEggs_.end(),
                                        [&](const Delivery& d) { return d.shelf.get() == &shelf; }));
}

Task EggPlayerController::GetEgg(Ref<EggBox> box) {
  const int capacity = GetCapacity();
  isGetObjects = true;
  while (carriedAndLanding() < capacity && box && !box->IsEmpty() && isGetObjects) {
    GameObject* landing = carryTemplate(kEggTemplate);
    GameObject* top = box->GetLast();
    if (!landing || !top) break;
    // A free copy of the box's top egg (keeping its level) flies onto the stack.
    GameObject& flying = world().instantiate(*top, nullptr);
    matchWorldPlacement(flying, *top);
    flying.setActive(true);
    Ref<EggPlayerController> self(this);
    Ref<GameObject> flyingRef(&flying);
    jump(flying, landing->position(), kPickJumpHeight, 1, kPickJumpTime).onComplete([self, flyingRef] {
      if (!flyingRef) return;
      if (self)
        self->landEgg(*flyingRef);
      else
        flyingRef->world().destroy(*flyingRef);
    });
    landingEggs_.push_back(flyingRef);
    box->RemoveLast();
    vibrate();
    co_await wait(kPickInterval);
  }
  isGetObjects = false;
}

void EggPlayerController::landEgg(GameObject& flying) {
  std::erase_if(landingEggs_, [&](const Ref<GameObject>& f) { return f.get() == &flying; });
  GameObject* landing = carryTemplate(kEggTemplate);
  if (landing) {
    GameObject& egg = carryStack().push(carryHolder.get(), *landing);
    carryType = CarryObjType::Egg;
    if (Egg* e = egg.getComponent<Egg>()) e->level = levelOf(flying, e->level);
    // Shown last: an egg takes its colour from its level when it is shown.
    egg.setActive(true);
  }
  world().destroy(flying);
}

// --- Unloading onto shelves -----------------------------------------------------------------

Task EggPlayerController::DeliverEgg(Ref<ShelfBox> shelf) {
  isDeliverObjects = true;
  // Eggs still flying count against the shelf's room, so no egg is sent to a shelf that will be
  // full when it lands (it would be lost). They are kept across deliveries: stepping off the
  // shelf and back on starts a second delivery while the first one's egg is still in the air.
  while (!listCarry.empty() && shelf && shelf->count + stillFlyingTo(*shelf) < shelf->maxCapacity &&
         isDeliverObjects) {
    GameObject* item = carryStack().pop();
    if (!item) break;
    const int level = levelOf(*item, 1);
    Ref<ShelfBox> target = shelf;
    Ref<GameObject> itemRef(item);
    jump(*item, shelf->GetPositionToAdd(), kDeliverJumpHeight, 1, kDeliverJumpTime)
        .onComplete([target, itemRef, level] {
          if (target) target->AddToLast(level);
          if (itemRef) itemRef->world().destroy(*itemRef);
        });
    deliveringEggs_.push_back({itemRef, shelf});
    vibrate();
    co_await wait(kDeliverInterval);
  }
  isDeliverObjects = false;
}

void EggPlayerController::checkLevelContent(std::vector<std::string>& problems) const {
  const CarryHolder* holder = gameObject().getComponentInChildren<CarryHolder>(true);
  if (holder && !holder->gameObject().findChild(kEggTemplate))
    problems.push_back("the CarryHolder has no template child named \"Egg\"");
}

}  // namespace tw
