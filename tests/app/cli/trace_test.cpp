// `thumbworks sim --trace FILE` and the watch forms that show what a player sees: one scripted
// run of the egg farm, read through its trace, its watches and its snapshots.
//
// The run (content/farm_trace_*.json): five button presses, a lock paid off, a hen that dies of
// old age at about 10 s and is revived by a rewarded video at 15 s, customers served from full
// shelves.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "run_command.h"

namespace tw::testing {
namespace {

using Json = nlohmann::json;

// Plays one scripted run and lets many tests read its results. The fixture starts the binary once
// for the suite, keeps the exit code, the summary JSON and the trace events in static members, and
// makes each of its tests fail early if that run failed. The tests then filter the events by kind
// or path and compare them with each other, with snapshots and with the final watches. The last
// two tests stand apart and start runs of their own, to compare a traced run with an untraced one
// and to check refused options.
const std::string kContent = std::string(TW_SOURCE_DIR) + "/tests/app/cli/content/";
// Game seconds of the scripted button presses, in order; the click test pairs entry i with the
// i-th click sound, so a press added to the script needs its time here.
constexpr double kPressTimes[] = {2, 3, 4, 5, 15};

// The summary and the snapshots use these exact strings as keys, so a change here must be made in
// the tests that look them up as well.
const char* const kWatches[] = {
    "Farm/Row3Lock/Locked:active",
    "Farm/Row3Lock/Locked:activeSelf",
    "Farm/Row3:active",
    "Farm/Row1/Hen/Info:active",
    "World.timeScale",
    "Farm/Row1/Hen/UIRevivalTrigger/Ring:MeshRenderer.properties._Arc1.int",
    "Customer1#1:EggCustomer.requestEggAmount",
    "Customer1#1:EggCustomer.count",
    "Customer1#1:EggCustomer.listCarry",
    "Player:EggPlayerController.listCarry",
};

// Each line must be a complete JSON value: parse throws on a blank or cut-off line, which fails
// the test.
std::vector<Json> readLines(const std::filesystem::path& file) {
  std::vector<Json> events;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) events.push_back(Json::parse(line));
  return events;
}

class FarmTrace : public ::testing::Test {
 protected:
  // GoogleTest calls this once, before the first test of the suite, so all its tests share a
  // single 40 s run. They should only read the results, since a change would be seen by the tests
  // after it.
  static void SetUpTestSuite() {
    const auto dir = freshDir("farm_trace");
    const auto traceFile = dir / "trace.jsonl";
    std::string args = "sim --level eggfarm --seconds 40 --prefs " +
                       quote(kContent + "farm_trace_prefs.json") + " --script " +
                       quote(kContent + "farm_trace_script.json") + " --trace " + quote(traceFile.string());
    for (const char* w : kWatches) args += " --watch " + quote(w);
    const CommandResult r = runThumbworks(args);
    exitCode_ = r.exitCode;
    err_ = r.err;
    // Output and trace are read only after a good exit; the error text is already kept for SetUp
    // to show.
    if (r.exitCode != 0) return;
    out_ = Json::parse(r.out);
    events_ = readLines(traceFile);
  }

  // A fatal failure in SetUp keeps the test body from running, so no test reads an empty summary
  // or trace.
  void SetUp() override { ASSERT_EQ(exitCode_, 0) << err_; }

  // Returns copies in trace order, so front and back are the first and the last event of that
  // kind.
  static std::vector<Json> ofKind(const std::string& kind) {
    std::vector<Json> out;
    for (const Json& e : events_)
      if (e["kind"] == kind) out.push_back(e);
    return out;
  }
  // The reference points into the shared summary, which outlives each test, so callers may hold
  // it.
  static const Json& snapshot(const std::string& name) { return out_["snapshots"][name]["watch"]; }

