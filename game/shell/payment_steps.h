// The size of one payment step into a lock (or a tree): big steps while much is left, then
// smaller ones, never more than what is left nor more than the payer has.
// Depends on nothing.
#pragma once

#include <algorithm>

namespace tw {

struct PaymentSteps {
  int overThousand;  // remaining price above 1000
  int overHundred;   // remaining price from 101 to 1000
  int upToHundred;   // remaining price of 100 or less
};

inline constexpr PaymentSteps kLockPaymentSteps{100, 10, 1};

inline int paymentStep(int remaining, int cash, const PaymentSteps& steps = kLockPaymentSteps) {
  const int step = remaining > 1000  ? steps.overThousand
                   : remaining > 100 ? steps.overHundred
                                     : steps.upToHundred;
  return std::max(0, std::min({step, remaining, cash}));
}

}  // namespace tw
