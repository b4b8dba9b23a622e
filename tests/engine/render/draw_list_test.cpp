// Gathering a frame from the world: what is drawn, with which look, through which views, posed
// by animation without touching the objects, and the blob shadows under it.
#include "engine/render/draw_list.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/animator.h"
#include "engine/render/procedural_pose.h"
#include "engine/visual/camera_view.h"
#include "engine/visual/material_library.h"
#include "engine/visual/world_label.h"
#include "engine/world/world.h"

namespace tw {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr glm::vec2 kViewport{1280, 720};

// The build defines the source directory, so the controller is found whatever directory the tests
// run from.
std::string henController() {
  return std::string(TW_SOURCE_DIR) + "/tests/engine/render/content/animations/hen.json";
}

// Tests build objects in the world and read back the gathered list. The one gatherer lives through
// all frames of a test, as it would in a running game.
class GatherTest : public ::testing::Test {
 protected:
  // Items come out in the order their renderers were created, which the tests rely on when they
  // index the list.
  MeshRenderer& renderer(const char* name, MeshShape shape = MeshShape::Box, GameObject* parent = nullptr) {
    MeshRenderer& r = world.createObject(name, parent).addComponent<MeshRenderer>();
    r.mesh = shape;
    return r;
  }
  // Passes on the delta time of the last world step. Each call fills a new list, so a test can
  // hold two frames side by side and compare them.
  DrawList gather() {
    DrawList list;
    gatherer.gather(world, kViewport, world.deltaTime(), list);
    return list;
  }
  MaterialLibrary& library() { return world.ensureService<MaterialLibrary>(); }

