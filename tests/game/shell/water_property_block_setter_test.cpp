// The water's property set: what is written under which name, when it reaches the renderers, and
// what the renderer then shows against its material.
#include "game/shell/water_property_block_setter.h"

#include <gtest/gtest.h>

#include "engine/visual/material_library.h"
#include "engine/world/world.h"

namespace tw {
namespace {

constexpr double kFrame = 1.0 / 60;
using Setter = WaterPropertyBlockSetter;

class WaterTest : public ::testing::Test {
 protected:
  // The material brings a distortion texture and a colour of its own, so the tests can tell a
  // renderer's own value from one that shows through. Lake and Pond share it, which makes a write
  // to one renderer distinct from a write to the material.
  WaterTest() {
    Material water;
    water.name = "Water";
    water.shader = "Water";
    water.properties.setTexture(Setter::kDistTex, "ripples");
    water.properties.setColor(Setter::kWaterColor, {0, 0, 1, 1});
    library().add(water);
    for (const char* name : {"Lake", "Pond"}) {
      MeshRenderer& r = world.createObject(name).addComponent<MeshRenderer>();
      r.mesh = MeshShape::Plane;
      r.material = "Water";
      renderers.push_back(&r);
    }
  }

  MaterialLibrary& library() { return world.ensureService<MaterialLibrary>(); }

  // A setter made inactive, given its fields, then shown: created with its values.
  Setter& makeSetter(const std::function<void(Setter&)>& configure) {
    GameObject& object = world.createObject("Water");
    // Adding a component to an active object creates it at once, with its default fields; while
    // the object is inactive, that step waits.
    object.setActive(false);
    Setter& s = object.addComponent<Setter>();
    for (MeshRenderer* r : renderers) s.waterRenderers.push_back(r);
    configure(s);
    // Creation happens here and hands the values to the listed renderers. Fields changed later do
    // not reach them until SetProperty or SetColor is called.
    object.setActive(true);
    return s;
  }

