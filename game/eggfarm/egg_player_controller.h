// The egg farm's player character: the shared carrying player (cash, carry stack, piles, locks,
// bins) plus the farm's own stations: picking eggs out of egg boxes, unloading them onto
// shelves, and opening a chicken's upgrade or revival panel after 1.5 s on its spot. It keeps the
// farm's chicken counters shown by the HUD. One per scene, reached through `instance`.
//
// Carry capacity: "PlayerCapacity" in the preference store, default 5 (written by the capacity
// panel). Content: the animation parameters "Carry" (bool), "Run" and "Idle" (triggers), and a
// child with the CarryHolder marker holding a hidden template named "Egg".
// Depends on game/shell/carrying_player.h and the farm's boxes, shelves, eggs and chickens.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/reflect.h"
#include "game/kit/single_instance.h"
#include "game/shell/carrying_player.h"

namespace tw {

class Chicken;
class EggBox;
class ShelfBox;

class EggPlayerController : public CarryingPlayer, public SingleInstance<EggPlayerController> {
  TW_COMPONENT(EggPlayerController)
 public:
  // What the farm's player carries. The value names are the names of the item templates under
  // the carry holder. Each character class has its own kinds, hence nested.
  enum class CarryObjType { None = 0, Egg = 1 };
  // Found by argument-dependent lookup from the enum, as the reflection of `carryType` needs.
  friend const EnumTable& describeEnum(CarryObjType) {
    static const EnumTable table{{"None", 0}, {"Egg", 1}};
    return table;
  }

  static constexpr int baseCapacity = 5;
  static constexpr int kCapacitySlotPrice = 20;
  static constexpr std::string_view kCapacityKey = "PlayerCapacity";
  // The most a stored capacity is read as (its slot price, 20 per slot, stays well inside an int).
  static constexpr int kMaxCapacity = 1'000'000;
  static constexpr std::string_view kEggTemplate = "Egg";
  static constexpr std::string_view kPickEggTrigger = "PickEggTrigger";
  static constexpr std::string_view kEggShelfTrigger = "EggShelfTrigger";
  static constexpr std::string_view kUIUpgradeTrigger = station::kUIUpgradeTrigger;
  static constexpr std::string_view kUIRevivalTrigger = "UIRevivalTrigger";

  int totalChicken = 0;        // chickens in the scene; each adds itself when it starts
  int totalActiveChicken = 0;  // living chickens
  Ref<Chicken> currChicken;    // the chicken whose panel was opened last
  CarryObjType carryType = CarryObjType::None;

  void Awake() override;
  void OnDestroy() override;

  // Eggs the character can carry: the stored "PlayerCapacity", default baseCapacity (also for
  // a negative stored value), at most kMaxCapacity.
  int GetCapacity() const;
  int carryCapacity() const override { return GetCapacity(); }
  // The price of one more carry slot.
  int GetUpgradePriceForCapacity() const { return GetCapacity() * kCapacitySlotPrice; }
  // "<totalChicken>/<totalActiveChicken>".
  std::optional<std::string> hudCounterText() const override;

  Task GetEgg(Ref<EggBox> box);
  Task DeliverEgg(Ref<ShelfBox> shelf);

  // Adds the farm's stations (egg boxes, shelves, chicken panel spots) to the station table.
  static void registerStations();

  template <class R>
  static void describe(R& r) {
    CarryingPlayer::describe(r);
    r.field("totalChicken", &EggPlayerController::totalChicken)
        .field("totalActiveChicken", &EggPlayerController::totalActiveChicken)
        .field("carryType", &EggPlayerController::carryType);
  }

 protected:
  void resetCarryType() override { carryType = CarryObjType::None; }
  void checkLevelContent(std::vector<std::string>& problems) const override;
  void openUpgradePanel(GameObject& volume) override { openChickenPanel(volume, false); }
  void leaveUpgradeSpot(GameObject& volume) override;

 private:
  // The end of a picked egg's jump: a copy of the "Egg" template goes on top of the stack with
  // the flying egg's level, and the flying egg goes.
  void landEgg(GameObject& flying);
  void stayOnChickenSpot(GameObject& volume, bool revival);
  void openChickenPanel(GameObject& volume, bool revival);
  void leaveChickenSpot(GameObject& volume);
  void stayOnEggBox(GameObject& volume);
  void enterShelf(GameObject& volume);
  // Items on the stack plus eggs still flying onto it. Counting the flying ones keeps a pick-up
  // from overshooting the capacity at frame rates where a landing and the next capacity test
  // fall into the same frame (sequences run before tweens).
  int carriedAndLanding();
  // Eggs of any delivery still flying onto `shelf`.
  int stillFlyingTo(const ShelfBox& shelf);

  struct Delivery {
    Ref<GameObject> egg;
    Ref<ShelfBox> shelf;
  };
  std::vector<Ref<GameObject>> landingEggs_;
  std::vector<Delivery> deliveringEggs_;
};

}  // namespace tw
