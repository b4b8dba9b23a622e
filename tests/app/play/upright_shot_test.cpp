// People stand upright at the screen's edges: in a window's screenshot of a view from above
// (the farm's lens), a post at the left edge leans out as perspective has it, while a person at
// the right edge, the same shape, stands along the screen's vertical.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/app/cli/run_command.h"
#include "tests/app/play/window_prefix.h"
#include "tests/engine/render/png_image.h"

namespace tw {
namespace {

using testing::CommandResult;
using testing::PngImage;
using testing::quote;

// The lean from the screen's vertical, in degrees, of the pixels `mine` picks: from the middle of
// its lowest third of rows to the middle of its highest third. NaN when too few pixels are its.
float screenLean(const PngImage& image, const std::function<bool(glm::vec3)>& mine) {
  std::vector<std::pair<double, int>> rows(image.height, {0.0, 0});  // sum of x, count
  int top = image.height, bottom = -1;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (mine(image.at(x, y))) {
        rows[y].first += x;
        ++rows[y].second;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  if (bottom - top < 30) return std::nanf("");
  const int third = (bottom - top) / 3;
  auto middle = [&](int from, int to) {
    double sum = 0;
    int n = 0;
    for (int y = from; y < to; ++y) {
      sum += rows[y].first;
      n += rows[y].second;
    }
    return sum / n;
  };
  const double high = middle(top, top + third), low = middle(bottom - third, bottom + 1);
  return static_cast<float>(std::atan2(high - low, static_cast<double>(bottom - top - third)) * 180 / M_PI);
}

class UprightShot : public ::testing::TestWithParam<const char*> {};

TEST_P(UprightShot, APersonAtTheScreensEdgeStandsUpWhereAPostLeansOut) {
  const std::string driver = GetParam();
  const auto shot = std::filesystem::temp_directory_path() /
                    ("tw_upright_" + driver + "_" + std::to_string(::getpid()) + ".png");
  const auto save = shot.string() + ".db";
  const std::string args = "play --scene scenes/edge_people.json --save " + quote(save) + " --screenshot " +
                           quote(shot.string()) + " --after 0.5";
  auto run = [&](const std::string& prefix) {
    return testing::runCommand("ALSOFT_DRIVERS=null THUMBWORKS_CONTENT=" + quote(TW_PLAY_CONTENT) + " " +
                               prefix + " " + quote(TW_THUMBWORKS) + " " + args);
  };
  CommandResult r;
  switch (testing::runInWindow(driver, run, r)) {
    case testing::WindowOutcome::NoWindow:
      GTEST_SKIP() << "no window: " << r.err;
    case testing::WindowOutcome::OnlyTheOtherDriver:
      FAIL() << driver << " cannot open a window while the other driver can:\n" << r.err;
    case testing::WindowOutcome::Ran:
      break;
  }
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const PngImage image = PngImage::load(shot);
  std::filesystem::remove(shot);
  std::filesystem::remove(save);
  ASSERT_FALSE(image.empty());
  // The post is yellow, the person red, on green grass.
  const float post = screenLean(image, [](glm::vec3 c) { return c.r > 0.5f && c.g > 0.4f && c.b < 0.3f; });
  const float person =
      screenLean(image, [](glm::vec3 c) { return c.r > 0.4f && c.g < 0.35f && c.b < 0.35f; });
  ASSERT_FALSE(std::isnan(post)) << "the post is not on the screen";
  ASSERT_FALSE(std::isnan(person)) << "the person is not on the screen";
  // Seen from above, a vertical left of the middle leans out: its top further left than its foot.
  EXPECT_LT(post, -10.0f) << "the lens leans what is not stood up";
  EXPECT_NEAR(person, 0.0f, 1.5f);
}

INSTANTIATE_TEST_SUITE_P(Drivers, UprightShot, ::testing::Values("x11", "offscreen"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
}  // namespace tw
