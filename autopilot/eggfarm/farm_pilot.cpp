// The autopilot's errands: choosing the next one, walking there, and the work at each station.
#include "autopilot/eggfarm/farm_pilot.h"

#include <algorithm>
#include <limits>

#include "autopilot/autopilot_hud.h"
#include "autopilot/eggfarm/farm_view.h"
#include "engine/device/device_services.h"
#include "engine/device/simulated_ad_service.h"
#include "engine/world/world.h"
#include "game/eggfarm/chicken.h"
#include "game/eggfarm/egg_box.h"
#include "game/eggfarm/egg_player_controller.h"
#include "game/eggfarm/shelf_box.h"
#include "game/eggfarm/ui_player_capacity_upgrade.h"
#include "game/eggfarm/ui_revival.h"
#include "game/eggfarm/ui_upgrade.h"
#include "game/eggfarm/welcome_back_ledger.h"
#include "game/shell/money_group.h"
#include "game/shell/object_lock.h"
#include "game/shell/ui_manager.h"

namespace tw {

namespace {

// A thumb's pace on the overlay: one click, then a look at what it did.
constexpr double kClickInterval = 0.25;
// A first tap that did not start the game is tried again after this long.
constexpr double kTapRetry = 1.0;
// After arriving, the station gets this long to react (the overlap is found at a physics step).
constexpr double kSettle = 0.1;
// A panel spot opens its panel after 1.5 s of stay; past this the autopilot gives up on it.
constexpr double kPanelPatience = 2.5;
// A payment into a lock goes on in steps; with none for this long it is over.
constexpr double kPaymentPatience = 3.0;
// Nothing to do: stand on a box for this long, then look around again.
constexpr double kWaitForEggs = 2.0;
// A stack waiting for room on a shelf looks again after this long.
constexpr double kWaitForRoom = 1.0;
// A collection normally ends when the pile is empty; a pile that never empties is left.
constexpr double kCollectPatience = 20.0;
// A video that never shows after its free button was pressed (a failed load).
constexpr double kVideoPatience = 3.0;
constexpr double kUnreachableSeconds = 10.0;

float flatDistance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

UiUpgrade* upgradeRow(GameObject& panel, PurchaseKind kind) {
  const std::string_view name = kind == PurchaseKind::Level ? UiUpgrade::kLevelRow : UiUpgrade::kSpeedRow;
  for (UiUpgrade* row : panel.getComponentsInChildren<UiUpgrade>(true))
    if (row->gameObject().name() == name) return row;
  return nullptr;
}

bool panelShown(const Ref<GameObject>& panel) { return panel && panel->activeInHierarchy(); }

// A chicken's level and speed in one number, to see a step arrive.
int stepMark(const Chicken& chicken) {
  return chicken.GetLevel() * 16 + (Chicken::maxSpeed - chicken.GetSpeed());
}

}  // namespace

FarmPilot::FarmPilot(const Persona& persona, std::uint64_t seed)
    // Its own source: the game's random numbers stay the game's.
    : persona_(persona), random_(seed ^ 0x6175746f70696c6fULL) {}

void FarmPilot::beforeFrame(FarmView& view, HudHands& hands) {
  if (!view.player() || !view.mover()) return;
  // The welcome-back ledger covers the HUD: a player reads it and closes it first.
  if (phase_ != Phase::BeforeTap && phase_ != Phase::Watching && closeLedger(view, hands)) return;
  switch (phase_) {
    case Phase::BeforeTap:
      tapToStart(view, hands);
      return;
    case Phase::Watching:
      watch(view);
      return;
    case Phase::Idling:
      if (view.world().time().time < idleUntil_) return;
      phase_ = Phase::Choosing;
      break;
    case Phase::Walking:
      walk(view);
      return;
    case Phase::Working:
      work(view, hands);
      return;
    case Phase::Choosing:
      break;
  }
  choose(view, hands);
}

void FarmPilot::tapToStart(FarmView& view, HudHands& hands) {
  const UiManager* hud = UiManager::instance;
  if (!hud || hud->tapToStart) {
    phase_ = Phase::Choosing;
    return;
  }
  const double now = view.world().time().unscaledTime;
  if (now < persona_.firstTapDelay || (lastTapAt_ >= 0 && now - lastTapAt_ < kTapRetry)) return;
  hands.tap();
  lastTapAt_ = now;
}

// --- Choosing the next errand ------------------------------------------------------------------

void FarmPilot::choose(FarmView& view, HudHands& hands) {
  std::optional<Purchase> goal = nextPurchase(view, persona_, capacityOnOffer(view));
  if (goal)
    stats_.nothingLeftSince.reset();
  else if (!stats_.nothingLeftSince)
    stats_.nothingLeftSince = view.world().time().unscaledTime;
  if (goal && goal->price <= view.cash()) {
    if (goal->kind == PurchaseKind::Capacity) {
      if (buyCapacity(view, hands)) return;  // the next goal is looked at next frame
    } else if (startPurchase(view, *goal)) {
      return;
    }
  }
  if (!startEarning(view, goal)) idle(view, kWaitForRoom);
}

bool FarmPilot::startPurchase(FarmView& view, const Purchase& goal) {
  switch (goal.kind) {
    case PurchaseKind::Lock:
      return start(view, Job::Pay, goal.index, false);
    case PurchaseKind::Revival:
      return start(view, Job::Revive, goal.index, true);
    case PurchaseKind::Level:
    case PurchaseKind::Speed:
      return start(view, Job::Upgrade, goal.index, true);
    case PurchaseKind::Capacity:
      return false;
  }
  return false;
}

bool FarmPilot::startEarning(FarmView& view, std::optional<Purchase> goal) {
  const glm::vec3 at = view.playerPosition();
  const int cash = view.cash(), carried = view.carried(), room = view.capacity() - carried;

  // Each list's best station by a count to maximise, nearer first among equals.
  auto best = [&](const auto& stations, auto score) -> std::optional<std::size_t> {
    std::optional<std::size_t> chosen;
    int chosenScore = 0;
    float chosenDistance = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < stations.size(); ++i) {
      const int s = score(stations[i]);
      if (s <= 0 || !view.walkTarget(stations[i].spot)) continue;
      const float d = flatDistance(at, stations[i].spot.standPoint());
      if (s > chosenScore || (s == chosenScore && d < chosenDistance)) {
        chosen = i;
        chosenScore = s;
        chosenDistance = d;
      }
    }
    return chosen;
  };
  int bills = 0;
  for (const PileStation& p : view.piles)
    if (p.pile && p.spot.usable()) bills += std::max(0, p.pile->count);
  const auto pile = best(view.piles, [](const PileStation& p) { return p.pile ? p.pile->count : 0; });
  const auto shelf = best(view.shelves, [&](const ShelfStation& s) {
    return s.shelf ? std::min(s.shelf->maxCapacity - s.shelf->count, std::max(carried, 1)) : 0;
  });
  const auto box =
      best(view.boxes, [&](const BoxStation& b) { return b.box ? std::min(b.box->count, room) : 0; });

