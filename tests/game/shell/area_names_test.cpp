// The content check that no two levels share an area name.
#include "game/shell/area_names.h"

#include <gtest/gtest.h>

#include "engine/scene/scene_loader.h"
#include "game/shell/register_shell.h"

namespace tw {
namespace {

// Runs the area-name check over small scenes in the tests' content folder and reads the problem
// texts it returns. The constructor registers the shell components before a test loads scenes that
// may use them.
class AreaNamesTest : public ::testing::Test {
 protected:
  AreaNamesTest() { registerShellComponents(); }
  SceneLoader loader{std::string(TW_SOURCE_DIR) + "/tests/game/shell/content"};
};

TEST_F(AreaNamesTest, anAreaNameInTwoLevelsIsReportedWithBothLevels) {
  const auto problems =
      checkAreaNamesAcrossScenes(loader, {"areas/farm.json", "areas/salon.json", "areas/hotel.json"});
  // A name shared by two levels gives one problem naming both, not one per level.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("\"Lobby\""), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("areas/farm.json"), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("areas/salon.json"), std::string::npos) << problems[0];
  EXPECT_EQ(problems[0].find("hotel"), std::string::npos) << problems[0];
}

// The missing scene adds no problem of its own, so an empty result does not prove that every scene
// loaded.
TEST_F(AreaNamesTest, levelsWithTheirOwnAreaNamesAndScenesThatDoNotLoadPass) {
  EXPECT_TRUE(
      checkAreaNamesAcrossScenes(loader, {"areas/farm.json", "areas/hotel.json", "areas/missing.json"})
          .empty());
}

}  // namespace
}  // namespace tw
