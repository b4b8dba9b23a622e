// The order and timing rules every simulated feature relies on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/notification_queue.h"

namespace tw::testing {
namespace {

// Pins down how NotificationQueue orders, delays and drops callbacks. Each test posts lambdas with
// a due time, calls deliverDue with a hand-picked clock value and checks what ran; no world is
// involved.
TEST(NotificationQueue, dueNotificationsRunByDueTimeThenInPostingOrder) {
  NotificationQueue q;
  std::vector<std::string> out;
  q.post(0.3, [&] { out.push_back("late"); });
  q.post(0.1, [&] { out.push_back("early a"); });
  q.post(0.1, [&] { out.push_back("early b"); });
  q.post(0.5, [&] { out.push_back("not yet"); });
  q.deliverDue(0.3);
  EXPECT_EQ(out, (std::vector<std::string>{"early a", "early b", "late"}));
  EXPECT_EQ(q.size(), 1u);
}

TEST(NotificationQueue, aNotificationPostedWhileDeliveringWaitsForTheNextDelivery) {
  NotificationQueue q;
  std::vector<std::string> out;
  q.post(0, [&] {
    out.push_back("first");
    q.post(0, [&] { out.push_back("answer"); });
  });
  q.deliverDue(1);
  EXPECT_EQ(out, std::vector<std::string>{"first"});
  q.deliverDue(1);
  EXPECT_EQ(out, (std::vector<std::string>{"first", "answer"}));
}

TEST(NotificationQueue, aDueTimeReachedBySummedFrameTimesCounts) {
  NotificationQueue q;
  bool ran = false;
  q.post(0.5, [&] { ran = true; });
  double t = 0;
  for (int i = 0; i < 30; ++i) t += 1.0 / 60.0;  // a hair under 0.5
  // Guards the premise: if the sum reached 0.5, the test would pass without needing the queue's
  // tolerance.
  ASSERT_LT(t, 0.5);
  q.deliverDue(t);
  EXPECT_TRUE(ran);
}

TEST(NotificationQueue, clearingFromInsideANotificationKeepsTheOnesAlreadyDue) {
  NotificationQueue q;
  int ran = 0;
  q.post(0, [&] {
    ++ran;
    q.clear();
  });
  q.post(0, [&] { ++ran; });
  q.post(5, [&] { ++ran; });
  q.deliverDue(1);
  // The second callback was already due at 1 when the first one cleared the queue, so both run.
  // The one due at 5 is discarded, which leaves the queue empty.
  EXPECT_EQ(ran, 2);
  EXPECT_TRUE(q.empty());
}

}  // namespace
}  // namespace tw::testing