  // Starts at a value other than 0, so SetUp fails unless a run has really recorded its success.
  static inline int exitCode_ = -1;
  static inline std::string err_;
  static inline Json out_;
  static inline std::vector<Json> events_;
};

// Each kind with the fields its every event must carry, and whether the run must have one with
// an object path. A kind the engine stops reporting, or a field it drops, fails here.
TEST_F(FarmTrace, everyKindOfEventIsTracedWithItsFields) {
  struct Row {
    const char* kind;
    std::vector<const char*> fields;
    bool hasPath;
  };
  const Row rows[] = {
      {"sceneLoad", {"buildIndex"}, false},
      {"sound", {"name", "volume", "pitch", "group", "loop"}, true},
      {"vibration", {"milliseconds"}, false},
      {"animParameter", {"name", "type", "value"}, true},
      {"animTrigger", {"name"}, true},
      {"show", {"activeInHierarchy"}, true},
      {"hide", {"activeInHierarchy"}, true},
      {"copy", {"of", "copy"}, true},
      {"destroy", {}, true},
      {"tweenStart", {"tween", "type", "duration"}, true},
      {"tweenComplete", {"tween", "type"}, true},
      {"timeScale", {"from", "to"}, false},
      {"commit", {"keys", "written"}, false},
  };
  std::set<std::string> known;
  for (const Row& row : rows) {
    known.insert(row.kind);
    const std::vector<Json> events = ofKind(row.kind);
    // With no events the loop below would check nothing and pass, so a missing kind has to fail
    // here.
    ASSERT_FALSE(events.empty()) << row.kind;
    for (const Json& e : events) {
      EXPECT_TRUE(e.contains("time") && e.contains("frame")) << e;
      // Works both ways: kinds marked true need a path on every event, and kinds marked false must
      // not have one on any.
      EXPECT_EQ(e.contains("path"), row.hasPath) << e;
      for (const char* f : row.fields) EXPECT_TRUE(e.contains(f)) << row.kind << " lacks " << f << ": " << e;
    }
  }
  // The reverse check: a kind that is traced but has no row above fails, so a new kind of event
  // needs a row here.
  for (const Json& e : events_)
    EXPECT_TRUE(known.count(e["kind"].get<std::string>())) << "untested kind: " << e;
}

TEST_F(FarmTrace, eventsComeInFrameOrderWithTheFramesGameTime) {
  std::int64_t frame = 0;
  double time = 0;
  for (const Json& e : events_) {
    // Equal values are allowed, because several events can share a frame; only a step backwards
    // fails. The assertion is fatal, so one misplaced event does not cause a failure for each
    // event after it.
    ASSERT_GE(e["frame"].get<std::int64_t>(), frame) << e;
    ASSERT_GE(e["time"].get<double>(), time) << e;
    frame = e["frame"];
    time = e["time"];
  }
  EXPECT_EQ(events_.front()["kind"], "sceneLoad");
  EXPECT_EQ(events_.front()["frame"], 0);
  // The video held game time still for its 5 s of real time: 300 frames at 60 a second.
  const std::vector<Json> scales = ofKind("timeScale");
  ASSERT_EQ(scales.size(), 2u);
  EXPECT_EQ(scales[0]["to"], 0.0);
  EXPECT_EQ(scales[1]["to"], 1.0);
  EXPECT_EQ(scales[1]["frame"].get<int>() - scales[0]["frame"].get<int>(), 300);
  // Frames go on counting while the time scale is 0 but game time does not, so both changes carry
  // the same time although they are 300 frames apart.
  EXPECT_DOUBLE_EQ(scales[1]["time"].get<double>(), scales[0]["time"].get<double>());
}

TEST_F(FarmTrace, everyButtonPressClicksAndVibratesInItsFrame) {
  const std::vector<Json> clicks = [] {
    std::vector<Json> out;
    for (const Json& e : ofKind("sound"))
      if (e["name"] == "Click") out.push_back(e);
    return out;
  }();
  // The counts must match before the loop pairs clicks with press times by index; a sixth click
  // would read past the end of the array.
  ASSERT_EQ(clicks.size(), std::size(kPressTimes));
  for (std::size_t i = 0; i < clicks.size(); ++i) {
    const Json& click = clicks[i];
    // One frame at 60 a second lasts about 0.017 s, so 0.02 allows the click to come a frame away
    // from its scripted time.
    EXPECT_NEAR(click["time"].get<double>(), kPressTimes[i], 0.02) << click;
    EXPECT_EQ(click["group"], "Effects");
    EXPECT_EQ(click["loop"], false);
    // The sound table's volume 0.6 and pitch 1, each spread by up to 10 %.
    EXPECT_NEAR(click["volume"].get<double>(), 0.6, 0.061);
    EXPECT_NEAR(click["pitch"].get<double>(), 1.0, 0.101);
    int vibrations = 0;
    // Each comparison adds 1 when the frames are equal, so a second vibration in the click's frame
    // fails just as a missing one does.
    for (const Json& v : ofKind("vibration")) vibrations += v["frame"] == click["frame"];
    EXPECT_EQ(vibrations, 1) << click;
  }
}

TEST_F(FarmTrace, aHenDyingFiresDeadOnceAndHidesItsInfoUntilTheVideoRevivesIt) {
  // Collected from all objects, so the count of one also proves that no other hen died during the
  // run.
  std::vector<Json> dead;
  for (const Json& e : ofKind("animTrigger"))
    if (e["name"] == "Dead") dead.push_back(e);
  ASSERT_EQ(dead.size(), 1u);
  EXPECT_EQ(dead[0]["path"], "Farm/Row1/Hen");
  EXPECT_NEAR(dead[0]["time"].get<double>(), 10, 0.1);
  std::vector<Json> info;
  for (const Json& e : events_)
    if (e.value("path", "") == "Farm/Row1/Hen/Info") info.push_back(e);
  // Exactly two events: the info is hidden in the frame of the death and shown in the frame where
  // the time scale returns to 1. Any flicker in between would add events and fail.
  ASSERT_EQ(info.size(), 2u);
  EXPECT_EQ(info[0]["kind"], "hide");
  EXPECT_EQ(info[0]["frame"], dead[0]["frame"]);
  EXPECT_EQ(info[1]["kind"], "show");
  EXPECT_EQ(info[1]["frame"], ofKind("timeScale").back()["frame"]);
  // This snapshot falls between death and revival, so it confirms the state that the events only
  // imply; the next line does the same for the end of the run.
  EXPECT_EQ(snapshot("ringFilling")["Farm/Row1/Hen/Info:active"], false);
  EXPECT_EQ(out_["watch"]["Farm/Row1/Hen/Info:active"], true);
}

TEST_F(FarmTrace, paidOffLockHidesItsVisualAndShowsTheRow) {
  std::vector<Json> lockEvents;
  for (const Json& e : events_)
    if (e.value("path", "") == "Farm/Row3Lock/Locked") lockEvents.push_back(e);
  // A single hide in the whole run means the lock's visual was never shown again after the
  // payment.
  ASSERT_EQ(lockEvents.size(), 1u);
  EXPECT_EQ(lockEvents[0]["kind"], "hide");
  // 1.5 s of stay, then payment steps.
  EXPECT_GT(lockEvents[0]["time"].get<double>(), 7.5);
  EXPECT_EQ(snapshot("locked")["Farm/Row3Lock/Locked:active"], true);
  EXPECT_EQ(snapshot("locked")["Farm/Row3:active"], false);
  EXPECT_EQ(out_["watch"]["Farm/Row3Lock/Locked:active"], false);
  EXPECT_EQ(out_["watch"]["Farm/Row3Lock/Locked:activeSelf"], false);
  EXPECT_EQ(out_["watch"]["Farm/Row3:active"], true);
  // The key may appear in any commit and among other keys, so one match is enough. This shows that
  // the unlocking was stored and not only displayed.
  bool committed = false;
  for (const Json& e : ofKind("commit"))
    for (const Json& key : e["keys"]) committed |= key == "Farm_Row3Lock";
  EXPECT_TRUE(committed);
}

TEST_F(FarmTrace, eachCustomerIsCreatedOnceAndDestroyedAtMostOnceAfterwards) {
  // "Customer1#4": a copy of one of the two customer templates.
  auto isCustomer = [](const std::string& path) {
    // Both prefixes are 10 characters long, so index 10 is where the number starts. "Customer1#4"
    // passes, "Customer1#" fails for having no number, and a child path such as "Customer1#4/Body"
    // fails on the slash.
    const bool prefix = path.rfind("Customer1#", 0) == 0 || path.rfind("Customer2#", 0) == 0;
    return prefix && path.size() > 10 && path.find_first_not_of("0123456789", 10) == std::string::npos;
  };
  std::map<std::string, int> copies, destroys;
  std::map<std::string, std::int64_t> copiedAt;
  for (const Json& e : events_) {
    const std::string path = e.value("path", "");
    if (!isCustomer(path)) continue;
    if (e["kind"] == "copy") {
      ++copies[path];
      copiedAt[path] = e["frame"];
      // For "Customer1#4" the part before the # is "Customer1", so the copy must come from
      // "CustomerManager/Customer1".
      EXPECT_EQ(e["of"], "CustomerManager/" + path.substr(0, path.find('#')));
    }
    if (e["kind"] == "destroy") {
      ++destroys[path];
      // The events are read in order, so the count covers only copies made before this point. For
      // a path never copied, operator[] gives 0 and the check fails.
      EXPECT_EQ(copies[path], 1) << path << " destroyed without being made";
      EXPECT_GT(e["frame"].get<std::int64_t>(), copiedAt[path]);
    }
  }
  // These minimums keep the loops below from passing on a run in which hardly any customer came or
  // left.
  EXPECT_GE(copies.size(), 4u);
  EXPECT_GE(destroys.size(), 2u);
  for (const auto& [path, n] : copies) EXPECT_EQ(n, 1) << path;
  for (const auto& [path, n] : destroys) EXPECT_EQ(n, 1) << path;
}

TEST_F(FarmTrace, everyCompletedTweenWasStartedBeforeOnTheSameObject) {
  // Start events by tween number. A tween still running when the game ends stays here without a
  // match, which is no failure.
  std::map<std::int64_t, Json> started;
  for (const Json& e : events_) {
    if (e["kind"] == "tweenStart") started[e["tween"]] = e;
    if (e["kind"] != "tweenComplete") continue;
    ASSERT_TRUE(started.count(e["tween"])) << e;
    const Json& s = started[e["tween"]];
    EXPECT_EQ(s["path"], e["path"]);
    EXPECT_EQ(s["type"], e["type"]);
    // Completion must come in a later frame than the start, never in the same one.
    EXPECT_GT(e["frame"].get<std::int64_t>(), s["frame"].get<std::int64_t>());
  }
}

TEST_F(FarmTrace, watchesShowTheRingTheTimeScaleACopysCountsAndItsCarryStack) {
  const Json& filling = snapshot("ringFilling");
  const int arc = filling["Farm/Row1/Hen/UIRevivalTrigger/Ring:MeshRenderer.properties._Arc1.int"];
  // Both bounds are strict: the ring must be partly filled at this snapshot, neither empty nor
  // complete.
  EXPECT_GT(arc, 0);
  EXPECT_LT(arc, 360);
  EXPECT_EQ(snapshot("video")["World.timeScale"], 0.0);
  EXPECT_EQ(out_["watch"]["World.timeScale"], 1.0);

  const Json& waits = snapshot("firstCustomerWaits");
  // The amount asked for may vary from 5 to 7, so it is read here and the later checks compare
  // against it instead of a fixed number.
  const int requested = waits["Customer1#1:EggCustomer.requestEggAmount"];
  EXPECT_GE(requested, 5);
  EXPECT_LE(requested, 7);
  EXPECT_EQ(waits["Customer1#1:EggCustomer.count"], 0);
  // Served from a full shelf by 12.8 s: as many eggs as it asked for, 0.17 apart.
  EXPECT_EQ(filling["Customer1#1:EggCustomer.count"], requested);
  const Json& carried = filling["Customer1#1:EggCustomer.listCarry"];
  // Fatal, because the loop takes its length from this list: a list that was too short would
  // otherwise pass with fewer eggs checked.
  ASSERT_EQ(carried.size(), static_cast<std::size_t>(requested));
  for (std::size_t i = 0; i < carried.size(); ++i) {
    EXPECT_EQ(carried[i]["name"], "Egg");
    // Egg i sits at 0.17 times i: the first at 0, the second at 0.17, and the fifth at 0.68.
    EXPECT_NEAR(carried[i]["height"].get<double>(), 0.17 * static_cast<double>(i), 1e-5);
  }
  // Gone once it left: a watch of a destroyed copy reads null.
  EXPECT_TRUE(out_["watch"]["Customer1#1:EggCustomer.count"].is_null());
  EXPECT_TRUE(out_["watch"]["Player:EggPlayerController.listCarry"].is_array());
}

TEST(Trace, aRunWithTheTracePlaysExactlyAsOneWithout) {
  const auto dir = freshDir("trace_same");
  const std::string run = "sim --level eggfarm --bot --seconds 120 --fps 30 --seed 3";
  CommandResult plain = runThumbworks(run);
  CommandResult traced = runThumbworks(run + " --trace " + quote((dir / "t.jsonl").string()));
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  ASSERT_EQ(traced.exitCode, 0) << traced.err;
  Json a = Json::parse(plain.out), b = Json::parse(traced.out);
  // Wall time is the one value that may differ between two equal runs; everything else, down to
  // each pref, has to match.
  a.erase("wallSeconds");
  b.erase("wallSeconds");
  EXPECT_EQ(a, b);
  // Makes sure the traced run really wrote events; otherwise the equality above would prove
  // nothing about tracing.
  EXPECT_GT(readLines(dir / "t.jsonl").size(), 100u);
}

TEST(Trace, badTraceOptionsAreRefused) {
  struct Case {
    std::string args;
    const char* message;
  };
  // The first path lies in a folder that does not exist, so the file cannot be opened. In the
  // second /dev/null can be written, which leaves --runs 2 as the reason for the refusal.
  const Case cases[] = {
      {"sim --level eggfarm --seconds 1 --trace /nonexistent-folder/t.jsonl", "cannot be written"},
      {"sim --level eggfarm --bot --seconds 1 --runs 2 --trace /dev/null", "--trace follows one run"},
  };
  for (const Case& c : cases) {
    const CommandResult r = runThumbworks(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
  }
}

}  // namespace
}  // namespace tw::testing
