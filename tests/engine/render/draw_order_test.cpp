// The order a frame's meshes are drawn in: what stands on the floors before the floors, the
// nearest first, the highest floor first, and see-through meshes farthest first.
#include "engine/render/draw_order.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/render/sunlight.h"

namespace tw {
namespace {

struct Named {
  std::string name;
  DrawItem item;
};

DrawItem boxBetween(glm::vec3 min, glm::vec3 max) {
  DrawItem item;
  item.boundsMin = min;
  item.boundsMax = max;
  return item;
}

std::string orderOf(std::vector<Named>& scene, glm::vec3 eye, bool transparent) {
  std::vector<const DrawItem*> items;
  for (const Named& n : scene) items.push_back(&n.item);
  if (transparent)
    orderTransparent(items, eye);
  else
    orderOpaque(items, eye);
  std::string out;
  for (const DrawItem* item : items)
    for (const Named& n : scene)
      if (&n.item == item) out += (out.empty() ? "" : " ") + n.name;
  return out;
}

TEST(FloorLike, isWideFlatMeshesOnly) {
  struct Case {
    const char* what;
    glm::vec3 size;
    bool floor;
  };
  const Case cases[] = {{"ground", {36, 0.1f, 28}, true},          {"path", {30, 0.02f, 2}, true},
                        {"long wall", {0.1f, 1, 28}, false},       {"crate", {1, 1, 1}, false},
                        {"small mat", {1.5f, 0.02f, 1.5f}, false}, {"thick slab", {3, 1, 3}, false}};
  for (const Case& c : cases) EXPECT_EQ(isFloorLike(boxBetween(glm::vec3(0), c.size)), c.floor) << c.what;
}

TEST(Sheet, isABoxTenTimesWiderBothWaysThanThickAlongItsOwnAxes) {
  struct Case {
    const char* what;
    MeshShape mesh;
    glm::mat4 model;
    bool sheet;
  };
  const glm::mat4 upright = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1, 0, 0));
  const Case cases[] = {
      {"a mat", MeshShape::Box, glm::scale(glm::mat4(1.0f), {1.5f, 0.02f, 1.5f}), true},
      {"a pane stood up", MeshShape::Box, upright * glm::scale(glm::mat4(1.0f), {2, 0.05f, 1}), true},
      {"just too thick", MeshShape::Box, glm::scale(glm::mat4(1.0f), {1.5f, 0.16f, 1.5f}), false},
      {"a long thin rail", MeshShape::Box, glm::scale(glm::mat4(1.0f), {4, 0.1f, 0.1f}), false},
      {"a glass cube", MeshShape::Box, glm::mat4(1.0f), false},
      {"a flat cylinder", MeshShape::Cylinder, glm::scale(glm::mat4(1.0f), {1.5f, 0.02f, 1.5f}), false},
  };
  for (const Case& c : cases) {
    DrawItem item;
    item.mesh = c.mesh;
    item.model = c.model;
    EXPECT_EQ(isSheet(item), c.sheet) << c.what;
  }
}

TEST(DrawOrder, opaqueGoesNearestFirstAndFloorsLastHighestFirst) {
  std::vector<Named> scene = {
      {"ground", boxBetween({-18, -0.1f, -17}, {18, 0, 11})},
      {"far-crate", boxBetween({0, 0, 20}, {1, 1, 21})},
      {"area-floor", boxBetween({-14, 0, 2}, {-1, 0.04f, 7})},
      {"near-crate", boxBetween({0, 0, 2}, {1, 1, 3})},
      {"wall", boxBetween({-18, 0, -17}, {-17.9f, 1, 11})},
  };
  const glm::vec3 eye(0, 15, -10);
  EXPECT_EQ(orderOf(scene, eye, false), "near-crate wall far-crate area-floor ground");
}

TEST(DrawOrder, seeThroughGoesFarthestFirstAndTiesKeepTheSceneOrder) {
  std::vector<Named> scene = {
      {"near", boxBetween({0, 0, 0}, {1, 0.02f, 1})},
      {"tie-a", boxBetween({0, 0, 10}, {1, 0.02f, 11})},
      {"far", boxBetween({0, 0, 30}, {1, 0.02f, 31})},
      {"tie-b", boxBetween({0, 0, 10}, {1, 0.02f, 11})},
  };
  EXPECT_EQ(orderOf(scene, {0.5f, 5, -5}, true), "far tie-a tie-b near");
}

// Culling by the box of bounds: only what lies wholly beyond one side of the view is left out;
// a box that reaches into the view from outside still draws.
TEST(MayShow, leavesOutOnlyWhatLiesWhollyOutsideTheView) {
  const ViewSetup view = defaultViewSetup(16.0f / 9.0f);
  const glm::mat4 vp = view.viewProjection();
  auto boxAround = [](glm::vec3 centre, float half) { return boxBetween(centre - half, centre + half); };
  const glm::vec3 ahead = view.eye + view.forward * 10.0f;
  struct Case {
    const char* what;
    DrawItem item;
    bool shows;
  };
  const Case cases[] = {
      {"in front", boxAround(ahead, 0.5f), true},
      {"behind the eye", boxAround(view.eye - view.forward * 5.0f, 0.5f), false},
      {"far off to the right", boxAround(ahead + view.right * 100.0f, 0.5f), false},
      {"far above", boxAround(ahead + view.up * 100.0f, 0.5f), false},
      {"beyond the far plane", boxAround(view.eye + view.forward * 5000.0f, 1.0f), false},
      {"reaching in from the side", boxBetween(ahead - view.right * 0.1f, ahead + view.right * 100.0f + 0.5f),
       true},
      {"around the eye", boxAround(view.eye, 3.0f), true},
  };
  for (const Case& c : cases) EXPECT_EQ(mayShow(c.item, vp), c.shows) << c.what;
}

