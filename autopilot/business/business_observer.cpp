// Watching a business level's economy, frame by frame.
#include "autopilot/business/business_observer.h"

#include <algorithm>

#include "autopilot/business/business_view.h"
#include "engine/store/pref_store.h"
#include "engine/world/world.h"
#include "game/business/bed.h"
#include "game/business/block.h"
#include "game/business/hair_spot.h"
#include "game/business/officer.h"
#include "game/business/player_controller.h"
#include "game/shell/object_lock.h"

namespace tw {

namespace {

bool isUnlocked(World& world, const ObjectLock& lock) {
  // The lock's own record; an inactive lock has not read its key yet and is locked.
  return !lock.dataKey.empty() && world.prefs().getInt(lock.dataKey) == 1;
}

}  // namespace

void BusinessObserver::begin(BusinessView& view) {
  begun_ = true;
  startCash_ = minCash_ = view.cash();
  serving_.assign(view.officers.size(), false);
  beds_.assign(view.hairStations.size(), BedWatch{});
  for (const BusinessLock& l : view.locks) {
    const ObjectLock* lock = l.lock.get();
    lockPrices_.push_back(lock ? lock->unlockPrice : 0);
    UnlockTime u{l.name, lock ? lock->unlockPrice : 0, std::nullopt, false, "", false};
    if (lock && isUnlocked(view.world(), *lock)) u.unlockedBefore = true;
    unlocks_.push_back(u);
  }
}

void BusinessObserver::afterFrame(BusinessView& view, double runSeconds, int panelSpent) {
  if (!begun_) begin(view);
  panelSpent_ = panelSpent;
  cash_ = view.cash();
  minCash_ = std::min(minCash_, cash_);
  // Lock payments are watched every frame: with the panels' prices they are all the cash spent,
  // and the cash earned is what the balance shows beyond that.
  for (std::size_t i = 0; i < view.locks.size(); ++i) {
    const ObjectLock* lock = view.locks[i].lock.get();
    if (!lock) continue;
    if (lock->unlockPrice < lockPrices_[i]) lockSpent_ += lockPrices_[i] - lock->unlockPrice;
    lockPrices_[i] = lock->unlockPrice;
  }

  // A check-in ends when the officer lets its customer go; the next customer only registers
  // after walking to the desk, so no end slips between two frames.
  for (std::size_t i = 0; i < view.officers.size(); ++i) {
    const Officer* officer = view.officers[i].get();
    const bool serving = officer && officer->currCustomer;
    if (serving_[i] && !serving) ++checkIns_;
    serving_[i] = serving;
  }
  lookAtHairStations(view, runSeconds);
  // Locks are read from the store, too dear for every frame; a quarter second is close enough
  // for times reported to the minute.
  if (runSeconds + 1e-9 >= nextLockLook_) {
    nextLockLook_ = runSeconds + kLockLookInterval;
    lookAtLocks(view, runSeconds);
  }

  if (runSeconds + 1e-9 < static_cast<double>(nextRow_) * kSecondsPerRow) return;
  MinuteRow row = now(view);
  row.minute = nextRow_++;
  rows_.push_back(row);
}

void BusinessObserver::lookAtLocks(BusinessView& view, double runSeconds) {
  for (std::size_t i = 0; i < view.locks.size(); ++i) {
    UnlockTime& u = unlocks_[i];
    const ObjectLock* lock = view.locks[i].lock.get();
    if (u.seconds || u.unlockedBefore || !lock || !isUnlocked(view.world(), *lock)) continue;
    u.seconds = runSeconds;
  }
}

void BusinessObserver::lookAtHairStations(BusinessView& view, double runSeconds) {
  for (std::size_t i = 0; i < view.hairStations.size(); ++i) {
    const HairStation& h = view.hairStations[i];
    const Bed* bed = h.bed.get();
    BedWatch& w = beds_[i];
    const bool full = bed && bed->isFull;
    if (full && !w.full) {
      w.fullSince = runSeconds;
      w.opened = false;
    }
    // The spot stops waiting while the bed is still taken: the player has opened the mini-game.
    if (full && !w.opened && h.hairSpot && !h.hairSpot->isWaiting()) {
      w.opened = true;
      const double wait = runSeconds - w.fullSince;
      ++hair_.waits;
      hair_.waitSeconds += wait;
      hair_.longestWait = std::max(hair_.longestWait, wait);
    }
    if (!full && w.full) {
      ++(bed->bedType == Bed::BedType::HairCut ? hair_.cuts : hair_.washes);
      hair_.longestTaken = std::max(hair_.longestTaken, runSeconds - w.fullSince);
      hair_.lastServiceAt = runSeconds;
      const auto minute = static_cast<std::size_t>(runSeconds / kSecondsPerRow);
      if (hair_.perMinute.size() <= minute) hair_.perMinute.resize(minute + 1, 0);
      ++hair_.perMinute[minute];
    }
    w.full = full;
  }
}

BusinessObserver::HairServices BusinessObserver::hairServices(BusinessView& view, double runSeconds) const {
  HairServices out = hair_;
  for (std::size_t i = 0; i < beds_.size() && i < view.hairStations.size(); ++i) {
    if (!beds_[i].full) continue;
    const double taken = runSeconds - beds_[i].fullSince;
    out.longestTaken = std::max(out.longestTaken, taken);
    if (!beds_[i].opened) out.longestWait = std::max(out.longestWait, taken);
  }
  const auto minutes = static_cast<std::size_t>(runSeconds / kSecondsPerRow);
  if (out.perMinute.size() < minutes) out.perMinute.resize(minutes, 0);
  return out;
}

int BusinessObserver::cashSpent() const { return lockSpent_ + panelSpent_; }

int BusinessObserver::cashEarned() const { return cash_ - startCash_ + cashSpent(); }

MinuteRow BusinessObserver::now(BusinessView& view) const {
  MinuteRow row;
  row.minute = nextRow_;
  row.cash = view.cash();
  row.customersServed = checkIns_;
  row.locksUnlocked = static_cast<int>(std::count_if(
      unlocks_.begin(), unlocks_.end(), [](const UnlockTime& u) { return u.seconds || u.unlockedBefore; }));
  row.cashSpent = cashSpent();
  row.cashEarned = cashEarned();
  row.capacity = view.player() ? view.player()->GetUpgradeLevel(Block::kPlayerCapacity) : 0;
  return row;
}

}  // namespace tw