  World world;
  FrameGatherer gatherer;
};

TEST_F(GatherTest, OnlyVisibleEnabledRenderersOnActiveObjectsAreDrawn) {
  renderer("Shown");
  renderer("Hidden").setVisible(false);
  renderer("Disabled").setEnabled(false);
  GameObject& parent = world.createObject("Closed");
  renderer("Inside", MeshShape::Sphere, &parent);
  // Only the parent is switched off. The child is itself still active and must be dropped because
  // of its ancestor.
  parent.setActive(false);
  const DrawList list = gather();
  ASSERT_EQ(list.items.size(), 1u);
  EXPECT_EQ(list.items[0].mesh, MeshShape::Box);
}

TEST_F(GatherTest, TheLookComesFromTheRenderersOwnSetBeforeItsMaterial) {
  Material ring;
  ring.name = "Ring";
  ring.shader = "Ring";
  ring.setColor({1, 0.5f, 0, 1});
  // The value a renderer falls back to when its own set has no "_Arc1".
  ring.properties.setInt("_Arc1", 45);
  library().add(ring);
  Material water;
  water.name = "Water";
  water.shader = "Water";
  water.properties.setTexture("_DistTex", "ripples");
  water.properties.setColor("_WaterColor", {0, 0, 1, 0.5f});
  library().add(water);
  Material odd;
  odd.name = "Odd";
  odd.shader = "Toon";  // a shader the renderer does not know
  library().add(odd);

  MeshRenderer& shared = renderer("Shared", MeshShape::Plane);
  shared.material = "Ring";
  // The renderer's colour multiplies the material's: (0.5, 1, 1, 1) times (1, 0.5, 0, 1) gives
  // (0.5, 0.5, 0, 1).
  shared.color = {0.5f, 1, 1, 1};
  MeshRenderer& own = renderer("Own", MeshShape::Plane);
  own.material = "Ring";
  own.properties().setInt("_Arc1", 270);
  MeshRenderer& wrongKind = renderer("WrongKind", MeshShape::Plane);
  wrongKind.material = "Ring";
  // A value of the wrong type still hides the material's 45, and it is not converted either: the
  // arc comes out as 0.
  wrongKind.properties().setFloat("_Arc1", 0.5f);  // a real: the ring only reads whole degrees
  MeshRenderer& lake = renderer("Lake", MeshShape::Plane);
  lake.material = "Water";
  // The flow over the ground is the x and z of this vector, so it is gathered as (0.6, -0.8).
  lake.properties().setVec4("_MoveDirection", {0.6f, 0, -0.8f, 0});
  renderer("Toon").material = "Odd";

  const DrawList list = gather();
  ASSERT_EQ(list.items.size(), 5u);
  EXPECT_EQ(list.items[0].shader, ShaderKind::Ring);
  EXPECT_EQ(list.items[0].arcDegrees, 45);
  EXPECT_EQ(list.items[0].color, (Color{0.5f, 0.5f, 0, 1}));
  // The ring counts as transparent even though its alpha is 1.
  EXPECT_TRUE(list.items[0].transparent);
  EXPECT_EQ(list.items[1].arcDegrees, 270);
  EXPECT_EQ(list.items[2].arcDegrees, 0);
  const WaterLook& w = list.items[3].water;
  EXPECT_EQ(list.items[3].shader, ShaderKind::Water);
  EXPECT_EQ(w.flow, glm::vec2(0.6f, -0.8f));
  // Each flag follows its own texture property, and the material sets only "_DistTex".
  EXPECT_TRUE(w.hasDistortionTexture);
  EXPECT_FALSE(w.hasWaterTexture);
  EXPECT_EQ(w.waterColor, (Color{0, 0, 1, 0.5f}));
  // An unknown shader name falls back to the standard look; the item is not dropped.
  EXPECT_EQ(list.items[4].shader, ShaderKind::Standard);
}

TEST_F(GatherTest, ViewsFollowTheShownCamerasAndASceneWithoutOneStillHasAView) {
  // With no camera in the world, the single view is the default one.
  EXPECT_EQ(gather().views.size(), 1u);
  GameObject& far = world.createObject("Far");
  // The camera with the greater depth is created first, so the order checked below can only come
  // from sorting by depth.
  far.addComponent<CameraView>().depth = 5;
  GameObject& main = world.createObject("Main");
  main.setPosition({0, 9, -9});
  main.addComponent<CameraView>();
  DrawList list = gather();
  ASSERT_EQ(list.views.size(), 2u);
  EXPECT_EQ(list.views[0].eye, glm::vec3(0, 9, -9));  // depth 0 first, the close-up on top
  far.setActive(false);
  EXPECT_EQ(gather().views.size(), 1u);
}

TEST_F(GatherTest, LabelsAreSizedByTheirObjectsScaleAndSkippedWhenEmpty) {
  GameObject& sign = world.createObject("Sign");
  sign.setLocalScale({2, 3, 2});
  sign.setPosition({1, 2, 3});
  WorldLabel& label = sign.addComponent<WorldLabel>();
  label.text = "$150";
  label.size = 0.5f;
  // This label never gets a text, so it must not show up in the list.
  world.createObject("Blank").addComponent<WorldLabel>();
  const DrawList list = gather();
  ASSERT_EQ(list.labels.size(), 1u);
  // The y scale sizes the text: 0.5 * 3 = 1.5. The x or z scale would give 1.
  EXPECT_FLOAT_EQ(list.labels[0].lineHeight, 1.5f);
  EXPECT_EQ(list.labels[0].position, glm::vec3(1, 2, 3));
}

// A hen with a single sphere for a body, so items[0] is that body until a test adds parts. Its
// scale is uneven, which lets a test read from the matrix which way the body lies.
class PoseTest : public GatherTest {
 protected:
  void SetUp() override {
    hen = &world.createObject("Hen");
    hen->setPosition({4, 0, 2});
    animator = &hen->addComponent<Animator>();
    animator->controller = henController();
    MeshRenderer& body = renderer("Body", MeshShape::Sphere, hen);
    // Half the body's height of 0.6, so the standing hen just touches the ground at y = 0.
    body.gameObject().setLocalPosition({0, 0.3f, 0});
    body.gameObject().setLocalScale({0.6f, 0.6f, 0.8f});
    world.step(kFrame);
  }

