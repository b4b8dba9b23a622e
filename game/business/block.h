// A service-business area: the meeting point of everything inside it. Seats, officers and the
// other stations put themselves on the area's registries when they start; customers and staff
// take free stations from them and put them back when a service ends. The area also keeps its
// hired-staff count, its upgrade levels and its star rating, and shows its locked or unlocked
// look.
//
// Keys (K is the area object's name, which is unique across all levels):
//   K                         1 once unlocked (written by the ObjectLock named K, outside the area)
//   K + "_remainPrice"        the price still to pay, shown while locked
//   K + "_workers"            staff hired in total, initial staff included (default initWorkers)
//   K + "_" + upgrade key     an area upgrade's level, default 1
//   "player_PlayerCapacity"   the player's capacity level, shared by every area
//
// Content: `blockObj` (the area's content) starts hidden in a locked area, so that the stations
// inside it start, and register, only once it is shown; `starRoot`'s children are named by whole
// numbers ("1", "2"...); `officeWorkers` start hidden.
// Depends on game/shell (BaseBlock, MoneyGroup, FormatNumber) and the business player.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/reflect.h"
#include "engine/visual/world_label.h"
#include "game/shell/base_block.h"
#include "game/shell/money_group.h"

namespace tw {

class Bed;
class Customer;
class Officer;
class Police;
class SittingTrigger;
class StoreHouse;
class Tree;

class Block : public BaseBlock {
  TW_COMPONENT(Block)
 public:
  static constexpr std::string_view kWorkersSuffix = "_workers";
  static constexpr std::string_view kRemainPriceSuffix = "_remainPrice";
  static constexpr std::string_view kPlayerCapacity = "PlayerCapacity";
  static constexpr std::string_view kWorkerCapacity = "WorkerCapacity";
  static constexpr std::string_view kStoreHouseCapacity = "StoreHouseCapacity";
  static constexpr std::string_view kTreeLevel = "TreeLevel";

  std::vector<Ref<GameObject>> constraintVisibleObjs;  // shown only while the area has more than 1 star
  Ref<GameObject> cleanRoomTriger;                     // a hotel area's room-cleaning station
  int starCount = 0;                                   // the editor's stars plus every active StarRating's
  Ref<GameObject> starRoot;                            // holder of the star icons "1", "2", "3"...
  int initWorkers = 0;
  int maxWorkers = 0;
  Ref<GameObject> lockObj;    // the locked look
  Ref<GameObject> holderObj;  // placeholder shown while locked
  Ref<GameObject> blockObj;   // the area's content, shown once unlocked
  int unlockPrice = 0;        // editor: the full price; at start: what is left of it
  Ref<WorldLabel> unlockText;
  std::vector<Ref<GameObject>> objTargets;     // where staff pick up items
  std::vector<Ref<GameObject>> trashTargets;   // where staff throw leftovers
  std::vector<Ref<GameObject>> officeWorkers;  // the first N are shown for N hired
  std::vector<Ref<Officer>> waitingOfficers;
  std::vector<Ref<Police>> waitingPolices;
  std::vector<Ref<Bed>> waitingBeds;     // free beds
  std::vector<Ref<Bed>> medicatingBeds;  // beds with a person on them
  std::vector<Ref<SittingTrigger>> waitingChairs;
  std::vector<Ref<Customer>> waitingCustomers;
  std::vector<Ref<SittingTrigger>> usedChairs;
  std::vector<Ref<Tree>> waitingTrees;  // grown trees that can be felled
  std::vector<Ref<Tree>> waitingWoods;  // felled trees with logs left that nobody is collecting
  Ref<StoreHouse> storeHouse;           // a lumber yard's store house; it names itself at start
  Ref<MoneyGroup> moneyGroup;           // the area's cash pile; nothing reads it

  void Start() override;
  void checkContent(std::vector<std::string>& problems) const override;

  bool IsUnlocked() const;
  // Whether the area's content is shown: a room behind a lock that is not paid yet has no
  // stations to send anyone to. An area without a content object is always open.
  bool isOpen() const;
  int GetOfficeWorkerNum() const;
  void AddOfficeWorker();
  // Shows the first GetOfficeWorkerNum() staff objects; the others are left as they are.
  void LoadWorkers();
  // "PlayerCapacity" is the player's one level, the same in every area; any other key is the
  // area's own.
  int GetUpgradeLevel(std::string_view key) const;
  // One level more, stored at once; a level the area's content cannot show is not reached.
  void IncreaseUpgradeLevel(std::string_view key);
  // The fixed highest level of the player's and the workers' capacity; 0 for other keys.
  static int MaxUpgradeLevel(std::string_view key);
  // The highest level the area's upgrade panel sells for `key`: the fixed one, else the least
  // that the content inside the area can show (AreaUpgradeWatcher); 0 when nothing bounds it.
  int UpgradeLimit(std::string_view key) const;
  void UpdateStars();

  std::string workersKey() const { return dataKey + std::string(kWorkersSuffix); }
  std::string remainPriceKey() const { return dataKey + std::string(kRemainPriceSuffix); }
  std::string upgradeKey(std::string_view key) const { return objectKey(key); }

  // Defined beside the registries' classes, which reflecting the registries needs whole.
  template <class R>
  static void describe(R& r);
};

}  // namespace tw