// The ground under a camera looking down at it: only an opaque, unturned face that reaches past
// every corner of the view saves the clearing; anything less leaves sky to show.
TEST(CoversView, onlyAnUnturnedOpaqueFaceUnderTheWholeViewCoversIt) {
  const ViewSetup view = defaultViewSetup(16.0f / 9.0f);
  auto ground = [](float halfSize) {
    DrawItem item;
    item.mesh = MeshShape::Box;
    item.model =
        glm::scale(glm::translate(glm::mat4(1.0f), {0, -0.05f, 0}), {2 * halfSize, 0.1f, 2 * halfSize});
    item.boundsMin = {-halfSize, -0.1f, -halfSize};
    item.boundsMax = {halfSize, 0, halfSize};
    item.color = {0.4f, 0.7f, 0.3f, 1};
    return item;
  };
  EXPECT_TRUE(coversView(ground(500), view));
  EXPECT_FALSE(coversView(ground(2), view)) << "a small floor leaves sky around it";

  DrawItem seeThrough = ground(500);
  seeThrough.transparent = true;
  EXPECT_FALSE(coversView(seeThrough, view));

  DrawItem turned = ground(500);
  turned.model = glm::rotate(turned.model, 0.3f, glm::vec3(0, 1, 0));
  EXPECT_FALSE(coversView(turned, view)) << "its box of bounds is bigger than its face";

  DrawItem sphere = ground(500);
  sphere.mesh = MeshShape::Sphere;
  EXPECT_FALSE(coversView(sphere, view));

  DrawItem above = ground(500);
  above.boundsMin.y = view.eye.y + 1;
  above.boundsMax.y = view.eye.y + 2;
  EXPECT_FALSE(coversView(above, view)) << "a ceiling over the eye is not the ground";

  // Looking up at the horizon: the upper corners never come down onto the ground.
  ViewSetup upward = view;
  upward.view = glm::lookAtLH(glm::vec3(0, 2, 0), glm::vec3(0, 3, 10), glm::vec3(0, 1, 0));
  upward.eye = {0, 2, 0};
  EXPECT_FALSE(coversView(ground(500), upward));
}

// The ground as the clear colour: only the highest face that fills the view, and only while all
// of it in view is nearer than the haze starts.
TEST(Backdrop, isTheHighestFaceFillingTheViewWhileItShowsUnhazed) {
  auto slab = [](float top, float half) {
    DrawItem item;
    item.mesh = MeshShape::Box;
    item.model = glm::scale(glm::translate(glm::mat4(1.0f), {0, top - 0.05f, 0}), {2 * half, 0.1f, 2 * half});
    item.boundsMin = {-half, top - 0.1f, -half};
    item.boundsMax = {half, top, half};
    item.color = {0.4f, 0.7f, 0.3f, 1};
    return item;
  };
  ViewSetup near = defaultViewSetup(16.0f / 9.0f);
  DrawList list;
  list.items = {slab(0, 300), slab(0.05f, 300), slab(0.2f, 2)};
  const DrawItem* found = findBackdrop(list, near);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found, &list.items[1]) << "the higher of the two that fill the view; the small one does not";

  // Far up above the same ground, the view's far corners lie deep in the haze.
  ViewSetup high = near;
  high.eye = {0, 80, -80};
  high.view = glm::lookAtLH(high.eye, glm::vec3(0), glm::vec3(0, 1, 0));
  high.forward = glm::normalize(-high.eye);
  ASSERT_TRUE(coversView(list.items[1], high));
  EXPECT_EQ(findBackdrop(list, high), nullptr);

  DrawList small;
  small.items = {slab(0, 2)};
  EXPECT_EQ(findBackdrop(small, near), nullptr);

  // Its colour is the lit shader's for a face looking straight up.
  const glm::vec3 colour = backdropColor(list.items[1]);
  EXPECT_GT(colour.g, colour.r);
  EXPECT_GT(colour.g, colour.b);
}

// A mesh drawn without haze only when every corner of its box lies nearer along the view than the
// haze starts: its farthest corner decides, whichever way the view looks.
TEST(Unhazed, isAMeshWhoseFarthestCornerIsNearerThanTheHazeStarts) {
  ViewSetup view = defaultViewSetup(16.0f / 9.0f);
  view.eye = {0, 0, 0};
  const float start = sunlight::kHazeStart;
  struct Case {
    const char* what;
    glm::vec3 forward;
    glm::vec3 min, max;
    bool unhazed;
  };
  const Case cases[] = {
      {"a crate close by", {0, 0, 1}, {-1, 0, 9}, {1, 2, 11}, true},
      {"a crate just short of the haze", {0, 0, 1}, {-1, 0, start - 2.1f}, {1, 2, start - 0.1f}, true},
      {"a long floor reaching into it", {0, 0, 1}, {-1, 0, 5}, {1, 0.1f, start + 1}, false},
      {"a crate deep in it", {0, 0, 1}, {-1, 0, 100}, {1, 2, 102}, false},
      {"behind the eye", {0, 0, 1}, {-1, 0, -300}, {1, 2, -298}, true},
      // Looking along the diagonal: the centre is nearer than the haze but a corner is not.
      {"wide across a diagonal view", glm::normalize(glm::vec3(1, 0, 1)), {20, 0, 20}, {40, 1, 40}, false},
      {"small on a diagonal view", glm::normalize(glm::vec3(1, 0, 1)), {20, 0, 20}, {21, 1, 21}, true},
  };
  for (const Case& c : cases) {
    view.forward = c.forward;
    EXPECT_EQ(isUnhazed(boxBetween(c.min, c.max), view), c.unhazed) << c.what;
  }
}

}  // namespace
}  // namespace tw
