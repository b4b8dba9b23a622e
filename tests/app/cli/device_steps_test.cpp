// Script steps that set up the simulated ad and review services, seen through the trace and the
// store: a dead hen (content/farm_trace_prefs.json) whose revival panel's free button asks for a
// rewarded video at 15 s.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "run_command.h"

namespace tw::testing {
namespace {

using Json = nlohmann::json;

const std::string kContent = std::string(TW_SOURCE_DIR) + "/tests/app/cli/content/";

// The revival sequence of farm_trace_script.json with `setup` put first.
std::string revivalScript(const std::string& setup) {
  // The setup text is spliced in raw, so it has to be empty or end with its own comma. An empty
  // one leaves the bracket followed by the tap step, which is still a valid array. The cases put
  // their device steps at 0, ahead of the press at 15 that asks for the video.
  return "[" + setup + R"(
    {"at": 0.5, "tap": true},
    {"at": 12, "teleport": "Farm/Row1/Hen/UIRevivalTrigger"},
    {"at": 15, "press": "HUD/RevivalPanel/FreeButton"}])";
}

// Each case plays the same farm for 30 s and reads two results: the trace tells whether time was
// stopped and restarted around the video, and the watch tells whether the hen is back at the end.
// Together they separate a video that never started from one that started but earned nothing.
TEST(DeviceSteps, adStepsGiveEveryOutcomeOfTheRewardedVideo) {
  const auto dir = freshDir("device_ads");
  struct Case {
    const char* name;
    std::string setup;
    int timeScaleChanges;  // 0 -> paused, 1 -> resumed
    bool revived;
  };
  // The two showFailed cases differ only in showFailsAfterStart, and that turns 0 time scale
  // changes into 2. Only the completed video revives the hen.
  const Case cases[] = {
      {"completed", "", 2, true},
      {"unsupported device", R"({"at": 0, "ads": {"supported": false}},)", 0, false},
      {"initialization fails", R"({"at": 0, "ads": {"initFails": true}},)", 0, false},
      {"show fails before it starts", R"({"at": 0, "adResult": "showFailed"},)", 0, false},
      {"show fails after it started",
       R"({"at": 0, "ads": {"showFailsAfterStart": true}}, {"at": 0, "adResult": "showFailed"},)", 2, false},
      {"unknown completion", R"({"at": 0, "adResult": "unknown"},)", 2, false},
      {"skipped", R"({"at": 0, "adResult": "skipped"},)", 2, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    const auto script = dir / ("s" + std::to_string(n) + ".json");
    // The increment waits until the script's name has used the same n, so case 0 gets s0.json and
    // t0.jsonl.
    const auto trace = dir / ("t" + std::to_string(n++) + ".jsonl");
    std::ofstream(script) << revivalScript(c.setup);
    const CommandResult r =
        runThumbworks("sim --level eggfarm --seconds 30 --prefs " +
                      quote(kContent + "farm_trace_prefs.json") + " --script " + quote(script.string()) +
                      " --trace " + quote(trace.string()) + " --watch Farm/Row1/Hen/Info:active");
    ASSERT_EQ(r.exitCode, 0) << c.name << "\n" << r.err;
    std::vector<double> scales;
    std::ifstream in(trace);
    // The trace holds one JSON object per line. Kinds other than timeScale are skipped, and scales
    // keeps the order of the file.
    for (std::string line; std::getline(in, line);) {
      const Json e = Json::parse(line);
      if (e["kind"] == "timeScale") scales.push_back(e["to"]);
    }
    // A mismatch ends the test here, because the lines below index scales[0] and scales[1].
    ASSERT_EQ(static_cast<int>(scales.size()), c.timeScaleChanges) << c.name;
    if (c.timeScaleChanges == 2) {
      EXPECT_EQ(scales[0], 0.0) << c.name;
      EXPECT_EQ(scales[1], 1.0) << c.name;
    }
    EXPECT_EQ(Json::parse(r.out)["watch"]["Farm/Row1/Hen/Info:active"], c.revived) << c.name;
  }
}

TEST(DeviceSteps, reviewStepsDecideWhetherTheRatingsPromptGetsThrough) {
  const auto dir = freshDir("device_review");
  struct Case {
    const char* setup;
    bool rated;
  };
  // The empty setup is the control case: with the review service left alone, 15 s are enough for
  // the rating to be stored.
  const Case cases[] = {
      {"", true},
      {R"({"at": 0, "review": {"requestError": "storeUnavailable"}},)", false},
      {R"({"at": 0, "review": {"launchError": "internal"}},)", false},
      // Slower than the run: the prompt is still waiting at the end.
      {R"({"at": 0, "review": {"requestSeconds": 60}},)", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    const auto script = dir / ("s" + std::to_string(n++) + ".json");
    std::ofstream(script) << "[" << c.setup << R"({"at": 0.5, "tap": true}])";
    const CommandResult r =
        runThumbworks("sim --level eggfarm --seconds 15 --script " + quote(script.string()));
    ASSERT_EQ(r.exitCode, 0) << c.setup << "\n" << r.err;
    // Only the presence of the key counts; its value is not compared.
    EXPECT_EQ(Json::parse(r.out)["prefs"].contains("rate"), c.rated) << c.setup;
  }
}

TEST(DeviceSteps, malformedDeviceStepsAndWatchesAreRefusedBeforeTheRun) {
  const auto dir = freshDir("device_bad");
  struct Case {
    std::string script;  // empty: no script
    std::string watch;   // empty: no watch
    const char* message;
  };
  // Each row fills in either the script or the watch, so a refusal has a single possible cause.
  // The messages are fragments searched for in stderr.
  const Case cases[] = {
      {R"([{"at": 0, "ads": {"supported": 1}}])", "", "\"ads\" takes"},
      {R"([{"at": 0, "ads": {"videoSeconds": -1}}])", "", "\"ads\" takes"},
      {R"([{"at": 0, "ads": {}}])", "", "\"ads\" takes"},
      {R"([{"at": 0, "review": {"requestError": "sometimes"}}])", "", "\"review\" takes"},
      {R"([{"at": 0, "review": {"mood": "good"}}])", "", "\"review\" takes"},
      {"", ":active", "needs an object path"},
      {"", "World.speed", "the world has timeScale"},
      {"", "Player:EggPlayerController.nope", "has no field \"nope\""},
      {"", "EggCustomer.listCarry.", "an empty part"},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string args = "sim --level eggfarm --seconds 1";
    if (!c.script.empty()) {
      const auto file = dir / ("s" + std::to_string(n++) + ".json");
      std::ofstream(file) << c.script;
      args += " --script " + quote(file.string());
    }
    if (!c.watch.empty()) args += " --watch " + quote(c.watch);
    const CommandResult r = runThumbworks(args);
    EXPECT_EQ(r.exitCode, 2) << c.script << c.watch;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.script << c.watch << "\n" << r.err;
  }
}

}  // namespace
}  // namespace tw::testing
