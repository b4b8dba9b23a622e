// `thumbworks sim --script`: timed player actions played into a headless run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "run_command.h"

namespace tw::testing {
namespace {

using Json = nlohmann::json;

// Plays scripts through the real binary on one small scene and judges each run by its exit code,
// its error text and the JSON it prints. The first test reads the named snapshots that script
// steps leave in the output and compares watched fields between them. The second writes one faulty
// script per case to a fresh folder and expects a refusal that names the fault.
const std::string kContent = std::string(TW_SOURCE_DIR) + "/tests/app/cli/content/";

std::string sceneArgs() { return "--scene " + quote(kContent + "script_scene.json"); }

TEST(Script, actionsDriveThePlayerTheButtonsAndTheClockAndSnapshotsRecordThem) {
  CommandResult r = runThumbworks("sim " + sceneArgs() + " --seconds 10.1 --script " +
                                  quote(kContent + "walk_script.json") +
                                  " --watch DemoTracker.position --watch DemoCounter.total"
                                  " --watch DemoCounter.taps --watch DemoTracker.utc");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Json out = Json::parse(r.out);
  const Json& snaps = out["snapshots"];
  // Reading an absent key through a const Json is undefined behaviour, so the three names are
  // asserted before their fields are read.
  ASSERT_TRUE(snaps.contains("arrived") && snaps.contains("pushed") && snaps.contains("end")) << out.dump(2);

  // The tap pressed the full-screen start button once.
  EXPECT_EQ(snaps["arrived"]["watch"]["DemoCounter.taps"], 1);
  // The walk went around the wall to the goal at (5, 0, 0).
  const Json& arrived = snaps["arrived"]["watch"]["DemoTracker.position"];
  EXPECT_NEAR(arrived[0].get<double>(), 5.0, 0.35);
  EXPECT_NEAR(arrived[2].get<double>(), 0.0, 0.35);
  EXPECT_DOUBLE_EQ(snaps["arrived"]["time"].get<double>(), 8.0);
  // One second of full stick up moves 5 m toward +Z.
  const Json& pushed = snaps["pushed"]["watch"]["DemoTracker.position"];
  // Index 2 is z, and the difference from the arrival position is compared, so the error allowed
  // in the walk does not count here.
  EXPECT_NEAR(pushed[2].get<double>() - arrived[2].get<double>(), 5.0, 0.2);
  // Typing "12a3" into the whole-number field gives 123.
  EXPECT_EQ(snaps["end"]["watch"]["DemoCounter.total"], 123);
  EXPECT_EQ(snaps["end"]["prefs"]["DemoTotal"], 123);
  // advanceUtc moved the clock an hour on top of the game time.
  EXPECT_NEAR(snaps["end"]["watch"]["DemoTracker.utc"].get<double>() -
                  snaps["pushed"]["watch"]["DemoTracker.utc"].get<double>(),
              3600.5, 1.0);
}

TEST(Script, malformedScriptsAndMissingObjectsAreRefusedNamingTheStep) {
  const auto dir = freshDir("script");
  struct Case {
    const char* script;
    int exitCode;
    const char* message;
  };
  // The seven scripts refused for their form exit with 2, and the three that name a missing object
  // or field exit with 1. Steps count from 0: in the out-of-order case the step at 1 s follows one
  // at 2 s and is reported as step 1.
  const Case cases[] = {
      {R"({"at": 1})", 2, "expected a list of steps"},
      {R"([{"tap": true}])", 2, "step 0: every step needs \"at\""},
      {R"([{"at": 1, "dance": true}])", 2, "step 0: unknown action \"dance\""},
      {R"([{"at": 1, "tap": true, "press": "X"}])", 2, "one action per step"},
      {R"([{"at": 2, "tap": true}, {"at": 1, "tap": true}])", 2, "step 1: steps must be in order"},
      {R"([{"at": 0, "adResult": "maybe"}])", 2, "\"adResult\" takes"},
      {R"([{"at": 0, "snapshot": "a"}, {"at": 1, "snapshot": "a"}])", 2, "a snapshot named \"a\""},
      {R"([{"at": 0.5, "press": "Hud/Nope"}])", 1, "step 0 (at 0.5 s, press): no object at \"Hud/Nope\""},
      {R"([{"at": 0, "walkTo": "Nowhere"}])", 1, "step 0 (at 0 s, walkTo): no object at \"Nowhere\""},
      {R"([{"at": 0, "type": {"field": "Hud/ResetButton", "text": "1"}}])", 1, "has no input field"},
  };
  int n = 0;
  for (const auto& c : cases) {
    const auto file = dir / ("s" + std::to_string(n++) + ".json");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // binary opens the file.
    std::ofstream(file) << c.script;
    CommandResult r = runThumbworks("sim " + sceneArgs() + " --seconds 1 --script " + quote(file.string()));
    EXPECT_EQ(r.exitCode, c.exitCode) << c.script << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.script << "\n" << r.err;
  }
}

}  // namespace
}  // namespace tw::testing
