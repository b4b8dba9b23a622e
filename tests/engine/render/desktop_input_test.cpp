// The desktop's input fed into the models: the floating joystick, overlay presses, taps, keys,
// the pad, the pause and the simulated video's buttons. No window needed.
#include "engine/render/desktop_input.h"

#include <gtest/gtest.h>

#include "engine/input/input_state.h"
#include "engine/input/virtual_joystick.h"
#include "engine/render/ad_video_layout.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_service.h"
#include "engine/world/world.h"
#include "video_viewer.h"

namespace tw {
namespace {

constexpr double kFrame = 1.0 / 60;

class InputTest : public ::testing::Test {
 protected:
  InputTest() {
    stick = &world.createObject("Joystick").addComponent<VirtualJoystick>();
    stick->radius = 100;
    // A 200 x 80 button with its top-left corner at (100, 100) on the 1280 x 720 screen.
    buy = &button("Buy", {100, 100}, {200, 80});
    world.ensureService<InputState>().addTapListener([this] { ++taps; });
    world.step(kFrame);
  }

  UiButton& button(const char* name, glm::vec2 topLeft, glm::vec2 size) {
    GameObject& object = world.createObject(name);
    UiRect& rect = object.addComponent<UiRect>();
    rect.anchor = {0, 0};
    rect.pivot = {0, 0};
    rect.offset = topLeft;
    rect.size = size;
    object.addComponent<UiImage>();
    UiButton& b = object.addComponent<UiButton>();
    b.onClickCallbacks.push_back([this, name] { pressed.push_back(name); });
    return b;
  }

  void frame() {
    input.beginFrame(world);
    world.step(kFrame);
    input.endFrame(world);
  }

