// Facing a target once or every frame, and the camera-height point without a target.
#include "game/shell/look_at.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/visual/camera_view.h"
#include "engine/world/world.h"

namespace tw {
namespace {

// Places a sign, a target and a camera at known points, steps the World and compares the direction
// the sign faces with one worked out by hand. The fixture builds the three objects afresh for each
// test, and the tests add LookAt themselves, because its fields have to be set before the first
// step acts on them. A second step after something has moved tells facing once from following.
constexpr double kFrame = 1.0 / 60;

// The unit direction from `from` to `to`.
glm::vec3 towards(glm::vec3 from, glm::vec3 to) { return glm::normalize(to - from); }

// Compares each axis separately, as normalising and quaternion rotation leave small rounding
// errors.
void expectNear(glm::vec3 a, glm::vec3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

class LookAtTest : public ::testing::Test {
 protected:
  LookAtTest() {
    GameObject& cameraObject = world.createObject("Camera");
    cameraObject.setPosition({0, 12, -10});
    cameraObject.addComponent<CameraView>();
    sign = &world.createObject("Sign");
    sign->setPosition({3, 1, 4});
    target = &world.createObject("Target");
    target->setPosition({3, 1, 10});
  }

  World world;
  GameObject* sign = nullptr;
  GameObject* target = nullptr;
};

TEST_F(LookAtTest, ATargetIsFacedOnceWhenFirstActiveAndFollowedOnlyWithFollowObj) {
  // Both passes share one sign, so rotation and target are put back first and the LookAt is
  // destroyed at the end; otherwise the first pass's component would still be there in the second.
  for (bool follow : {false, true}) {
    SCOPED_TRACE(follow ? "following" : "once");
    sign->setRotation(glm::quat(1, 0, 0, 0));
    target->setPosition({3, 1, 10});
    LookAt& look = sign->addComponent<LookAt>();
    look.lookAtObj = target;
    look.followObj = follow;
    world.step(kFrame);
    expectNear(sign->forward(), {0, 0, 1});
    // The forward direction alone would not notice a sign rolled about its own axis.
    EXPECT_NEAR(glm::length(sign->up() - glm::vec3(0, 1, 0)), 0.0f, 1e-4f);

    // From (3, 1, 4) the target now lies along plus X, a quarter turn from before, so the two
    // cases cannot be confused.
    target->setPosition({9, 1, 4});
    world.step(kFrame);
    expectNear(sign->forward(), follow ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1));
    world.destroy(look);
    world.step(kFrame);
  }
}

TEST_F(LookAtTest, WithoutATargetItFacesAPointTenMetresTowardsMinusZAtTheCameraHeight) {
  LookAt& look = sign->addComponent<LookAt>();
  look.followObj = true;  // without a target there is nothing to follow
  world.step(kFrame);
  // The point keeps the sign's x of 3, takes its height 12 from the camera, and has z = 4 - 10 =
  // -6.
  const glm::vec3 expected = towards({3, 1, 4}, {3, 12, -6});
  expectNear(sign->forward(), expected);
  // Lowering the camera would change the point if it were worked out again; five more frames must
  // leave the direction alone.
  world.find("Camera")->setPosition({0, 2, -10});
  for (int i = 0; i < 5; ++i) world.step(kFrame);
  expectNear(sign->forward(), expected);
}

TEST_F(LookAtTest, NothingToFaceLeavesTheRotationAlone) {
  // No target and no camera; then a target straight above, where world up cannot stay up.
  world.destroy(*world.find("Camera"));
  world.step(kFrame);
  const glm::quat start = glm::angleAxis(0.5f, glm::vec3(0, 1, 0));
  sign->setRotation(start);
  sign->addComponent<LookAt>();
  world.step(kFrame);
  EXPECT_EQ(sign->rotation(), start);

  GameObject& other = world.createObject("Other");
  other.setRotation(start);
  // The direction is parallel to world up, so their cross product is zero and normalising it would
  // give NaN.
  target->setPosition(other.position() + glm::vec3(0, 5, 0));
  LookAt& up = other.addComponent<LookAt>();
  up.lookAtObj = target;
  up.followObj = true;
  world.step(kFrame);
  const glm::quat r = other.rotation();
  EXPECT_FALSE(std::isnan(r.w) || std::isnan(r.x) || std::isnan(r.y) || std::isnan(r.z));
  EXPECT_EQ(r, start);
}

}  // namespace
}  // namespace tw
