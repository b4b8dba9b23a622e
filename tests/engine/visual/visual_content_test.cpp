// The visual components in a scene file: read by the loader, checked by the checker.
#include <gtest/gtest.h>

#include "engine/scene/scene_loader.h"
#include "engine/visual/camera_view.h"
#include "engine/visual/particle_effect.h"
#include "engine/visual/register_visual.h"
#include "engine/visual/world_label.h"
#include "engine/world/world.h"

namespace tw::testing {
namespace {

// Takes one scene file, yard.json, down two paths: the loader builds a world from it, and the
// checker lists its faults without a world. The same file serves both, so loading must get through
// even though its object Odd has settings the checker rejects. Both tests register the visual
// components first, so neither depends on the other having run.
const std::filesystem::path kContent = std::filesystem::path(TW_SOURCE_DIR) / "tests/engine/visual/content";

TEST(VisualContent, aSceneGivesItsCamerasLabelsAndEffects) {
  registerVisualComponents();
  World world;
  SceneLoader(kContent).load(world, "scenes/yard.json");
  CameraView* main = mainCamera(world);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->gameObject().name(), "Camera");
  EXPECT_NEAR(main->clearColor.b, 235.0f / 255.0f, 1e-6);
  const WorldLabel& price = *world.find("Price")->getComponent<WorldLabel>();
  EXPECT_EQ(price.text, "$1.5K");
  EXPECT_FLOAT_EQ(price.size, 0.6f);
  EXPECT_TRUE(price.faceCamera);
  ParticleEffect& burst = *world.find("Burst")->getComponent<ParticleEffect>();
  EXPECT_FALSE(burst.isPlaying());  // hidden at load
  world.find("Burst")->setActive(true);
  // No step runs between activation and this count, so the eight particles must come out during
  // setActive itself.
  EXPECT_EQ(burst.liveCount(), 8);
}

TEST(VisualContent, theCheckerReportsImpossibleCamerasAndEffects) {
  registerVisualComponents();
  const auto problems = SceneLoader(kContent).check("scenes/yard.json");
  // The whole list is compared, so an extra message or a different order fails too.
  EXPECT_EQ(problems, (std::vector<std::string>{
                          "scenes/yard.json: Odd: CameraView: needs 0 < near < far",
                          "scenes/yard.json: Odd: ParticleEffect: rate must be 0 or more",
                          "scenes/yard.json: Odd: ParticleEffect: lifetime must be above 0",
                          "scenes/yard.json: Odd: ParticleEffect: no kind: the renderer does not know "
                          "what to draw"}));
}

}  // namespace
}  // namespace tw::testing