  World world;
  // Plain pointers to components that the world owns. Once a test destroys an object, its entry
  // here must no longer be used.
  std::vector<MeshRenderer*> renderers;
};

// The numbers differ from field to field, so two values written under each other's names would be
// noticed. Exact comparison of floats is right here, as they are copied and not calculated.
TEST_F(WaterTest, CreationWritesEveryFieldUnderItsShaderNameToEveryListedRenderer) {
  const Color color{0.1f, 0.4f, 0.8f, 0.7f};
  const Color border{0.9f, 0.95f, 1, 1};
  Setter& s = makeSetter([&](Setter& w) {
    w.waterColor = color;
    w.borderColor = border;
    // The distortion texture is left without a name on purpose: an empty name is not written,
    // which is why the set ends with 12 entries.
    w.waterTex = "waves";
    w.waterTile = {2, 3};
    w.distortionTile = {4, 5};
    w.moveDirection = {0.6f, -0.8f};
    w.textureVisibility = 0.25f;
    w.waterHeight = 1.5f;
    w.waterDeep = 2.5f;
    w.waterDepthParam = 0.75f;
    w.waterMinAlpha = 0.35f;
    w.borderWidth = 0.05f;
  });
  for (MeshRenderer* r : renderers) {
    const PropertySet& p = r->properties();
    EXPECT_EQ(p, s.propertyBlock());
    EXPECT_EQ(p.getColor("_WaterColor"), color);
    EXPECT_EQ(p.getColor("_BorderColor"), border);
    EXPECT_EQ(p.getVec4("_Tiling"), glm::vec4(2, 3, 0, 0));
    EXPECT_EQ(p.getVec4("_DistTiling"), glm::vec4(4, 5, 0, 0));
    // The flow's 2D direction lies in the first and third components.
    EXPECT_EQ(p.getVec4("_MoveDirection"), glm::vec4(0.6f, 0, -0.8f, 0));
    EXPECT_EQ(p.getTexture("_WaterTex"), "waves");
    EXPECT_EQ(p.getFloat("_TextureVisibility"), 0.25f);
    EXPECT_EQ(p.getFloat("_WaterHeight"), 1.5f);
    EXPECT_EQ(p.getFloat("_WaterDeep"), 2.5f);
    EXPECT_EQ(p.getFloat("_WaterDepth"), 0.75f);
    EXPECT_EQ(p.getFloat("_WaterMinAlpha"), 0.35f);
    EXPECT_EQ(p.getFloat("_BorderWidth"), 0.05f);
    EXPECT_EQ(p.size(), 12u);  // thirteen names, one texture left out
  }
}

// A renderer's own value comes before the material's. Writing an empty texture name would
// therefore hide the material's ripples instead of leaving them visible.
TEST_F(WaterTest, WithoutADistortionTextureTheMaterialsOwnShows) {
  makeSetter([](Setter&) {});
  for (MeshRenderer* r : renderers) {
    EXPECT_FALSE(r->properties().has("_DistTex"));
    EXPECT_FALSE(r->properties().has("_WaterTex"));
    const PropertyValue* shown = r->findProperty("_DistTex", &library());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(std::get<TextureName>(*shown).name, "ripples");
  }
}

TEST_F(WaterTest, AChangedFlowShowsOnlyOnceTheValuesAreAppliedAgain) {
  Setter& s = makeSetter([](Setter& w) { w.moveDirection = {1, 0}; });
  // Changes the setter's field alone. The frame run below shows that nothing applies it in
  // passing.
  s.MoveDirection({0, 1});
  EXPECT_EQ(s.MoveDirection(), glm::vec2(0, 1));
  world.step(kFrame);
  EXPECT_EQ(renderers[0]->properties().getVec4("_MoveDirection"), glm::vec4(1, 0, 0, 0));
  // A hide and show starts a fresh set but gives it to no one.
  s.gameObject().setActive(false);
  s.gameObject().setActive(true);
  // The new set is filled from the current fields, so (0, 1) is now (0, 0, 1, 0) in it, while the
  // renderers keep the copy they were given at creation.
  EXPECT_EQ(s.propertyBlock().getVec4("_MoveDirection"), glm::vec4(0, 0, 1, 0));
  EXPECT_EQ(renderers[0]->properties().getVec4("_MoveDirection"), glm::vec4(1, 0, 0, 0));
  s.SetProperty();
  for (MeshRenderer* r : renderers)
    EXPECT_EQ(r->properties().getVec4("_MoveDirection"), glm::vec4(0, 0, 1, 0));
}

// The setter still lists the destroyed renderer, so it has to notice that it is gone and carry on
// with the rest. The checks read renderers[1] alone, since the first pointer no longer leads to a
// living object.
TEST_F(WaterTest, SetColorReachesEveryListedRendererAtOnceAndSkipsDestroyedOnes) {
  Setter& s = makeSetter([](Setter&) {});
  world.destroy(renderers[0]->gameObject());
  world.step(kFrame);
  const Color red{1, 0, 0, 0.5f};
  s.SetColor(red);
  EXPECT_EQ(s.waterColor, red);
  EXPECT_EQ(renderers[1]->properties().getColor("_WaterColor"), red);
  EXPECT_EQ(s.propertyBlock().getColor("_WaterColor"), red);
}

// The object is active when the setter is added, so creation runs with an empty list. The set is
// filled but given to no one, although the world does hold two renderers: the setter must not go
// looking for them.
TEST_F(WaterTest, NoListedRenderersTouchesNoRenderer) {
  GameObject& object = world.createObject("Lonely");
  Setter& s = object.addComponent<Setter>();
  s.SetProperty();
  s.SetColor({1, 1, 1, 1});
  for (MeshRenderer* r : renderers) EXPECT_TRUE(r->properties().empty());
  EXPECT_FALSE(s.propertyBlock().empty());
}

}  // namespace
}  // namespace tw
