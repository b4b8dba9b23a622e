// What the business autopilot buys in a salon shop: the cheapest choice the cash affords, the
// first of equal prices, and nothing when the cash affords none.
#include "autopilot/business/business_pilot.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tw {
namespace {

TEST(BusinessPilotShop, buysTheCheapestChoiceTheCashAffordsAndTheFirstOfEqualPrices) {
  struct Case {
    std::vector<int> prices;
    int cash;
    std::optional<int> choice;
  };
  const Case cases[] = {
      {{5, 10, 10, 15}, 7, 0},  // the shampoo shop with 7 cash
      {{5, 10, 10, 15}, 4, std::nullopt},
      {{10, 5, 5}, 20, 1},  // equal prices: the first
      {{50, 10, 5}, 9, 2},  // the cheapest need not be the first
      {{50, 10, 5}, 5, 2},  // exactly the price
      {{}, 100, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BusinessPilot::cheapestAffordable(c.prices, c.cash), c.choice)
        << "cash " << c.cash << ", " << c.prices.size() << " items";
}

}  // namespace
}  // namespace tw
