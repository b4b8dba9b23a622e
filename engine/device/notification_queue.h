// Notifications waiting for their time, delivered in order on the game thread.
//
// The simulated platform services post what they will report and when (unscaled seconds);
// deliverDue runs what is due. Order: by due time, then by posting order. A notification posted
// while deliverDue runs waits for the next call even when it is already due, so an answer is
// never given inside the call that asked, not even inside a listener's own notification.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace tw {

class NotificationQueue {
 public:
  void post(double dueTime, std::function<void()> notify);
  void deliverDue(double now);

  std::size_t size() const { return pending_.size(); }
  bool empty() const { return pending_.empty(); }
  void clear() { pending_.clear(); }

 private:
  struct Pending {
    double dueTime;
    std::uint64_t order;
    std::function<void()> notify;
  };

  std::vector<Pending> pending_;
  std::uint64_t nextOrder_ = 0;
};

}  // namespace tw
