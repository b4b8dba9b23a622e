// The economy of a run, observed from the game's state alone: the cash total and the bills
// waiting in the piles, eggs laid (new eggs on the chickens' conveyors), eggs sold and customers
// served (customers as they pay) or gone without paying,
// living chickens and unlocked locks, minute by minute, and the time each lock took to unlock.
// Read-only: it looks at fields and saved keys and changes nothing.
// Depends on farm_view.h, run_record.h (the rows it fills) and the egg-farm classes it reads.
#pragma once

#include <vector>

#include "autopilot/run_record.h"
#include "engine/world/lifetime.h"

namespace tw {

class EggCustomer;
class FarmView;
class GameObject;

class FarmObserver {
 public:
  static constexpr int kSecondsPerRow = 60;

  // Call after every frame with the run's seconds so far and the cash spent at panels so far.
  void afterFrame(FarmView& view, double runSeconds, int panelSpent);

  const std::vector<MinuteRow>& timeline() const { return rows_; }
  const std::vector<UnlockTime>& unlocks() const { return unlocks_; }
  // The state now, as a row of the current minute.
  MinuteRow now(FarmView& view, int panelSpent);
  int minCash() const { return minCash_; }
  int eggsUnpaid() const { return eggsUnpaid_; }
  // Cash paid into each lock (FarmView::locks' order), part payments included.
  const std::vector<int>& lockSpending() const { return lockSpentBy_; }
  // Laid eggs still sliding on a conveyor, not in a box yet.
  int eggsOnConveyors() const;
  // Eggs customers have taken and not paid for yet.
  int eggsWithCustomers() const;

 private:
  void begin(FarmView& view);
  void look(FarmView& view, double runSeconds);
  void lookAtEggs(FarmView& view);
  void lookAtCustomers(FarmView& view);
  void lookAtLocks(FarmView& view, double runSeconds);

  struct Watched {
    Ref<GameObject> object;
    const GameObject* key;  // identity while `object` lives
  };
  struct Customer {
    Ref<EggCustomer> customer;
    const EggCustomer* key;
    bool paid;
    int eggs;  // taken so far, as last seen
  };

  bool begun_ = false;
  double nextLookAt_ = 0;
  int nextRow_ = 0;
  int startCash_ = 0;
  int minCash_ = 0;
  int lockSpent_ = 0;
  std::vector<int> lockPrices_;
  std::vector<int> lockSpentBy_;
  int eggsLaid_ = 0;
  int eggsSold_ = 0;
  int customersServed_ = 0;
  int customersUnpaid_ = 0;
  int eggsUnpaid_ = 0;
  std::vector<Watched> eggs_;
  std::vector<std::size_t> fixedChildren_;  // per chicken: children of its conveyor that are no laid eggs
  std::vector<Customer> customers_;
  std::vector<UnlockTime> unlocks_;
  std::vector<MinuteRow> rows_;
};

}  // namespace tw
