// Chicken: saved level, speed and birth; life and death; laying onto the conveyor.
#include "game/eggfarm/chicken.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/platform/clock.h"
#include "engine/store/pref_store.h"
#include "engine/tween/tweens.h"
#include "engine/world/game_object.h"
#include "engine/world/world.h"
#include "game/eggfarm/egg.h"
#include "game/eggfarm/hen_roll.h"
#include "game/shell/ui_manager.h"

namespace tw {

namespace {
constexpr float kFirstEggSpreadSeconds = 3.0f;
constexpr float kLayJumpHeight = 0.35f;
constexpr float kLayJumpSeconds = 0.5f;
constexpr float kSideSlide = -1.2f;
constexpr float kSideSlideSeconds = 2.0f;
constexpr float kConveyorSlide = 10.0f;
constexpr float kConveyorSlideSeconds = 20.0f;
}  // namespace

// --- Saved values ----------------------------------------------------------------------------

int Chicken::GetLevel() const {
  // A stored value outside the known levels (an edited save) is read as the nearest one.
  const auto stored = world().prefs().getIntIn(dataKey + kLevelSuffix, 0, std::max(0, maxLevel - 1), 0);
  return static_cast<int>(stored) + 1;
}

int Chicken::speedLevel() const {
  // Clamped like the level: a speed level above 4 would make the laying interval 0 or less.
  return static_cast<int>(world().prefs().getIntIn(dataKey + kSpeedSuffix, 0, kMaxSpeedLevel, 0));
}

// Inside the clock's window, so that the age in days cannot overflow; 0 stays "not born yet".
std::int64_t Chicken::bornTime() const {
  return world().prefs().getIntIn(dataKey + kBornSuffix, 0, kLatestUtcSeconds, 0);
}

std::int64_t Chicken::now() const { return UiManager::CurrentTime(world()); }

int Chicken::GetAge() {
  std::int64_t born = bornTime();
  const std::int64_t t = now();
  if (born == 0) {
    born = t;
    world().prefs().setInt(dataKey + kBornSuffix, born);
  }
  // A birth after now (the clock was set back) still reads day 1, never day 0 or less.
  const std::int64_t age = (t - born) / kSecondsPerDay + 1;
  return static_cast<int>(std::max<std::int64_t>(age, 1));
}

std::int64_t Chicken::deathTime() const {
  const std::int64_t born = bornTime();
  return born == 0 ? 0 : born + static_cast<std::int64_t>(GetMaxAge()) * kSecondsPerDay;
}

int Chicken::priceStep() const {
  // A step the checker refuses never makes an upgrade free or its price overflow.
  return upgradePriceStep >= 1 && upgradePriceStep <= kMaxUpgradePriceStep ? upgradePriceStep
                                                                           : kDefaultUpgradePriceStep;
}

int Chicken::GetUpgradePriceForLevel() const {
  const int level = GetLevel();
  return level < maxLevel ? priceStep() * level : 0;
}

int Chicken::GetUpgradePriceForSpeed() const {
  const int speed = speedLevel();
  return speed < kMaxSpeedLevel ? priceStep() * speed + priceStep() : 0;
}

// --- Texts -----------------------------------------------------------------------------------

std::string Chicken::GetAgeAsText() {
  const int maxAge = GetMaxAge();
  const int shown = IsMaxAge() ? maxAge : GetAge();
  return std::to_string(shown) + "/" + std::to_string(maxAge);
}

std::string Chicken::GetLevelAsText(bool isNext) const {
  return "Lv" + std::to_string(GetLevel() + (isNext ? 1 : 0));
}

std::string Chicken::GetSpeedAsText(bool isNext) const {
  return std::to_string(GetSpeed() - (isNext ? 1 : 0)) + "s";
}

void Chicken::showInfoTexts() {
  if (ageText) ageText->setText("Age: " + GetAgeAsText());
  if (levelText) levelText->setText("Level: " + std::to_string(GetLevel()));
  if (speedText) speedText->setText("Speed: " + GetSpeedAsText(false));
}

void Chicken::showSkin() {
  const int level = GetLevel();
  // Every egg laid from now on carries the new level; eggs already laid keep theirs.
  if (egg)
    if (Egg* e = egg->getComponent<Egg>()) e->level = level;
  if (skinMesh) skinMesh->material = level == 1 ? matWhite : matYellow;
  if (level >= maxLevel && crown) crown->setActive(true);
}

// --- Life ------------------------------------------------------------------------------------

void Chicken::Awake() { world().ensureService<HenRoll>().add(*this); }

void Chicken::OnDestroy() {
  if (HenRoll* roll = world().service<HenRoll>()) roll->remove(*this);
}

void Chicken::Start() {
  block = gameObject().getComponentInParent<EggBlock>();
  playerController = EggPlayerController::instance;
  const GameObject& self = gameObject();
  const std::string group = self.parent() ? self.parent()->name() : std::string();
  if (block)
    dataKey = block->groupedKey(group, self.name());
  else
    dataKey = group.empty() ? self.name() : group + "_" + self.name();
  if (playerController) playerController->totalChicken += 1;
  showInfoTexts();
  showSkin();
  Load();
  SettingTriggers();
}

void Chicken::Load() {
  const bool alive = !IsMaxAge();
  if (alive) {
    if (animator) {
      // A trigger no transition has used yet stays set; a "Dead" left over must not undo this.
      animator->resetTrigger(kDeadTrigger);
      animator->setTrigger(kIdleTrigger);
    }
    if (!living_) {
      living_ = true;
      if (playerController) playerController->totalActiveChicken += 1;
      laying_ = startSequence(layEggs());
    }
    if (info) info->setActive(true);
  } else {
    if (animator) {
      // The "Idle" of the load is still set when the controller had nothing to do with it (the
      // chicken was idle already); left there it would take the dead chicken back to idle.
      animator->resetTrigger(kIdleTrigger);
      animator->setTrigger(kDeadTrigger);
    }
    if (living_) {
      living_ = false;
      stopSequence(laying_);
      laying_ = {};
      if (playerController) playerController->totalActiveChicken -= 1;
    }
    if (info) info->setActive(false);
  }
  currSpeed = maxSpeed - speedLevel();
  refreshDeathTime();
}

void Chicken::refreshDeathTime() {
  // Alive while (now - born) / 86400 + 1 < 2L + 2, that is while now - born < (2L + 1) days.
  deathTime_ = bornTime() + static_cast<std::int64_t>(GetMaxAge()) * kSecondsPerDay;
}

void Chicken::Update() {
  if (!living_ || now() < deathTime_) return;
  Load();
  SettingTriggers();
}

void Chicken::SettingTriggers() {
  const bool dead = IsMaxAge();
  if (revivalTrigger) revivalTrigger->setActive(dead);
  if (upgradeTrigger) upgradeTrigger->setActive(!dead && !(IsMaxLevel() && IsMaxSpeed()));
}

void Chicken::UpgradeLevel() {
  const int level = GetLevel();
  if (level >= maxLevel) return;
  world().prefs().setInt(dataKey + kLevelSuffix, level);  // stored as level - 1
  showSkin();
  showInfoTexts();
  // The longer life counts from the same birth. A chicken that died while its upgrade panel
  // stayed open is alive again by its age, and so it lives again now, as it would after a
  // restart.
  if (!living_ && !IsMaxAge()) {
    Load();
    SettingTriggers();
  } else {
    refreshDeathTime();
  }
}

void Chicken::UpgradeSpeed() {
  const int speed = speedLevel();
  if (speed >= kMaxSpeedLevel) return;
  world().prefs().setInt(dataKey + kSpeedSuffix, speed + 1);
  currSpeed = maxSpeed - (speed + 1);
  showInfoTexts();
}

void Chicken::Revival() {
  world().prefs().setInt(dataKey + kBornSuffix, now());
  Load();
  // The age label was last written before the chicken died; a newborn reads day 1.
  showInfoTexts();
}

// --- Laying ----------------------------------------------------------------------------------

Task Chicken::layEggs() {
  // Chickens loaded together do not lay in step.
  co_await wait(world().random().range(0.0f, kFirstEggSpreadSeconds));
  const float direction = flipDirectionZ ? -1.0f : 1.0f;
  while (true) {
    // The interval at the moment the wait begins: a speed upgrade counts from the next egg.
    co_await wait(currSpeed);
    layEgg(direction);
  }
}

void Chicken::layEgg(float direction) {
  if (!egg || !eggDest) return;
  GameObject& tmpl = *egg;
  GameObject& laid = world().instantiate(tmpl, tmpl.position(), tmpl.rotation(), tmpl.parent());
  if (Egg* e = laid.getComponent<Egg>()) e->startSliding();
  laid.setActive(true);
  Ref<GameObject> eggRef(&laid);
  Ref<GameObject> dest = eggDest;
  jumpLocal(laid, dest->localPosition(), kLayJumpHeight, 1, kLayJumpSeconds)
      .onComplete([eggRef, dest, direction] {
        if (!eggRef) return;
        GameObject& e = *eggRef;
        if (dest) {
          e.setLocalPosition(dest->localPosition());
          e.setLocalRotation(dest->localRotation());
          e.setLocalScale(dest->localScale());
        }
        moveLocalAxis(e, Axis::X, kSideSlide, kSideSlideSeconds).onComplete([eggRef, direction] {
          if (eggRef) moveLocalAxis(*eggRef, Axis::Z, kConveyorSlide * direction, kConveyorSlideSeconds);
        });
      });
}

// --- Content ---------------------------------------------------------------------------------

void Chicken::checkContent(std::vector<std::string>& problems) const {
  if (upgradePriceStep < 1 || upgradePriceStep > kMaxUpgradePriceStep)
    problems.push_back("Chicken's upgradePriceStep " + std::to_string(upgradePriceStep) +
                       " is not from 1 to " + std::to_string(kMaxUpgradePriceStep));
  if (!animator) {
    problems.push_back("Chicken has no animator");
  } else {
    for (const char* trigger : {kIdleTrigger, kDeadTrigger})
      if (!animator->hasParameter(trigger, AnimParamKind::Trigger))
        problems.push_back(std::string("Chicken's animator has no trigger \"") + trigger + "\"");
  }
  if (!egg)
    problems.push_back("Chicken has no egg template");
  else if (!egg->getComponent<Egg>())
    problems.push_back("Chicken's egg template has no Egg");
  else if (const Collider* body = egg->getComponent<Collider>(); !body || body->isTrigger)
    // Without a body a laid egg slides through every intake and is never counted.
    problems.push_back("Chicken's egg template has no body collider to meet a box's intake");
  if (!eggDest) problems.push_back("Chicken has no eggDest");
  if (!upgradeTrigger || !EggBlock::HasTriggerVolume(*upgradeTrigger, "UIUpgradeTrigger"))
    problems.push_back("Chicken's upgradeTrigger has no trigger volume \"UIUpgradeTrigger\"");
  if (!revivalTrigger || !EggBlock::HasTriggerVolume(*revivalTrigger, "UIRevivalTrigger"))
    problems.push_back("Chicken's revivalTrigger has no trigger volume \"UIRevivalTrigger\"");
}

}  // namespace tw
