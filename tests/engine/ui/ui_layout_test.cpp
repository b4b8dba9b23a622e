// Overlay layout and clicks: rects on several screens, draw order, what a click reaches, and the
// scripted ways to press.
#include <gtest/gtest.h>

#include "engine/platform/log.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_service.h"
#include "engine/ui/ui_text.h"
#include "ui_test_components.h"

namespace tw::testing {
namespace {

using Log = std::vector<std::string>;

// Offset and size are in reference pixels of a 1280x720 screen, with y growing downwards. The new
// rect is returned so that a caller can set a further field on it, as the stretched bar does with
// stretchWidth.
UiRect& placeRect(GameObject& o, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 offset, glm::vec2 size,
                  int order = 0) {
  UiRect& r = o.addComponent<UiRect>();
  r.anchor = anchor;
  r.pivot = pivot;
  r.offset = offset;
  r.size = size;
  r.order = order;
  return r;
}

struct RectCase {
  const char* name;
  glm::vec2 screen;
  glm::vec2 anchor, pivot, offset, size;
  glm::vec4 expected;  // min x, min y, width, height in screen pixels
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in a failure instead
// of the struct's raw bytes.
void PrintTo(const RectCase& c, std::ostream* os) { *os << c.name; }

struct RectLayout : ::testing::TestWithParam<RectCase> {};

// The scale is screen height / 720, and min = anchor * screen + offset * scale - pivot * size *
// scale. For cornerAtDouble the scale is 2, so x = 2560 - 20 - 200 = 2340 and y = 1440 - 20 - 80 =
// 1340.
TEST_P(RectLayout, placesTheRectFromItsAnchorScaledByScreenHeight) {
  const RectCase& c = GetParam();
  World world;
  GameObject& o = world.createObject("E");
  placeRect(o, c.anchor, c.pivot, c.offset, c.size);
  const ScreenRect r = screenRectOf(o, c.screen);
  // Exact comparison of floats works here because the scales 0, 0.5, 1 and 2 and the pivots 0, 0.5
  // and 1 are all exact in binary. A new case with, say, a 1080 pixel high screen may need a
  // tolerance.
  EXPECT_EQ(r.min, glm::vec2(c.expected.x, c.expected.y));
  EXPECT_EQ(r.size, glm::vec2(c.expected.z, c.expected.w));
}

constexpr glm::vec2 kRef{1280, 720}, kDouble{2560, 1440}, kWide{1600, 720}, kHalf{640, 360}, kNone{0, 0};
// The one-argument constructor fills both components. Each value serves as an anchor and as a
// pivot.
constexpr glm::vec2 kMid{0.5f}, kTL{0.0f}, kBR{1.0f};

// clang-format off
const RectCase kRectCases[] = {
    // name (corner: bottom right) screen, anchor, pivot, offset, size, expected
    {"centredAtRef",       kRef,    kMid, kMid, {0, 0},     {100, 100}, {590, 310, 100, 100}},
    {"topLeftAtRef",       kRef,    kTL,  kTL,  {10, 20},   {200, 50},  {10, 20, 200, 50}},
    {"cornerAtRef",        kRef,    kBR,  kBR,  {-10, -10}, {100, 40},  {1170, 670, 100, 40}},
    {"centredAtDouble",    kDouble, kMid, kMid, {0, 0},     {100, 100}, {1180, 620, 200, 200}},
    {"topLeftAtDouble",    kDouble, kTL,  kTL,  {10, 20},   {200, 50},  {20, 40, 400, 100}},
    {"cornerAtDouble",     kDouble, kBR,  kBR,  {-10, -10}, {100, 40},  {2340, 1340, 200, 80}},
    // A wider screen of the same height keeps the sizes and gives the anchors more room.
    {"centredOnAWide",     kWide,   kMid, kMid, {0, 0},     {100, 100}, {750, 310, 100, 100}},
    {"cornerOnAWide",      kWide,   kBR,  kBR,  {-10, -10}, {100, 40},  {1490, 670, 100, 40}},
    {"offsetAtHalf",       kHalf,   kMid, kTL,  {40, -20},  {100, 60},  {340, 170, 50, 30}},
    {"anEmptyScreen",      kNone,   kMid, kMid, {10, 10},   {100, 100}, {0, 0, 0, 0}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Overlay, RectLayout, ::testing::ValuesIn(kRectCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The child's anchor is taken in the parent's rect, not on the screen. At the reference size the
// label's x is 860 + 0.5 * 400 - 50 = 1010 and its y is 20 + 300 - 10 - 50 = 260.
TEST(Overlay, aChildIsPlacedInItsParentsRectOnEveryScreen) {
  World world;
  GameObject& panel = world.createObject("Panel");
  placeRect(panel, {1, 0}, {1, 0}, {-20, 20}, {400, 300});
  GameObject& label = world.createObject("Label", &panel);
  placeRect(label, {0.5f, 1}, {0.5f, 1}, {0, -10}, {100, 50});
  GameObject& fill = world.createObject("Fill", &label);  // no rect: covers its parent

  EXPECT_EQ(screenRectOf(panel, kRef), (ScreenRect{{860, 20}, {400, 300}}));
  EXPECT_EQ(screenRectOf(label, kRef), (ScreenRect{{1010, 260}, {100, 50}}));
  EXPECT_EQ(screenRectOf(fill, kRef), screenRectOf(label, kRef));
  EXPECT_EQ(screenRectOf(panel, kDouble), (ScreenRect{{1720, 40}, {800, 600}}));
  EXPECT_EQ(screenRectOf(label, kDouble), (ScreenRect{{2020, 520}, {200, 100}}));
}

// With stretchWidth, size.x is the total margin taken off the parent's width, and offset.x shifts
// the bar to split that margin. Here 16 + 96 = 112 and (16 - 96) / 2 = -40, so at 1280 the width
// is 1168 and the left edge is 640 - 40 - 584 = 16.
TEST(Overlay, aStretchedBarSpansEveryScreenWithinItsMarginsAndItsChildrenStayOnIt) {
  World world;
  GameObject& bar = world.createObject("TopBar");
  // 16 px from the left edge, 96 from the right (the button column), 64 tall.
  placeRect(bar, {0.5f, 0}, {0.5f, 0}, {-40, 16}, {112, 64}).stretchWidth = true;
  GameObject& right = world.createObject("Counter", &bar);
  placeRect(right, {1, 0.5f}, {1, 0.5f}, {0, 0}, {200, 60});
  struct Case {
    glm::vec2 screen;
    ScreenRect bar, counter;
  };
  const Case cases[] = {
      {kRef, {{16, 16}, {1168, 64}}, {{984, 18}, {200, 60}}},
      {{960, 720}, {{16, 16}, {848, 64}}, {{664, 18}, {200, 60}}},   // 4:3
      {kDouble, {{32, 32}, {2336, 128}}, {{1968, 36}, {400, 120}}},  // margins scale too
  };
  for (const Case& c : cases) {
    EXPECT_EQ(screenRectOf(bar, c.screen), c.bar) << c.screen.x;
    EXPECT_EQ(screenRectOf(right, c.screen), c.counter) << c.screen.x;
  }
  // A screen narrower than the margins leaves the bar no width rather than a negative one.
  EXPECT_EQ(screenRectOf(bar, {100, 720}).size.x, 0);
}

// Cover has no rect, so without fullScreen it would take the 100x100 area of Box.
TEST(Overlay, aFullScreenPanelCoversTheScreenWhateverItsParents) {
  World world;
  GameObject& box = world.createObject("Box");
  placeRect(box, kMid, kMid, {0, 0}, {100, 100});
  GameObject& cover = world.createObject("Cover", &box);
  cover.addComponent<UiPanel>().fullScreen = true;
  EXPECT_EQ(screenRectOf(cover, kWide), (ScreenRect{{0, 0}, kWide}));
}

// The scale works about the pivot: the centre stays at 640,360 while the size doubles, so min
// becomes 540,310. The child's offset and size double as well, which puts the icon at 540 + 2 * 10
// = 560.
TEST(Overlay, anObjectsScaleScalesItAndItsChildrenAboutItsPivot) {
  World world;
  GameObject& button = world.createObject("Button");
  placeRect(button, kMid, kMid, {0, 0}, {100, 50});
  GameObject& icon = world.createObject("Icon", &button);
  placeRect(icon, kTL, kTL, {10, 10}, {20, 20});
  button.setLocalScale(glm::vec3(2, 2, 1));
  EXPECT_EQ(screenRectOf(button, kRef), (ScreenRect{{540, 310}, {200, 100}}));
  EXPECT_EQ(screenRectOf(icon, kRef), (ScreenRect{{560, 330}, {40, 40}}));
  button.setLocalScale(glm::vec3(0));
  EXPECT_EQ(screenRectOf(button, kRef).size, glm::vec2(0));
}

// The first check runs before this test sets any size, so it reads the fallback.
TEST(Overlay, theDefaultScreenIsTheReferenceAndTheServiceSetsAnother) {
  World world;
  EXPECT_EQ(uiScreenSize(world), kRef);
  world.ensureService<UiService>().setScreenSize(kDouble);
  EXPECT_EQ(uiScreenSize(world), kDouble);
}

// Each test gets a new world, but the call log is a static shared by the whole program. SetUp
// therefore empties it, or names pressed in an earlier test would show up in the log comparisons.
struct ClickFixture : ::testing::Test {
  void SetUp() override {
    registerUiTestComponents();
    callLog().clear();
    board.addComponent<Switchboard>();
  }
  // A button of 200x100 reference pixels centred at `center` (reference pixels).
  UiButton& makeButton(const char* name, glm::vec2 center, GameObject* parent = nullptr, int order = 0) {
    GameObject& o = world.createObject(name, parent);
    // Anchoring at the top left with a centred pivot makes the offset the button's centre within
    // its parent: {640, 360} covers x 540..740 and y 310..410.
    placeRect(o, kTL, kMid, center, {200, 100}, order);
    UiButton& b = o.addComponent<UiButton>();
    // The callback keeps the pointer, not a copy of the text, so `name` must outlive the button.
    // String literals do.
    b.onClickCallbacks.push_back([name] { callLog().push_back(name); });
    return b;
  }
  GameObject& makeCover(const char* name, Color background) {
    GameObject& o = world.createObject(name);
    UiPanel& p = o.addComponent<UiPanel>();
    p.fullScreen = true;
    p.backgroundColor = background;
    return o;
  }
  // Must stay declared above board, whose initializer already uses the world.
  World world;
  GameObject& board = world.createObject("Board");
};

// First spans x 540..740 and Second 600..800, so 670 lies on both and 560 on First alone. The
// return value of uiClick tells whether a button was pressed, and only the topmost one is.
TEST_F(ClickFixture, aClickGoesToTheTopmostButtonUnderItAndOrderRanksSiblings) {
  UiButton& first = makeButton("First", {640, 360});
  UiButton& second = makeButton("Second", {700, 360});
  EXPECT_EQ(uiButtonAt(world, {670, 360}), &second);  // later in the tree draws on top
  EXPECT_EQ(uiButtonAt(world, {560, 360}), &first);
  EXPECT_EQ(uiButtonAt(world, {100, 100}), nullptr);
  first.gameObject().getComponent<UiRect>()->order = 1;
  EXPECT_EQ(uiButtonAt(world, {670, 360}), &first);
  EXPECT_TRUE(uiClick(world, {670, 360}));
  EXPECT_FALSE(uiClick(world, {100, 100}));
  EXPECT_EQ(callLog(), (Log{"First"}));
}

// Order ranks siblings only, so -3 under a parent with 5 still draws later. The child's centre
// {100, 50} is the middle of the 200x100 parent, which makes both cover 640,360.
TEST_F(ClickFixture, aChildDrawsOverItsParentWhateverItsOrder) {
  UiButton& parent = makeButton("Parent", {640, 360}, nullptr, 5);
  UiButton& child = makeButton("Child", {100, 50}, &parent.gameObject(), -3);
  const auto order = uiElementsInDrawOrder(world);
  // Fatal on purpose: the lines below index the list. Board is not in it, having nothing to draw.
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], &parent.gameObject());
  EXPECT_EQ(order[1], &child.gameObject());
  EXPECT_EQ(uiButtonAt(world, {640, 360}), &child);
}

TEST_F(ClickFixture, aClickOnAnImageOrTextInsideAButtonPressesTheButton) {
  UiButton& buy = makeButton("Buy", {640, 360});
  GameObject& icon = world.createObject("Icon", &buy.gameObject());
  icon.addComponent<UiImage>();
  world.createObject("Label", &buy.gameObject()).addComponent<UiText>().text = "Buy";
  // The hit is the image itself, not the button. The label comes later in the tree but text lets
  // the click through, and uiClick then finds the button among the parents of what was hit.
  EXPECT_EQ(uiHitTest(world, {640, 360}), &icon);
  EXPECT_TRUE(uiClick(world, {640, 360}));
  EXPECT_EQ(callLog(), (Log{"Buy"}));
}

// The popup has no button, so the click ends there and uiClick returns false even though something
// was hit. The log holds a single "Behind", from the click made after hide().
TEST_F(ClickFixture, anOpenPanelSwallowsClicksMeantForButtonsBehindIt) {
  makeButton("Behind", {640, 360});
  GameObject& cover = makeCover("Popup", {0, 0, 0, 0.5f});
  EXPECT_EQ(uiButtonAt(world, {640, 360}), nullptr);
  EXPECT_FALSE(uiClick(world, {640, 360}));
  cover.getComponent<UiPanel>()->hide();
  EXPECT_TRUE(uiClick(world, {640, 360}));
  EXPECT_EQ(callLog(), (Log{"Behind"}));
}

// Picture and Caption have no rects and so fill the full-screen panel. Neither the panel without a
// background nor the caption stops the click; the picture does, but only while it is both a
// raycast target and enabled.
TEST_F(ClickFixture, onlyRaycastTargetsCatchClicks) {
  UiButton& behind = makeButton("Behind", {640, 360});
  GameObject& over = world.createObject("Over");
  over.addComponent<UiPanel>().fullScreen = true;  // no background: draws nothing
  UiImage& picture = world.createObject("Picture", &over).addComponent<UiImage>();
  picture.raycastTarget = false;
  world.createObject("Caption", &over).addComponent<UiText>();
  EXPECT_EQ(uiButtonAt(world, {640, 360}), &behind);
  picture.raycastTarget = true;
  EXPECT_EQ(uiButtonAt(world, {640, 360}), nullptr);
  picture.setEnabled(false);
  EXPECT_EQ(uiButtonAt(world, {640, 360}), &behind);
}

// Front is created later at the same place, so it lies on top. A button that is not interactable
// still takes the hit and gives no result, while an inactive object is out of the way altogether.
TEST_F(ClickFixture, aButtonThatCannotBePressedOnTopBlocksTheOneBehind) {
  makeButton("Behind", {640, 360});
  UiButton& front = makeButton("Front", {640, 360});
  front.interactable = false;
  EXPECT_EQ(uiButtonAt(world, {640, 360}), nullptr);
  front.gameObject().setActive(false);
  EXPECT_NE(uiButtonAt(world, {640, 360}), nullptr);
}

TEST_F(ClickFixture, clicksFollowTheScreenSize) {
  UiButton& corner = makeButton("Corner", {100, 50});  // 0..200 x 0..100 reference pixels
  world.ensureService<UiService>().setScreenSize(kDouble);
  // Points are in screen pixels. At twice the reference size the button covers 0..400 x 0..200, so
  // x 390 is inside and 410 is outside.
  EXPECT_EQ(uiButtonAt(world, {390, 190}), &corner);
  EXPECT_EQ(uiButtonAt(world, {410, 190}), nullptr);
}

// The field covers x 490..790 and y 330..390. Lookups go by type: the same point yields the field
// for typing but no button.
TEST_F(ClickFixture, anInputFieldUnderTheClickIsFoundForTyping) {
  GameObject& o = world.createObject("Amount");
  placeRect(o, kMid, kMid, {0, 0}, {300, 60});
  UiInputField& field = o.addComponent<UiInputField>();
  EXPECT_EQ(uiInputFieldAt(world, {640, 360}), &field);
  EXPECT_EQ(uiButtonAt(world, {640, 360}), nullptr);
  field.interactable = false;
  EXPECT_EQ(uiInputFieldAt(world, {640, 360}), nullptr);
}

// Pressing by path needs no screen position. Both failures return false, and the warning tells a
// missing object from an object without a button.
TEST_F(ClickFixture, pressingByPathPressesOrWarnsWhatIsMissing) {
  GameObject& shop = world.createObject("Shop");
  makeButton("Buy", {640, 360}, &shop);
  EXPECT_TRUE(pressUiButton(world, "Shop/Buy"));
  EXPECT_EQ(callLog(), (Log{"Buy"}));
  // Created after the successful press, so the text it holds comes from the two failing ones.
  LogCapture log;
  EXPECT_FALSE(pressUiButton(world, "Shop/Sell"));
  EXPECT_TRUE(log.contains("no object at \"Shop/Sell\"")) << log.text();
  EXPECT_FALSE(pressUiButton(world, "Shop"));
  EXPECT_TRUE(log.contains("\"Shop\" has no UiButton")) << log.text();
}

// The topmost shown full-screen panel is picked first and its button looked at second. A modal
// without a button thus gives null instead of falling back to the start panel beneath it.
TEST_F(ClickFixture, theFullScreenButtonIsTheOneOnTheTopmostShownFullScreenPanel) {
  EXPECT_EQ(shownFullScreenButton(world), nullptr);
  GameObject& start = makeCover("StartPanel", {0, 0, 0, 0});
  UiButton& tap = start.addComponent<UiButton>();
  EXPECT_EQ(shownFullScreenButton(world), &tap);
  EXPECT_EQ(uiButtonAt(world, {5, 715}), &tap);  // anywhere on the screen
  GameObject& modal = makeCover("Modal", {0, 0, 0, 0.8f});
  EXPECT_EQ(shownFullScreenButton(world), nullptr);  // covered by a panel without a button
  // Each cause is undone before the next one is tried, so every null below has one reason: first
  // the button that cannot be pressed, then the hidden panel.
  modal.setActive(false);
  tap.interactable = false;
  EXPECT_EQ(shownFullScreenButton(world), nullptr);
  tap.interactable = true;
  start.getComponent<UiPanel>()->hide();
  EXPECT_EQ(shownFullScreenButton(world), nullptr);
}

}  // namespace
}  // namespace tw::testing
