// An RGBA colour with components from 0 to 1.
#pragma once

namespace tw {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace tw
