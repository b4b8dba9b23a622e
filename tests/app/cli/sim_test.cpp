// `thumbworks sim` and `thumbworks check` from the command line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "run_command.h"

namespace tw::testing {
namespace {

using Json = nlohmann::json;

// Runs the binary with different arguments and input files, then checks exit codes, messages and
// the printed JSON. Tests of successful runs mostly go through this helper, which parses standard
// output only after exit code 0 and otherwise returns a null Json, so callers can assert on an
// object before reading fields. Tests of refusals and repairs call the binary directly because
// they need its error text. Files are written to a fresh folder before the run that reads them.
Json simJson(const std::string& args, int expectedExit = 0) {
  CommandResult r = runThumbworks("sim " + args);
  EXPECT_EQ(r.exitCode, expectedExit) << r.err;
  if (r.exitCode != 0) return nullptr;
  return Json::parse(r.out);
}

TEST(Sim, printsTheSummaryWithPrefsAndWatchedFields) {
  const Json out = simJson(
      "--level demo --seconds 10.5 --seed 3 --watch DemoCounter.ticks "
      "--watch Marker:DemoSpinner.degreesPerSecond --watch Counter:DemoCounter.total");
  ASSERT_TRUE(out.is_object());
  for (const char* key : {"gameSeconds", "wallSeconds", "frames", "prefs", "watch"})
    EXPECT_TRUE(out.contains(key)) << key;
  EXPECT_DOUBLE_EQ(out["gameSeconds"].get<double>(), 10.5);
  // 10.5 s at 60 frames a second make 630 frames.
  EXPECT_EQ(out["frames"], 630);
  EXPECT_EQ(out["watch"]["DemoCounter.ticks"], 10);
  EXPECT_EQ(out["watch"]["Marker:DemoSpinner.degreesPerSecond"], 45.0);
  // The watched field and the stored pref must agree at the end of the run, whatever total the
  // seed led to.
  EXPECT_EQ(out["watch"]["Counter:DemoCounter.total"], out["prefs"]["DemoTotal"]);
}

TEST(Sim, theSameInputsGiveTheSameOutputApartFromWallTime) {
  // The Json is taken by value because erase changes it, while the results compared below are
  // const. Object keys are kept sorted, so equal contents give equal text.
  auto strip = [](Json j) {
    j.erase("wallSeconds");
    return j.dump();
  };
  const std::string args = "--level demo --seconds 30 --seed 42 --watch DemoCounter.total";
  const Json a = simJson(args), b = simJson(args), other = simJson("--level demo --seconds 30 --seed 43");
  EXPECT_EQ(strip(a), strip(b));
  // Without this check a binary that ignored --seed would pass the comparison above. Only the
  // prefs are compared, since the run with seed 43 watches nothing.
  EXPECT_NE(a["prefs"]["DemoTotal"], other["prefs"]["DemoTotal"]);
}

TEST(Sim, startsFromThePrefsFileAndKeepsProgressInTheSaveFile) {
  const auto dir = freshDir("save");
  const auto prefs = dir / "prefs.json";
  std::ofstream(prefs) << R"({"DemoTotal": 1000, "Name": "tester"})";
  const std::string save = quote((dir / "save.db").string());
  const Json first =
      simJson("--level demo --seconds 2.5 --save " + save + " --prefs " + quote(prefs.string()));
  const int afterFirst = first["prefs"]["DemoTotal"].get<int>();
  // The total starts at 1000 from the prefs file and must grow by at least 2 in 2.5 s, so 1002 is
  // the lowest value accepted.
  EXPECT_GE(afterFirst, 1002);
  EXPECT_EQ(first["prefs"]["Name"], "tester");
  // No --prefs this time: the starting total can only come from the save file. If the first run
  // ended at 1002, this one must reach at least 1004.
  const Json second = simJson("--level demo --seconds 2.5 --save " + save);
  EXPECT_GE(second["prefs"]["DemoTotal"].get<int>(), afterFirst + 2);
}

TEST(Sim, aCorruptSaveIsSetAsideAndTheRunGoesOn) {
  const auto dir = freshDir("corrupt");
  const auto save = dir / "save.db";
  std::ofstream(save) << "this is not a store, just some text that was left here";
  CommandResult r = runThumbworks("sim --level demo --seconds 1.5 --save " + quote(save.string()));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The run succeeds, yet the error stream must still name the save, so the player learns that it
  // was replaced.
  EXPECT_NE(r.err.find(save.string()), std::string::npos) << r.err;
  int asideFiles = 0;
  // rfind with position 0 matches only at the start of the name, so this counts names beginning
  // with "save.db.corrupt-", whatever follows the dash. Exactly one is expected: none would mean
  // the old file was lost.
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().rfind("save.db.corrupt-", 0) == 0) ++asideFiles;
  EXPECT_EQ(asideFiles, 1);
}

// One refused command line: the arguments after "sim", the exit code and a part of the error text
// that must appear.
struct BadRun {
  const char* args;
  int exitCode;
  const char* message;
};

TEST(Sim, badArgumentsAreRefusedWithAClearMessage) {
  const auto dir = freshDir("bad");
  // Both files are valid JSON with one value of the wrong type, so the refusals further down come
  // from checking the values and not from parsing.
  std::ofstream(dir / "prefs.json") << R"({"Cash": 1.5})";
  std::ofstream(dir / "scene.json")
      << R"({"objects": [{"name": "A", "components": [{"type": "DemoCounter", "interval": "x"}]}]})";
  // Each row has a single fault in its arguments and ends with exit code 2.
  const BadRun cases[] = {
      {"--level nowhere --seconds 1", 2, "no level \"nowhere\""},
      {"--level demo --seconds 1 --watch NoSuchType.x", 2, "no component type \"NoSuchType\""},
      {"--level demo --seconds 1 --watch DemoCounter.nope", 2, "DemoCounter has no field \"nope\""},
      {"--level demo --seconds 1 --watch justtext", 2, "expected Component.field"},
      {"--seconds 1", 2, "needs --level NAME or --scene FILE"},
  };
  for (const auto& c : cases) {
    CommandResult r = runThumbworks(std::string("sim ") + c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
  }
  CommandResult prefs =
      runThumbworks("sim --level demo --seconds 1 --prefs " + quote((dir / "prefs.json").string()));
  EXPECT_EQ(prefs.exitCode, 2);
  EXPECT_NE(prefs.err.find("\"Cash\": expected a whole number or a text"), std::string::npos) << prefs.err;
  // A bad value inside a scene file exits with 1, unlike the bad prefs file above, which exits
  // with 2. The message leads from the file to the object, the component and the field.
  CommandResult scene = runThumbworks("sim --seconds 1 --scene " + quote((dir / "scene.json").string()));
  EXPECT_EQ(scene.exitCode, 1);
  EXPECT_NE(scene.err.find("scene.json: A: DemoCounter.interval: expected a number"), std::string::npos)
      << scene.err;
}

TEST(Sim, theStartupSceneLoadsTheGameScene) {
  // The watched value is the one at the end of the run, so 1.2 s must be enough for the startup
  // level to reach the scene that holds this component.
  const Json out = simJson("--level startup --seconds 1.2 --watch UiManager.days");
  EXPECT_EQ(out["watch"]["UiManager.days"], 1);
}

TEST(Check, theShippedScenesPassAndABrokenOneFailsWithItsProblems) {
  CommandResult ok = runThumbworks("check");
  EXPECT_EQ(ok.exitCode, 0) << ok.err;
  const auto dir = freshDir("check");
  std::ofstream(dir / "broken.json")
      << R"({"objects": [{"name": "Farm", "components": [{"type": "Nope"}]}]})";
  CommandResult bad = runThumbworks("check " + quote((dir / "broken.json").string()));
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_NE(bad.err.find("broken.json: Farm: Nope: unknown component type"), std::string::npos) << bad.err;
  // An image whose sprite the icon set does not know would show as a flat square.
  std::ofstream(dir / "sprite.json") << R"({"objects": [{"name": "HUD", "children": [
      {"name": "Cash", "components": [{"type": "UiImage", "sprite": "cash"}]},
      {"name": "Coin", "components": [{"type": "UiImage", "sprite": "coin_typo"}]}]}]})";
  CommandResult sprite = runThumbworks("check " + quote((dir / "sprite.json").string()));
  EXPECT_EQ(sprite.exitCode, 1);
  EXPECT_NE(
      sprite.err.find("sprite.json: HUD/Coin: UiImage: sprite: \"coin_typo\" names no icon of icons.json"),
      std::string::npos)
      << sprite.err;
  // The sibling with a known icon must stay out of the report; otherwise a check that rejected
  // every sprite would pass too.
  EXPECT_EQ(sprite.err.find("HUD/Cash"), std::string::npos) << sprite.err;
}

}  // namespace
}  // namespace tw::testing
