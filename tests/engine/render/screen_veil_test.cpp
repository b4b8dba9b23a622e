// The screen veil: which panel is it, and a colour veiled before blending equals the picture of
// the veil blended over the finished frame.
#include "engine/render/screen_veil.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_service.h"
#include "engine/world/world.h"

namespace tw {
namespace {

glm::vec3 rgb(Color c) { return {c.r, c.g, c.b}; }

// What blending `top` over `under` with alpha gives, as the overlay blends.
Color blend(Color top, Color under) {
  const glm::vec3 c = rgb(top) * top.a + rgb(under) * (1 - top.a);
  return {c.r, c.g, c.b, 1};
}

TEST(ScreenVeil, veilingBeforeBlendingGivesWhatBlendingTheVeilAfterwardsGives) {
  const ScreenVeil veil{{0.1f, 0.2f, 0.9f, 0.4f}};
  const Color ground{0.4f, 0.7f, 0.3f, 1};
  const Color glass{1.0f, 0.9f, 0.1f, 0.7f};  // a see-through item over the ground
  const Color seen = blend(veil.color, blend(glass, ground));
  const Color drawnVeiled = blend(veil.over(glass), veil.over(ground));
  EXPECT_LT(glm::length(rgb(seen) - rgb(drawnVeiled)), 1e-5f);
  EXPECT_FLOAT_EQ(veil.over(glass).a, glass.a) << "the item still blends by its own alpha";
  const ScreenVeil none;
  EXPECT_EQ(rgb(none.over(ground)), rgb(ground));
}

class VeilSearch : public ::testing::Test {
 protected:
  GameObject& panel(const char* name, bool fullScreen, Color background) {
    GameObject& o = world.createObject(name, canvas);
    o.addComponent<UiRect>();
    UiPanel& p = o.addComponent<UiPanel>();
    p.fullScreen = fullScreen;
    p.backgroundColor = background;
    return o;
  }

  World world;
  GameObject* canvas = &world.createObject("Canvas");
};

TEST_F(VeilSearch, theFirstShownFullScreenPanelWithABackgroundIsTheVeil) {
  panel("Bar", false, {0, 0, 0, 0.5f});  // a background, but not over the whole screen
  panel("Catcher", true, {0, 0, 0, 0});  // the whole screen, but nothing to see
  GameObject& hidden = panel("Hidden", true, {1, 0, 0, 0.5f});
  hidden.setActive(false);
  GameObject& off = panel("Off", true, {0, 1, 0, 0.5f});
  off.getComponent<UiPanel>()->setEnabled(false);
  EXPECT_FALSE(findScreenVeil(uiElementsInDrawOrder(world)));

  GameObject& dim = panel("Dim", true, {0, 0, 0, 0.25f});
  panel("Shade", true, {0, 0, 1, 0.5f});
  const std::vector<GameObject*> elements = uiElementsInDrawOrder(world);
  const auto found = findScreenVeil(elements);
  ASSERT_TRUE(found);
  EXPECT_EQ(elements[found->index], &dim);
  EXPECT_FLOAT_EQ(found->veil.color.a, 0.25f);
}

}  // namespace
}  // namespace tw
