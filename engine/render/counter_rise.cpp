// Reading a counter's number and timing its pop and "+N".
#include "engine/render/counter_rise.h"

#include <cmath>
#include <cstdio>

namespace tw {

// Reads the number from a counter's text, compares it with the last one seen and turns an increase
// into a "+N" with two timed effects. shownNumber starts at the first character: "1.25K" gives
// 1250, and a text not starting with a digit gives none. Both effects are worked out from the time
// since riseAt_, so see, popScale and floating need times from the same clock.
std::optional<double> shownNumber(std::string_view text) {
  std::size_t i = 0;
  double value = 0;
  bool digits = false;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + (text[i] - '0');
    digits = true;
    ++i;
  }
  if (!digits) return std::nullopt;
  if (i < text.size() && text[i] == '.') {
    double place = 0.1;
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, place /= 10)
      value += (text[i] - '0') * place;
  }
  if (i < text.size()) {
    if (text[i] == 'K') value *= 1e3;
    if (text[i] == 'M') value *= 1e6;
    if (text[i] == 'B') value *= 1e9;
  }
  return value;
}

std::string riseText(double rise) {
  char buffer[32];
  if (rise < 1000) {
    // Floored first because %.0f would round: 9.7 shows as "+9".
    std::snprintf(buffer, sizeof buffer, "+%.0f", std::floor(rise));
    return buffer;
  }
  const char* suffix = "K";
  double scaled = rise / 1e3;
  if (rise >= 1e9)
    suffix = "B", scaled = rise / 1e9;
  else if (rise >= 1e6)
    suffix = "M", scaled = rise / 1e6;
  // Three significant digits, cut rather than rounded up, as the counters show them.
  const int decimals = scaled >= 100 ? 0 : scaled >= 10 ? 1 : 2;
  const double step = std::pow(10.0, decimals);
  // The 1e-9 makes up for products landing just under a whole number: 1.15 * 100 comes out below
  // 115, and 1150 would show as "+1.14K".
  std::snprintf(buffer, sizeof buffer, "+%.*f%s", decimals, std::floor(scaled * step + 1e-9) / step, suffix);
  return buffer;
}

void CounterRise::see(std::string_view text, double now) {
  const std::optional<double> value = shownNumber(text);
  if (value && last_ && *value > *last_) {
    rise_ = riseText(*value - *last_);
    riseAt_ = now;
  }
  // Stored after a fall or an unreadable text too, so the first number after an unreadable one
  // only sets the baseline.
  last_ = value;
}

float CounterRise::popScale(double now) const {
  const double since = now - riseAt_;
  if (since < 0 || since >= kPopSeconds) return 1;
  const double t = since / kPopSeconds;
  // Half a sine wave: 1 at both ends, 1.25 halfway.
  return 1.0f + 0.25f * static_cast<float>(std::sin(3.14159265 * t));
}

const std::string& CounterRise::floating(double now, float& progress) const {
  static const std::string kNone;
  const double since = now - riseAt_;
  // `progress` is left untouched here, so callers must check for the empty text first.
  if (since < 0 || since >= kFloatSeconds) return kNone;
  progress = static_cast<float>(since / kFloatSeconds);
  return rise_;
}

}  // namespace tw
