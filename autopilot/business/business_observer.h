// Watches a business level's economy during an autopilot run: the cash the stations paid, the
// cash spent, the check-ins the officers finished, when each lock opened, and a row per game
// minute. It only reads the game.
// Depends on business_view.h and run_record.h.
#pragma once

#include <vector>

#include "autopilot/run_record.h"

namespace tw {

class BusinessView;

class BusinessObserver {
 public:
  static constexpr int kSecondsPerRow = 60;
  static constexpr double kLockLookInterval = 0.25;

  // `panelSpent`: what the autopilot has paid at panels so far (locks are watched here).
  void afterFrame(BusinessView& view, double runSeconds, int panelSpent);
  // The state as it stands now, as a row of the timeline.
  MinuteRow now(BusinessView& view) const;

  const std::vector<MinuteRow>& timeline() const { return rows_; }
  const std::vector<UnlockTime>& unlocks() const { return unlocks_; }
  int checkIns() const { return checkIns_; }
  // Paid by the stations since the run began: the balance's growth beyond what was spent.
  int cashEarned() const;
  int cashSpent() const;
  int minCash() const { return minCash_; }

 private:
  void begin(BusinessView& view);
  void lookAtLocks(BusinessView& view, double runSeconds);

  bool begun_ = false;
  int startCash_ = 0;
  int cash_ = 0;
  int minCash_ = 0;
  int lockSpent_ = 0;
  int panelSpent_ = 0;
  std::vector<int> lockPrices_;
  int checkIns_ = 0;
  std::vector<bool> serving_;  // per officer: a customer at the desk at the last look
  std::vector<UnlockTime> unlocks_;
  std::vector<MinuteRow> rows_;
  int nextRow_ = 0;
  double nextLockLook_ = 0;
};

}  // namespace tw
