// The business player: start-up, money, per-player upgrade levels and the area upgrade panel.
#include "game/business/player_controller.h"

#include <climits>

#include "engine/store/pref_store.h"
#include "engine/world/world.h"
#include "game/business/block.h"
#include "game/business/clean.h"
#include "game/business/coin_balances.h"
#include "game/business/hair_spot.h"
#include "game/business/police.h"
#include "game/business/ui_area_panel.h"
#include "game/shell/carry_holder.h"
#include "game/shell/sound_haptic_manager.h"
#include "game/shell/ui_manager.h"

namespace tw {

bool PlayerController::IsPerson(CarryObjType kind) {
  const std::optional<std::string> name = describeEnum(kind).nameOf(static_cast<long long>(kind));
  return name && name->starts_with("Person");
}

void PlayerController::Awake() {
  claimInstance();
  listCarry.clear();
}

void PlayerController::OnDestroy() { releaseInstance(); }

void PlayerController::Start() {
  CarryingPlayer::Start();
  objAmount = static_cast<int>(world().prefs().getInt(kTotalObjKey, 0));
  loadCoinBalances();
  mainCamera = tw::mainCamera(world());
}

void PlayerController::OnMoveEnd() {
  running = false;
  // Felling a tree keeps its own animation going.
  if (!cutting && anim) anim->setTrigger("Idle");
}

void PlayerController::AddCash(int amount) {
  cashAmount += amount;
  world().prefs().setInt(station::kTotalCashKey, cashAmount);
  if (SoundHapticManager::instance) SoundHapticManager::instance->Play(std::string(kBuyCashSound));
}

bool PlayerController::SpendCash(int price) {
  if (cashAmount < price) return false;
  cashAmount -= price;
  world().prefs().setInt(station::kTotalCashKey, cashAmount);
  return true;
}

void PlayerController::loadCoinBalances() {
  // A balance never saved keeps the value the content set; a saved one is clamped into the
  // range a balance can hold, so an edited save cannot read as a negative or huge balance.
  const PrefStore& prefs = world().prefs();
  auto load = [&prefs](std::string_view key, double& balance) {
    if (!prefs.hasKey(key)) return;
    balance = coin::fromMicros(prefs.getIntIn(key, 0, coin::kMaxMicros, coin::toMicros(balance)));
  };
  load(coin::kFreeKey, btcAmount);
  load(coin::kStakedKey, btcTVLAmount);
  load(coin::kRewardKey, btcRewardAmount);
}

void PlayerController::SaveCoinBalances() {
  // The balances in memory are taken to what the store keeps, so that a restart finds exactly
  // the balances the player last saw.
  PrefStore& prefs = world().prefs();
  auto save = [&prefs](std::string_view key, double& balance) {
    const std::int64_t micros = coin::toMicros(balance);
    balance = coin::fromMicros(micros);
    prefs.setInt(key, micros);
  };
  save(coin::kFreeKey, btcAmount);
  save(coin::kStakedKey, btcTVLAmount);
  save(coin::kRewardKey, btcRewardAmount);
}

int PlayerController::GetUpgradeLevel(std::string_view key) const {
  return GetUpgradeLevel(world().prefs(), key);
}

int PlayerController::GetUpgradeLevel(const PrefStore& prefs, std::string_view key) {
  // Clamped so that the next level still fits; a level below 1 is a hand-edited save.
  return static_cast<int>(prefs.getIntIn(upgradeKey(key), 1, INT_MAX - 1, 1));
}

void PlayerController::registerStations() {
  constexpr std::string_view kModule = "business";
  using Self = PlayerController;
  StationTable& table = stations();
  // A room is cleaned while the player stands in it; stepping off pauses the cleaning.
  table.add<Self>(Clean::kCleanTrigger, kModule,
                  {.enter =
                       [](Self&, GameObject& volume) {
                         if (Clean* clean = volume.getComponentInParent<Clean>()) clean->StartMedicate();
                       },
                   .exit =
                       [](Self&, GameObject& volume) {
                         if (Clean* clean = volume.getComponentInParent<Clean>()) clean->StopMedicate();
                       }});
  // A police desk's flagged case is resolved with the player's passport after a short stay at
  // the desk's staff side; an officer's desk has nothing for the player there.
  table.add<Self>(Police::kOfficerTrigger, kModule,
                  {.enter =
                       [](Self&, GameObject& volume) {
                         if (Police* desk = volume.getComponentInParent<Police>()) desk->PlayerArrives();
                       },
                   .exit =
                       [](Self&, GameObject& volume) {
                         if (Police* desk = volume.getComponentInParent<Police>()) desk->PlayerLeaves();
                       }});
  // A basin's or chair's spot is shown again under a player who never left it (the next
  // customer lay down while the player stood there after the last game): its enter starts a
  // fresh stay.
  table.add<Self>(HairSpot::kHairTrigger, kModule,
                  {.enter = [](Self& player, GameObject& volume) { player.leavePanelSpot(volume); },
                   .stay =
                       [](Self& player, GameObject& volume) {
                         if (!player.stayOnPanelSpot(volume)) return;
                         if (HairSpot* spot = volume.getComponentInParent<HairSpot>()) spot->Open(player);
                       },
                   .exit = [](Self& player, GameObject& volume) { player.leavePanelSpot(volume); }});
}

void PlayerController::openUpgradePanel(GameObject& volume) {
  if (!UiManager::instance) return;
  GameObject* panel = UiManager::instance->uiUpgradeManager.get();
  if (!panel) return;
  if (UiAreaPanel* areaPanel = panel->getComponent<UiAreaPanel>())
    areaPanel->block = volume.getComponentInParent<Block>();
  openPanel(panel);
}

void PlayerController::checkLevelContent(std::vector<std::string>& problems) const {
  const CarryHolder* holder = gameObject().getComponentInChildren<CarryHolder>(true);
  if (holder && !holder->gameObject().findChild(kWoodTemplate))
    problems.push_back("the CarryHolder has no template child named \"Wood\"");
}

}  // namespace tw