  // Cash lying in a pile that would pay for the goal is fetched first, and so is a pile that
  // shows all its bills: nobody walks past a heap of money for long.
  if (pile && goal && cash < goal->price && cash + bills >= goal->price)
    return start(view, Job::Collect, *pile, true);
  const auto fullPile =
      best(view.piles, [](const PileStation& p) { return p.pile && p.pile->IsFull() ? p.pile->count : 0; });
  if (fullPile) return start(view, Job::Collect, *fullPile, true);
  if (room <= 0) {
    if (shelf) return start(view, Job::Deliver, *shelf, true);
    if (pile) return start(view, Job::Collect, *pile, true);
    return false;  // every shelf is full: wait for the customers
  }
  if (box) return start(view, Job::PickEggs, *box, false);
  if (carried > 0 && shelf) return start(view, Job::Deliver, *shelf, true);
  if (pile) return start(view, Job::Collect, *pile, true);

  // Nothing to do: stand on the nearest box, which picks up the eggs as they arrive.
  std::optional<std::size_t> nearest;
  float nearestDistance = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < view.boxes.size(); ++i) {
    if (!view.walkTarget(view.boxes[i].spot)) continue;
    const float d = flatDistance(at, view.boxes[i].spot.standPoint());
    if (d < nearestDistance) {
      nearest = i;
      nearestDistance = d;
    }
  }
  return nearest && start(view, Job::WaitForEggs, *nearest, false);
}

