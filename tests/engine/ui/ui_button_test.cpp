// Buttons: what a press runs, when it runs nothing, and how bad bindings are reported.
#include "engine/ui/ui_button.h"

#include <gtest/gtest.h>

#include "engine/platform/log.h"
#include "engine/ui/ui_panel.h"
#include "ui_test_components.h"

namespace tw::testing {
namespace {

using Log = std::vector<std::string>;

// Builds a world with a button under a panel and a Switchboard on a separate Board object, then
// presses or holds the button and reads what ran from a shared call log. The log outlives a single
// test, so SetUp clears it, and tests that act in several rounds clear it in between. The two
// parameterized suites reuse this set-up and let each row change it through a function pointer.
// Members are initialised in the order they are declared, so world has to stay first and panel
// ahead of buttonObject.
struct ButtonFixture : ::testing::Test {
  void SetUp() override {
    // Runs before each test, so it has to bear repeated calls within one process.
    registerUiTestComponents();
    callLog().clear();
    board.addComponent<Switchboard>();
  }
  World world;
  GameObject& panel = world.createObject("Panel");
  GameObject& buttonObject = world.createObject("Buy", &panel);
  UiButton& button = buttonObject.addComponent<UiButton>();
  GameObject& board = world.createObject("Board");
};

TEST_F(ButtonFixture, aPressRunsTheBindingsInOrderWithTheirArgumentsThenTheCallbacks) {
  button.onClick = {bind(&board, "Switchboard", "Ping"), bind(&board, "Switchboard", "TakeInt", 3),
                    bind(&board, "Switchboard", "TakeFloat", 2.5),
                    bind(&board, "Switchboard", "TakeText", "hi"),
                    bind(&board, "Switchboard", "TakeFlag", true)};
  button.onClickCallbacks.push_back([] { callLog().push_back("callback"); });
  EXPECT_TRUE(button.press());
  // Comparing the whole list checks content and order together: five bindings as they stand in
  // onClick, then the callback. The log writes floats with six decimals, so 2.5 appears as
  // 2.500000.
  EXPECT_EQ(callLog(), (Log{"Board.Ping", "Board.TakeInt 3", "Board.TakeFloat 2.500000", "Board.TakeText hi",
                            "Board.TakeFlag true", "callback"}));
}

struct BlockedCase {
  const char* name;
  // The lambdas in the table capture nothing, which lets them convert to this plain pointer; what
  // they change they reach through the fixture argument.
  void (*block)(ButtonFixture&);
};
void PrintTo(const BlockedCase& c, std::ostream* os) { *os << c.name; }

// Joins an existing fixture with a parameter. TestWithParam would not do here, since it brings a
// second ::testing::Test base of its own.
struct BlockedButton : ButtonFixture, ::testing::WithParamInterface<BlockedCase> {};

TEST_P(BlockedButton, runsNothingAndSaysSo) {
  button.onClick = {bind(&board, "Switchboard", "Ping")};
  button.onClickCallbacks.push_back([] { callLog().push_back("callback"); });
  // Applied after the binding and the callback are in place, so an empty log is due to the block
  // and not to a button with nothing to run.
  GetParam().block(*this);
  EXPECT_FALSE(button.canPress());
  EXPECT_FALSE(button.press());
  EXPECT_TRUE(callLog().empty());
}

// The rows cover the button's own flag, its object, its parent and the component's enabled state.
// With panelHidden the button's object itself stays active, so that row shows that a hidden
// ancestor is enough to block a press.
INSTANTIATE_TEST_SUITE_P(
    Buttons, BlockedButton,
    ::testing::Values(BlockedCase{"notInteractable", [](ButtonFixture& f) { f.button.interactable = false; }},
                      BlockedCase{"ownObjectHidden",
                                  [](ButtonFixture& f) { f.buttonObject.setActive(false); }},
                      BlockedCase{"panelHidden", [](ButtonFixture& f) { f.panel.setActive(false); }},
                      BlockedCase{"componentDisabled", [](ButtonFixture& f) { f.button.setEnabled(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadBindingCase {
  const char* name;
  // Gets the fixture so that a row can bind to its objects or, as targetDestroyed does, create and
  // destroy one of its own.
  UiBinding (*make)(ButtonFixture&);
  const char* warning;
};
void PrintTo(const BadBindingCase& c, std::ostream* os) { *os << c.name; }

struct BadBinding : ButtonFixture, ::testing::WithParamInterface<BadBindingCase> {};

TEST_P(BadBinding, warnsAndTheOtherBindingsStillRun) {
  const UiBinding bad = GetParam().make(*this);
  // The bad item stands between two Pings, so the log shows that the items before and after it
  // both run. Items are counted from 0, which makes it item 1 in the warning.
  button.onClick = {bind(&board, "Switchboard", "Ping"), bad, bind(&board, "Switchboard", "Ping")};
  world.step(1.0 / 60);  // a destroyed target is gone after its frame
  LogCapture log;
  EXPECT_TRUE(button.press());
  EXPECT_EQ(callLog(), (Log{"Board.Ping", "Board.Ping"}));
  EXPECT_TRUE(log.contains("button \"Panel/Buy\": onClick item 1: ")) << log.text();
  EXPECT_TRUE(log.contains(GetParam().warning)) << log.text();
}

// Arguments appear in the warnings in their JSON form: the text three is quoted, the number 5 is
// not. Neither direction is converted: a text is not read as a number and a number is not turned
// into a text.
INSTANTIATE_TEST_SUITE_P(
    Buttons, BadBinding,
    ::testing::Values(
        BadBindingCase{"targetDestroyed",
                       [](ButtonFixture& f) {
                         GameObject& gone = f.world.createObject("Gone");
                         gone.addComponent<Switchboard>();
                         f.world.destroy(gone);
                         // The object lasts until its frame is stepped, so it can still be bound
                         // here. The test steps the world before it presses, and by then the
                         // binding has outlived its target.
                         return bind(&gone, "Switchboard", "Ping");
                       },
                       "the target object is missing"},
        BadBindingCase{"noTargetAtAll", [](ButtonFixture&) { return bind(nullptr, "Switchboard", "Ping"); },
                       "the target object is missing"},
        BadBindingCase{"targetLacksTheComponent",
                       [](ButtonFixture& f) { return bind(&f.panel, "Switchboard", "Ping"); },
                       "\"Panel\" has no Switchboard"},
        BadBindingCase{"unknownMethod",
                       [](ButtonFixture& f) { return bind(&f.board, "Switchboard", "Pong"); },
                       "Switchboard has no method \"Pong\""},
        BadBindingCase{"missingArgument",
                       [](ButtonFixture& f) { return bind(&f.board, "Switchboard", "TakeInt"); },
                       "Switchboard.TakeInt needs an argument"},
        BadBindingCase{"textForAWholeNumber",
                       [](ButtonFixture& f) { return bind(&f.board, "Switchboard", "TakeInt", "three"); },
                       "Switchboard.TakeInt cannot take the argument \"three\""},
        BadBindingCase{"numberForAText",
                       [](ButtonFixture& f) { return bind(&f.board, "Switchboard", "TakeText", 5); },
                       "Switchboard.TakeText cannot take the argument 5"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonFixture, aBindingThatHidesTheButtonsPanelDoesNotStopTheRestOfThePress) {
  panel.addComponent<UiPanel>();
  // Hide runs first and makes the button's parent inactive, which by itself would block a press.
  // Ping still runs, so whether the button can be pressed is settled at the start and not asked
  // again before each binding.
  button.onClick = {bind(&panel, "UiPanel", "Hide"), bind(&board, "Switchboard", "Ping")};
  EXPECT_TRUE(button.press());
  EXPECT_EQ(callLog(), (Log{"Board.Ping"}));
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_FALSE(button.press());  // hidden now
}

TEST_F(ButtonFixture, aButtonPressedFromInsideItsOwnPressIsRefusedNotLooped) {
  // Gives PressButton its target, so the first binding calls press while the outer press is still
  // running.
  board.getComponent<Switchboard>()->button = &button;
  button.onClick = {bind(&board, "Switchboard", "PressButton"), bind(&board, "Switchboard", "Ping")};
  LogCapture log;
  EXPECT_TRUE(button.press());
  // The nested press adds nothing: each entry appears once, and Ping still runs after the binding
  // that tried to re-enter.
  EXPECT_EQ(callLog(), (Log{"Board.PressButton", "Board.Ping"}));
  EXPECT_TRUE(log.contains("pressed again from inside its own press")) << log.text();
  callLog().clear();
  EXPECT_TRUE(button.press());  // the guard is released after the press
  EXPECT_EQ(callLog().size(), 2u);
}

TEST_F(ButtonFixture, aCallbackThatEditsTheBindingsTakesEffectFromTheNextPress) {
  button.onClick = {bind(&board, "Switchboard", "Ping")};
  button.onClickCallbacks.push_back([this] { button.onClick.clear(); });
  // This callback empties the very list it is stored in. Press therefore has to keep the functions
  // it is running alive apart from the member, for example by walking a copy; otherwise the
  // closure would be destroyed in the middle of its own call.
  button.onClickCallbacks.push_back([this] { button.onClickCallbacks.clear(); });
  EXPECT_TRUE(button.press());
  EXPECT_EQ(callLog(), (Log{"Board.Ping"}));
  EXPECT_TRUE(button.onClick.empty());
}

TEST_F(ButtonFixture, checkContentReportsEveryBindingThatCannotRun) {
  button.onClick = {bind(&board, "Switchboard", "Ping"),         // fine
                    bind(nullptr, "Switchboard", "Ping"),        // 1
                    bind(&board, "NoSuchType", "Ping"),          // 2
                    bind(&panel, "Switchboard", "Ping"),         // 3
                    bind(&board, "Switchboard", "Pong"),         // 4
                    bind(&board, "Switchboard", "TakeInt"),      // 5
                    bind(&board, "Switchboard", "Ping", 1),      // 6
                    bind(&board, "Switchboard", "TakeInt", 2)};  // fine
  std::vector<std::string> problems;
  button.checkContent(problems);
  // Items 0 and 7 give no entry. Item 6 names an existing method and lacks nothing; it is listed
  // because its argument would go unused.
  EXPECT_EQ(problems,
            (Log{"onClick item 1: no target object", "onClick item 2: unknown component type \"NoSuchType\"",
                 "onClick item 3: \"Panel\" has no Switchboard",
                 "onClick item 4: Switchboard has no method \"Pong\"",
                 "onClick item 5: Switchboard.TakeInt needs an argument",
                 "onClick item 6: Switchboard.Ping takes no argument; 1 is not used"}));
}

TEST_F(ButtonFixture, aCopyCallsTheCopyOfATargetInsideItAndTheSameObjectOutsideIt) {
  GameObject& inner = world.createObject("Inner", &buttonObject);
  inner.addComponent<Switchboard>();
  // One target lies inside the object that is copied and one outside it, which is the difference
  // under test.
  button.onClick = {bind(&inner, "Switchboard", "Ping"), bind(&board, "Switchboard", "Ping")};
  GameObject& copy = world.instantiate(buttonObject);
  copy.setName("Copy");
  const UiButton& copied = *copy.getComponent<UiButton>();
  // An ASSERT, since indexing a shorter list below would be out of bounds.
  ASSERT_EQ(copied.onClick.size(), 2u);
  // A target inside the copied tree has to be redirected. If the copy kept pointing at inner,
  // pressing it would act on the original's child.
  EXPECT_EQ(copied.onClick[0].target.get(), copy.findChild("Inner"));
  EXPECT_EQ(copied.onClick[1].target.get(), &board);
  EXPECT_EQ(copied.onClick[0].method, "Ping");
  copy.getComponent<UiButton>()->press();
  // The log cannot tell the two Inner objects apart, since it shows just their common name; the
  // pointer checks above do that.
  EXPECT_EQ(callLog(), (Log{"Inner.Ping", "Board.Ping"}));
}

// A hold: the press runs once however often the pointer comes down again while held, the release
// runs once, and only a hold that began can end.
TEST_F(ButtonFixture, aHoldRunsItsPressOnceAndItsReleaseOnceAndAClickNeither) {
  // Each list leaves its own mark in the log: 1 for onPress, 2 for onRelease and Ping for onClick.
  button.onPress = {bind(&board, "Switchboard", "TakeInt", 1)};
  button.onRelease = {bind(&board, "Switchboard", "TakeInt", 2)};
  button.onClick = {bind(&board, "Switchboard", "Ping")};
  button.endHold();
  EXPECT_TRUE(callLog().empty()) << "a release without a press";
  EXPECT_TRUE(button.beginHold());
  EXPECT_FALSE(button.beginHold());
  EXPECT_TRUE(button.isHeld());
  button.endHold();
  button.endHold();
  EXPECT_FALSE(button.isHeld());
  button.press();
  // The entries 1 and 2 appear once although beginHold and endHold were each called repeatedly.
  // Ping comes from press, which runs neither of the hold lists.
  EXPECT_EQ(callLog(), (Log{"Board.TakeInt 1", "Board.TakeInt 2", "Board.Ping"}));
}

// A held button that goes away is let go at once, so the work its press began is told to stop;
// one that cannot be pressed cannot be held either.
TEST_F(ButtonFixture, aHeldButtonThatIsHiddenOrDisabledIsLetGoAndABlockedOneIsNeverHeld) {
  button.onPress = {bind(&board, "Switchboard", "TakeInt", 1)};
  button.onRelease = {bind(&board, "Switchboard", "TakeInt", 2)};
  // Each row works as a switch: false takes the button away and true brings it back, so the same
  // button serves both rounds.
  const std::pair<const char*, void (*)(ButtonFixture&, bool)> goings[] = {
      {"panelHidden", [](ButtonFixture& f, bool on) { f.panel.setActive(on); }},
      {"componentDisabled", [](ButtonFixture& f, bool on) { f.button.setEnabled(on); }},
  };
  for (const auto& [name, set] : goings) {
    SCOPED_TRACE(name);
    callLog().clear();
    ASSERT_TRUE(button.beginHold());
    set(*this, false);
    // Nothing called endHold or stepped the world. Taking the button away ended the hold and ran
    // onRelease before the call above returned.
    EXPECT_FALSE(button.isHeld());
    EXPECT_EQ(callLog(), (Log{"Board.TakeInt 1", "Board.TakeInt 2"}));
    EXPECT_FALSE(button.beginHold());
    set(*this, true);
  }
  callLog().clear();
  // Set while no hold is running, so this covers the refusal to begin a hold and not the release
  // of a running one.
  button.interactable = false;
  EXPECT_FALSE(button.beginHold());
  EXPECT_FALSE(button.isHeld());
  EXPECT_TRUE(callLog().empty());
}

TEST_F(ButtonFixture, theHoldBindingsAreCheckedAndCopiedLikeTheClickOnes) {
  GameObject& inner = world.createObject("Inner", &buttonObject);
  inner.addComponent<Switchboard>();
  button.onPress = {bind(&inner, "Switchboard", "Ping")};
  button.onRelease = {bind(&board, "Switchboard", "Pong")};
  std::vector<std::string> problems;
  button.checkContent(problems);
  // The binding in onPress is fine and gives no entry. The message starts with the name of the
  // list, since an item number alone would not say which of the button's lists is meant.
  EXPECT_EQ(problems, (Log{"onRelease item 0: Switchboard has no method \"Pong\""}));
  GameObject& copy = world.instantiate(buttonObject);
  const UiButton& copied = *copy.getComponent<UiButton>();
  ASSERT_EQ(copied.onPress.size(), 1u);
  // Held down, the copy has to act on its own Inner, just as with the click bindings.
  EXPECT_EQ(copied.onPress[0].target.get(), copy.findChild("Inner"));
}

}  // namespace
}  // namespace tw::testing
