// What the content checker says about a mining room built without the pieces the code looks for.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/mining/mining_world.h"

namespace tw {
namespace {

class MiningContentTest : public ::testing::Test, public testing::MiningWorld {
 protected:
  // Looks for the text inside each message, so a test need not know the full wording or the order
  // of the problems.
  static bool says(const std::vector<std::string>& problems, const std::string& text) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.find(text) != std::string::npos; });
  }
};

// The same checks run twice, first on complete stations and then after one piece after another has
// been removed.
TEST_F(MiningContentTest, stationsMissingTheirVolumesTemplatesOrLightsAreReported) {
  ServerRack& rack = makeRack("Rack1", 1, {5, 0, 0}, true);
  Manufacture& m = makeManufacture({5, 0, -6}, 20, true);
  DocumentSpawn& desk = makeDesk("Officer", {-5, 0, 0}, false);
  std::vector<std::string> problems;
  // Three different station types are checked through their common base, so the list's element
  // type has to be spelled out.
  for (const Component* c : std::initializer_list<const Component*>{&rack, &m, &desk})
    c->checkContent(problems);
  // The server is a component on a child of the rack and is checked on its own.
  rack.server->child(0)->getComponent<Server>()->checkContent(problems);
  // Nothing may be reported yet; otherwise a later message might not come from a removed piece.
  EXPECT_TRUE(problems.empty()) << problems.front();

  world.destroy(*rack.holder->findChild("UnlockTrigger"));
  world.destroy(*m.manufacture->findChild("ServerTrigger"));
  world.destroy(*rack.server->child(0)->findChild("light"));
  world.destroy(*desk.gameObject().findChild("DocumentTrigger"));
  desk.cashPrefab = nullptr;
  m.serverPrefab = nullptr;
  // One frame lets the destroyed children disappear before the second check looks for them.
  frames(1);
  problems.clear();
  for (const Component* c : std::initializer_list<const Component*>{&rack, &m, &desk})
    c->checkContent(problems);
  rack.server->child(0)->getComponent<Server>()->checkContent(problems);
  // Six pieces were removed, and each must be named in a message of its own.
  EXPECT_TRUE(says(problems, "the ServerRack's holder has no \"UnlockTrigger\""));
  EXPECT_TRUE(says(problems, "Manufacture has no serverPrefab"));
  EXPECT_TRUE(says(problems, "the Manufacture's machine has no \"ServerTrigger\""));
  EXPECT_TRUE(says(problems, "Server has no child \"light\""));
  EXPECT_TRUE(says(problems, "DocumentSpawn has no \"DocumentTrigger\""));
  EXPECT_TRUE(says(problems, "an officer DocumentSpawn has no cashPrefab"));
}

}  // namespace
}  // namespace tw