const Spot* FarmPilot::spotOf(FarmView& view, FarmPilot::Job job, std::size_t index) {
  switch (job) {
    case Job::PickEggs:
    case Job::WaitForEggs:
      return &view.boxes[index].spot;
    case Job::Deliver:
      return &view.shelves[index].spot;
    case Job::Collect:
      return &view.piles[index].spot;
    case Job::Pay:
      return &view.locks[index].spot;
    case Job::Upgrade:
      return &view.chickens[index].upgradeSpot;
    case Job::Revive:
      return &view.chickens[index].revivalSpot;
  }
  return nullptr;
}

bool FarmPilot::start(FarmView& view, Job job, std::size_t index, bool mustEnter) {
  const Spot* spot = spotOf(view, job, index);
  const std::optional<glm::vec3> target = view.walkTarget(*spot);
  if (!target) return false;
  errand_ = Errand{};
  errand_.job = job;
  errand_.index = index;
  errand_.target = *target;
  // A station that acts on entering is left first when the character already stands in it.
  if (mustEnter && view.standsOn(*spot)) errand_.stepOff = view.stepOffPoint(*spot);
  walk_.start(*view.mover(), errand_.stepOff.value_or(errand_.target));
  if (walk_.state() == WalkDriver::State::Failed) {
    view.markUnreachable(*spot, kUnreachableSeconds);
    ++stats_.failedWalks;
    return false;
  }
  ++stats_.errands;
  phase_ = Phase::Walking;
  walk(view);
  return true;
}

void FarmPilot::walk(FarmView& view) {
  switch (walk_.update()) {
    case WalkDriver::State::Arrived:
      if (errand_.stepOff) {
        // The way off can end on the spot itself (its nearest walkable point is where the
        // character stands); entering again is then impossible from here, so the errand is
        // given up and the spot left alone for a while, or the autopilot would retry it forever.
        if (const Spot* spot = spotOf(view, errand_.job, errand_.index); spot && view.standsOn(*spot)) {
          view.markUnreachable(*spot, kUnreachableSeconds);
          ++stats_.failedWalks;
          phase_ = Phase::Choosing;
          return;
        }
        errand_.stepOff.reset();
        walk_.start(*view.mover(), errand_.target);
        walk_.update();
        return;
      }
      phase_ = Phase::Working;
      errand_.arrivedAt = errand_.lastProgressAt = view.world().time().time;
      errand_.until = errand_.arrivedAt + kWaitForEggs;
      freeTried_ = false;
      return;
    case WalkDriver::State::Failed:
      ++stats_.failedWalks;
      phase_ = Phase::Choosing;
      return;
    case WalkDriver::State::Idle:
    case WalkDriver::State::Walking:
      return;
  }
}

void FarmPilot::idle(FarmView& view, double seconds) {
  idleUntil_ = view.world().time().time + seconds;
  phase_ = Phase::Idling;
}

void FarmPilot::finishErrand(FarmView& view) {
  if (const std::optional<double> pause = pauseAfterErrand(persona_, random_))
    idle(view, *pause);
  else
    phase_ = Phase::Choosing;
}

// --- At the station ------------------------------------------------------------------------------

void FarmPilot::work(FarmView& view, HudHands& hands) {
  const double now = view.world().time().time;
  bool done = true;
  switch (errand_.job) {
    case Job::PickEggs:
    case Job::WaitForEggs:
      done = pickEggs(view, now);
      break;
    case Job::Deliver:
      done = deliver(view, now);
      break;
    case Job::Collect:
      done = collect(view, now);
      break;
    case Job::Pay:
      done = pay(view, now);
      break;
    case Job::Upgrade:
      done = upgrade(view, hands, now);
      break;
    case Job::Revive:
      done = revive(view, hands, now);
      break;
  }
  if (done && phase_ == Phase::Working) finishErrand(view);
}

