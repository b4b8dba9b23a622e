// Reading controller files: every kind of mistake is refused with a message naming the file,
// and good files are parsed once and shared.
#include <gtest/gtest.h>

#include "anim_test_support.h"
#include "engine/anim/animation_controller.h"

namespace tw::testing {
namespace {

// Feeds controller files to loadController and checks the resulting error text or parsed data.
// Malformed files come from a table, each written to the test's scratch folder and expected to
// raise a ControllerError that starts with the file's path. The remaining tests cover missing
// files, several faults in one file, sharing through the cache, confinement to the content folder,
// and the index lists a parsed controller offers. The cache and the confinement switch outlive a
// single call, so tests that depend on them change them explicitly and confinement is put back
// afterwards.
struct BadController {
  const char* label;
  const char* text;
  const char* expected;  // part of the message
};

// Combines the scratch folder of the content fixture with one table row per test.
class BadControllerFile : public AnimContentTest, public ::testing::WithParamInterface<BadController> {};

TEST_P(BadControllerFile, isRefusedWithAMessageThatNamesTheFileAndTheFault) {
  const std::string file = writeController("bad.json", GetParam().text);
  try {
    loadController(file);
    // Reached only if the load did not throw. FAIL records a failure and returns; by default it
    // throws nothing the handler below could catch.
    FAIL() << "loaded a bad controller";
  } catch (const ControllerError& e) {
    const std::string message = e.what();
    EXPECT_EQ(e.file(), file);
    // Searching backwards from position 0 can match only at the very start, so this requires the
    // message to begin with the path.
    EXPECT_EQ(message.rfind(file + ": ", 0), 0u) << message;
    EXPECT_NE(message.find(GetParam().expected), std::string::npos) << message;
  }
}

// Each text is meant to trip one rule, and the expected part also carries the position where there
// is one, such as "transition 1 (Walk -> Run)". Positions in messages count from 1. Only a part is
// compared, so the wording around it may change freely.
const BadController kBadControllers[] = {
    {"NotJson", "{ \"states\": [", "not valid JSON"},
    {"NotAnObject", "[1, 2]", "must be a JSON object"},
    {"NoStates", R"({"parameters": []})", "\"states\" must be a list of at least one state"},
    {"EmptyStates", R"({"states": []})", "at least one state"},
    {"DuplicateState", R"({"states": ["Idle", "Idle"]})", "state 2: the state \"Idle\" is listed already"},
    {"StateNamedAny", R"({"states": ["any"]})", "reserved"},
    {"MisspeltKey", R"({"states": ["Idle", "Run"], "transitions": [
        {"from": "Idle", "to": "Run", "exittime": 1}]})",
     "unknown key \"exittime\""},
    {"UnknownRootKey", R"({"states": ["Idle"], "layers": []})", "unknown key \"layers\""},
    {"UnknownParameterType", R"({"states": ["Idle"], "parameters": [{"name": "X", "type": "vector"}]})",
     "unknown type \"vector\""},
    {"DuplicateParameter", R"({"states": ["Idle"], "parameters": [{"name": "X", "type": "bool"},
        {"name": "X", "type": "int"}]})",
     "parameter 2 (\"X\"): a parameter of that name is listed already"},
    {"DefaultOfWrongType",
     R"({"states": ["Idle"], "parameters": [{"name": "N", "type": "int", "default": 1.5}]})",
     "\"default\": expected a whole number"},
    {"TriggerWithDefault",
     R"({"states": ["Idle"], "parameters": [{"name": "T", "type": "trigger", "default": true}]})",
     "a trigger has no value"},
    {"UnknownDefaultState", R"({"states": ["Idle"], "defaultState": "Walk"})", "must name one of the states"},
    {"UnknownFromState",
     R"({"states": ["Idle", "Run"], "transitions": [{"from": "Walk", "to": "Run", "exitTime": 1}]})",
     "transition 1 (Walk -> Run): unknown state \"Walk\""},
    {"ToAnyState", R"({"states": ["Idle"], "transitions": [{"from": "Idle", "to": "any", "exitTime": 1}]})",
     "unknown state \"any\""},
    {"UnknownConditionParameter", R"({"states": ["Idle", "Run"], "transitions": [
        {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Runn"}]}]})",
     "transition 1 (Idle -> Run): condition 1: unknown parameter \"Runn\""},
    {"BoolWithoutComparison", R"({"states": ["Idle", "Run"], "parameters": [{"name": "B", "type": "bool"}],
        "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "B"}]}]})",
     "needs \"equals\": true or false"},
    {"BoolComparedToNumber", R"({"states": ["Idle", "Run"], "parameters": [{"name": "B", "type": "bool"}],
        "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "B", "equals": 1}]}]})",
     "\"equals\": expected true or false"},
    {"FloatComparedForEquality",
     R"({"states": ["Idle", "Run"], "parameters": [{"name": "F", "type": "float"}],
        "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "F", "equals": 1}]}]})",
     "needs \"greater\" or \"less\""},
    {"TriggerWithComparison", R"({"states": ["Idle", "Run"], "parameters": [{"name": "T", "type": "trigger"}],
        "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "T", "equals": true}]}]})",
     "takes no comparison"},
    {"IntComparedToReal", R"({"states": ["Idle", "Run"], "parameters": [{"name": "N", "type": "int"}],
        "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "N", "greater": 0.5}]}]})",
     "\"greater\": expected a whole number"},
    {"TwoComparisons", R"({"states": ["Idle", "Run"], "parameters": [{"name": "N", "type": "int"}],
        "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "N", "greater": 0, "less": 3}]}]})",
     "not several"},
    {"NothingToWaitFor", R"({"states": ["Idle", "Run"], "transitions": [{"from": "Idle", "to": "Run"}]})",
     "has neither conditions nor an \"exitTime\""},
    {"NegativeExitTime",
     R"({"states": ["Idle", "Run"], "transitions": [{"from": "Idle", "to": "Run", "exitTime": -1}]})",
     "\"exitTime\" must be a number of seconds, 0 or more"},
    {"NegativeDuration", R"({"states": ["Idle", "Run"], "transitions": [
        {"from": "Idle", "to": "Run", "exitTime": 1, "duration": -0.1}]})",
     "\"duration\" must be a number of seconds"},
};

