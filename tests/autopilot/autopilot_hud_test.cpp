// The autopilot's thumb holding a press-and-hold control: only where a player's thumb could,
// lifted again by its release, and found by what its press does.
#include "autopilot/autopilot_hud.h"

#include <gtest/gtest.h>

#include "engine/ui/ui_button.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_rect.h"
#include "engine/world/world.h"

namespace tw {
namespace {

struct HudHandsHold : ::testing::Test {
  HudHandsHold() {
    GameObject& o = world.createObject("Hold");
    UiRect& rect = o.addComponent<UiRect>();
    rect.size = {200, 100};
    button = &o.addComponent<UiButton>();
    lamp.addComponent<UiPanel>();
    lamp.setActive(false);
    button->onPress = {{&lamp, "UiPanel", "Show", {}}};
    button->onRelease = {{&lamp, "UiPanel", "Hide", {}}};
    world.step(1.0 / 60);
  }
  World world;
  GameObject& lamp = world.createObject("Lamp");
  UiButton* button = nullptr;
  HudHands hands{world};
};

TEST_F(HudHandsHold, holdsAButtonOnTopUntilReleasedAndNoneBehindAPanel) {
  EXPECT_TRUE(hands.hold(button));
  EXPECT_TRUE(lamp.activeSelf());
  EXPECT_FALSE(hands.hold(button)) << "already held";
  hands.release(button);
  EXPECT_FALSE(lamp.activeSelf());

  // An open panel with a background over the button: out of the thumb's reach.
  GameObject& cover = world.createObject("Cover");
  cover.addComponent<UiRect>().size = {400, 300};
  cover.addComponent<UiPanel>().backgroundColor = {0, 0, 0, 1};
  EXPECT_FALSE(hands.hold(button));
  EXPECT_FALSE(lamp.activeSelf());
  hands.release(nullptr);
}

// A held control is found by what its press does, as a clicked button by what its click does.
TEST_F(HudHandsHold, aControlIsFoundByItsPressBindingAndTheTargetItNames) {
  GameObject& other = world.createObject("Other");
  EXPECT_EQ(HudHands::findBoundButton(button->gameObject(), "UiPanel", "Show"), button);
  EXPECT_EQ(HudHands::findBoundButton(button->gameObject(), "UiPanel", "Show", &lamp), button);
  EXPECT_EQ(HudHands::findBoundButton(button->gameObject(), "UiPanel", "Show", &other), nullptr);
  EXPECT_EQ(HudHands::findBoundButton(button->gameObject(), "UiPanel", "Close"), nullptr);
}

}  // namespace
}  // namespace tw