bool FarmPilot::pickEggs(FarmView& view, double now) {
  const BoxStation& b = view.boxes[errand_.index];
  if (!b.box || !b.spot.usable()) return true;
  if (now - errand_.arrivedAt < kSettle || view.player()->isGetObjects) return false;
  if (view.carried() >= view.capacity()) return true;
  if (errand_.job == Job::WaitForEggs) return now >= errand_.until;
  // Eggs left but no pick-up running: the next physics step starts one, or it never will.
  return b.box->IsEmpty() || now - errand_.arrivedAt > 0.5;
}

bool FarmPilot::deliver(FarmView& view, double now) {
  const ShelfStation& s = view.shelves[errand_.index];
  if (!s.shelf || !s.spot.usable()) return true;
  return now - errand_.arrivedAt >= kSettle && !view.player()->isDeliverObjects;
}

bool FarmPilot::collect(FarmView& view, double now) {
  const PileStation& p = view.piles[errand_.index];
  if (!p.pile || !p.spot.usable()) return true;
  if (now - errand_.arrivedAt < kSettle) return false;
  return !view.player()->isGetCashes || now - errand_.arrivedAt > kCollectPatience;
}

bool FarmPilot::pay(FarmView& view, double now) {
  const LockStation& l = view.locks[errand_.index];
  // Unlocked: the payment spot is hidden with the lock.
  if (!l.lock || !l.spot.usable() || l.lock->unlockPrice <= 0) return true;
  if (l.lock->unlockPrice != errand_.lastPrice) {
    errand_.lastPrice = l.lock->unlockPrice;
    errand_.lastProgressAt = now;
  }
  if (view.player()->isUnlockObj) return false;
  return now - errand_.lastProgressAt > kPaymentPatience;
}

bool FarmPilot::upgrade(FarmView& view, HudHands& hands, double now) {
  const UiManager* hud = UiManager::instance;
  Chicken* chicken = view.chickens[errand_.index].chicken.get();
  if (!hud || !chicken || !hud->uiUpgradeManager) return true;
  GameObject& panel = *hud->uiUpgradeManager;
  if (!panel.activeInHierarchy() || view.player()->currChicken.get() != chicken)
    return now - errand_.arrivedAt > kPanelPatience;
  if (lastClickAt_ >= 0 && now - lastClickAt_ < kClickInterval) return false;

  if (freeTried_) {
    if (stepMark(*chicken) != rewardMark_) ++stats_.freeRewards;
    freeTried_ = false;
  }
  if (persona_.watchesVideos) {
    for (UiUpgrade* row : panel.getComponentsInChildren<UiUpgrade>()) {
      if (!hands.canClick(row->btnFreeObj.get())) continue;
      rewardMark_ = stepMark(*chicken);
      if (startVideo(view, hands, row->btnFreeObj.get())) return false;
    }
  }
  // This chicken's steps, for as long as each is the cheapest thing on offer and affordable.
  const std::optional<Purchase> goal = nextPurchase(view, persona_, capacityOnOffer(view));
  if (goal && goal->index == errand_.index && goal->price <= view.cash() &&
      (goal->kind == PurchaseKind::Level || goal->kind == PurchaseKind::Speed)) {
    UiUpgrade* row = upgradeRow(panel, goal->kind);
    if (row && clickToBuy(view, hands, row->btnBuyObj.get(), goal->kind, errand_.index)) {
      lastClickAt_ = now;
      return false;
    }
  }
  closePanel(hands, &panel);
  return true;
}

bool FarmPilot::revive(FarmView& view, HudHands& hands, double now) {
  const UiManager* hud = UiManager::instance;
  Chicken* chicken = view.chickens[errand_.index].chicken.get();
  if (!hud || !chicken || !hud->uiRevivalManager) return true;
  GameObject& panel = *hud->uiRevivalManager;
  if (chicken->isLiving()) {
    if (freeTried_) ++stats_.freeRewards;
    freeTried_ = false;
    if (panelShown(hud->uiRevivalManager)) closePanel(hands, &panel);
    return true;
  }
  if (!panel.activeInHierarchy() || view.player()->currChicken.get() != chicken)
    return now - errand_.arrivedAt > kPanelPatience;
  if (lastClickAt_ >= 0 && now - lastClickAt_ < kClickInterval) return false;
  UiRevival* revival = panel.getComponent<UiRevival>();
  if (!revival) revival = panel.getComponentInChildren<UiRevival>();
  if (!revival) {
    closePanel(hands, &panel);
    return true;
  }
  // A free offer is taken once per visit; one that granted nothing is paid for after all.
  if (persona_.watchesVideos && !freeTried_ && startVideo(view, hands, revival->btnFreeObj.get()))
    return false;
  if (revival->price <= view.cash() &&
      clickToBuy(view, hands, revival->btnBuyObj.get(), PurchaseKind::Revival, errand_.index)) {
    lastClickAt_ = now;
    return false;
  }
  closePanel(hands, &panel);
  return true;
}

