// Loading scenes and templates: every field kind, references by path, and the problems reported.
#include "engine/scene/scene_loader.h"

#include <gtest/gtest.h>

#include <fstream>

#include "scene_test_components.h"

namespace tw::testing {
namespace {

// Content is read from the source tree through TW_SOURCE_DIR, which the build must define, so the
// tests do not depend on the working directory.
const std::filesystem::path kContent = std::filesystem::path(TW_SOURCE_DIR) / "tests/engine/scene/content";

struct SceneFixture : ::testing::Test {
  // Content names components by their type, so Probe must be registered before a load. GoogleTest
  // makes a new fixture for each test, and with it a new world and a new loader.
  void SetUp() override { registerSceneTestComponents(); }
  World world;
  SceneLoader loader{kContent};
};

TEST_F(SceneFixture, everyFieldKindIsReadFromContent) {
  loader.load(world, "scenes/good.json");
  GameObject* farm = world.find("Farm");
  ASSERT_NE(farm, nullptr);
  const Probe& p = *farm->getComponent<Probe>();
  EXPECT_TRUE(p.woke);
  EXPECT_TRUE(p.flag);
  EXPECT_EQ(p.count, -4);
  EXPECT_FLOAT_EQ(p.speed, 2.5f);
  EXPECT_EQ(p.label, "farm");
  EXPECT_EQ(p.size, glm::vec2(1, 2));
  EXPECT_EQ(p.offset, glm::vec3(3, 4, 5));
  EXPECT_FLOAT_EQ(p.tint.r, 1.0f);
  EXPECT_NEAR(p.tint.a, 128.0f / 255.0f, 1e-6);
  EXPECT_EQ(p.flavour, Flavour::Spicy);
  EXPECT_EQ(p.target.get(), world.find("Farm/Shelf"));
  // A reference to a component ends at the Probe on the shelf, where target above ends at the
  // shelf object itself.
  EXPECT_EQ(p.peer.get(), world.find("Farm/Shelf")->getComponent<Probe>());
  EXPECT_EQ(p.numbers, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(p.spots.size(), 3u);
  EXPECT_EQ(p.spots[1].get(), world.find("Other"));
  // An empty reference keeps its place in the list, which is why the size above is 3 and not 2.
  EXPECT_FALSE(p.spots[2]);
  EXPECT_EQ(farm->localPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(farm->localScale(), glm::vec3(2));
  EXPECT_NEAR(farm->localEulerAngles().y, 90.0f, 0.05);
  GameObject* shelf = world.find("Farm/Shelf");
  EXPECT_EQ(shelf->tag(), "Trigger");
  EXPECT_FALSE(shelf->activeSelf());
  EXPECT_FALSE(shelf->getComponent<Probe>()->woke);  // inactive at load
}

TEST_F(SceneFixture, aTemplateInstanceResolvesItsOwnPathsAndTakesOverrides) {
  loader.load(world, "scenes/good.json");
  GameObject* box = world.find("Farm/Box1");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->tag(), "Box");
  EXPECT_EQ(box->localPosition(), glm::vec3(5, 0, 0));
  const Probe& crate = *box->getComponent<Probe>();
  EXPECT_EQ(crate.count, 9);
  // The template's own path to its lid must end at the lid below this instance, Farm/Box1,
  // wherever the instance stands in the scene.
  EXPECT_EQ(crate.target.get(), world.find("Farm/Box1/Lid"));
  // An override's reference is read in the scene that includes the template.
  EXPECT_EQ(world.find("Farm/Box1/Lid")->getComponent<Probe>()->target.get(), world.find("Other"));
}

TEST_F(SceneFixture, everyProblemNamesFileObjectAndField) {
  try {
    loader.build(world, "scenes/broken.json");
    FAIL() << "expected a SceneError";
  } catch (const SceneError& e) {
    const std::string all = e.what();
    const char* expected[] = {
        "scenes/broken.json: Area: Probe.count: expected a whole number",
        "scenes/broken.json: Area: Probe.colour: unknown field; known: flag, count",
        "scenes/broken.json: Area: Probe.target: no object at \"Area/Nowhere\"",
        "scenes/broken.json: Area: Probe.flavour: unknown value \"Sweet\"; expected one of Plain, Spicy",
        "scenes/broken.json: Area: NoSuchComponent: unknown component type",
        "scenes/broken.json: Area/Bad: template: \"../../outside.json\" must be a path inside the content "
        "folder",
        "scenes/broken.json: Area/Crate2/Missing: set: the template has no object \"Missing\"",
        "scenes/broken.json: Area/<unnamed>: name: every object needs a non-empty name",
    };
    // Searched for as part of the text, since a line may go on: the list of known fields starts
    // with flag, count and continues with the rest that Probe describes.
    for (const char* line : expected)
      EXPECT_NE(all.find(line), std::string::npos) << line << "\nin:\n" << all;
    // The count catches problems that are not in the list above, so a new mistake in broken.json
    // needs a line here too.
    EXPECT_EQ(e.problems().size(), std::size(expected)) << all;
  }
}

TEST_F(SceneFixture, aTemplateRootIsCheckedAsASceneObjectIs) {
  // The same two mistakes on a scene object (Yard/Plain) and on two template roots: an unknown
  // key and children that are not a list. Template problems name the template file and the
  // instance's path in the scene.
  const char* unknownKey =
      ": positon: unknown key; an object has name, tag, active, position, rotation, scale, components, "
      "children, template and set";
  const char* notAList = ": children: expected a list of objects";
  // Compared whole and in order: the problems of the two templates come first, then the scene's
  // own.
  const std::vector<std::string> expected = {
      std::string("templates/misspelled_root.json: Yard/Crate3") + unknownKey,
      std::string("templates/children_object.json: Yard/Pen2") + notAList,
      std::string("scenes/template_roots.json: Yard/Plain") + unknownKey,
      std::string("scenes/template_roots.json: Yard/Plain") + notAList,
  };
  try {
    loader.build(world, "scenes/template_roots.json");
    FAIL() << "expected a SceneError";
  } catch (const SceneError& e) {
    EXPECT_EQ(e.problems(), expected);
  }
  // check() returns what build() throws, line for line, here with a loader that has already failed
  // once.
  EXPECT_EQ(loader.check("scenes/template_roots.json"), expected);
  // A sound template root still loads without a word.
  EXPECT_TRUE(loader.check("scenes/good.json").empty());
}

TEST_F(SceneFixture, unreadableAndMalformedFilesAreReported) {
  const auto dir = std::filesystem::temp_directory_path() / "tw_scene_test";
  std::filesystem::create_directories(dir);
  { std::ofstream(dir / "bad.json") << "{ \"objects\": [ { \"name\": "; }
  // The inner catch looks at the message and throws again; without the rethrow EXPECT_THROW would
  // see no exception and fail.
  EXPECT_THROW(
      {
        try {
          loader.build(world, dir / "bad.json");
        } catch (const SceneError& e) {
          EXPECT_NE(std::string(e.what()).find("is not valid JSON"), std::string::npos);
          throw;
        }
      },
      SceneError);
  EXPECT_THROW(loader.build(world, "scenes/missing.json"), SceneError);
}

TEST_F(SceneFixture, theCheckerAddsWhatComponentsSayIsMissing) {
  EXPECT_TRUE(loader.check("scenes/good.json").empty());
  const auto problems = loader.check("scenes/checked.json");
  ASSERT_EQ(problems.size(), 1u);
  // The text after the component's name comes from Probe::checkContent, which speaks up for the
  // label needs-child; check() puts file, object path and component type in front.
  EXPECT_EQ(problems[0], "scenes/checked.json: Station: Probe: no child \"Required\"");
  // Problems that make build() throw come back from check() as a list.
  EXPECT_FALSE(loader.check("scenes/broken.json").empty());
}

TEST_F(SceneFixture, theBuildListNamesScenesAndLevels) {
  const BuildList list = BuildList::read(kContent);
  ASSERT_EQ(list.scenes.size(), 2u);
  EXPECT_EQ(list.levelIndex("good"), 0);
  // -1 stands for a name that is no level, as 0 is a real build index.
  EXPECT_EQ(list.levelIndex("nope"), -1);
}

}  // namespace
}  // namespace tw::testing
