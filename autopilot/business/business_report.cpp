/*
 * Turns what the observer gathered and the pilot counted into the figures, unlocks and purchases
 * of one run record. The unlocks are copied into the record first, since both the first unlock
 * time and the purchase list are then derived from that copy.
 */
#include "autopilot/business/business_report.h"

#include <algorithm>
#include <optional>

namespace tw {

void reportBusinessRun(const BusinessObserver& observer, BusinessView& view, const BusinessPilotStats& stats,
                       double runSeconds, RunRecord& run) {
  const MinuteRow end = observer.now(view);

  run.timeline = observer.timeline();
  run.unlocks = observer.unlocks();

  // Locks without a time are skipped: times of none, 90 and 40 give 90, then 40. With no timed
  // unlock the figure is null, not 0.
  std::optional<double> firstUnlock;
  for (const UnlockTime& u : run.unlocks)
    if (u.seconds) firstUnlock = std::min(firstUnlock.value_or(*u.seconds), *u.seconds);
  Json& f = run.figures;
  f["timeToFirstUnlockSeconds"] = firstUnlock ? Json(*firstUnlock) : Json(nullptr);
  // Earnings of 500 in 1800 seconds give 1000 per hour; a run of no length gives 0 instead of a
  // division by zero.
  f["cashPerGameHour"] = runSeconds > 0 ? observer.cashEarned() * 3600.0 / runSeconds : 0.0;
  f["cashEarned"] = observer.cashEarned();
  f["cashSpent"] = observer.cashSpent();
  f["finalCash"] = end.cash;
  f["minCash"] = observer.minCash();
  f["customersCheckedIn"] = observer.checkIns();
  f["locksUnlocked"] = end.locksUnlocked;
  f["staffHired"] = stats.staffHired;
  f["upgradesBought"] = stats.upgradesBought;
  f["capacity"] = end.capacity;
  f["errands"] = stats.errands;
  f["failedWalks"] = stats.failedWalks;
  // The unlocks are the purchases the report can place in time; the panels' rows are summed only.
  for (const UnlockTime& u : run.unlocks)
    if (u.seconds) run.purchases.push_back({*u.seconds, "lock", u.lock, u.price});
  std::stable_sort(run.purchases.begin(), run.purchases.end(),
                   [](const PurchaseMark& a, const PurchaseMark& b) { return a.seconds < b.seconds; });
  run.spentByKind["lock"] = observer.lockSpending();
}

}  // namespace tw
