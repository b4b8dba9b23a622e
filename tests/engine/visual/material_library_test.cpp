// Materials from content, and what a renderer draws from its own set and its material.
#include "engine/visual/material_library.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/log.h"
#include "engine/scene/scene_loader.h"
#include "engine/visual/mesh_renderer.h"
#include "engine/visual/register_visual.h"
#include "engine/world/world.h"

namespace tw::testing {
namespace {

namespace fs = std::filesystem;
// Built from the source directory given at compile time, so the tests find their content from any
// working directory.
const fs::path kContent = fs::path(TW_SOURCE_DIR) / "tests/engine/visual/content";

// The stream is a temporary, destroyed at the end of its statement, so the text is flushed and the
// file closed before the path is returned. A file of the same name is overwritten.
fs::path writeFile(const std::string& name, const std::string& text) {
  const fs::path path = fs::path(::testing::TempDir()) / name;
  std::ofstream(path) << text;
  return path;
}

TEST(MaterialLibrary, aGoodFileGivesEveryMaterialWithItsValues) {
  MaterialLibrary library;
  library.loadFromContent(kContent);
  EXPECT_EQ(library.names(), (std::vector<std::string>{"Crown", "Ring", "Water"}));
  const Material& crown = *library.find("Crown");
  EXPECT_EQ(crown.shader, "Standard");
  // The green channel comes from an 8-bit value divided by 255, which has no exact float, hence
  // the tolerance.
  EXPECT_NEAR(crown.color().g, 215.0f / 255.0f, 1e-6);
  EXPECT_EQ(crown.emission(), (Color{0.2f, 0.2f, 0, 1}));
  EXPECT_EQ(crown.texture(), "");
  // getInt returns an empty optional for a property that is not there, so this also proves that
  // the 0 is really stored.
  EXPECT_EQ(library.find("Ring")->properties.getInt("_Arc1"), 0);
  const Material& water = *library.find("Water");
  EXPECT_EQ(water.shader, "Water");
  EXPECT_EQ(water.texture(), "water_main");
  EXPECT_EQ(water.properties.getTexture("_DistTex"), "ripples");
  EXPECT_EQ(water.properties.getVec4("_Tiling"), glm::vec4(4, 4, 0, 0));
  EXPECT_EQ(water.properties.getFloat("_WaterDepth"), 0.4f);
  EXPECT_EQ(water.color(), Color{});  // white when the file names none
}

// A missing file is only a warning, unlike a malformed one, which throws. It still replaces what
// was loaded: "Old" is added first to show that it is gone afterwards.
TEST(MaterialLibrary, aMissingFileGivesAnEmptyLibraryAndAWarning) {
  MaterialLibrary library;
  library.add({"Old", "Standard", {}});
  LogCapture log;
  library.load(kContent / "no_such_file.json");
  EXPECT_EQ(library.size(), 0u);
  EXPECT_TRUE(log.contains("warning: ")) << log.text();
  EXPECT_TRUE(log.contains("no_such_file.json: cannot be read")) << log.text();
}

// The name serves as the test's name and as the temporary file's name, so it must be unique and
// made of letters, digits or underscores.
struct BadFileCase {
  const char* name;
  const char* text;
  const char* problem;  // after "<file>: "
};
void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

struct BadMaterialsFile : ::testing::TestWithParam<BadFileCase> {};

// Loading is all or nothing. "Kept" is in the library beforehand and has to be the only entry
// after the failed load.
TEST_P(BadMaterialsFile, isAnErrorNamingTheFileAndTheMaterialAndChangesNothing) {
  const BadFileCase& c = GetParam();
  const fs::path file = writeFile(std::string(c.name) + ".json", c.text);
  MaterialLibrary library;
  library.add({"Kept", "Standard", {}});
  try {
    library.load(file);
    // Reached only when nothing was thrown; FAIL then ends the test.
    FAIL() << "loaded";
  } catch (const MaterialError& e) {
    const std::string expected = file.generic_string() + ": " + c.problem;
    bool found = false;
    // Looks for the expected text inside each problem, so a message may go on after it and other
    // problems may stand beside it.
    for (const auto& p : e.problems()) found = found || p.find(expected) != std::string::npos;
    EXPECT_TRUE(found) << "wanted: " << expected << "\ngot: " << e.what();
  }
  EXPECT_EQ(library.names(), (std::vector<std::string>{"Kept"}));
}

// A problem names its material once the name is known and otherwise gives the entry's index,
// counted from 0.
INSTANTIATE_TEST_SUITE_P(
    Materials, BadMaterialsFile,
    ::testing::Values(
        BadFileCase{"notJson", "{ \"materials\": [", "is not valid JSON"},
        BadFileCase{"noList", "{ \"materials\": {} }", "expected an object with a \"materials\" list"},
        BadFileCase{"entryNotAnObject", "{ \"materials\": [\"Crown\"] }", "material 0: expected an object"},
        BadFileCase{"noName", "{ \"materials\": [{ \"color\": \"#ffffff\" }] }",
                    "material 0: every material needs a non-empty name"},
        BadFileCase{"twice", "{ \"materials\": [{ \"name\": \"A\" }, { \"name\": \"A\" }] }",
                    "material \"A\": defined twice"},
        BadFileCase{"badColour", "{ \"materials\": [{ \"name\": \"A\", \"color\": \"gold\" }] }",
                    "material \"A\": color: expected a colour"},
        BadFileCase{"unknownKey", "{ \"materials\": [{ \"name\": \"A\", \"colour\": \"#ffffff\" }] }",
                    "material \"A\": colour: unknown key"},
        BadFileCase{"shaderNotAName", "{ \"materials\": [{ \"name\": \"A\", \"shader\": 3 }] }",
                    "material \"A\": shader: expected a shader name"},
        BadFileCase{"badProperty",
                    "{ \"materials\": [{ \"name\": \"Ring\", \"properties\": { \"_Arc1\": { "
                    "\"int\": 0.5 } } }] }",
                    "material \"Ring\": properties: _Arc1: expected a whole number"}),
    [](const auto& info) { return std::string(info.param.name); });

// One error comes from A (color) and two from C (emission and texture), while B is fine: 1 + 2 =
// 3. Loading therefore goes on after a bad entry and after a bad key within an entry.
TEST(MaterialLibrary, everyProblemOfAFileIsReportedAtOnce) {
  const fs::path file = writeFile("several.json", R"({ "materials": [
      { "name": "A", "color": 1 }, { "name": "B" },
      { "name": "C", "emission": "x", "texture": 2 } ] })");
  MaterialLibrary library;
  try {
    library.load(file);
    FAIL() << "loaded";
  } catch (const MaterialError& e) {
    EXPECT_EQ(e.problems().size(), 3u) << e.what();
  }
}

