// UiUpgrade: the level and speed rows of the chicken upgrade panel.
#include "game/eggfarm/ui_upgrade.h"

#include <string>

#include "engine/store/pref_store.h"
#include "engine/world/world.h"
#include "game/eggfarm/chicken.h"
#include "game/eggfarm/egg_player_controller.h"
#include "game/shell/ad_manager.h"
#include "game/shell/carrying_player.h"
#include "game/shell/ui_manager.h"

namespace tw {

namespace {
constexpr const char* kValueGap = "    ";
}  // namespace

// The match is exact, capitals included. A row with another name loads no values and sells
// nothing.
UiUpgrade::Kind UiUpgrade::kind() const {
  const std::string& name = gameObject().name();
  if (name == kLevelRow) return Kind::Level;
  if (name == kSpeedRow) return Kind::Speed;
  return Kind::Unknown;
}

EggPlayerController* UiUpgrade::player() {
  if (!playerController) playerController = EggPlayerController::instance;
  return playerController.get();
}

Chicken* UiUpgrade::chicken() {
  EggPlayerController* p = player();
  return p ? p->currChicken.get() : nullptr;
}

void UiUpgrade::show(const Ref<GameObject>& object, bool shown) {
  if (object) object->setActive(shown);
}

void UiUpgrade::OnEnable() { LoadData(); }

void UiUpgrade::Update() {
  if (!upToDate()) LoadData();
}

// Whatever is not Level is treated as Speed here and in priceFor(), so callers rule out Unknown
// first.
bool UiUpgrade::isMaxFor(const Chicken& c) const {
  return kind() == Kind::Level ? c.IsMaxLevel() : c.IsMaxSpeed();
}

int UiUpgrade::priceFor(const Chicken& c) const {
  return kind() == Kind::Level ? c.GetUpgradePriceForLevel() : c.GetUpgradePriceForSpeed();
}

// With no chicken or an unknown kind there is nothing to compare, so the row counts as current
// once loaded. Otherwise both the maximum flag and the price must match, which catches a step
// taken elsewhere.
bool UiUpgrade::upToDate() {
  if (!loaded_) return false;
  const Chicken* c = chicken();
  if (loadedChicken_.get() != c) return false;
  if (!c || kind() == Kind::Unknown) return true;
  return isMaxFor(*c) == isMaxUpgrade && priceFor(*c) == price;
}

void UiUpgrade::LoadData() {
  show(btnFreeObj, false);
  Chicken* c = chicken();
  // Recorded before the early return below: without it, a row with no chicken would never count as
  // up to date and Update() would reload it every frame.
  loadedChicken_ = c;
  loaded_ = true;
  const Kind k = kind();
  if (!c || k == Kind::Unknown) return;
  isMaxUpgrade = isMaxFor(*c);
  price = priceFor(*c);
  const std::string current = k == Kind::Level ? c->GetLevelAsText(false) : c->GetSpeedAsText(false);
  const std::string next = k == Kind::Level ? c->GetLevelAsText(true) : c->GetSpeedAsText(true);
  show(upgradeObj, !isMaxUpgrade);
  show(btnBuyObj, !isMaxUpgrade);
  show(maxObj, isMaxUpgrade);
  // The price text is left alone at the maximum, but `price` has been stored above because
  // upToDate() still compares it.
  if (isMaxUpgrade) {
    if (textValue) textValue->setText(current);
    return;
  }
  if (textValue) textValue->setText(current + kValueGap + next);
  if (textPrice) textPrice->setText(std::to_string(price));
}

// Two separate tests, so an Unknown row changes nothing, unlike the either-or choice in
// isMaxFor().
void UiUpgrade::applyStep(Chicken& c) const {
  if (kind() == Kind::Level) c.UpgradeLevel();
  if (kind() == Kind::Speed) c.UpgradeSpeed();
}

void UiUpgrade::Upgrade() {
  // A press that comes before the row caught up with a change buys nothing: the player sees
  // the new price first.
  if (!upToDate()) {
    LoadData();
    return;
  }
  if (isMaxUpgrade) return;
  EggPlayerController* p = player();
  Chicken* c = chicken();
  if (!p || !c || kind() == Kind::Unknown) return;
  // Exact cash is enough: at a price of 50, a player with 50 buys and is left with 0, while one
  // with 49 has the whole upgrade panel closed.
  if (p->cashAmount < price) {
    if (UiManager::instance && UiManager::instance->uiUpgradeManager)
      UiManager::instance->uiUpgradeManager->setActive(false);
    return;
  }
  // The charge must come before LoadData(), which overwrites `price` with that of the following
  // step.
  p->cashAmount -= price;
  world().prefs().setInt(station::kTotalCashKey, p->cashAmount);
  applyStep(*c);
  LoadData();
}

void UiUpgrade::GetFree() {
  AdManager* ads = AdManager::instance;
  if (!ads) return;
  // The wrapper calls back only while this panel exists.
  ads->SetPendingReward(AdManager::kUpgrade, *this, [this] { UpgradeFree(); });
  // The reward is set before the video starts, so it is already in place when the video ends.
  ads->ShowRewardVideo();
}

void UiUpgrade::UpgradeFree() {
  // The reward is granted for the chicken as it is now: one that reached the maximum meanwhile
  // gets nothing.
  if (!upToDate()) LoadData();
  // Looked up again, not kept from the button press: if currChicken changed during the video, the
  // step goes to the new one.
  Chicken* c = chicken();
  if (isMaxUpgrade || !c || kind() == Kind::Unknown) return;
  applyStep(*c);
  LoadData();
}

void UiUpgrade::checkContent(std::vector<std::string>& problems) const {
  if (kind() == Kind::Unknown)
    problems.push_back("an upgrade row must be named \"Level\" or \"Speed\", not \"" + gameObject().name() +
                       "\"");
}

}  // namespace tw
