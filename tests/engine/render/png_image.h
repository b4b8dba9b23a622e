// Reading back the PNGs the renderer writes, and measuring regions of them, for the tests.
#pragma once

#include <stb_image.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <vector>

namespace tw::testing {

struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  static PngImage load(const std::filesystem::path& file) {
    PngImage image;
    int channels = 0;
    unsigned char* data = stbi_load(file.string().c_str(), &image.width, &image.height, &channels, 4);
    if (!data) return image;
    image.rgba.assign(data, data + static_cast<std::size_t>(image.width) * image.height * 4);
    stbi_image_free(data);
    return image;
  }

  bool empty() const { return rgba.empty(); }

  glm::vec3 at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return glm::vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f;
  }

  // Mean colour of the pixels in [x0, x1) x [y0, y1).
  glm::vec3 mean(int x0, int y0, int x1, int y1) const {
    glm::vec3 sum(0.0f);
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x, ++n) sum += at(x, y);
    return n ? sum / static_cast<float>(n) : sum;
  }

  // Spread of brightness over the whole picture: 0 for a blank one.
  float brightnessDeviation() const { return brightnessDeviation(0, 0, width, height); }
  // The same over pixels [x0, x1) x [y0, y1): 0 for a flat square of one colour.
  float brightnessDeviation(int x0, int y0, int x1, int y1) const {
    double sum = 0, squares = 0;
    std::size_t n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x, ++n) {
        const glm::vec3 c = at(x, y);
        const double v = (c.r + c.g + c.b) / 3.0;
        sum += v;
        squares += v * v;
      }
    if (n == 0) return 0;
    const double mean = sum / static_cast<double>(n);
    return static_cast<float>(std::sqrt(std::max(0.0, squares / static_cast<double>(n) - mean * mean)));
  }

  // Spread of colour over pixels [x0, x1) x [y0, y1), hue as well as brightness: 0 for a flat
  // square, and well above it for a blue figure on a yellow key of the same brightness.
  float colorDeviation(int x0, int y0, int x1, int y1) const {
    const glm::vec3 average = mean(x0, y0, x1, y1);
    double squares = 0;
    std::size_t n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x, ++n) {
        const glm::vec3 d = at(x, y) - average;
        squares += glm::dot(d, d);
      }
    return n ? static_cast<float>(std::sqrt(squares / static_cast<double>(n))) : 0.0f;
  }
};

}  // namespace tw::testing
