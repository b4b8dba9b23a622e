// The overlay in content: bindings read from a scene, their loading errors and what the
// checker reports before anyone plays.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/scene_loader.h"
#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_service.h"
#include "ui_test_components.h"

namespace tw::testing {
namespace {

using Log = std::vector<std::string>;

// Follows UI bindings from scene JSON to the calls they make: scenes are loaded into a world, then
// a button is pressed or a field is typed into, and the shared call log shows what ran. Malformed
// bindings make the load throw, with the problems collected in the exception, while the checker
// returns its findings as a list of strings. Single bindings are also converted directly through
// FieldTraits, with small local resolvers in place of a scene's object lookup.
const std::filesystem::path kContent = std::filesystem::path(TW_SOURCE_DIR) / "tests/engine/ui/content";

struct ContentFixture : ::testing::Test {
  void SetUp() override {
    registerUiTestComponents();
    callLog().clear();
  }
  // For lists that may hold several problems: one entry containing the part is enough, wherever it
  // stands.
  bool anyProblemContains(const std::vector<std::string>& problems, const std::string& part) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.find(part) != std::string::npos; });
  }
  World world;
  SceneLoader loader{kContent};
};

TEST_F(ContentFixture, aTapToStartPanelFromContentHidesItselfAndCallsTheGame) {
  loader.load(world, "scenes/hud.json");
  world.step(1.0 / 60);
  UiButton* tap = shownFullScreenButton(world);
  ASSERT_NE(tap, nullptr);
  EXPECT_EQ(&tap->gameObject(), world.find("Canvas/StartPanel"));
  EXPECT_TRUE(pressUiButton(world, "Canvas/StartPanel"));
  EXPECT_EQ(callLog(), (Log{"Hud.TakeInt 2"}));
  EXPECT_FALSE(world.find("Canvas/StartPanel")->activeSelf());
  // With its panel hidden the button no longer counts as shown, so the search gives null and not
  // the hidden button.
  EXPECT_EQ(shownFullScreenButton(world), nullptr);
}

TEST_F(ContentFixture, anInputFieldFromContentFiltersAndTellsItsBinding) {
  loader.load(world, "scenes/hud.json");
  world.find("Canvas/StartPanel")->setActive(false);  // it covers the field
  UiInputField* field = uiInputFieldAt(world, {640, 360});
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(field->setTextFromUser("12x345678901"));
  // Dropping the x leaves eleven digits, 12345678901, of which nine are kept. The limit thus
  // counts kept characters: if the x used up a place, only eight digits would remain.
  EXPECT_EQ(field->text, "123456789");
  EXPECT_EQ(callLog(), (Log{"Hud.TakeText 123456789"}));
}

TEST_F(ContentFixture, badBindingsAreLoadingErrorsNamingTheFieldAndTheItem) {
  try {
    loader.load(world, "scenes/broken.json");
    FAIL() << "the scene should not load";
  } catch (const SceneError& e) {
    // One load reports the button's error and the input field's error together, so loading does
    // not stop at the first bad component.
    const auto& p = e.problems();
    EXPECT_TRUE(anyProblemContains(p,
                                   "scenes/broken.json: Button: UiButton.onClick: item 0: unknown key "
                                   "\"args\" in a binding"))
        << e.what();
    EXPECT_TRUE(anyProblemContains(p, "UiInputField.contentType: unknown value \"Numbers\"")) << e.what();
  }
  // Each bad item on its own, since a list stops at its first bad item.
  const std::pair<Json, const char*> items[] = {
      {Json::parse(R"({"target": null, "component": "UiPanel"})"), "a binding needs a \"method\" name"},
      {Json::parse(R"({"target": null, "component": "UiPanel", "method": "Hide", "argument": [1]})"),
       "a binding's argument must be true/false, a number or a text"},
      {Json::parse(R"("UiPanel.Hide")"), "expected a binding"},
      {Json::parse(R"({"target": "Nowhere", "component": "UiPanel", "method": "Hide"})"),
       "no object at \"Nowhere\""}};
  // Finds nothing for any path, which is what brings the Nowhere row to its error. The other rows
  // fail on the shape of their JSON.
  struct NoObjects : RefResolver {
    GameObject* resolveObject(std::string_view) const override { return nullptr; }
  } none;
  for (const auto& [item, message] : items) {
    try {
      FieldTraits<UiBinding>::fromJson(item, none);
      // Records the failure without leaving the test, so the remaining rows are still tried; FAIL
      // would return here.
      ADD_FAILURE() << item.dump() << " was accepted";
    } catch (const FieldError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

TEST_F(ContentFixture, theCheckerReportsBindingsThatWouldNotRun) {
  const std::vector<std::string> problems = loader.check("scenes/unchecked.json");
  EXPECT_EQ(problems, (Log{"scenes/unchecked.json: Menu: UiButton: onClick item 1: unknown component "
                           "type \"UiManager\"",
                           "scenes/unchecked.json: Menu: UiButton: onClick item 2: Switchboard has no "
                           "method \"StartGame\"",
                           "scenes/unchecked.json: Menu: UiButton: onClick item 3: no target object"}));
  // The scene that the tests above load and play must give no report, which guards against false
  // alarms.
  EXPECT_TRUE(loader.check("scenes/hud.json").empty());
}

TEST_F(ContentFixture, aBindingWrittenBackReadsTheSame) {
  World other;
  GameObject& hud = other.createObject("Hud");
  const UiBinding b = bind(&hud, "Switchboard", "TakeInt", 4);
  const Json j = FieldTraits<UiBinding>::toJson(b);
  EXPECT_EQ(j, Json::parse(R"({"target": "Hud", "component": "Switchboard", "method": "TakeInt",
                               "argument": 4})"));
  struct One : RefResolver {
    // Has no initial value, so it must be set before fromJson asks for the object.
    GameObject* object;
    GameObject* resolveObject(std::string_view path) const override {
      return path == "Hud" ? object : nullptr;
    }
  } resolver;
  resolver.object = &hud;
  const UiBinding back = FieldTraits<UiBinding>::fromJson(j, resolver);
  EXPECT_EQ(back.target.get(), &hud);
  EXPECT_EQ(back.component, "Switchboard");
  EXPECT_EQ(back.method, "TakeInt");
  // Compared as JSON, so the argument has to come back as the number 4 and not as a text.
  EXPECT_EQ(back.argument, Json(4));
}

}  // namespace
}  // namespace tw::testing