  GameObject* hen = nullptr;
  Animator* animator = nullptr;
};

TEST(PoseKinds, StateNamesMapToPosesWhateverTheirCase) {
  struct Case {
    const char* state;
    PoseKind kind;
  };
  // Several names share one pose, and both an empty name and an unknown one such as "Sit" give the
  // rest pose.
  const Case cases[] = {
      {"Idle", PoseKind::Rest},         {"Run", PoseKind::Run},         {"walk", PoseKind::Run},
      {"CarryRun", PoseKind::CarryRun}, {"CarryIdle", PoseKind::Carry}, {"Dead", PoseKind::Dead},
      {"Die", PoseKind::Dead},          {"Swing", PoseKind::Swing},     {"Work", PoseKind::Typing},
      {"Typing", PoseKind::Typing},     {"", PoseKind::Rest},           {"Sit", PoseKind::Rest}};
  for (const Case& c : cases) EXPECT_EQ(poseKindOfState(c.state), c.kind) << c.state;
}

TEST_F(PoseTest, ADeadHenLiesOnItsSideOnTheGroundAndTheObjectIsNeverMoved) {
  // Taken before the trigger and compared exactly at the end: a pose may change the drawn matrix
  // but not the object, whose transform belongs to the game.
  const glm::quat rotation = hen->rotation();
  const glm::vec3 position = hen->position();
  animator->setTrigger("Dead");
  // One second of steps, enough to enter the state and finish its blend. The state is asserted
  // next, so a controller that fails to get there is not mistaken for a wrong pose.
  for (int i = 0; i < 60; ++i) world.step(kFrame);
  ASSERT_EQ(animator->currentStateName(), "Dead");
  const DrawList list = gather();
  ASSERT_EQ(list.items.size(), 1u);
  const DrawItem& body = list.items[0];
  // Lying down: the body's long axis (z, 0.8) is unchanged, its 0.6 height and width swapped;
  // the lowest point rests on the ground, not in it.
  EXPECT_NEAR(body.boundsMin.y, 0.0f, 1e-3f);
  // Column 1 of the model matrix is the body's up axis. Its length is the height scale, which
  // tipping over must not change, and its y tells how much of it still points upwards.
  EXPECT_NEAR(glm::length(glm::vec3(body.model[1])), 0.6f, 1e-4f);
  EXPECT_NEAR(std::abs(body.model[1].y), 0.0f, 1e-3f);  // its up axis now lies flat
  EXPECT_EQ(hen->rotation(), rotation);
  EXPECT_EQ(hen->position(), position);
}

TEST_F(PoseTest, AHenWithNamedPartsLiesDownAloneWhileItsBeltAndLabelStay) {
  MeshRenderer& belt = renderer("Belt", MeshShape::Box, hen);
  belt.gameObject().setLocalPosition({-1, 0.1f, -2});
  belt.gameObject().setLocalScale({0.4f, 0.2f, 2});
  GameObject& info = world.createObject("Info", hen);
  info.setLocalPosition({0, 1.5f, 0});
  info.addComponent<WorldLabel>().text = "Age: 3/3";
  // Limits the pose to the children named here. In the test above the list is left empty and the
  // hen is posed as a whole.
  animator->posedParts = {"Body"};
  // The baseline has to be gathered before the trigger. The belt and the label are compared with
  // it exactly, so the slightest share of the pose reaching them fails the test.
  const DrawList upright = gather();
  animator->setTrigger("Dead");
  for (int i = 0; i < 60; ++i) world.step(kFrame);
  ASSERT_EQ(animator->currentStateName(), "Dead");
  const DrawList dead = gather();
  ASSERT_EQ(dead.items.size(), 2u);
  const DrawItem& body = dead.items[0];
  EXPECT_NEAR(std::abs(body.model[1].y), 0.0f, 1e-3f) << "the body lies on its side";
  EXPECT_NEAR(body.boundsMin.y, 0.0f, 1e-3f) << "resting on the ground by its own bounds";
  EXPECT_EQ(dead.items[1].model, upright.items[1].model) << "the belt does not tip over with it";
  ASSERT_EQ(dead.labels.size(), 1u);
  EXPECT_EQ(dead.labels[0].position, upright.labels[0].position);
  EXPECT_EQ(dead.labels[0].up, upright.labels[0].up);
}

TEST_F(PoseTest, ARunningPoseBobsWhileTimeRunsAndFreezesWithTheTimeScale) {
  animator->setTrigger("Run");
  world.step(kFrame);
  ASSERT_EQ(animator->currentStateName(), "Run");
  std::vector<float> heights;
  // Twenty frames are a third of a second of running, enough for the body's lowest point to move
  // by more than a centimetre.
  for (int i = 0; i < 20; ++i) {
    world.step(kFrame);
    heights.push_back(gather().items[0].boundsMin.y);
  }
  const auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
  EXPECT_GT(*hi - *lo, 0.01f);
  EXPECT_EQ(hen->position().y, 0.0f);

  // Steps still run at time scale 0 but no game time passes, so the matrix has to stay identical
  // to the last bit.
  world.setTimeScale(0);
  const glm::mat4 frozen = gather().items[0].model;
  for (int i = 0; i < 5; ++i) world.step(kFrame);
  EXPECT_EQ(gather().items[0].model, frozen);
}

TEST(LimbAngles, LegsSwingOppositeEachOtherAndTheArmsAgainstTheLegsAndCarryingArmsReachForward) {
  // Times at which the legs are clearly apart. At 0 they are together, which is checked after the
  // loop, and the sign tests would have nothing to compare.
  for (double t : {0.05, 0.1, 0.3, 0.4}) {
    // The last two arguments choose the limb: arm or leg, then left or right. Angles are in
    // degrees.
    const float legL = limbAngle(PoseKind::Run, t, false, true),
                legR = limbAngle(PoseKind::Run, t, false, false);
    const float armL = limbAngle(PoseKind::Run, t, true, true);
    EXPECT_NEAR(legL, -legR, 1e-4f) << t;
    EXPECT_GT(std::abs(legL), 1.0f) << t;
    // A negative product means the two angles have opposite signs.
    EXPECT_LT(armL * legL, 0.0f) << "the left arm swings back as the left leg goes forward, at " << t;
    EXPECT_LT(limbAngle(PoseKind::CarryRun, t, true, true), -60.0f) << "arms out under the stack";
    // Carrying arms do not alternate: both hold the same angle throughout the stride.
    EXPECT_EQ(limbAngle(PoseKind::CarryRun, t, true, true), limbAngle(PoseKind::CarryRun, t, true, false));
    EXPECT_EQ(limbAngle(PoseKind::Dead, t, false, true), 0.0f);
  }
  EXPECT_EQ(limbAngle(PoseKind::Run, 0, false, true), 0.0f) << "a stride starts with the legs together";
}

TEST_F(PoseTest, ARunnersNamedLimbsTurnAboutTheirOwnOriginsAndOtherPartsDoNot) {
  // An empty object serves as the hip, and the mesh hangs 0.35 below it. Turning the leg about its
  // own origin must therefore keep the foot at that distance.
  GameObject& leg = world.createObject("LegL", hen);
  leg.setLocalPosition({-0.15f, 0.7f, 0});
  renderer("Foot", MeshShape::Capsule, &leg).gameObject().setLocalPosition({0, -0.35f, 0});
  // The hen has no "LegR" here; a name without an object must not keep the other leg from moving.
  animator->legs = {"LegL", "LegR"};
  animator->setTrigger("Run");
  world.step(kFrame);
  ASSERT_EQ(animator->currentStateName(), "Run");
  for (int i = 0; i < 5; ++i) world.step(kFrame);  // into the stride
  const DrawList list = gather();
  ASSERT_EQ(list.items.size(), 2u);
  // Undoing the body's own offset and scale leaves the hen's posed matrix, which then carries the
  // hip's local position into the world. That gives the expected hip without asking the code under
  // test for it.
  const glm::mat4 body = list.items[0].model, foot = list.items[1].model;
  // The hip stays where the body's pose puts it; the foot below it swings off the vertical.
  const glm::vec3 hip = glm::vec3(body *
                                  glm::inverse(glm::translate(glm::mat4(1.0f), {0, 0.3f, 0}) *
                                               glm::scale(glm::mat4(1.0f), {0.6f, 0.6f, 0.8f})) *
                                  glm::vec4(-0.15f, 0.7f, 0, 1));
  const glm::vec3 footCentre(foot[3]);
  const glm::vec3 hang = footCentre - hip;
  EXPECT_NEAR(glm::length(hang), 0.35f, 1e-3f) << "turned about the hip, not moved away from it";
  // The sine of the swing is the share of the hanging direction along z. The body's lean alone is
  // about 8 degrees, so passing 10 needs a swing of the leg itself.
  const float angle = glm::degrees(std::asin(std::abs(glm::dot(glm::normalize(hang), glm::vec3(0, 0, 1)))));
  EXPECT_GT(angle, 10.0f) << "swung forward or back";
  // Dividing by the axis's length removes the 0.6 scale, and the z share left is the sine of the
  // lean, about 0.139 for 8 degrees.
  EXPECT_NEAR(std::abs(body[1].z / glm::length(glm::vec3(body[1]))), std::sin(glm::radians(8.0f)), 0.05f)
      << "the body only leans into the run";
}

TEST_F(PoseTest, APersonAtTheScreensEdgeIsDrawnUprightOnItAndAHenIsNot) {
  GameObject& cameraObject = world.createObject("Camera");
  cameraObject.setPosition({0, 12, -12});
  // Looking down at 45 degrees makes upright things near the sides of the screen lean in
  // perspective, which is the effect that has to be cancelled for people.
  cameraObject.setLocalEulerAngles({45, 0, 0});
  cameraObject.addComponent<CameraView>().fieldOfView = 50;
  GameObject& person = world.createObject("Person");
  person.setPosition({-9, 0, 1});
  renderer("Body", MeshShape::Capsule, &person).gameObject().setLocalPosition({0, 1, 0});
  // This animator names legs and the hen's names none. The person has no controller, so standing
  // it up does not depend on a playing state.
  person.addComponent<Animator>().legs = {"LegL", "LegR"};
  // The mirror image of the person's place, so without the correction both would lean by the same
  // amount in opposite directions.
  hen->setPosition({9, 0, 1});
  world.step(kFrame);
  const DrawList list = gather();
  ASSERT_EQ(list.views.size(), 1u);
  const ViewSetup& view = list.views[0];
  // The screen's lean of each drawn body's vertical, from its foot to its top.
  auto lean = [&](const DrawItem& item) {
    // Local -1 and 1 are the ends of a capsule. They lie outside the hen's sphere but on its
    // vertical axis, which is enough to measure a direction.
    const glm::vec3 foot(item.model * glm::vec4(0, -1, 0, 1)), top(item.model * glm::vec4(0, 1, 0, 1));
    const auto f = worldToScreen(view, foot, kViewport), t = worldToScreen(view, top, kViewport);
    // Screen y grows downwards, so foot minus top is the height. The angle is 0 when the top is
    // straight above the foot.
    return glm::degrees(std::atan2(t->x - f->x, f->y - t->y));
  };
  ASSERT_EQ(list.items.size(), 2u);
  // The two stand on opposite sides of x = 0, so the bounds tell them apart without relying on
  // their order in the list.
  const DrawItem& henBody = list.items[0].boundsMin.x > 0 ? list.items[0] : list.items[1];
  const DrawItem& personBody = list.items[0].boundsMin.x > 0 ? list.items[1] : list.items[0];
  EXPECT_NEAR(lean(personBody), 0.0f, 0.1f);
  EXPECT_GT(std::abs(lean(henBody)), 5.0f) << "only people are stood up";
  // Drawing only: the person itself still stands straight up in the world.
  EXPECT_EQ(person.rotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(PoseTest, TheBoolsPoseAnIdleStateAndAnUnposedAnimatorLeavesTheMatrixAlone) {
  const glm::mat4 rest = gather().items[0].model;
  // The matrix the body would have with no animation at all, built by hand from the values in
  // SetUp. It is compared with a tolerance because the products may round differently.
  const glm::mat4 plain = hen->localToWorld() * glm::translate(glm::mat4(1.0f), {0, 0.3f, 0}) *
                          glm::scale(glm::mat4(1.0f), {0.6f, 0.6f, 0.8f});
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(rest[c][r], plain[c][r], 1e-6f);
  // No trigger is set here: the flag alone has to change the pose.
  animator->setBool("Carry", true);
  world.step(kFrame);
  EXPECT_NE(gather().items[0].model, rest);
  animator->setBool("Carry", false);
  animator->setBool("Swing", true);
  world.step(kFrame);
  world.step(kFrame);
  EXPECT_NE(gather().items[0].model, rest);
}

TEST_F(PoseTest, ARevivedHenGetsUpOverTheTransitionsBlend) {
  animator->setTrigger("Dead");
  for (int i = 0; i < 60; ++i) world.step(kFrame);
  animator->setTrigger("Idle");
  world.step(kFrame);
  ASSERT_EQ(animator->currentStateName(), "Idle");
  // Makes sure the blend has only begun; past its middle, the check that the hen still mostly lies
  // would not hold.
  ASSERT_LT(animator->blendWeight(), 0.5f);
  // Still mostly lying at the start of the blend, standing once it is over.
  EXPECT_LT(std::abs(gather().items[0].model[1].y), 0.35f);
  for (int i = 0; i < 30; ++i) world.step(kFrame);
  // The up axis has its full length of 0.6 along y only when the body stands upright again.
  EXPECT_NEAR(gather().items[0].model[1].y, 0.6f, 1e-4f);
}

// Builds an unturned item with bounds to match. The size is a scale, not metres: at scale 1 a
// plane is 10 m wide and a capsule 2 m tall. A test that turns the item has to replace the model
// itself.
DrawItem box(glm::vec3 centre, glm::vec3 size, MeshShape mesh = MeshShape::Box) {
  DrawItem item;
  item.mesh = mesh;
  item.model = glm::translate(glm::mat4(1.0f), centre) * glm::scale(glm::mat4(1.0f), size);
  const LocalBounds b = meshBounds(mesh);
  item.boundsMin = centre + b.min * size;
  item.boundsMax = centre + b.max * size;
  return item;
}

TEST(BlobShadows, ACasterShadowsTheHighestWideSurfaceBelowIt) {
  // The table's top is at 0.5 + 0.5 = 1, and the first crate's base is at 1.25 - 0.25 = 1, so it
  // rests there. The crate at (4, 4) is beyond the table's edge at 1.5 but within the floor's at
  // 5.
  std::vector<DrawItem> items{box({0, 0, 0}, {1, 1, 1}, MeshShape::Plane),  // a 10 m floor at 0
                              box({0, 0.5f, 0}, {3, 1, 3}),                 // a table top at 1
                              box({0, 1.25f, 0}, {0.5f, 0.5f, 0.5f}),       // a crate on it
                              box({4, 0.25f, 4}, {0.5f, 0.5f, 0.5f})};      // one on the floor
  const std::vector<ShadowDisc> shadows = blobShadows(items);
  ASSERT_EQ(shadows.size(), 3u);                   // the table and both crates; the floor casts nothing
  // A disc lies 0.01 above the surface that receives it.
  EXPECT_NEAR(shadows[0].centre.y, 0.01f, 1e-5f);  // the table's, on the floor
  EXPECT_NEAR(shadows[1].centre.y, 1.01f, 1e-5f);  // the crate's, on the table
  EXPECT_NEAR(shadows[2].centre.y, 0.01f, 1e-5f);
  EXPECT_EQ(glm::vec2(shadows[2].centre.x, shadows[2].centre.z), glm::vec2(4, 4));
}

TEST(BlobShadows, TheShapeFollowsTheFootprintAndHeightFadesIt) {
  DrawItem rail = box({0, 0.8f, 0}, {4, 0.1f, 0.1f});
  rail.model = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0.8f, 0)) *
               glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 1, 0)) *
               glm::scale(glm::mat4(1.0f), glm::vec3(4, 0.1f, 0.1f));
  // After the quarter turn the 4 m length runs along z, so the bounds from box() no longer fit and
  // are set by hand.
  rail.boundsMin = {-0.05f, 0.75f, -2};
  rail.boundsMax = {0.05f, 0.85f, 2};
  // The crates' bases are at 2.25 and 5.75. Only the lower one is still near enough to the floor
  // to cast a blob.
  std::vector<DrawItem> items{box({0, 0, 0}, {1, 1, 1}, MeshShape::Plane), rail,
                              box({3, 2.5f, 0}, {0.5f, 0.5f, 0.5f}), box({-3, 6.0f, 0}, {0.5f, 0.5f, 0.5f})};
  const std::vector<ShadowDisc> shadows = blobShadows(items);
  ASSERT_EQ(shadows.size(), 2u);  // the crate 6 m up casts nothing any more
  // The rail, turned to run along z, casts a strip along z.
  const glm::vec3 longAxis =
      glm::length(shadows[0].axisU) > glm::length(shadows[0].axisV) ? shadows[0].axisU : shadows[0].axisV;
  // The axes reach from the centre to the rim, so a length over 2 means that the blob extends past
  // both ends of the 4 m rail. Either axis may be the long one.
  EXPECT_GT(std::abs(longAxis.z), 2.0f);
  EXPECT_LT(std::abs(longAxis.x), 1e-3f);
  EXPECT_LT(std::min(glm::length(shadows[0].axisU), glm::length(shadows[0].axisV)), 0.4f);
  EXPECT_LT(shadows[1].strength, shadows[0].strength);  // higher above the floor: fainter
}

