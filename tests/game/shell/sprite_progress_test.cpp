// Progress rings: the fraction shown as whole degrees of "_Arc1" on the ring's own renderer.
#include "game/shell/sprite_progress.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/world/world.h"

namespace tw {
namespace {

struct ArcCase {
  float value;
  int degrees;
};

// One run of the test below per row of the table, so a failure names the value that broke.
class SpriteProgressValues : public ::testing::TestWithParam<ArcCase> {};

TEST_P(SpriteProgressValues, showTheFractionClampedAndTruncatedToWholeDegrees) {
  World world;
  GameObject& ring = world.createObject("Ring");
  auto& renderer = ring.addComponent<MeshRenderer>();
  auto& progress = ring.addComponent<SpriteProgress>();
  progress.spriteRenderer = &renderer;

  progress.SetValue(GetParam().value);

  EXPECT_EQ(renderer.properties().getInt(SpriteProgress::kArcProperty), GetParam().degrees);
}

// The value is limited to 0..1 and then cut: 0.999 * 360 is 359.64 and must show 359, where
// rounding would close the ring too early. Not-a-number fails every ordered comparison and has no
// defined conversion to int, so it has to be settled as 0 before the cast.
INSTANTIATE_TEST_SUITE_P(Table, SpriteProgressValues,
                         ::testing::Values(ArcCase{-1.0f, 0}, ArcCase{0.0f, 0}, ArcCase{0.25f, 90},
                                           ArcCase{0.5f, 180}, ArcCase{0.999f, 359}, ArcCase{1.0f, 360},
                                           ArcCase{2.0f, 360},
                                           ArcCase{std::numeric_limits<float>::quiet_NaN(), 0},
                                           ArcCase{std::numeric_limits<float>::infinity(), 360}));

TEST(SpriteProgress, setsOnlyItsOwnRingAndIgnoresAMissingRenderer) {
  World world;
  GameObject& a = world.createObject("A");
  GameObject& b = world.createObject("B");
  auto& ra = a.addComponent<MeshRenderer>();
  auto& rb = b.addComponent<MeshRenderer>();
  // Both renderers share one material name, so a write that went to the material rather than the
  // renderer's own set would show up on b as well.
  ra.material = rb.material = "Ring";
  auto& pa = a.addComponent<SpriteProgress>();
  pa.spriteRenderer = &ra;
  // Its object does have a renderer, but the field stays unset: SetValue must do nothing rather
  // than look for one beside it.
  auto& orphan = b.addComponent<SpriteProgress>();

  pa.SetValue(0.5f);
  orphan.SetValue(1.0f);

  EXPECT_EQ(ra.properties().getInt(SpriteProgress::kArcProperty), 180);
  EXPECT_FALSE(rb.properties().has(SpriteProgress::kArcProperty));
}

}  // namespace
}  // namespace tw
