// `thumbworks sim --script` with "hold" steps: a press-and-hold control held down for a time and
// let go, through the binary, on a small scene whose held button switches a lamp button off
// while it is held (its onPress) and on again when let go (its onRelease).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "run_command.h"

namespace tw::testing {
namespace {

using Json = nlohmann::json;

const std::string kScene = std::string(TW_SOURCE_DIR) + "/tests/app/cli/content/hold_scene.json";
// Serves both as the --watch argument and as the key looked up in the output, so the two cannot
// drift apart.
constexpr const char* kLamp = "Hud/Lamp:UiButton.interactable";

CommandResult runScript(const std::string& name, const std::string& script, double seconds) {
  const auto file = freshDir("hold_script") / (name + ".json");
  // The unnamed stream is destroyed at the end of this statement, which closes the file before the
  // binary reads it.
  std::ofstream(file) << script;
  return runThumbworks("sim --scene " + quote(kScene) + " --seconds " + std::to_string(seconds) +
                       " --script " + quote(file.string()) + " --watch " + quote(kLamp));
}

// The hold lasts from 2 s to 4 s, so the snapshots at 3.9 and 4.1 sit just before and just after
// the release. The one at 2.05 leaves a moment for the press to take effect.
TEST(HoldScript, aHeldButtonIsHeldForItsSecondsThenLetGo) {
  CommandResult r = runScript("hold", R"([
    {"at": 1, "snapshot": "before"},
    {"at": 2, "hold": {"button": "Hud/HoldButton", "seconds": 2}},
    {"at": 2.05, "snapshot": "pressed"},
    {"at": 3.9, "snapshot": "stillHeld"},
    {"at": 4.1, "snapshot": "letGo"}])",
                              5);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Json snaps = Json::parse(r.out)["snapshots"];
  const std::pair<const char*, bool> expected[] = {
      {"before", true}, {"pressed", false}, {"stillHeld", false}, {"letGo", true}};
  for (const auto& [name, lampOn] : expected) {
    // The Json is const, and its operator[] needs the key to exist, so a missing snapshot has to
    // stop the test here.
    ASSERT_TRUE(snaps.contains(name)) << r.out;
    EXPECT_EQ(snaps[name]["watch"][kLamp], lampOn) << name;
  }
}

TEST(HoldScript, aHiddenButtonIsNotHeldAndBadHoldStepsAreRefusedNamingTheStep) {
  CommandResult hidden = runScript(
      "hidden",
      R"([{"at": 0.5, "hold": {"button": "Hud/HiddenHold", "seconds": 1}}, {"at": 1, "snapshot": "s"}])", 2);
  ASSERT_EQ(hidden.exitCode, 0) << hidden.err;
  // The snapshot at 1 s falls in the middle of the requested hold, 0.5 s to 1.5 s, so a lamp that
  // is on cannot be the result of an early release.
  EXPECT_EQ(Json::parse(hidden.out)["snapshots"]["s"]["watch"][kLamp], true);

  struct Case {
    const char* script;
    int exitCode;
    const char* message;
  };
  // A step of the wrong shape exits with 2; a well-formed step whose path leads to no object or to
  // no button exits with 1.
  const Case cases[] = {
      {R"([{"at": 0, "hold": "Hud/HoldButton"}])", 2, "step 0: \"hold\" takes"},
      {R"([{"at": 0, "hold": {"button": "Hud/HoldButton"}}])", 2, "\"hold\" takes"},
      {R"([{"at": 0, "hold": {"button": "Hud/HoldButton", "seconds": -1}}])", 2, "\"hold\" takes"},
      {R"([{"at": 0, "hold": {"button": "", "seconds": 1}}])", 2, "\"hold\" takes"},
      {R"([{"at": 0.5, "hold": {"button": "Hud/Nope", "seconds": 1}}])", 1,
       "step 0 (at 0.5 s, hold): no object at \"Hud/Nope\""},
      {R"([{"at": 0, "hold": {"button": "Hud", "seconds": 1}}])", 1, "\"Hud\" has no button"},
  };
  int n = 0;
  for (const Case& c : cases) {
    CommandResult r = runScript("bad" + std::to_string(n++), c.script, 1);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.script << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.script << "\n" << r.err;
  }
}

}  // namespace
}  // namespace tw::testing