TEST(BlobShadows, SeeThroughThingsPlanesAndThingsOverNothingCastNone) {
  DrawItem glass = box({0, 1, 0}, {1, 1, 1});
  glass.transparent = true;
  DrawItem quiet = box({1, 1, 0}, {1, 1, 1});
  quiet.castShadows = false;
  // Each item is left out for its own reason: the floor and the raised plane are planes, the glass
  // is transparent, one box has its shadow turned off, and the last stands at x = 50, far past the
  // floor's edge at 5.
  std::vector<DrawItem> items{box({0, 0, 0}, {1, 1, 1}, MeshShape::Plane), glass, quiet,
                              box({0, 2, 0}, {1, 1, 1}, MeshShape::Plane), box({50, 1, 0}, {1, 1, 1})};
  EXPECT_TRUE(blobShadows(items).empty());
}

TEST(BlobShadows, AHeadDoesNotShadowTheBodyItSitsOn) {
  // The head's lowest point, 1.25 - 0.25 = 1, touches the top of the body. That top is only 0.6 by
  // 0.5, too small to receive a shadow, unlike the 3 m table in the earlier test.
  std::vector<DrawItem> items{box({0, 0, 0}, {1, 1, 1}, MeshShape::Plane), box({0, 0.5f, 0}, {0.6f, 1, 0.5f}),
                              box({0, 1.25f, 0}, {0.5f, 0.5f, 0.5f}, MeshShape::Sphere)};
  const std::vector<ShadowDisc> shadows = blobShadows(items);
  // The head's blob falls on the ground too, inside the body's, so only the body's is drawn.
  ASSERT_EQ(shadows.size(), 1u);
  EXPECT_NEAR(shadows[0].centre.y, 0.01f, 1e-5f);
  EXPECT_GT(glm::length(shadows[0].axisU), 0.3f) << "the body's, not the head's";
}

