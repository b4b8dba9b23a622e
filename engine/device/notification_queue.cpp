// Delivery of due notifications; see notification_queue.h.
#include "engine/device/notification_queue.h"

#include <algorithm>
#include <utility>

namespace tw {

void NotificationQueue::post(double dueTime, std::function<void()> notify) {
  pending_.push_back({dueTime, nextOrder_++, std::move(notify)});
}

void NotificationQueue::deliverDue(double now) {
  // Due times are sums of frame times; the tolerance keeps a 0.3 s delay from ending a frame late.
  constexpr double kTolerance = 1e-9;
  std::vector<Pending> due;
  auto isDue = [&](const Pending& p) { return p.dueTime <= now + kTolerance; };
  for (Pending& p : pending_)
    if (isDue(p)) due.push_back(std::move(p));
  if (due.empty()) return;
  std::erase_if(pending_, isDue);
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.dueTime != b.dueTime ? a.dueTime < b.dueTime : a.order < b.order;
  });
  // Taken out of the queue before any runs: what a notification posts waits for the next
  // delivery, and a notification may clear the queue.
  for (Pending& p : due) p.notify();
}

}  // namespace tw
