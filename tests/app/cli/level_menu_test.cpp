// The level menu through the binary: a scripted run switches level from the menu, and the next
// run on the same save starts there through the start-up scene; a level named on the command
// line wins over the remembered one, and a remembered name that is no playable level falls back
// to build index 1 with a line on stderr. The test content (levels/) has two playable levels.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "run_command.h"

namespace tw::testing {
namespace {

using Json = nlohmann::json;

const std::string kLevels = std::string(TW_SOURCE_DIR) + "/tests/app/cli/levels";
const std::string kWatch = " --watch Meadow:DemoTracker.utc --watch Orchard:DemoTracker.utc";

CommandResult sim(const std::string& args) {
  return runCommand("THUMBWORKS_CONTENT=" + quote(kLevels) + " " + quote(TW_THUMBWORKS) + " sim " + args +
                    kWatch);
}

// Which of the two levels a watch block shows; "" when neither or both.
std::string levelIn(const Json& watch) {
  const bool meadow = !watch["Meadow:DemoTracker.utc"].is_null();
  const bool orchard = !watch["Orchard:DemoTracker.utc"].is_null();
  if (meadow == orchard) return "";
  return meadow ? "meadow" : "orchard";
}

TEST(LevelMenuRun, aSwitchFromTheMenuIsWhereTheNextStartUpOpensUnlessALevelIsNamed) {
  const auto save = (freshDir("levels") / "save.db").string();
  const CommandResult first = sim("--level startup --seconds 1 --save " + quote(save) + " --script " +
                                  quote(kLevels + "/switch_script.json"));
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const Json out = Json::parse(first.out);
  // A fresh save: the start-up opens build index 1 and remembers nothing for it.
  EXPECT_EQ(levelIn(out["snapshots"]["started"]["watch"]), "meadow") << out.dump(2);
  EXPECT_FALSE(out["snapshots"]["started"]["prefs"].contains("LastLevel"));
  EXPECT_EQ(levelIn(out["snapshots"]["switched"]["watch"]), "orchard") << out.dump(2);
  EXPECT_EQ(out["prefs"]["LastLevel"], "orchard");

  const CommandResult second = sim("--level startup --seconds 0.2 --save " + quote(save));
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(levelIn(Json::parse(second.out)["watch"]), "orchard") << second.out;

  const CommandResult named = sim("--level meadow --seconds 0.2 --save " + quote(save));
  ASSERT_EQ(named.exitCode, 0) << named.err;
  const Json namedOut = Json::parse(named.out);
  EXPECT_EQ(levelIn(namedOut["watch"]), "meadow") << named.out;
  // And it is now the last level played.
  EXPECT_EQ(namedOut["prefs"]["LastLevel"], "meadow");
}

TEST(LevelMenuRun, aRememberedNameThatIsNoPlayableLevelFallsBackAndSaysSo) {
  const auto dir = freshDir("stale_level");
  // Unknown to the build list; a level that is not playable; the start-up itself.
  for (const char* stored : {"attic", "shed", "startup"}) {
    const auto prefs = dir / (std::string(stored) + ".json");
    std::ofstream(prefs) << Json{{"LastLevel", stored}}.dump();
    const CommandResult r = sim("--level startup --seconds 0.2 --prefs " + quote(prefs.string()));
    ASSERT_EQ(r.exitCode, 0) << stored << "\n" << r.err;
    EXPECT_EQ(levelIn(Json::parse(r.out)["watch"]), "meadow") << stored << "\n" << r.out;
    EXPECT_NE(r.err.find("\"" + std::string(stored) + "\", is not a playable level"), std::string::npos)
        << stored << "\n"
        << r.err;
  }
}

}  // namespace
}  // namespace tw::testing
