// Screenshot files: the pixels survive the trip through PNG the right way up, and F12 never
// overwrites an earlier shot.
#include "engine/render/screenshot.h"

#include <gtest/gtest.h>

#include <fstream>

#include "png_image.h"

namespace tw {
namespace {

std::filesystem::path freshFolder(const char* name) {
  const auto dir = std::filesystem::temp_directory_path() /
                   (std::string("tw_render_") + name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

TEST(Screenshot, RowsReadBottomFirstComeOutTopFirstInThePng) {
  const auto dir = freshFolder("png");
  // Two rows as GL reads them: the bottom one (red) first, then the top one (blue).
  std::vector<std::uint8_t> pixels{255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
  flipRows(pixels, 2, 2);
  ASSERT_TRUE(writePng(dir / "shot.png", 2, 2, pixels));
  const testing::PngImage image = testing::PngImage::load(dir / "shot.png");
  ASSERT_EQ(image.width, 2);
  ASSERT_EQ(image.height, 2);
  EXPECT_EQ(image.at(0, 0), glm::vec3(0, 0, 1));
  EXPECT_EQ(image.at(1, 1), glm::vec3(1, 0, 0));
  EXPECT_FALSE(writePng(dir / "missing" / "shot.png", 2, 2, pixels));
  EXPECT_FALSE(writePng(dir / "short.png", 4, 4, pixels));  // fewer pixels than promised
  std::filesystem::remove_all(dir);
}

TEST(Screenshot, TakenNamesGetANumberInsteadOfBeingOverwritten) {
  const auto dir = freshFolder("names");
  const std::time_t when = 1767225600;
  const auto first = screenshotPath(dir, when);
  EXPECT_EQ(first.parent_path(), dir);
  EXPECT_EQ(first.filename().string().rfind("screenshot-", 0), 0u);
  EXPECT_EQ(first.extension(), ".png");
  std::ofstream(first) << "taken";
  const auto second = screenshotPath(dir, when);
  EXPECT_NE(second, first);
  EXPECT_NE(second.filename().string().find("-2.png"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tw
