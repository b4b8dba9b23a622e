// A customer sent out of the salon wears the hairstyle chosen last in the hair shop.
#include <gtest/gtest.h>

#include "business_world.h"
#include "game/business/hair_shop.h"

namespace tw::business_test {
namespace {

class CustomerHairstyleTest : public BusinessWorld {};

TEST_F(CustomerHairstyleTest, aCustomerSentOutWearsTheHairShopsChoiceAndNoStyleBeyondItsOwn) {
  GameObject& shopObject = world.createObject("HairShop");
  HairShop& shop = shopObject.addComponent<HairShop>();
  ASSERT_EQ(HairShop::instance, &shop);
  struct Case {
    int currIndex;
    const char* shown;  // the customer's "Style0", "Style1"
  };
  const Case cases[] = {{1, "01"}, {0, "10"}, {2, "00"}, {-1, "00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.currIndex);
    shop.currIndex = c.currIndex;
    Customer& customer = customerAt(kSpawn + glm::vec3(0, 0, 5));
    customer.Checkout();
    std::string shown;
    for (std::size_t i = 0; i < customer.hairRoot->childCount(); ++i)
      shown += customer.hairRoot->child(i)->activeSelf() ? '1' : '0';
    EXPECT_EQ(shown, c.shown);
  }
}

}  // namespace
}  // namespace tw::business_test
