// The lying pose: a figure built standing lies on its back along its facing, resting on the
// plane of its origin, arms by its sides, and stays so; drawn from an animator, it leaves the
// objects' transforms alone.
#include "engine/render/procedural_pose.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/render/draw_list.h"
#include "engine/visual/mesh_renderer.h"
#include "engine/world/world.h"

namespace tw {
namespace {

glm::vec3 posed(const Pose& pose, glm::vec3 point) { return glm::vec3(pose.matrix() * glm::vec4(point, 1)); }

float lowestCorner(const Pose& pose, const LocalBounds& b) {
  float lowest = 1e30f;
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y,
                           (i & 4) ? b.max.z : b.min.z);
    lowest = std::min(lowest, posed(pose, corner).y);
  }
  return lowest;
}

TEST(LyingPose, StateNamesForLyingAndSleepingLieDownAndOthersDoNot) {
  struct Case {
    const char* state;
    PoseKind kind;
  };
  const Case cases[] = {{"Lying", PoseKind::Lying},  {"lying", PoseKind::Lying}, {"Sleep", PoseKind::Lying},
                        {"Asleep", PoseKind::Lying}, {"Sit0", PoseKind::Rest},   {"Idle", PoseKind::Rest},
                        {"Dead", PoseKind::Dead}};
  for (const Case& c : cases) EXPECT_EQ(poseKindOfState(c.state), c.kind) << c.state;
}

TEST(LyingPose, AStandingFigureLiesOnItsBackAlongItsFacingRestingOnItsBase) {
  struct Case {
    const char* what;
    LocalBounds bounds;
  };
  // A person with its feet at the origin; one deeper in front (a belly) than behind; one whose
  // origin is below its feet (the figure floats 0.3 above it), which must lie as high.
  const Case cases[] = {{"a person", {{-0.4f, 0, -0.25f}, {0.4f, 1.8f, 0.25f}}},
                        {"a deep front", {{-0.3f, 0, -0.1f}, {0.3f, 1.7f, 0.4f}}},
                        {"a raised figure", {{-0.3f, 0.3f, -0.2f}, {0.3f, 1.9f, 0.2f}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Pose pose = poseOf(PoseKind::Lying, 0, c.bounds);
    EXPECT_NEAR(lowestCorner(pose, c.bounds), c.bounds.min.y, 1e-4f) << "rests on its base, not in it";
    const glm::vec3 feet = posed(pose, {0, c.bounds.min.y, 0});
    const glm::vec3 head = posed(pose, {0, c.bounds.max.y, 0});
    const glm::vec3 along = head - feet;
    EXPECT_NEAR(along.z, c.bounds.max.y - c.bounds.min.y, 1e-4f) << "the head lies where the figure faced";
    EXPECT_NEAR(along.x, 0, 1e-4f);
    EXPECT_NEAR(along.y, 0, 1e-4f) << "level, head no higher than feet";
    const glm::vec3 origin = posed(pose, {0, 0, 0});
    EXPECT_NEAR(origin.x, 0, 1e-4f);
    EXPECT_NEAR(origin.z, 0, 1e-4f) << "turned about its origin, which the furniture places";
    const glm::vec3 face = glm::vec3(pose.matrix() * glm::vec4(0, 0, 1, 0));
    EXPECT_NEAR(face.y, 1, 1e-4f) << "face up, on its back";
    // The pose is where it lies from the first frame to the last: no fall, no drift.
    const Pose later = poseOf(PoseKind::Lying, 7.3, c.bounds);
    EXPECT_NEAR(glm::length(later.offset - pose.offset), 0, 1e-6f);
    EXPECT_NEAR(std::abs(glm::dot(later.rotation, pose.rotation)), 1, 1e-6f);
  }
}

TEST(LyingPose, ArmsAndLegsLieStraightAlongTheBodyAtAnyTime) {
  for (double t : {0.0, 0.11, 0.5, 3.0})
    for (bool arm : {true, false})
      for (bool left : {true, false}) EXPECT_EQ(limbAngle(PoseKind::Lying, t, arm, left), 0.0f) << t;
}

TEST(LyingPose, ADrawnPersonLiesWithItsLimbsOnTheBedAndItsObjectsAreNotMoved) {
  World world;
  GameObject& person = world.createObject("Person");
  person.setPosition({2, 0.6f, -0.9f});
  Animator& animator = person.addComponent<Animator>();
  animator.controller = std::string(TW_SOURCE_DIR) + "/tests/engine/render/content/animations/lying.json";
  auto part = [&](const char* name, MeshShape shape, glm::vec3 at, glm::vec3 scale, GameObject* parent) {
    GameObject& object = world.createObject(name, parent);
    object.setLocalPosition(at);
    object.setLocalScale(scale);
    object.addComponent<MeshRenderer>().mesh = shape;
    return &object;
  };
  part("Body", MeshShape::Capsule, {0, 1.0f, 0}, {0.56f, 0.4f, 0.46f}, &person);
  GameObject& hip = world.createObject("LegL", &person);
  hip.setLocalPosition({-0.14f, 0.66f, 0});
  part("Leg", MeshShape::Capsule, {0, -0.32f, 0}, {0.2f, 0.34f, 0.2f}, &hip);
  part("Head", MeshShape::Sphere, {0, 1.55f, 0}, glm::vec3(0.36f), &person);
  world.step(1.0 / 60);
  ASSERT_EQ(animator.currentStateName(), "Lying");

  FrameGatherer gatherer;
  DrawList list;
  gatherer.gather(world, {1280, 720}, world.deltaTime(), list);
  ASSERT_EQ(list.items.size(), 3u);
  float lowest = 1e30f;
  for (const DrawItem& item : list.items) lowest = std::min(lowest, item.boundsMin.y);
  // The leg's capsule, a grandchild, counts towards what must not sink below the bed's top.
  EXPECT_NEAR(lowest, 0.6f, 0.02f);
  const DrawItem& leg = list.items[1];
  const DrawItem& head = list.items[2];
  EXPECT_GT(head.boundsMin.z, leg.boundsMax.z) << "the head lies beyond the feet along +Z";
  EXPECT_LT(leg.boundsMin.z, -0.8f) << "the feet stay at the foot end";
  EXPECT_EQ(person.position(), glm::vec3(2, 0.6f, -0.9f));
}

}  // namespace
}  // namespace tw
