// The HUD's warning that a hen has come to its last day of life: a banner shown for a few
// seconds, once per hen and life (a revived hen is warned again when its new life ends), and
// only once the game has been started with the tap. It reads the hens' saved births and changes
// nothing in play.
//
// Content: sits on an object that stays active, with `banner` (hidden) and its `text`.
// Depends on engine/ui (UiText), game/shell/ui_manager.h (the tap, the clock) and farm_news.h.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/reflect.h"
#include "engine/ui/ui_text.h"

namespace tw {

class Chicken;

class LastDayWarning : public Component {
  TW_COMPONENT(LastDayWarning)
 public:
  static constexpr double kShownSeconds = 4;
  static constexpr double kLookInterval = 1;  // the hens are looked at once a second

  Ref<GameObject> banner;
  Ref<UiText> text;

  void Update() override;

  static std::string WarningText(std::size_t hens);

  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.field("banner", &LastDayWarning::banner).field("text", &LastDayWarning::text);
  }

 private:
  // Each hen warned, by its save key and the death the warning was for.
  std::vector<std::pair<std::string, std::int64_t>> warned_;
  double nextLookAt_ = 0;
  double hideAt_ = -1;
};

}  // namespace tw
