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

  void afterFrame(BusinessView& view, double runSeconds);
  // The state as it stands now, as a row of the timeline.
  MinuteRow now(BusinessView& view) const;

  const std::vector<MinuteRow>& timeline() const { return rows_; }
  const std::vector<UnlockTime>& unlocks() const { return unlocks_; }
  int checkIns() const { return checkIns_; }
  int cashEarned() const { return earned_; }
  int cashSpent() const { return spent_; }
  int minCash() const { return minCash_; }

 private:
  void begin(BusinessView& view);
  void lookAtLocks(BusinessView& view, double runSeconds);

  bool begun_ = false;
  int lastCash_ = 0;
  int minCash_ = 0;
  int earned_ = 0;
  int spent_ = 0;
  int checkIns_ = 0;
  std::vector<bool> serving_;  // per officer: a customer at the desk at the last look
  std::vector<UnlockTime> unlocks_;
  std::vector<MinuteRow> rows_;
  int nextRow_ = 0;
  double nextLockLook_ = 0;
};

}  // namespace tw
