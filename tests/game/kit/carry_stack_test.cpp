// The carry stack: where each item goes, how it is turned and from which draws, taking by kind,
// and items destroyed while carried.
#include "game/kit/carry_stack.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/platform/random.h"
#include "engine/world/world.h"

namespace tw {
namespace {

// Pushes items made from two hidden templates onto a CarryStack and compares their place, turn and
// order with values worked out by hand. The stack works on the caller's listCarry, so the tests
// read that list directly to see what is carried. An item's height follows from how many entries
// the list holds when it is pushed, and its turn from one draw of the world's random source.
// Destroyed items leave empty entries behind, which count for height but are never handed out.
constexpr double kFrame = 1.0 / 60;

class CarryStackTest : public ::testing::Test {
 protected:
  CarryStackTest() {
    // Away from the origin, so an item placed in world coordinates instead of the holder's own
    // would miss its expected position.
    holder.setLocalPosition({0, 1, 0.5f});
    for (const char* kind : {"Egg", "Wood"}) {
      GameObject& t = world.createObject(kind, &holder);
      t.setLocalPosition({0.1f, 0.2f, 0});
      // Three different factors, so a scale that is reset or has its axes mixed up does not match.
      t.setLocalScale({0.5f, 0.6f, 0.7f});
      // Tilted, so a turn about any other axis than the vertical one shows.
      t.setLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0)));
      t.setActive(false);
    }
  }

  GameObject& templ(const char* kind) { return *holder.findChild(kind); }

  World world;
  GameObject& holder = world.createObject("Holder");
  std::vector<Ref<GameObject>> listCarry;
};

TEST_F(CarryStackTest, eachItemSitsOneStepAboveTheLastUnderTheHolderWithTheTemplatesScale) {
  for (const float step : {CarryStack::kItemStep, 0.14f}) {
    // Empties the stack without destroying the earlier items, which stay under the holder. Heights
    // must therefore come from the list's size and not from the holder's child count.
    listCarry.clear();
    CarryStack stack(listCarry, step);
    for (int i = 0; i < 4; ++i) stack.push(&holder, templ("Egg"));
    ASSERT_EQ(listCarry.size(), 4u);
    for (std::size_t i = 0; i < listCarry.size(); ++i) {
      const GameObject& item = *listCarry[i];
      EXPECT_EQ(item.parent(), &holder);
      EXPECT_FALSE(item.activeSelf()) << "left hidden for the caller to finish";
      // The template's own height of 0.2 is the base: with a step of 0.17 the fourth item sits at
      // 0.2 + 3 * 0.17 = 0.71.
      EXPECT_NEAR(item.localPosition().y - 0.2f, step * static_cast<float>(i), 1e-5f) << "step " << step;
      EXPECT_FLOAT_EQ(item.localPosition().x, 0.1f);
      EXPECT_EQ(item.localScale(), templ("Egg").localScale());
    }
  }
  EXPECT_FLOAT_EQ(CarryStack::kItemStep, 0.17f);
}

TEST_F(CarryStackTest, eachItemIsTurnedAboutTheVerticalAxisByOneDrawOfTheWorldsRandomSource) {
  world.random().seed(42);
  // A second generator with the same seed predicts each turn, as long as a push makes exactly one
  // draw with the same bounds.
  Random replay(42);
  CarryStack stack(listCarry);
  const glm::quat tilt = templ("Wood").localRotation();
  for (int i = 0; i < 200; ++i) {
    const GameObject& item = stack.push(&holder, templ("Wood"));
    const float turn = replay.range(-15.0f, 15.0f);
    // The turn stands on the left, so it is applied after the tilt and about the holder's
    // vertical. The other order would turn the item about its own leaning axis.
    const glm::quat want = glm::angleAxis(glm::radians(turn), glm::vec3(0, 1, 0)) * tilt;
    // A quaternion and its negative are the same rotation, hence the absolute value; close to 1
    // means the two agree.
    ASSERT_GT(std::abs(glm::dot(item.localRotation(), want)), 1.0f - 1e-6f) << "item " << i;
    // The turn keeps the template's tilt: the item's up axis leans as the template's does.
    const glm::vec3 up = item.localRotation() * glm::vec3(0, 1, 0);
    const glm::vec3 templUp = tilt * glm::vec3(0, 1, 0);
    ASSERT_NEAR(up.y, templUp.y, 1e-5f);
  }
  // The two generators only agree here if both have made the same number of draws.
  EXPECT_EQ(world.random().range(0, 1 << 30), replay.range(0, 1 << 30)) << "no other draw was made";
}

