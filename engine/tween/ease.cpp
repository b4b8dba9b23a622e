// Easing curves of the tween service.
#include "engine/tween/ease.h"

namespace tw {

namespace {
// The usual "back" overshoot: about 10% past the end.
constexpr float kBackOvershoot = 1.70158f;
}  // namespace

float applyEase(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    // All the curves expect t within 0..1 and do not clamp it.
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InOutQuad:
      // The two halves meet at t = 0.5, where both give 0.5.
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::OutCubic: {
      const float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case Ease::OutBack: {
      const float u = t - 1.0f;
      // u runs from -1 to 0, so at t = 0 the terms are 1 - 2.70158 + 1.70158 = 0.
      return 1.0f + (kBackOvershoot + 1.0f) * u * u * u + kBackOvershoot * u * u;
    }
  }
  return t;
}

const EnumTable& describeEnum(Ease) {
  // The numbers repeat the order of the enumerators in ease.h and must move with them.
  static const EnumTable table{{"Linear", 0},    {"InQuad", 1},   {"OutQuad", 2},
                               {"InOutQuad", 3}, {"OutCubic", 4}, {"OutBack", 5}};
  return table;
}

}  // namespace tw
