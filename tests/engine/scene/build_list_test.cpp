// The build list's levels: a build index as before, or an object that makes a level one the
// player may choose and gives it the name the player sees; malformed entries refused by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/scene_loader.h"

namespace tw::testing {
namespace {

constexpr const char* kScenes = R"("scenes": ["scenes/a.json", "scenes/b.json", "scenes/c.json"])";

BuildList parseLevels(const std::string& levels) {
  return BuildList::parse(std::string("{") + kScenes + R"(, "levels": {)" + levels + "}}", "build.json");
}

struct PlayableCase {
  const char* levels;
  std::vector<std::string> playable;  // "name=title@index", in menu order
};

void PrintTo(const PlayableCase& c, std::ostream* os) { *os << c.levels; }

class BuildListLevels : public ::testing::TestWithParam<PlayableCase> {};

TEST_P(BuildListLevels, listsThePlayableLevelsInBuildOrderWithTheirTitles) {
  const BuildList list = parseLevels(GetParam().levels);
  std::vector<std::string> shown;
  for (const auto& level : list.playable)
    shown.push_back(level.name + "=" + level.title + "@" + std::to_string(level.buildIndex));
  EXPECT_EQ(shown, GetParam().playable);
  // Every level keeps its build index, playable or not; a lookup finds the playable ones only.
  for (const auto& [name, index] : list.levels) {
    EXPECT_EQ(list.levelIndex(name), index) << name;
    const BuildList::PlayableLevel* level = list.playableLevel(name);
    const bool listed = std::any_of(shown.begin(), shown.end(),
                                    [&](const std::string& s) { return s.rfind(name + "=", 0) == 0; });
    EXPECT_EQ(level != nullptr, listed) << name;
    EXPECT_EQ(list.playableAtBuildIndex(index), level) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BuildListLevels,
    ::testing::Values(
        // The format before levels could be chosen: nothing is playable.
        PlayableCase{R"("startup": 0, "farm": 1, "demo": 2)", {}},
        PlayableCase{
            R"("startup": 0, "farm": {"index": 1, "playable": true, "title": "Egg Farm"}, "demo": 2)",
            {"farm=Egg Farm@1"}},
        // No title (or an empty one): the player sees the level's name.
        PlayableCase{
            R"("farm": {"index": 1, "playable": true}, "salon": {"index": 2, "playable": true, "title": ""})",
            {"farm=farm@1", "salon=salon@2"}},
        // An object without "playable", or with it false, is a level like a bare index.
        PlayableCase{R"("farm": {"index": 1}, "demo": {"index": 2, "playable": false, "title": "Demo"})", {}},
        // Build order, not the order of the names.
        PlayableCase{R"("zoo": {"index": 1, "playable": true}, "apple": {"index": 2, "playable": true})",
                     {"zoo=zoo@1", "apple=apple@2"}},
        PlayableCase{R"("apple": {"index": 2, "playable": true}, "zoo": {"index": 0, "playable": true})",
                     {"zoo=zoo@0", "apple=apple@2"}}));

TEST(BuildList, malformedLevelsAreRefusedNamingTheFileAndTheLevel) {
  struct Case {
    const char* levels;
    const char* message;
  };
  const Case cases[] = {
      {R"("farm": "scenes/b.json")", "level \"farm\": expected a build index or an object"},
      {R"("farm": {"playable": true})", "level \"farm\": \"index\" must be a build index"},
      {R"("farm": {"index": "1", "playable": true})", "level \"farm\": \"index\" must be a build index"},
      {R"("farm": {"index": 1, "playable": "yes"})", "level \"farm\": \"playable\" must be true or false"},
      {R"("farm": {"index": 1, "playable": true, "title": 7})", "level \"farm\": \"title\" must be a text"},
      {R"("farm": {"index": 1, "playabel": true})", "level \"farm\": unknown key \"playabel\""},
      // A level the menu would offer must have a scene to open.
      {R"("farm": {"index": 3, "playable": true})",
       "level \"farm\": index 3 is not a scene of the build list"},
      {R"("farm": {"index": -1, "playable": true})",
       "level \"farm\": index -1 is not a scene of the build list"},
  };
  for (const Case& c : cases) {
    try {
      parseLevels(c.levels);
      ADD_FAILURE() << c.levels << ": accepted";
    } catch (const SceneError& e) {
      const std::string what = e.what();
      EXPECT_EQ(what.rfind("build.json: ", 0), 0u) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << c.levels << "\n" << what;
    }
  }
}

}  // namespace
}  // namespace tw::testing