TEST_F(CarryStackTest, turnsStayWithinFifteenDegreesEitherWayAndUseBothSides) {
  CarryStack stack(listCarry);
  float least = 0, most = 0;
  for (int i = 0; i < 400; ++i) {
    const GameObject& item = stack.push(&holder, templ("Egg"));
    // An item's rotation is turn * tilt, so multiplying by the inverse tilt leaves the turn alone.
    // Its angle is then read from where it sends the forward axis.
    const glm::quat turn = item.localRotation() * glm::inverse(templ("Egg").localRotation());
    const glm::vec3 forward = turn * glm::vec3(0, 0, 1);
    const float degrees = glm::degrees(std::atan2(forward.x, forward.z));
    least = std::min(least, degrees);
    most = std::max(most, degrees);
  }
  EXPECT_GE(least, -15.0f - 1e-3f);
  EXPECT_LE(most, 15.0f + 1e-3f);
  // Turns spread evenly over 30 degrees put a tenth of the draws beyond 12 on each side, so 400
  // draws that all miss one side are practically impossible.
  EXPECT_LT(least, -12.0f);
  EXPECT_GT(most, 12.0f);
}

TEST_F(CarryStackTest, takingAKindTakesItsTopmostItemAndLeavesTheOthersInOrder) {
  CarryStack stack(listCarry);
  GameObject& egg0 = stack.push(&holder, templ("Egg"));
  GameObject& wood1 = stack.push(&holder, templ("Wood"));
  GameObject& egg2 = stack.push(&holder, templ("Egg"));
  GameObject& wood3 = stack.push(&holder, templ("Wood"));

  // The list is egg0, wood1, egg2, wood3: the search runs from the top, passes wood3 and lifts
  // egg2 out of the middle.
  EXPECT_EQ(stack.take("Egg"), &egg2) << "the topmost of the kind, not the top of the stack";
  EXPECT_EQ(stack.take("Pizza"), nullptr);
  ASSERT_EQ(listCarry.size(), 3u);
  EXPECT_EQ(listCarry[0].get(), &egg0);
  EXPECT_EQ(listCarry[1].get(), &wood1);
  EXPECT_EQ(listCarry[2].get(), &wood3);
  EXPECT_EQ(stack.top(), &wood3);
  EXPECT_EQ(stack.take("Egg"), &egg0);
  EXPECT_EQ(stack.take("Egg"), nullptr);
  EXPECT_EQ(stack.pop(), &wood3);
  EXPECT_EQ(stack.pop(), &wood1);
  EXPECT_EQ(stack.pop(), nullptr);
  EXPECT_EQ(stack.top(), nullptr);
}

TEST_F(CarryStackTest, itemsDestroyedWhileCarriedAreSkippedButStillHoldTheirPlace) {
  CarryStack stack(listCarry);
  GameObject& bottom = stack.push(&holder, templ("Egg"));
  GameObject& middle = stack.push(&holder, templ("Wood"));
  world.destroy(stack.push(&holder, templ("Egg")));
  world.destroy(stack.push(&holder, templ("Wood")));
  // The step carries out the destruction, after which the list's references to the two items read
  // as empty.
  world.step(kFrame);
  ASSERT_FALSE(listCarry[3]);

  EXPECT_EQ(stack.top(), &middle);
  EXPECT_EQ(stack.take("Egg"), &bottom) << "a destroyed egg above it is not taken";
  // The next item goes above the places of the destroyed ones: they are only dropped when taken.
  GameObject& next = stack.push(&holder, templ("Egg"));
  // Four entries less the egg just taken leave the middle one and two destroyed ones, so the new
  // item is raised by three steps.
  EXPECT_NEAR(next.localPosition().y - 0.2f, 0.17f * 3, 1e-5f);
  stack.pop();
  EXPECT_EQ(stack.pop(), &middle) << "pops past the destroyed items";
  EXPECT_TRUE(stack.empty());
}

}  // namespace
}  // namespace tw