// `library` refers to the world's own service, so the world has to be declared before it. Changes
// made through it are what code asking the world for its library sees.
struct RendererFixture : ::testing::Test {
  void SetUp() override {
    library.loadFromContent(kContent);
    registerVisualComponents();
  }
  MeshRenderer& makeRenderer(const char* name, const char* material) {
    MeshRenderer& r = world.createObject(name).addComponent<MeshRenderer>();
    // The material is held as a name and looked up when a value is needed, so an unknown name is
    // accepted here.
    r.material = material;
    return r;
  }
  World world;
  MaterialLibrary& library = world.ensureService<MaterialLibrary>();
};

// findProperty looks in the renderer's own set first, then in the named material, and returns null
// when neither has the property. Pond's own colour therefore leaves Lake and the shared material
// as they were.
TEST_F(RendererFixture, aRenderersOwnValueWinsOverItsMaterialsNameByName) {
  MeshRenderer& pond = makeRenderer("Pond", "Water");
  MeshRenderer& lake = makeRenderer("Lake", "Water");
  PropertySet own;
  own.setColor("_WaterColor", {0, 1, 0, 1});
  pond.setProperties(own);
  // Dereferences the result unchecked, so use it only for colours known to exist.
  const auto colorOf = [&](const MeshRenderer& r, const char* name) {
    return std::get<Color>(*r.findProperty(name, &library));
  };
  EXPECT_EQ(colorOf(pond, "_WaterColor"), (Color{0, 1, 0, 1}));
  EXPECT_EQ(colorOf(lake, "_WaterColor"), library.find("Water")->properties.getColor("_WaterColor"));
  // No distortion texture of its own: the material's shows.
  EXPECT_EQ(std::get<TextureName>(*pond.findProperty("_DistTex", &library)).name, "ripples");
  EXPECT_EQ(pond.findProperty("_Nothing", &library), nullptr);
  // Without a library only the renderer's own set is searched, and Lake has nothing there.
  EXPECT_EQ(lake.findProperty("_WaterColor", nullptr), nullptr);
}