TEST(BlobShadows, ACharactersPartsCastOneBlobAroundThemAllAndABuildingsInnerBlobsGo) {
  // A capsule is 2 tall at scale 1: legs 0.6 tall from the ground, a body from 0.6 to 1.4.
  // Legs set wide, outside the slim body's own blob.
  DrawItem leg = box({-0.45f, 0.3f, 0}, {0.2f, 0.3f, 0.2f}, MeshShape::Capsule);
  DrawItem otherLeg = box({0.45f, 0.3f, 0}, {0.2f, 0.3f, 0.2f}, MeshShape::Capsule);
  DrawItem body = box({0, 1, 0}, {0.3f, 0.4f, 0.3f}, MeshShape::Capsule);
  // Parts with the same group number are shadowed as one thing. The other items keep the default
  // and are handled one by one.
  for (DrawItem* part : {&leg, &otherLeg, &body}) part->shadowGroup = 0;
  DrawItem lone = box({5, 0.5f, 0}, {1, 1, 1});  // a crate elsewhere, in no group
  // A building: a wide hall with a small chimney pot standing inside its outline.
  DrawItem hall = box({-6, 1, 0}, {4, 2, 3});
  // The hall covers x from -8 to -4 and z from -1.5 to 1.5, so the pot's footprint lies wholly
  // within it.
  DrawItem pot = box({-6, 0.5f, 0.5f}, {0.5f, 1, 0.5f});
  const std::vector<ShadowDisc> shadows =
      blobShadows({box({0, 0, 0}, {2, 1, 2}, MeshShape::Plane), leg, otherLeg, body, lone, hall, pot});
  ASSERT_EQ(shadows.size(), 3u) << "one for the character, the crate and the hall";
  // Blobs of groups come after those of single items, so the character's is the last one. Each
  // leg's outer edge is at 0.45 + 0.1 = 0.55, which the blob has to reach.
  const ShadowDisc& character = shadows.back();
  EXPECT_NEAR(character.centre.x, 0, 1e-4f);
  EXPECT_GT(std::max(glm::length(character.axisU), glm::length(character.axisV)), 0.55f)
      << "wide enough for both legs and the body";
  // No disc may be centred on the pot at (-6, 0.5). The hall's own disc, centred at z = 0, is half
  // a metre away and passes.
  for (const ShadowDisc& s : shadows)
    EXPECT_GT(std::abs(s.centre.x + 6) + std::abs(s.centre.z - 0.5f), 1e-3f)
        << "the pot's blob inside the hall's is left out";
}

