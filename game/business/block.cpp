// A business area: its start, staff, upgrade levels and stars.
#include "game/business/block.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <optional>

#include "engine/store/pref_store.h"
#include "engine/world/world.h"
#include "game/business/area_upgrade_watcher.h"
#include "game/business/bed.h"
#include "game/business/player_controller.h"
#include "game/shell/ui_manager.h"

namespace tw {

// Runs a business area from stored preferences: start picks the locked or unlocked look, then
// shows the hired staff and the star icons. Hiring and upgrading write to the store first and then
// refresh what depends on the value; head count and levels are read back on each call, not cached
// in fields. The AreaUpgradeWatcher components below the area bound its upgrades and are told when
// a level rises.
template <class R>
void Block::describe(R& r) {
  BaseBlock::describe(r);
  r.field("constraintVisibleObjs", &Block::constraintVisibleObjs)
      .field("cleanRoomTriger", &Block::cleanRoomTriger)
      .field("starCount", &Block::starCount)
      .field("starRoot", &Block::starRoot)
      .field("initWorkers", &Block::initWorkers)
      .field("maxWorkers", &Block::maxWorkers)
      .field("lockObj", &Block::lockObj)
      .field("holderObj", &Block::holderObj)
      .field("blockObj", &Block::blockObj)
      .field("unlockPrice", &Block::unlockPrice)
      .field("unlockText", &Block::unlockText)
      .field("objTargets", &Block::objTargets)
      .field("trashTargets", &Block::trashTargets)
      .field("officeWorkers", &Block::officeWorkers)
      .field("waitingBeds", &Block::waitingBeds)
      .field("medicatingBeds", &Block::medicatingBeds)
      .field("moneyGroup", &Block::moneyGroup)
      .method("AddOfficeWorker", &Block::AddOfficeWorker)
      .method("LoadWorkers", &Block::LoadWorkers)
      .method("UpdateStars", &Block::UpdateStars);
}
// The template's body lives in this source file, so other sources can link only to this
// instantiation; a further reflector type would need its own line here.
template void Block::describe(Reflect<Block>&);

void Block::Start() {
  PrefStore& prefs = world().prefs();
  if (IsUnlocked()) {
    if (lockObj) lockObj->setActive(false);
    if (holderObj) holderObj->setActive(false);
    if (blockObj) blockObj->setActive(true);
  } else if (unlockPrice > 0 && unlockText) {
    // The editor's price is the fallback while nothing is stored. An unlocked area skips this
    // branch and keeps the editor's value in the field.
    unlockPrice = static_cast<int>(prefs.getIntIn(remainPriceKey(), 0, INT_MAX, unlockPrice));
    unlockText->setText(UiManager::FormatNumber(unlockPrice));
  }
  LoadWorkers();
  UpdateStars();
}

bool Block::IsUnlocked() const { return world().prefs().getInt(dataKey) == 1; }

bool Block::isOpen() const { return !blockObj || blockObj->activeInHierarchy(); }

int Block::GetOfficeWorkerNum() const {
  // The upper bound stops one short of INT_MAX so that AddOfficeWorker can add 1 without overflow.
  return static_cast<int>(world().prefs().getIntIn(workersKey(), 0, INT_MAX - 1, initWorkers));
}

void Block::AddOfficeWorker() {
  // With maxWorkers 3 and 3 already hired, min(3, 4) stores 3 again, so a surplus call hires
  // nobody.
  world().prefs().setInt(workersKey(), std::min(maxWorkers, GetOfficeWorkerNum() + 1));
  LoadWorkers();
}

void Block::LoadWorkers() {
  // A negative count is raised to 0 before the cast, since as a size_t it would become huge and
  // show everyone.
  const int hired = GetOfficeWorkerNum();
  // A stored count above the staff objects (content that lost one) shows them all.
  const std::size_t shown = std::min(officeWorkers.size(), static_cast<std::size_t>(std::max(hired, 0)));
  for (std::size_t i = 0; i < shown; ++i)
    if (officeWorkers[i]) officeWorkers[i]->setActive(true);
}

int Block::GetUpgradeLevel(std::string_view key) const {
  if (key == kPlayerCapacity) return PlayerController::GetUpgradeLevel(world().prefs(), key);
  return static_cast<int>(world().prefs().getIntIn(upgradeKey(key), 1, INT_MAX - 1, 1));
}

void Block::IncreaseUpgradeLevel(std::string_view key) {
  const int next = GetUpgradeLevel(key) + 1;
  // Player capacity is stored under the player's own key, and the area's watchers are neither
  // asked nor told.
  if (key == kPlayerCapacity) {
    world().prefs().setInt(PlayerController::upgradeKey(key), next);
    return;
  }
  const std::vector<AreaUpgradeWatcher*> watchers =
      gameObject().getComponentsInChildren<AreaUpgradeWatcher>(true);
  // Every limit is checked before anything is written, so a refusal leaves store and watchers
  // untouched. With limits 4 and 3, a rise from 3 to 4 is refused; a limit of 0 does not bind.
  for (const AreaUpgradeWatcher* watcher : watchers)
    if (const int limit = watcher->upgradeLimit(key); limit > 0 && next > limit) return;
  world().prefs().setInt(upgradeKey(key), next);
  // Watchers are told after the write, so one that reads the level back gets the new value.
  for (AreaUpgradeWatcher* watcher : watchers) watcher->upgradeRaised(key);
}

int Block::MaxUpgradeLevel(std::string_view key) {
  if (key == kPlayerCapacity) return 5;
  if (key == kWorkerCapacity) return 3;
  return 0;
}

int Block::UpgradeLimit(std::string_view key) const {
  int limit = MaxUpgradeLevel(key);
  // A limit of 0 means unbounded so far, so the first positive bound replaces it and later ones
  // can only lower it: a fixed 3 with bounds 5 and 2 gives 2.
  for (const AreaUpgradeWatcher* watcher : gameObject().getComponentsInChildren<AreaUpgradeWatcher>(true))
    if (const int bound = watcher->upgradeLimit(key); bound > 0 && (limit == 0 || bound < limit))
      limit = bound;
  return limit;
}

namespace {
// The whole number a star icon is named by; none for any other name.
std::optional<int> starNumber(std::string_view name) {
  int value = 0;
  const char* end = name.data() + name.size();
  auto [ptr, error] = std::from_chars(name.data(), end, value);
  // Parsing must consume the whole name: "12" gives 12, while "2b" stops at the b and is rejected.
  if (error != std::errc() || ptr != end || name.empty()) return std::nullopt;
  return value;
}
}  // namespace

void Block::UpdateStars() {
  if (!starRoot) return;
  for (std::size_t i = 0; i < starRoot->childCount(); ++i) {
    GameObject* icon = starRoot->child(i);
    // An icon whose name is no whole number is left as it is (the checker reports it).
    if (!icon) continue;
    // Icons are switched both ways, so a lower rating hides them again: at 2 stars, "1" and "2"
    // show and "3" does not.
    if (std::optional<int> number = starNumber(icon->name())) icon->setActive(starCount >= *number);
  }
  for (const Ref<GameObject>& gated : constraintVisibleObjs)
    if (gated) gated->setActive(starCount > 1);
}

void Block::checkContent(std::vector<std::string>& problems) const {
  if (maxWorkers > static_cast<int>(officeWorkers.size()))
    problems.push_back("Block hires up to " + std::to_string(maxWorkers) + " staff but has " +
                       std::to_string(officeWorkers.size()) + " officeWorkers");
  if (!starRoot) return;
  // Uses the same parser as UpdateStars, so the names reported are exactly those it leaves alone.
  for (std::size_t i = 0; i < starRoot->childCount(); ++i)
    if (const GameObject* icon = starRoot->child(i); icon && !starNumber(icon->name()))
      problems.push_back("Block star icon \"" + icon->name() + "\" is not named by a whole number");
}

}  // namespace tw