// The drawn colour is the material's times the renderer's, channel by channel: alpha 1 * 0.5 gives
// 0.5 on the right crown. It is worked out on request, so one setColor shows on both. With no
// material the tint alone remains.
TEST_F(RendererFixture, aMaterialChangeReachesEveryUserAndTheTintMultipliesIt) {
  MeshRenderer& left = makeRenderer("LeftCrown", "Crown");
  MeshRenderer& right = makeRenderer("RightCrown", "Crown");
  right.color = {1, 1, 1, 0.5f};
  library.find("Crown")->setColor({1, 0.5f, 0, 1});
  EXPECT_EQ(left.drawnColor(&library), (Color{1, 0.5f, 0, 1}));
  EXPECT_EQ(right.drawnColor(&library), (Color{1, 0.5f, 0, 0.5f}));
  MeshRenderer& plain = makeRenderer("Plain", "");
  plain.color = {0.2f, 0.4f, 0.6f, 1};
  EXPECT_EQ(plain.drawnColor(&library), plain.color);
  EXPECT_EQ(makeRenderer("Unknown", "NoSuchMaterial").drawnColor(&library), Color{});
}

// The scene gives its ring an arc of 90 in the renderer's own set, while the Ring material keeps
// 0, which the second renderer shows.
TEST_F(RendererFixture, oneRingsArcFromContentLeavesTheOtherRingsAndSurvivesACopy) {
  SceneLoader(kContent).load(world, "scenes/yard.json");
  MeshRenderer& ring = *world.find("Ring")->getComponent<MeshRenderer>();
  EXPECT_EQ(ring.mesh, MeshShape::Plane);
  EXPECT_FALSE(ring.castShadows);
  EXPECT_EQ(std::get<int>(*ring.findProperty("_Arc1", &library)), 90);
  MeshRenderer& other = makeRenderer("Other", "Ring");
  EXPECT_EQ(std::get<int>(*other.findProperty("_Arc1", &library)), 0);

  ring.properties().setInt("_Arc1", 359);
  // Copied after the change to 359, so the copy must carry the current value and not the 90 from
  // the scene file.
  GameObject& copy = world.instantiate(*world.find("Ring"));
  EXPECT_EQ(copy.getComponent<MeshRenderer>()->properties().getInt("_Arc1"), 359);
  // Asks the renderer's own set only, which is empty here, although findProperty would still give
  // the material's 0.
  EXPECT_EQ(other.properties().getInt("_Arc1"), std::nullopt);
}

TEST_F(RendererFixture, aRendererIsDrawnWhileVisibleEnabledAndShown) {
  MeshRenderer& r = makeRenderer("Box", "");
  EXPECT_TRUE(r.isDrawn());
  r.setVisible(false);
  EXPECT_FALSE(r.isDrawn());
  // Made visible again first, so that the last check can fail only because of the inactive object.
  r.setVisible(true);
  r.gameObject().setActive(false);
  EXPECT_FALSE(r.isDrawn());
}

// Slot 0 is `material` and slot n is extraMaterials[n - 1]. Reading past the end gives an empty
// name and adds no slot.
TEST(MeshRenderer, materialSlotsSwapAndGrowAsAsked) {
  World world;
  MeshRenderer& tree = world.createObject("Tree").addComponent<MeshRenderer>();
  tree.material = "Bark";
  tree.extraMaterials = {"Leaves"};
  tree.swapMaterials(0, 1);
  EXPECT_EQ(tree.material, "Leaves");
  EXPECT_EQ(tree.materialAt(1), "Bark");
  EXPECT_EQ(tree.materialAt(5), "");
  // The tree has two slots, so writing slot 3 grows it to four and leaves slot 2 in between with
  // an empty name.
  tree.setMaterialAt(3, "Blossom");
  EXPECT_EQ(tree.materialSlotCount(), 4u);
  EXPECT_EQ(tree.materialAt(2), "");
  EXPECT_EQ(tree.materialAt(3), "Blossom");
}

}  // namespace
}  // namespace tw::testing