// The part of a blob that its caster certainly hides is left out: inside the base of an upright
// box or cylinder standing on the surface. Anything raised, tilted, round underneath or flat to
// nothing hides none of it.
TEST(BlobShadows, WhatTheCasterHidesIsLeftOutOnlyUnderAnUprightBaseOnTheSurface) {
  DrawItem turned = box({0, 0.5f, 0}, {2, 1, 1});
  turned.model = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0.5f, 0)) *
                 glm::rotate(glm::mat4(1.0f), glm::radians(30.0f), glm::vec3(0, 1, 0)) *
                 glm::scale(glm::mat4(1.0f), glm::vec3(2, 1, 1));
  DrawItem tilted = box({0, 0.5f, 0}, {1, 1, 1});
  tilted.model = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0.5f, 0)) *
                 glm::rotate(glm::mat4(1.0f), glm::radians(10.0f), glm::vec3(1, 0, 0));
  struct Case {
    const char* what;
    DrawItem caster;
    bool hides;
  };
  // Casters marked true have their base exactly on the floor: the shelf at 0.6 - 0.6, and the
  // barrel at 1 - 1, since a cylinder is 2 tall at scale 1. The crate held up has its base at 0.8
  // - 0.5 = 0.3.
  const Case cases[] = {
      {"a crate on the floor", box({0, 0.5f, 0}, {1, 1, 1}), true},
      {"a long shelf", box({0, 0.6f, 0}, {2.2f, 1.2f, 1.6f}), true},
      {"a barrel", box({0, 1, 0}, {1, 1, 1}, MeshShape::Cylinder), true},
      {"a crate turned about the vertical", turned, true},
      {"a crate tilted", tilted, false},
      {"a crate held up", box({0, 0.8f, 0}, {1, 1, 1}), false},
      {"a ball", box({0, 0.5f, 0}, {1, 1, 1}, MeshShape::Sphere), false},
      {"a crate flat to nothing", box({0, 0, 0}, {1, 0, 1}), false},
  };
  for (const Case& c : cases) {
    const std::vector<ShadowDisc> shadows =
        blobShadows({box({0, 0, 0}, {1, 1, 1}, MeshShape::Plane), c.caster});
    ASSERT_EQ(shadows.size(), 1u) << c.what;
    const ShadowDisc& s = shadows[0];
    if (!c.hides) {
      EXPECT_EQ(s.hidden, glm::vec2(0)) << c.what;
      // Leaving here also keeps the flat crate away from the inverse below: its y scale is 0, so
      // its matrix has none.
      continue;
    }
    // The left-out ellipse lies inside the caster's base: every point of its rim, brought back
    // into the caster's own units, is within the unit box (or circle) it stands on.
    const glm::mat4 toCaster = glm::inverse(c.caster.model);
    for (int i = 0; i < 32; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / 32;
      // The hidden pair holds fractions of the disc's two axes, so scaling the axes by it gives
      // the rim of the left-out ellipse.
      const glm::vec3 rim =
          s.centre + s.axisU * (s.hidden.x * std::cos(a)) + s.axisV * (s.hidden.y * std::sin(a));
      const glm::vec3 local(toCaster * glm::vec4(rim, 1));
      // A cylinder stands on a circle, so the distance from its axis counts. A box stands on a
      // square, so the larger of x and z does. Local y plays no part, as only the outline of the
      // base matters.
      if (c.caster.mesh == MeshShape::Cylinder)
        EXPECT_LT(glm::length(glm::vec2(local.x, local.z)), 0.5f * 0.98f) << c.what;
      else
        EXPECT_LT(std::max(std::abs(local.x), std::abs(local.z)), 0.5f) << c.what;
    }
    // And it is most of the base: the rest of the disc is the blob around it.
    EXPECT_GT(s.hidden.x * s.hidden.y, 0.2f) << c.what;
  }
}

}  // namespace
}  // namespace tw
