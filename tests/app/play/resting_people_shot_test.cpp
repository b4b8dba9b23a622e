// People who lie, sit or lean back keep their arms and legs on the screen: in a window's picture of
// the shipped bed, dining table, seat and basin, each with the shipped person template that their
// slot shows (shipped/resting_people.json places them as the slots do), the trousers of the legs
// show in each one's column and so does skin besides the head: the arms and hands. A person drawn
// as a prop body, or lying with its limbs sunk into the mattress or hidden in its body, fails.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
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

struct Column {
  int x0, x1;
};

// The legs' material, lit or shaded: a dark blue-grey, far bluer than red (the beds' metal is a
// pale grey, the seats' red, the clothes orange and teal).
bool trousers(glm::vec3 c) { return c.b < 0.6f && c.b > 1.35f * c.r && c.b > 1.12f * c.g && c.g > c.r; }

// Skin, lit or shaded: warm and pale, green and blue well above an orange's or a wood's.
bool skin(glm::vec3 c) {
  return c.r > 0.5f && c.g > 0.72f * c.r && c.g < 0.92f * c.r && c.b > 0.52f * c.r && c.b < 0.8f * c.r;
}

int countIn(const PngImage& image, Column col, const std::function<bool(glm::vec3)>& mine) {
  int n = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = col.x0; x < col.x1; ++x) n += mine(image.at(x, y)) ? 1 : 0;
  return n;
}

struct SkinPatches {
  int total = 0;
  int largest = 0;  // the head, or the head with what touches it on the screen
};

SkinPatches skinPatches(const PngImage& image, Column col) {
  const int w = col.x1 - col.x0;
  std::vector<int> patch(static_cast<std::size_t>(w) * image.height, -1);
  std::vector<int> sizes;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < w; ++x) {
      if (patch[y * w + x] >= 0 || !skin(image.at(col.x0 + x, y))) continue;
      const int id = static_cast<int>(sizes.size());
      sizes.push_back(0);
      std::vector<std::pair<int, int>> todo{{x, y}};
      patch[y * w + x] = id;
      while (!todo.empty()) {
        const auto [px, py] = todo.back();
        todo.pop_back();
        ++sizes[id];
        const int next[4][2] = {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
        for (const auto& [nx, ny] : next) {
          if (nx < 0 || ny < 0 || nx >= w || ny >= image.height || patch[ny * w + nx] >= 0) continue;
          if (!skin(image.at(col.x0 + nx, ny))) continue;
          patch[ny * w + nx] = id;
          todo.emplace_back(nx, ny);
        }
      }
    }
  SkinPatches patches;
  for (int s : sizes) {
    patches.total += s;
    patches.largest = std::max(patches.largest, s);
  }
  return patches;
}

class RestingPeopleShot : public ::testing::TestWithParam<const char*> {};

TEST_P(RestingPeopleShot, LyingSeatedAndLeaningPeopleShowTheirArmsAndLegs) {
  const std::string driver = GetParam();
  const auto shot = std::filesystem::temp_directory_path() /
                    ("tw_resting_" + driver + "_" + std::to_string(::getpid()) + ".png");
  const auto save = shot.string() + ".db";
  const std::string scene = std::string(TW_SOURCE_DIR) + "/tests/app/play/shipped/resting_people.json";
  // Late enough for the money bursts the furniture plays on waking to have fallen away.
  const std::string args = "play --scene " + quote(scene) + " --save " + quote(save) + " --screenshot " +
                           quote(shot.string()) + " --after 2.5";
  auto run = [&](const std::string& prefix) {
    return testing::runCommand(
        "ALSOFT_DRIVERS=null THUMBWORKS_CONTENT=" + quote(std::string(TW_SOURCE_DIR) + "/content") + " " +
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
  if (!std::getenv("TW_KEEP_SCREENSHOTS")) std::filesystem::remove(shot);
  std::filesystem::remove(save);
  ASSERT_FALSE(image.empty());

  // The four stand side by side across the picture, one to a quarter of its width. The camera
  // looks down more steeply than the game's, so that a lying person's arms, seen from its feet,
  // do not touch its head on the screen and count as the head.
  const char* const who[] = {"the patient in the bed", "the diner at the table", "the seated customer",
                             "the customer at the basin"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(who[i]);
    const Column col{image.width * i / 4, image.width * (i + 1) / 4};
    const int legs = countIn(image, col, trousers);
    EXPECT_GE(legs, 200) << "no legs: " << legs << " pixels of trousers";
    const SkinPatches patches = skinPatches(image, col);
    EXPECT_GE(patches.total - patches.largest, 200)
        << "no arms or hands: " << patches.total << " skin pixels, " << patches.largest
        << " of them the head's";
  }
}

INSTANTIATE_TEST_SUITE_P(Drivers, RestingPeopleShot, ::testing::Values("x11", "offscreen"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
}  // namespace tw
