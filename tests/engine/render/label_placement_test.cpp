// Labels in the world on the screen: slid inside its edges, faded under the overlay's boxes, and
// which of the overlay's elements count as boxes.
#include "engine/render/label_placement.h"

#include <gtest/gtest.h>

#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_panel.h"
#include "engine/world/world.h"

namespace tw {
namespace {

constexpr glm::vec2 kScreen{1280, 720};
const ScreenRect kTopBar{{16, 16}, {1168, 64}};

struct PlaceCase {
  const char* name;
  ScreenRect box;
  bool canMove;
  glm::vec2 shift;
  float alpha;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class PlaceLabel : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceLabel, KeepsItOnTheScreenAndFadesItUnderTheBar) {
  const PlaceCase& c = GetParam();
  const LabelPlacement p = placeLabel(c.box, kScreen, {kTopBar}, c.canMove);
  EXPECT_NEAR(p.shift.x, c.shift.x, 1e-3f);
  EXPECT_NEAR(p.shift.y, c.shift.y, 1e-3f);
  EXPECT_NEAR(p.alpha, c.alpha, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceLabel,
    ::testing::Values(
        PlaceCase{"in_the_open", {{500, 300}, {100, 40}}, true, {0, 0}, 1},
        // A fifth off the right edge: slid back in, 4 px from the edge.
        PlaceCase{"over_the_right_edge", {{1200, 300}, {100, 40}}, true, {-24, 0}, 1},
        PlaceCase{"over_the_left_edge", {{-20, 300}, {100, 40}}, true, {24, 0}, 1},
        // A price lying on a mat stays where it lies and fades by its part off the screen.
        PlaceCase{"flat_over_the_edge", {{1240, 300}, {80, 40}}, false, {0, 0}, 0},
        PlaceCase{"flat_a_quarter_off", {{1200, 300}, {100, 40}}, false, {0, 0}, 0.6f},
        // Slid down from the top edge it still lies wholly under the bar.
        PlaceCase{"under_the_top_bar", {{500, 20}, {100, 40}}, true, {0, 0}, 0},
        // A quarter of it under the bar: half faded.
        PlaceCase{"a_quarter_under_the_bar", {{500, 70}, {100, 40}}, true, {0, 0}, 0.5f},
        // Its object is off the screen: the label is not dragged in after it.
        PlaceCase{"centre_off_the_screen", {{1270, 300}, {100, 40}}, true, {0, 0}, 0},
        // Wider than the screen: centred, and faded by the part that still cannot show.
        PlaceCase{"wider_than_the_screen", {{-200, 300}, {1400, 40}}, true, {140, 0}, 1 - 2 * 120.0f / 1400}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CoveredShare, OverlappingBoxesCountOnce) {
  const ScreenRect box{{0, 0}, {100, 100}};
  EXPECT_FLOAT_EQ(coveredShare(box, {}), 0);
  EXPECT_FLOAT_EQ(coveredShare(box, {{{50, 0}, {100, 100}}}), 0.5f);
  EXPECT_FLOAT_EQ(coveredShare(box, {{{50, 0}, {100, 100}}, {{60, 0}, {100, 100}}}), 0.5f);
  EXPECT_FLOAT_EQ(coveredShare(box, {{{0, 0}, {50, 50}}, {{25, 25}, {50, 50}}}), 0.4375f);
  EXPECT_FLOAT_EQ(coveredShare(box, {{{-10, -10}, {200, 200}}}), 1);
}

TEST(OverlayCovers, PanelsBarsAndKeysHideTheWorldButIconsFadedImagesAndFullScreenPanelsDoNot) {
  World world;
  auto element = [&](const char* name) -> GameObject& {
    GameObject& o = world.createObject(name);
    UiRect& r = o.addComponent<UiRect>();
    r.size = {100, 50};
    return o;
  };
  GameObject& panel = element("Panel");
  panel.addComponent<UiPanel>().backgroundColor = {0.2f, 0.2f, 0.3f, 0.9f};
  GameObject& bar = element("Bar");
  bar.addComponent<UiImage>().color = {0, 0, 0, 0.5f};
  GameObject& icon = element("Icon");
  icon.addComponent<UiImage>().sprite = "cash";
  GameObject& faint = element("Faint");
  faint.addComponent<UiImage>().color = {0, 0, 0, 0.1f};
  GameObject& key = element("Key");
  key.addComponent<UiButton>();
  GameObject& dim = element("Dim");
  UiPanel& dimming = dim.addComponent<UiPanel>();
  dimming.fullScreen = true;
  dimming.backgroundColor = {0, 0, 0, 0.6f};
  GameObject& half = element("Half");
  half.addComponent<UiImage>().fillAmount = 0.5f;

  const std::vector<GameObject*> elements{&panel, &bar, &icon, &faint, &key, &dim, &half};
  const std::vector<ScreenRect> covers = overlayCovers(elements, kScreen, 2);
  const ScreenRect whole{{1180, 670}, {200, 100}};  // 100 x 50 centred, in pixels twice as dense
  EXPECT_EQ(covers, (std::vector<ScreenRect>{whole, whole, whole, {whole.min, {100, 100}}}));
}

}  // namespace
}  // namespace tw