// The label becomes the test's name, so a failing row can be recognised and run by itself.
INSTANTIATE_TEST_SUITE_P(Controllers, BadControllerFile, ::testing::ValuesIn(kBadControllers),
                         [](const auto& info) { return std::string(info.param.label); });

using ControllerFiles = AnimContentTest;

TEST_F(ControllerFiles, aMissingFileIsAnErrorNamingThePathUnderTheContentRoot) {
  try {
    loadController("animations/nowhere.json");
    FAIL() << "loaded a missing file";
  } catch (const ControllerError& e) {
    // A relative name is resolved against the content root, and the error must give that full path
    // rather than the short name passed in.
    const std::string expected = (fixtureContent() / "animations/nowhere.json").lexically_normal().string();
    EXPECT_EQ(e.file(), expected);
    EXPECT_EQ(std::string(e.what()), expected + ": no such file");
  }
}

TEST_F(ControllerFiles, everyProblemOfAFileIsListedOnItsOwnLine) {
  // Two unrelated faults: the repeated state and a default state that does not exist.
  const std::string file =
      writeController("two.json", R"({"states": ["Idle", "Idle"], "defaultState": "Run"})");
  try {
    loadController(file);
    FAIL();
  } catch (const ControllerError& e) {
    const std::string message = e.what();
    // The newline in the expected text shows that the first problem ends its line before the next
    // one starts.
    EXPECT_NE(message.find(file + ": state 2: the state \"Idle\" is listed already\n"), std::string::npos)
        << message;
    EXPECT_NE(message.find(file + ": \"defaultState\": must name one of the states"), std::string::npos)
        << message;
  }
}

TEST_F(ControllerFiles, aControllerIsParsedOnceAndSharedUntilTheCacheIsCleared) {
  auto first = loadController("animations/player.json");
  // Another spelling of the same path must find the same cache entry, so the lookup cannot go by
  // the text as given.
  auto again = loadController("animations/../animations/player.json");
  EXPECT_EQ(first.get(), again.get());
  clearControllerCache();
  // The first controller is still held here, so its memory cannot be reused and a different
  // address really means a new parse.
  EXPECT_NE(loadController("animations/player.json").get(), first.get());
}

