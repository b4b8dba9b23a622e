// Cameras: which one is the main camera, the order they are drawn in, and what the checker says.
#include "engine/visual/camera_view.h"

#include <gtest/gtest.h>

#include "engine/world/world.h"

namespace tw::testing {
namespace {

// Objects are created in list order and the parent is looked up among those already made, so a
// parent must be listed before its children.
struct CameraSetup {
  const char* name;
  bool active;
  bool enabled;
  int depth;
  const char* parent;  // null: a root
};

// `main` and `drawOrder` hold paths from the root, such as "Station/Cam", not bare object names.
struct MainCameraCase {
  const char* name;
  std::vector<CameraSetup> cameras;
  const char* main;  // null: none
  std::vector<std::string> drawOrder;
};
void PrintTo(const MainCameraCase& c, std::ostream* os) { *os << c.name; }

struct MainCamera : ::testing::TestWithParam<MainCameraCase> {};

// The main camera is the first shown one in a depth-first walk of the tree, whatever its depth
// value. Drawing goes from low depth to high: with Level 0, Station 5 and Station/Cam -1, the main
// camera is Level but Station/Cam is drawn first.
TEST_P(MainCamera, isTheFirstShownCameraInTreeOrder) {
  World world;
  for (const CameraSetup& s : GetParam().cameras) {
    GameObject& o = world.createObject(s.name, s.parent ? world.find(s.parent) : nullptr);
    CameraView& c = o.addComponent<CameraView>();
    c.depth = s.depth;
    // Enabled concerns this component alone, while active also reaches the children. Under the
    // disabled camera A, Inner still becomes the main camera; under the inactive Station, Cam is
    // hidden.
    c.setEnabled(s.enabled);
    o.setActive(s.active);
  }
  CameraView* main = mainCamera(world);
  // A null `main` must not reach the string comparison. The "none" in that comparison turns an
  // unexpectedly missing camera into a readable failure instead of a null dereference.
  if (GetParam().main)
    EXPECT_EQ(main ? main->gameObject().path() : "none", GetParam().main);
  else
    EXPECT_EQ(main, nullptr);
  std::vector<std::string> order;
  for (CameraView* c : camerasInDrawOrder(world)) order.push_back(c->gameObject().path());
  EXPECT_EQ(order, GetParam().drawOrder);
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, MainCamera,
    ::testing::Values(MainCameraCase{"none", {}, nullptr, {}},
                      MainCameraCase{"theOnlyOne", {{"Main", true, true, 0, nullptr}}, "Main", {"Main"}},
                      MainCameraCase{"aHiddenOneIsSkipped",
                                     {{"Main", false, true, 0, nullptr}, {"Close", true, true, 0, nullptr}},
                                     "Close",
                                     {"Close"}},
                      MainCameraCase{"aDisabledOneIsSkipped",
                                     {{"Main", true, false, 0, nullptr}, {"Close", true, true, 0, nullptr}},
                                     "Close",
                                     {"Close"}},
                      MainCameraCase{"treeOrderNotDepthPicksTheMain",
                                     {{"Level", true, true, 0, nullptr},
                                      {"Station", true, true, 5, nullptr},
                                      {"Cam", true, true, -1, "Station"}},
                                     "Level",
                                     {"Station/Cam", "Level", "Station"}},
                      MainCameraCase{"aCameraUnderAHiddenParentIsHidden",
                                     {{"Station", false, true, 0, nullptr},
                                      {"Cam", true, true, 0, "Station"},
                                      {"Main", true, true, 0, nullptr}},
                                     "Main",
                                     {"Main"}},
                      MainCameraCase{"depthFirstBeforeTheNextRoot",
                                     {{"A", true, false, 0, nullptr},
                                      {"Inner", true, true, 0, "A"},
                                      {"B", true, true, 0, nullptr}},
                                     "A/Inner",
                                     {"A/Inner", "B"}}),
    [](const auto& info) { return std::string(info.param.name); });

// With a single camera in the world, hiding it leaves no main camera at all.
TEST(CameraView, showAndHideSwitchItsObject) {
  World world;
  CameraView& cam = world.createObject("Cam").addComponent<CameraView>();
  cam.hide();
  EXPECT_FALSE(cam.isShown());
  EXPECT_EQ(mainCamera(world), nullptr);
  cam.show();
  EXPECT_TRUE(cam.isShown());
  EXPECT_EQ(mainCamera(world), &cam);
}

TEST(CameraView, checkContentReportsAProjectionThatCannotBeDrawn) {
  World world;
  CameraView& cam = world.createObject("Cam").addComponent<CameraView>();
  std::vector<std::string> problems;
  // A newly added camera has to pass with its default values.
  cam.checkContent(problems);
  EXPECT_TRUE(problems.empty());
  // Both bounds are exclusive, so 0 and 180 already fail. One call reports both problems, near and
  // far first.
  cam.near = 0;
  cam.fieldOfView = 180;
  cam.checkContent(problems);
  EXPECT_EQ(problems, (std::vector<std::string>{"needs 0 < near < far",
                                                "fieldOfView must be between 0 and 180 degrees"}));
  // Emptied so that the next comparison sees only the messages of the third call.
  problems.clear();
  cam.near = 1;
  // fieldOfView is still 180 here, yet it is not reported: an orthographic camera is checked by
  // its orthoSize instead.
  cam.orthographic = true;
  cam.orthoSize = 0;
  cam.checkContent(problems);
  EXPECT_EQ(problems, (std::vector<std::string>{"orthoSize must be above 0"}));
}

}  // namespace
}  // namespace tw::testing
