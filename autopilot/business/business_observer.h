// Watches a business level's economy during an autopilot run: the cash the stations paid, the
// cash spent, the check-ins the officers finished, the salon's services and how long their
// customers waited, when each lock opened, and a row per game minute. It only reads the game.
// Depends on business_view.h, run_record.h and the salon's beds and spots.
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
  // The cash paid into the level's locks since the run began, part payments included.
  int lockSpending() const { return lockSpent_; }
  int checkIns() const { return checkIns_; }
  // Paid by the stations since the run began: the balance's growth beyond what was spent.
  int cashEarned() const;
  int cashSpent() const;
  int minCash() const { return minCash_; }

  // The salon's basins and chairs: services done (a customer left the bed), and per service the
  // seconds from the customer lying down to the player opening the mini-game (the wait) and to
  // the bed being free again (the time it was taken).
  struct HairServices {
    int washes = 0;
    int cuts = 0;
    int waits = 0;
    double waitSeconds = 0;     // summed
    double longestWait = 0;     // including customers still waiting at the end
    double longestTaken = 0;    // including beds still taken at the end
    double lastServiceAt = -1;  // run seconds of the last service, -1 before the first
    // Services per game minute, from minute 0; a minute with none shows as 0.
    std::vector<int> perMinute;
  };
  // As it stands at `runSeconds`, customers still waiting counted.
  HairServices hairServices(BusinessView& view, double runSeconds) const;

 private:
  void begin(BusinessView& view);
  void lookAtLocks(BusinessView& view, double runSeconds);
  void lookAtHairStations(BusinessView& view, double runSeconds);

  struct BedWatch {
    bool full = false;
    bool opened = false;
    double fullSince = 0;
  };

  bool begun_ = false;
  int startCash_ = 0;
  int cash_ = 0;
  int minCash_ = 0;
  int lockSpent_ = 0;
  int panelSpent_ = 0;
  std::vector<int> lockPrices_;
  int checkIns_ = 0;
  std::vector<bool> serving_;   // per officer: a customer at the desk at the last look
  std::vector<BedWatch> beds_;  // per hair station of the view
  HairServices hair_;
  std::vector<UnlockTime> unlocks_;
  std::vector<MinuteRow> rows_;
  int nextRow_ = 0;
  double nextLockLook_ = 0;
};

}  // namespace tw
