// A counter's rise on the overlay: the number a text shows ("120", "1.25K"), and the "+N" that
// floats off it when the number grows, with the pop of the counter itself.
//
// Plain code, tested headless; the HUD renderer keeps one CounterRise per text that asks for it
// (UiText.showRise) and draws what it says. Nothing here is written back to the world.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tw {

// The number at the start of `text`: digits with an optional fraction and one of the suffixes
// K, M, B (thousands, millions, billions); "12/30" reads 12. None when it starts otherwise.
std::optional<double> shownNumber(std::string_view text);
// "+" and the rise, whole below 1000, else three significant digits with K, M or B.
std::string riseText(double rise);

class CounterRise {
 public:
  static constexpr double kPopSeconds = 0.25;
  static constexpr double kFloatSeconds = 0.9;

  // The text shown at `now` (seconds). The first one seen only sets the start.
  void see(std::string_view text, double now);
  // How much larger the counter is drawn: 1 at rest, up to 1.25 in the middle of a pop.
  float popScale(double now) const;
  // The floating "+N", empty when none is floating; `progress` 0..1 of its float.
  const std::string& floating(double now, float& progress) const;

 private:
  std::optional<double> last_;
  double riseAt_ = -1e9;
  std::string rise_;
};

}  // namespace tw