// --- The overlay ---------------------------------------------------------------------------------

bool FarmPilot::capacityOnOffer(FarmView& view) const {
  // Planned with while the panel is shown; whether a click reaches its button is found out by
  // clicking (a hit test looks at the whole overlay, too dear to ask at every errand).
  const UiManager* hud = UiManager::instance;
  return hud && panelShown(hud->uiPlayerUpgrade) && view.world().time().time >= capacityBlockedUntil_;
}

bool FarmPilot::buyCapacity(FarmView& view, HudHands& hands) {
  const UiManager* hud = UiManager::instance;
  UiButton* button =
      hud && hud->uiPlayerUpgrade
          ? HudHands::findBoundButton(*hud->uiPlayerUpgrade, "UiPlayerCapacityUpgrade", "Upgrade")
          : nullptr;
  if (button && clickToBuy(view, hands, &button->gameObject(), PurchaseKind::Capacity, 0)) return true;
  capacityBlockedUntil_ = view.world().time().time + kUnreachableSeconds;
  return false;
}

bool FarmPilot::clickToBuy(FarmView& view, HudHands& hands, GameObject* button, PurchaseKind kind,
                           std::size_t chicken) {
  const int before = view.cash();
  if (!hands.click(button)) return false;
  // The panels take the price at the click itself; a click that took nothing bought nothing,
  // and is not tried again and again.
  const int spent = before - view.cash();
  if (spent <= 0) return false;
  stats_.panelSpent += spent;
  switch (kind) {
    case PurchaseKind::Level:
      ++stats_.levelSteps;
      break;
    case PurchaseKind::Speed:
      ++stats_.speedSteps;
      break;
    case PurchaseKind::Revival:
      ++stats_.revivalsBought;
      break;
    case PurchaseKind::Capacity:
      ++stats_.capacityBought;
      break;
    case PurchaseKind::Lock:
      break;
  }
  stats_.purchases.push_back({view.world().time().unscaledTime, kind, chicken, spent});
  return true;
}

bool FarmPilot::closeLedger(FarmView& view, HudHands& hands) {
  const WelcomeBackLedger* ledger = view.ledger();
  if (!ledger || !panelShown(ledger->panel)) return false;
  GameObject& panel = *ledger->panel;
  return hands.click(HudHands::findBoundButton(panel, "UiPanel", "Hide", &panel));
}

void FarmPilot::closePanel(HudHands& hands, GameObject* panel) {
  if (!panel || !panel->activeInHierarchy()) return;
  hands.click(HudHands::findBoundButton(*panel, "UiPanel", "Hide", panel));
}

bool FarmPilot::startVideo(FarmView& view, HudHands& hands, GameObject* freeButton) {
  if (!hands.click(freeButton)) return false;
  freeTried_ = true;
  videoSeen_ = false;
  videoAskedAt_ = view.world().time().unscaledTime;
  phase_ = Phase::Watching;
  return true;
}

void FarmPilot::watch(FarmView& view) {
  World& world = view.world();
  const DeviceServices* device = world.service<DeviceServices>();
  const SimulatedAdService* ads = device ? device->as<SimulatedAdService>() : nullptr;
  const bool onScreen = ads ? ads->isShowingVideo() : world.timeScale() == 0;
  if (onScreen) {
    videoSeen_ = true;
    return;
  }
  if (!videoSeen_ && world.time().unscaledTime - videoAskedAt_ < kVideoPatience) return;
  if (videoSeen_) ++stats_.videosWatched;
  // Back at the panel, which shows what the video brought.
  phase_ = Phase::Working;
  lastClickAt_ = world.time().time;
}

}  // namespace tw
