// The hired staff agent of a lumber yard: on its own it walks to a grown tree and fells it, picks
// up the logs the felled tree leaves, carries them to the area's store house and stacks them
// there; when the store house is full it throws the logs it carries into a bin.
//
// GetTarget, in this order: carrying logs, to the store house (to a bin when it is full); with
// empty hands, to a grown tree (felling comes first), else to a felled tree with logs left. A
// lumberjack reserves its target: the tree it chooses leaves the area's list at once, so two
// lumberjacks never go for the same tree; a tree left with logs on the ground is listed again.
// It carries 3 logs per level of the area's "WorkerCapacity", read at each pick-up.
//
// Stations (tagged "Trigger"): a tree's "CutDownTreeTrigger" (felling, 3.5 s, only with empty
// hands at the tree it was sent to, while it stands and nobody fells it) and "WoodTrigger"
// (picking its logs, 0.11 s each); the store house's "StoreTrigger" (unloading, 0.11 s per log);
// "BinTrigger". A lumberjack already standing at the tree or store it is sent to starts there
// without walking in again.
//
// Content beyond the shared agent's: the axe `axie` (hidden), a "Wood" template under the carry
// holder, the trigger "Cut" in the animator, the area's `trashTargets`, its store house and
// trees. Depends on the staff-agent base, the trees and the store house.
#pragma once

#include <string>
#include <string_view>

#include "engine/reflect/reflect.h"
#include "game/staff/staff_agent.h"

namespace tw {

class StoreHouse;
class Tree;

class LumberJack : public StaffAgent {
  TW_COMPONENT(LumberJack)
 public:
  enum class CarryObjType { None = 0, Wood = 1 };
  friend const EnumTable& describeEnum(CarryObjType) {
    static const EnumTable table{{"None", 0}, {"Wood", 1}};
    return table;
  }
  static constexpr std::string_view kWoodTemplate = "Wood";
  static constexpr std::string_view kCutTrigger = "Cut";
  static constexpr std::string_view kWoodTargetSuffix = "_wood";
  static constexpr float kLogStep = 0.17f;
  static constexpr double kCutSeconds = 3.5;
  static constexpr double kPickInterval = 0.11;
  static constexpr double kDeliverInterval = 0.11;
  static constexpr double kLastLook = 0.5;  // the extra wait of a tree errand

  Ref<GameObject> axie;
  CarryObjType carryType = CarryObjType::None;
  bool isDeliverObjects = false;
  bool isCutting = false;
  bool isGetWood = false;
  // What the lumberjack was last sent to: a tree's key (to fell it), a tree's key followed by
  // "_wood" (to pick its logs) or the store house's key; never cleared.
  std::string currentNavTarget;

  LumberJack() { maxObject = 3; }

  // Logs carried at most: maxObject per level of the area's "WorkerCapacity".
  int Capacity() const;
  std::string carryTypeName() const override;

  Task NavGoToTree();
  Task NavGoToWood();
  Task NavBringWoodToStoreHouse();
  Task WaitForFinishCuttingDownTree(Ref<Tree> tree);
  Task GetWood(Ref<Tree> tree);
  Task DeliverWood(Ref<StoreHouse> storeHouse);

  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    StaffAgent::describe(r);
    r.field("axie", &LumberJack::axie)
        .field("carryType", &LumberJack::carryType)
        .field("isDeliverObjects", &LumberJack::isDeliverObjects)
        .field("isCutting", &LumberJack::isCutting)
        .field("isGetWood", &LumberJack::isGetWood)
        .field("currentNavTarget", &LumberJack::currentNavTarget)
        .method("FinishDeliverObj", &LumberJack::FinishDeliverObj);
  }

 protected:
  bool GetTarget() override;
  bool setCarryTypeByName(std::string_view kind) override;
  void resetCarryType() override { carryType = CarryObjType::None; }
  float itemStepFor(std::string_view /*kind*/) const override { return kLogStep; }
  void enterStation(GameObject& volume) override;
  void stayInStation(GameObject& volume) override;
  void exitStation(GameObject& volume) override;
  void beforeThrow() override { Idle(); }
  void afterThrow() override { ThinkAndNext(); }

 private:
  bool handsFreeForWood() const { return carryType == CarryObjType::None || carryType == CarryObjType::Wood; }
  // Felling starts at `tree` when it is the one this lumberjack was sent to fell; true if it did.
  bool startFelling(Tree& tree);
  // Unloading starts at the store of the area holding `volume` when it was sent there with logs.
  bool startDelivering(StoreHouse& store);
  StoreHouse* storeOf(const GameObject& volume) const;
};

}  // namespace tw