// The game confines what content may name: a scene must not make it read any file it likes. Engine
// tests name fixtures by absolute path, so confinement is switched on by the game, not by default.
TEST_F(ControllerFiles, confinedContentNamesControllersInsideTheContentFolderOnly) {
  struct Case {
    const char* path;
    bool loads;
  };
  // A ".." is accepted as long as the path stays inside the folder. The third and fourth paths
  // lead back to the existing player.json, but only by leaving the content folder on the way, and
  // are refused for that. An absolute path is refused too.
  const Case cases[] = {
      {"animations/player.json", true},
      {"animations/../animations/player.json", true},
      {"../content/animations/player.json", false},
      {"animations/../../content/animations/player.json", false},
      {"/etc/passwd", false},
  };
  // The switch stays on until it is turned off again, so everything between here and the closing
  // call must let the test run on.
  confineAnimationContent(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    if (c.loads) {
      EXPECT_NO_THROW(loadContentController(c.path));
      continue;
    }
    try {
      loadContentController(c.path);
      // Not FAIL, which would return from the test and leave confinement switched on for the tests
      // after it.
      ADD_FAILURE() << "loaded a controller outside the content folder";
    } catch (const ControllerError& e) {
      // The message repeats the path as the content wrote it, not a resolved one.
      EXPECT_EQ(std::string(e.what()), std::string(c.path) + ": must be a path inside the content folder");
    }
  }
  confineAnimationContent(false);
  // The scratch folder lies outside the content folder, so this load succeeds only because
  // confinement is off again.
  const std::string outside = writeController("outside.json", R"({"states": ["Idle"]})");
  EXPECT_EQ(loadContentController(outside)->states().size(), 1u);
}

TEST_F(ControllerFiles, aControllerNestedTooDeepIsRefusedNotRecursedInto) {
  // Only one of the 100000 brackets is closed, so the text is also malformed at its end. Getting
  // the depth message shows that parsing stopped at the limit; a parser that recursed for each
  // bracket could exhaust the stack first.
  const std::string file = writeController("deep.json", "{\"states\": " + std::string(100000, '[') + "]");
  try {
    loadController(file);
    FAIL() << "loaded a controller nested 100000 deep";
  } catch (const ControllerError& e) {
    EXPECT_NE(std::string(e.what()).find("nested more than"), std::string::npos) << e.what();
  }
}

TEST_F(ControllerFiles, aFailedLoadIsNotRememberedSoAFixedFileLoads) {
  const std::string file = writeController("fixme.json", R"({"states": []})");
  EXPECT_THROW(loadController(file), ControllerError);
  // Same path, and the cache is not cleared in between: a remembered failure would make the second
  // load throw again.
  writeController("fixme.json", R"({"states": ["Idle"]})");
  EXPECT_EQ(loadController(file)->states().size(), 1u);
}

TEST_F(ControllerFiles, parsingKeepsDefaultsTheDefaultStateAndAnyStateTransitionsFirst) {
  const auto chicken = loadController("animations/chicken.json");
  // The controller refers to states by index, so defaultState() has to be looked up in states() to
  // get a name.
  EXPECT_EQ(chicken->states()[chicken->defaultState()], "Idle");  // the first state when not named
  ASSERT_EQ(chicken->anyStateTransitions().size(), 2u);
  // Two lookups: the any-state list holds indexes into transitions(), and a transition's target is
  // an index into states().
  EXPECT_EQ(chicken->states()[chicken->transitions()[chicken->anyStateTransitions()[0]].to], "Dead");
  const auto& fromIdle = chicken->transitionsFrom(chicken->findState("Idle"));
  // Idle's own list holds just its timed exit; the two any-state transitions are kept apart and
  // not repeated here.
  ASSERT_EQ(fromIdle.size(), 1u);
  EXPECT_EQ(chicken->transitions()[fromIdle[0]].exitTime, 2.0);

  const auto player = loadController("animations/player.json");
  // findParameter gives an index as well. The default is compared exactly, which works because 1.5
  // has an exact binary form.
  EXPECT_EQ(player->parameters()[player->findParameter("Speed")].defaultValue, 1.5);
  EXPECT_EQ(player->parameters()[player->findParameter("Carry")].kind, AnimParamKind::Bool);
}

}  // namespace
}  // namespace tw::testing
