// The report's charts drawn by ImageMagick: the line goes where the SVG says, and nowhere else.
#include "autopilot/report_png.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "autopilot/report_svg.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  bool red(int x, int y) const {
    const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return p[0] > 180 && p[1] < 110 && p[2] < 110;
  }
  // Rows of column `x` where the pixel is red.
  std::vector<int> redRows(int x) const {
    std::vector<int> rows;
    for (int y = 0; y < height; ++y)
      if (red(x, y)) rows.push_back(y);
    return rows;
  }
};

// The PNG's pixels, through ImageMagick's plain PPM.
Image readPng(const fs::path& png) {
  const fs::path ppm = fs::path(png).replace_extension(".ppm");
  const std::string command = "convert '" + png.string() + "' -depth 8 'ppm:" + ppm.string() + "'";
  Image image;
  if (std::system(command.c_str()) != 0) return image;
  std::ifstream in(ppm, std::ios::binary);
  std::string magic;
  int max = 0;
  in >> magic >> image.width >> image.height >> max;
  in.get();
  if (magic != "P6" || max != 255) return {};
  image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
  in.read(reinterpret_cast<char*>(image.rgb.data()), static_cast<std::streamsize>(image.rgb.size()));
  return image;
}

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class ChartPng : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tw_chart_png_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path draw(const LineChart& chart, const std::string& name) {
    const fs::path svg = dir_ / (name + ".svg"), png = dir_ / (name + ".png");
    std::ofstream(svg) << toSvg(chart);
    std::string error;
    EXPECT_EQ(svgToPng(svg, png, error), PngResult::Drawn) << error;
    return png;
  }

  fs::path dir_;
};

// x 0..10 over pixels 80..770, y 0..100 over pixels 390..50 (the chart's round ticks).
int px(double x) { return static_cast<int>(80 + x / 10 * 690 + 0.5); }
int py(double y) { return static_cast<int>(390 - y / 100 * 340 + 0.5); }

bool near(const std::vector<int>& rows, int y, int within = 4) {
  for (int r : rows)
    if (std::abs(r - y) <= within) return true;
  return false;
}

TEST_F(ChartPng, theLineIsDrawnWhereItsPointsAreAndNoStraightLineJoinsItsEnds) {
  // Flat, a spike at 5, and an end high up: a renderer that closes the line or skips a point
  // draws red where the line never goes.
  LineChart chart{
      "spike",
      "x",
      "y",
      {},
      {{"line", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {0, 0, 0, 0, 0, 100, 0, 0, 0, 0, 80}, "#ff0000", false}},
      {},
      {}};
  const Image image = readPng(draw(chart, "spike"));
  ASSERT_EQ(image.width, 800);
  ASSERT_EQ(image.height, 450);

  struct Column {
    double x;
    double y;    // where the line crosses the column
    int within;  // pixels: a steep stretch is drawn taller across one column
  };
  for (const Column c :
       {Column{2.5, 0, 3}, Column{4.5, 50, 10}, Column{5, 100, 8}, Column{7.5, 0, 3}, Column{9.5, 40, 10}}) {
    const std::vector<int> rows = image.redRows(px(c.x));
    EXPECT_TRUE(near(rows, py(c.y))) << "no line at x " << c.x;
    for (int r : rows)
      EXPECT_LE(std::abs(r - py(c.y)), c.within) << "red off the line at x " << c.x << ", row " << r;
  }
}

TEST_F(ChartPng, dotsAndMarkersLandOnTheirPointsAndTheSameChartGivesTheSameBytes) {
  LineChart chart{"marks", "x", "y", {}, {{"line", {0, 10}, {0, 100}, "#2e86de", false}}, {}, {}};
  chart.dots.push_back({2, 20, "#ff0000", "bought"});
  chart.markers.push_back({8, "nothing left to buy", "#ff0000"});
  const fs::path png = draw(chart, "marks");
  const Image image = readPng(png);
  ASSERT_EQ(image.width, 800);
  EXPECT_TRUE(image.red(px(2), py(20))) << "the dot";
  EXPECT_FALSE(image.red(px(2), py(60))) << "only the dot in its column";
  const std::vector<int> marker = image.redRows(px(8));
  EXPECT_TRUE(near(marker, py(0)) && near(marker, py(50)) && near(marker, py(95)))
      << "the marker spans the chart";

  EXPECT_EQ(bytesOf(draw(chart, "again")), bytesOf(png));  // no time stamp in the file
}

TEST_F(ChartPng, aChartThatCannotBeReadFailsWithTheFilesNameAndAMissingConverterSaysSo) {
  const fs::path svg = dir_ / "broken.svg";
  std::ofstream(svg) << "<svg";
  std::string error;
  EXPECT_EQ(svgToPng(svg, dir_ / "broken.png", error), PngResult::Failed);
  EXPECT_NE(error.find("broken"), std::string::npos) << error;

  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", dir_.c_str(), 1);  // a folder without convert
  error.clear();
  const PngResult none = svgToPng(svg, dir_ / "none.png", error);
  ::setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(none, PngResult::NoConverter);
  EXPECT_NE(error.find("cannot start"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(dir_ / "none.png"));
}

}  // namespace
}  // namespace tw
