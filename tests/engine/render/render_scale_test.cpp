// The world's resolution: automatic by the kind of rasterizer, a chosen one kept within its
// range, and the picture's size never empty.
#include "engine/render/render_scale.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tw {
namespace {

TEST(RenderScale, AutomaticGoesByTheRasterizerAndAChosenScaleStaysInItsRange) {
  struct Case {
    float requested;
    bool software;
    float used;
  };
  const Case cases[] = {{0, true, kSoftwareRenderScale},
                        {0, false, 1},
                        {0.5f, false, 0.5f},
                        {1, true, 1},
                        {0.1f, true, 0.25f},
                        {3, false, 1},
                        {-1, false, 1},
                        {std::nanf(""), true, kSoftwareRenderScale}};
  for (const Case& c : cases)
    EXPECT_EQ(chooseRenderScale(c.requested, c.software), c.used)
        << c.requested << (c.software ? " software" : "");
}

TEST(RenderScale, ThePictureIsTheWindowScaledAndRoundedAndNeverEmpty) {
  EXPECT_EQ(scaledSize({1280, 720}, 1), glm::ivec2(1280, 720));
  EXPECT_EQ(scaledSize({1280, 720}, 0.6f), glm::ivec2(768, 432));
  EXPECT_EQ(scaledSize({1281, 721}, 0.5f), glm::ivec2(641, 361));
  EXPECT_EQ(scaledSize({1, 1}, 0.25f), glm::ivec2(1, 1));
}

}  // namespace
}  // namespace tw