  World world;
  DesktopInput input;
  VirtualJoystick* stick = nullptr;
  UiButton* buy = nullptr;
  std::vector<std::string> pressed;
  int taps = 0;
};

TEST_F(InputTest, APressOnTheWorldIsAFloatingStickAndATap) {
  input.pointerDown(world, {640, 400});
  input.pointerMove(world, {720, 400});
  frame();
  EXPECT_TRUE(stick->isPressed());
  EXPECT_EQ(stick->pressCentre(), glm::vec2(640, 400));
  EXPECT_NEAR(stick->direction().x, 0.8f, 1e-5f);
  EXPECT_EQ(taps, 1);
  input.pointerMove(world, {640, 300});  // up the screen: up the stick
  EXPECT_NEAR(stick->direction().y, 1.0f, 1e-5f);
  input.pointerUp(world, {640, 300});
  EXPECT_FALSE(stick->isPressed());
  EXPECT_TRUE(pressed.empty());
}

TEST_F(InputTest, AButtonIsPressedWhenThePointerComesUpOnItAndNotWhenItSlidesOff) {
  input.pointerDown(world, {150, 120});
  EXPECT_FALSE(stick->isPressed());  // the overlay's, not the stick's
  EXPECT_TRUE(pressed.empty());
  input.pointerUp(world, {160, 130});
  EXPECT_EQ(pressed, std::vector<std::string>{"Buy"});

  input.pointerDown(world, {150, 120});
  input.pointerMove(world, {600, 500});
  input.pointerUp(world, {600, 500});
  EXPECT_EQ(pressed.size(), 1u);
  frame();
  EXPECT_EQ(taps, 2);  // both clicks were taps
}

// A hold control shows its "Held" panel from the pointer's press to its release; the release
// comes however the pointer lets go (up over the button, slid off, or lost with the window's
// focus), and a release without a press says nothing.
TEST_F(InputTest, AHeldButtonIsHeldFromThePressUntilThePointerLetsGoAnyWay) {
  GameObject& held = world.createObject("Held");
  held.addComponent<UiPanel>();
  held.setActive(false);
  buy->onPress = {{&held, "UiPanel", "Show", {}}};
  buy->onRelease = {{&held, "UiPanel", "Hide", {}}};
  struct Ending {
    const char* name;
    void (*end)(DesktopInput&, World&);
  };
  const Ending endings[] = {
      {"upOnTheButton",
       [](DesktopInput& in, World& w) {
         in.pointerUp(w, {160, 130});
       }},
      {"slidOff",
       [](DesktopInput& in, World& w) {
         in.pointerMove(w, {600, 500});
         in.pointerUp(w, {600, 500});
       }},
      {"focusLost", [](DesktopInput& in, World&) { in.cancelPointer(); }},
  };
  for (const Ending& ending : endings) {
    SCOPED_TRACE(ending.name);
    input.pointerDown(world, {150, 120});
    EXPECT_TRUE(held.activeSelf());
    EXPECT_TRUE(buy->isHeld());
    frame();
    EXPECT_TRUE(held.activeSelf()) << "still held a frame later";
    ending.end(input, world);
    EXPECT_FALSE(held.activeSelf());
    EXPECT_FALSE(buy->isHeld());
  }
  held.setActive(true);
  input.pointerUp(world, {160, 130});  // nothing is held: no release
  EXPECT_TRUE(held.activeSelf());
  // A press on the world holds no button.
  input.pointerDown(world, {640, 400});
  EXPECT_FALSE(buy->isHeld());
  input.pointerUp(world, {640, 400});
}

TEST_F(InputTest, ASmallButtonIsReachedWithin48PixelsButNeverThroughAnotherTarget) {
  button("Tiny", {600, 600}, {20, 20});  // scaled 1:1 on a 720 px tall screen
  input.pointerDown(world, {590, 597});  // outside its rect, within 48 px around its centre
  input.pointerUp(world, {590, 597});
  EXPECT_EQ(pressed, std::vector<std::string>{"Tiny"});
  input.pointerDown(world, {560, 560});  // beyond the reach: the stick's
  EXPECT_TRUE(stick->isPressed());
  input.pointerUp(world, {560, 560});
  // A panel with a background swallows what is behind it, reach or not.
  GameObject& panel = world.createObject("Panel");
  UiRect& rect = panel.addComponent<UiRect>();
  rect.anchor = rect.pivot = {0, 0};
  rect.offset = {560, 560};
  rect.size = {40, 40};
  panel.addComponent<UiPanel>().backgroundColor = {0, 0, 0, 0.5f};
  input.pointerDown(world, {590, 597});
  input.pointerUp(world, {590, 597});
  EXPECT_EQ(pressed.size(), 1u);
  EXPECT_EQ(buttonForPress(world, {585, 598}, 48), nullptr);
}

TEST_F(InputTest, KeysAndThePadSteerAndAKeyIsATapButNotWhileTyping) {
  input.keyDown(world, DesktopKey::Up, false);
  input.keyDown(world, DesktopKey::Right, false);
  input.keyDown(world, DesktopKey::Right, true);  // the system's repeat: not another tap
  frame();
  EXPECT_NEAR(stick->direction().x, 0.7071f, 1e-4f);
  EXPECT_NEAR(stick->direction().y, 0.7071f, 1e-4f);
  EXPECT_EQ(taps, 2);
  input.keyUp(DesktopKey::Up);
  input.keyUp(DesktopKey::Right);

  input.gamepadStick({0.1f, -0.15f});  // inside the dead zone
  frame();
  EXPECT_EQ(stick->direction(), glm::vec2(0.0f));
  input.gamepadStick({0, -1});  // pushed away: y points down on a pad
  frame();
  EXPECT_NEAR(stick->direction().y, 1.0f, 1e-5f);
  input.gamepadStick({0, 0});

  input.setTyping(true);
  input.keyDown(world, DesktopKey::Left, false);
  input.keyDown(world, DesktopKey::Space, false);
  frame();
  EXPECT_EQ(stick->direction(), glm::vec2(0.0f));
  EXPECT_EQ(taps, 2);
}

TEST_F(InputTest, EscPausesTheGameAndGivesBackTheTimeScaleTheGameWantsOnResume) {
  world.setTimeScale(0.5);
  input.keyDown(world, DesktopKey::Escape, false);
  EXPECT_TRUE(input.pause().paused());
  EXPECT_EQ(world.timeScale(), 0);
  input.pointerDown(world, {150, 120});
  input.pointerUp(world, {150, 120});
  input.keyDown(world, DesktopKey::Space, false);
  frame();
  EXPECT_TRUE(pressed.empty());
  EXPECT_EQ(taps, 0);
  EXPECT_FALSE(stick->isPressed());

  // The game changes its mind while paused (a video ended): that is what resume brings back.
  world.setTimeScale(1);
  frame();
  EXPECT_EQ(world.timeScale(), 0);
  input.keyDown(world, DesktopKey::Escape, false);
  EXPECT_FALSE(input.pause().paused());
  EXPECT_EQ(world.timeScale(), 1);
}

TEST_F(InputTest, WhileTheVideoPlaysOnlyItsButtonsTakePressesAndSkipEndsIt) {
  testing::VideoViewer viewer(world);
  viewer.ads().settings().skippableAfterSeconds = 1;
  viewer.start();
  for (int i = 0; i < 60 && !viewer.ads().isShowingVideo(); ++i) frame();
  ASSERT_TRUE(viewer.ads().isShowingVideo());
  frame();
  const AdVideoLayout layout = adVideoLayout(uiScreenSize(world));
  EXPECT_GE(layout.skipButton.size.x, 48);
  EXPECT_GE(layout.skipButton.size.y, 48);

  input.pointerDown(world, {150, 120});  // the HUD's button under the video
  input.pointerUp(world, {150, 120});
  input.keyDown(world, DesktopKey::Escape, false);  // no pause under the video
  EXPECT_FALSE(input.pause().paused());
  input.pointerDown(world, layout.skipButton.center());  // too early to skip
  input.pointerUp(world, layout.skipButton.center());
  frame();
  EXPECT_TRUE(pressed.empty());
  EXPECT_FALSE(stick->isPressed());
  EXPECT_EQ(viewer.clicks, 2);  // taps on the video itself, the early skip included
  EXPECT_FALSE(viewer.outcome);

  for (int i = 0; i < 60; ++i) frame();
  input.pointerDown(world, layout.skipButton.center());
  input.pointerUp(world, layout.skipButton.center());
  for (int i = 0; i < 3 && !viewer.outcome; ++i) frame();
  ASSERT_TRUE(viewer.outcome);
  EXPECT_EQ(*viewer.outcome, AdCompletion::Skipped);
  EXPECT_EQ(world.timeScale(), 1);
}

TEST_F(InputTest, F12AsksForOneScreenshotAndPlatformGarbageIsDropped) {
  input.keyDown(world, DesktopKey::F12, false);
  input.keyDown(world, DesktopKey::F12, true);
  EXPECT_TRUE(input.takeScreenshotRequest());
  EXPECT_FALSE(input.takeScreenshotRequest());
  input.pointerDown(world, {std::nanf(""), 10});
  input.gamepadStick({std::nanf(""), 0});
  frame();
  EXPECT_FALSE(stick->isPressed());
  EXPECT_EQ(stick->direction(), glm::vec2(0.0f));
}

}  // namespace
}  // namespace tw
