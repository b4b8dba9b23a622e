// The pacing of a run as a designer reads it: where the money went (per purchase kind), the gaps
// between purchases, the longest stretch with nothing bought, when the level ran out of things
// to buy, and the cash earned in each game hour. Worked out from a RunRecord alone, so every
// level's report has them.
// Depends on run_record.h.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "autopilot/run_record.h"
#include "engine/world/type_info.h"

namespace tw {

// Whether a purchase of this kind changes the farm (a lock or an area), not just a number.
bool changesTheFarm(const std::string& kind);

// The figure that sums up the cash spent on a kind: "lock" -> "spentOnLocks",
// "capacity" -> "spentOnCapacity".
std::string spendingFigureName(const std::string& kind);

// The seconds between one purchase and the next, starting from the run's start: the first gap
// is the wait for the first purchase. Only the purchases `counts` accepts.
std::vector<double> purchaseGaps(const std::vector<PurchaseMark>& purchases,
                                 bool (*counts)(const std::string&));

struct IdleStretch {
  double from = 0;
  double seconds = 0;
};

// The longest stretch of the run with no purchase at all; the stretch after the last purchase
// up to the end of the run counts as well.
IdleStretch longestIdle(const std::vector<PurchaseMark>& purchases, double runSeconds);

// Cash earned in each whole game hour of the timeline (a row per minute).
std::vector<int> cashEarnedPerHour(const std::vector<MinuteRow>& timeline);

// The figures above, named for summary.json's "figures" (numbers, or null when a run has none):
// spentOn<Kind>, unlockGapMedianSeconds, unlockGapLongestSeconds (with the open stretch at the
// end), purchaseGapMedianSeconds, longestIdleSeconds, longestIdleFromSeconds,
// nothingLeftToBuySeconds, somethingLeftToBuy (1 or 0), cashEarnedHour<N>.
Json pacingFigures(const RunRecord& run);

// The lists behind them, for summary.json's "pacing": gaps, cash per hour, the idle stretch.
Json pacingDetails(const RunRecord& run);

}  // namespace tw
