// Gaps, idle stretches, spending per kind and cash per hour, from a run's record.
#include "autopilot/report_pacing.h"

#include <algorithm>

#include "autopilot/report_stats.h"

namespace tw {

namespace {

// Turns the record of a finished run into pacing figures. The purchase times are sorted and cut
// into gaps, either for all kinds or only for those that change the farm, and the timeline's
// running total is cut into hours. pacingFigures() reduces these to single values, while
// pacingDetails() gives the full lists from the same helpers.
bool anyKind(const std::string&) { return true; }

Json orNull(const std::optional<double>& v) { return v ? Json(*v) : Json(nullptr); }

std::optional<double> medianOf(const std::vector<double>& values) { return percentile(values, 0.5); }

}  // namespace

// "lock" becomes "spentOnLocks", and "capacity" stays singular as "spentOnCapacity". Index 7 is
// the first letter after "spentOn".
std::string spendingFigureName(const std::string& kind) {
  std::string name = "spentOn" + kind;
  if (!kind.empty() && kind[0] >= 'a' && kind[0] <= 'z') name[7] = static_cast<char>(kind[0] - 'a' + 'A');
  return kind == "capacity" ? name : name + "s";
}

bool changesTheFarm(const std::string& kind) { return kind == "lock" || kind == "area"; }

// The first gap runs from the start of the run: purchases at 40, 100 and 130 s give 40, 60 and 30.
// The time after the last purchase is not included, and no purchases give an empty list.
std::vector<double> purchaseGaps(const std::vector<PurchaseMark>& purchases,
                                 bool (*counts)(const std::string&)) {
  std::vector<double> times;
  for (const PurchaseMark& p : purchases)
    if (counts(p.kind)) times.push_back(p.seconds);
  std::sort(times.begin(), times.end());
  std::vector<double> gaps;
  double last = 0;
  for (double t : times) {
    gaps.push_back(t - last);
    last = t;
  }
  return gaps;
}

// Start and end of the run count as marks too. Purchases at 40 and 100 s in a run of 300 s give
// 200 s from second 100. Of equal stretches the earliest is kept.
IdleStretch longestIdle(const std::vector<PurchaseMark>& purchases, double runSeconds) {
  std::vector<double> times{0};
  for (const PurchaseMark& p : purchases) times.push_back(std::clamp(p.seconds, 0.0, runSeconds));
  times.push_back(runSeconds);
  std::sort(times.begin(), times.end());
  IdleStretch longest;
  for (std::size_t i = 1; i < times.size(); ++i)
    if (times[i] - times[i - 1] > longest.seconds) longest = {times[i - 1], times[i] - times[i - 1]};
  return longest;
}

std::vector<int> cashEarnedPerHour(const std::vector<MinuteRow>& timeline) {
  // Only full hours count: 121 rows, numbered 0 to 120, give two, while 120 rows give one.
  std::vector<int> hours;
  // Row m holds the state at the end of minute m; an hour ends at row 60 h.
  for (std::size_t end = 60; end < timeline.size(); end += 60)
    hours.push_back(timeline[end].cashEarned - timeline[end - 60].cashEarned);
  return hours;
}

Json pacingFigures(const RunRecord& run) {
  Json f = Json::object();
  for (const char* kind : kPurchaseKinds) {
    const auto it = run.spentByKind.find(kind);
    // A kind with no spending still gets its figure, as 0, so the set of names is the same for
    // each run.
    f[spendingFigureName(kind)] = it == run.spentByKind.end() ? 0 : it->second;
  }
  const std::vector<double> unlockGaps = purchaseGaps(run.purchases, changesTheFarm);
  f["unlockGapMedianSeconds"] = orNull(medianOf(unlockGaps));
  // The wait since the last unlock is a wait too, though nothing has ended it yet.
  double lastUnlock = 0;
  for (const PurchaseMark& p : run.purchases)
    if (changesTheFarm(p.kind)) lastUnlock = std::max(lastUnlock, p.seconds);
  // With unlocks at 40 and 100 s in a run of 300 s, the open wait of 200 s beats the gaps of 40
  // and 60. With no unlock at all it is the whole run.
  double longestUnlockGap = run.gameSeconds - lastUnlock;
  for (double g : unlockGaps) longestUnlockGap = std::max(longestUnlockGap, g);
  f["unlockGapLongestSeconds"] = longestUnlockGap;
  f["purchaseGapMedianSeconds"] = orNull(medianOf(purchaseGaps(run.purchases, anyKind)));
  const IdleStretch idle = longestIdle(run.purchases, run.gameSeconds);
  f["longestIdleSeconds"] = idle.seconds;
  f["longestIdleFromSeconds"] = idle.from;
  f["nothingLeftToBuySeconds"] = orNull(run.nothingLeftSince);
  f["somethingLeftToBuy"] = run.nothingLeftSince ? 0 : 1;
  const std::vector<int> hours = cashEarnedPerHour(run.timeline);
  // Hours are numbered from 1, and a run too short for a full hour adds no such figure.
  for (std::size_t h = 0; h < hours.size(); ++h) f["cashEarnedHour" + std::to_string(h + 1)] = hours[h];
  return f;
}

Json pacingDetails(const RunRecord& run) {
  const IdleStretch idle = longestIdle(run.purchases, run.gameSeconds);
  return {{"unlockGapsSeconds", purchaseGaps(run.purchases, changesTheFarm)},
          {"purchaseGapsSeconds", purchaseGaps(run.purchases, anyKind)},
          {"longestIdle", {{"fromSeconds", idle.from}, {"seconds", idle.seconds}}},
          {"cashEarnedPerHour", cashEarnedPerHour(run.timeline)}};
}

}  // namespace tw
