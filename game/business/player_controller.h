// The service-business levels' player character: the shared carrying player (cash, carry
// stack, piles, locks, bins, cloud puffs) plus what only this player has: the stored-object
// total, the coin balances, the per-player upgrade levels ("player_" keys), and the area
// upgrade panel opened after 1.5 s on an area's "UIUpgradeTrigger". Stations pay it through
// GetCash and take its top item through FinishDeliverObj. One per scene, reached through
// `instance`.
//
// It never carries a person into a bin. Content: the animation parameters "Carry" (bool), "Run"
// and "Idle" (triggers), and a child with the CarryHolder marker holding a hidden template named
// "Wood". Depends on game/shell/carrying_player.h and the business areas (block.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/reflect.h"
#include "engine/visual/camera_view.h"
#include "game/business/bed.h"
#include "game/business/hair_cutting.h"
#include "game/business/hair_washing.h"
#include "game/kit/single_instance.h"
#include "game/shell/carrying_player.h"

namespace tw {

class PrefStore;

class PlayerController : public CarryingPlayer, public SingleInstance<PlayerController> {
  TW_COMPONENT(PlayerController)
 public:
  // What the business characters carry. The value names are the names of the item templates
  // under a carry holder; those beginning with "Person" are carried people.
  enum class CarryObjType {
    None = 0,
    Person_Security = 1,
    Person_Virus = 2,
    Person_Restaurant = 3,
    Pliers = 4,
    ToothBrush = 5,
    Syringer = 6,
    Drug = 7,
    Surgery = 8,
    Cast = 9,
    Passport = 10,
    Beef = 11,
    Sushi = 12,
    Pizza = 13,
    Hamburger = 14,
    Cola = 15,
    Donut = 16,
    Wood = 17,
    Server = 18,
    Document = 19,
  };
  friend const EnumTable& describeEnum(CarryObjType) {
    static const EnumTable table{{"None", 0},         {"Person_Security", 1},
                                 {"Person_Virus", 2}, {"Person_Restaurant", 3},
                                 {"Pliers", 4},       {"ToothBrush", 5},
                                 {"Syringer", 6},     {"Drug", 7},
                                 {"Surgery", 8},      {"Cast", 9},
                                 {"Passport", 10},    {"Beef", 11},
                                 {"Sushi", 12},       {"Pizza", 13},
                                 {"Hamburger", 14},   {"Cola", 15},
                                 {"Donut", 16},       {"Wood", 17},
                                 {"Server", 18},      {"Document", 19}};
    return table;
  }
  static bool IsPerson(CarryObjType kind);

  static constexpr std::string_view kTotalObjKey = "TotalObj";
  static constexpr std::string_view kUpgradePrefix = "player_";
  static constexpr std::string_view kWoodTemplate = "Wood";
  static constexpr std::string_view kBuyCashSound = "BuyCash";
  static constexpr std::string_view kStoreTrigger = "StoreTrigger";
  static constexpr std::string_view kExchangeTrigger = "ExchangeTrigger";

  int objAmount = 0;  // logs in the level's store houses; written only by the store house
  // Coin balances: free, staked and the staking reward not yet claimed. Whoever changes one calls
  // SaveCoinBalances at once (the cash paid for coins is saved too).
  double btcAmount = 0;
  double btcTVLAmount = 0;
  double btcRewardAmount = 0;
  Ref<GameObject> axie;  // the axe shown while felling a tree
  CarryObjType carryType = CarryObjType::None;
  int maxObject = 3;  // logs per capacity level
  bool cutting = false;
  Ref<CameraView> mainCamera;
  std::string playMode;
  // The salon's mini-game in play and the bed it serves: set when the player's spot beside a
  // basin or chair opens it (HairSpot), read by the shops and the mini-game's close.
  Ref<HairWashing> currHairWashing;
  Ref<HairCutting> currHairCutting;
  Ref<Bed> currBed;
  // The volume of the station whose errand runs under isDeliverObjects (the mining room's racks
  // and desks): stepping from one station straight onto the next ends the first errand even when
  // the next one's enter comes before the first one's exit.
  Ref<GameObject> workVolume;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnMoveEnd() override;

  // Adds `amount` and stores the total at once (a purchase), with the "BuyCash" sound.
  void AddCash(int amount);
  // A panel purchase: false, and nothing spent, when the balance is below `price`; else the
  // price is taken and the total stored at once.
  bool SpendCash(int price);
  // Takes each coin balance to whole micro-coins and stores the three at once (coin_balances.h).
  void SaveCoinBalances();
  // The stored "player_" + key, default 1.
  int GetUpgradeLevel(std::string_view key) const;
  static int GetUpgradeLevel(const PrefStore& prefs, std::string_view key);
  static std::string upgradeKey(std::string_view key) {
    return std::string(kUpgradePrefix) + std::string(key);
  }

  // The HUD's counter shows the stored-object total.
  std::optional<std::string> hudCounterText() const override { return std::to_string(objAmount); }

  // Adds the business stations to the station table.
  static void registerStations();

  // The shared player's pieces for the stations of the levels built on this player (their
  // modules add their rows to the station table).
  using CarryingPlayer::carryStack;
  using CarryingPlayer::frameTime;
  using CarryingPlayer::leaveLock;
  using CarryingPlayer::leavePanelSpot;
  using CarryingPlayer::openPanel;
  using CarryingPlayer::stayExceeds;
  using CarryingPlayer::stayOnPanelSpot;
  using CarryingPlayer::vibrate;

  template <class R>
  static void describe(R& r) {
    CarryingPlayer::describe(r);
    r.field("objAmount", &PlayerController::objAmount)
        .field("btcAmount", &PlayerController::btcAmount)
        .field("btcTVLAmount", &PlayerController::btcTVLAmount)
        .field("btcRewardAmount", &PlayerController::btcRewardAmount)
        .field("axie", &PlayerController::axie)
        .field("carryType", &PlayerController::carryType)
        .field("maxObject", &PlayerController::maxObject)
        .field("cutting", &PlayerController::cutting)
        .field("playMode", &PlayerController::playMode)
        .field("currHairWashing", &PlayerController::currHairWashing)
        .field("currHairCutting", &PlayerController::currHairCutting)
        .field("currBed", &PlayerController::currBed)
        .method("AddCash", &PlayerController::AddCash)
        .method("SaveCoinBalances", &PlayerController::SaveCoinBalances);
  }

 protected:
  void resetCarryType() override { carryType = CarryObjType::None; }
  bool canThrowCarried() const override { return !IsPerson(carryType); }
  void openUpgradePanel(GameObject& volume) override;
  void checkLevelContent(std::vector<std::string>& problems) const override;

 private:
  void loadCoinBalances();
};

}  // namespace tw
