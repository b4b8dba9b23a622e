// The last-day banner: once per hen and life.
#include "game/eggfarm/last_day_warning.h"

#include <algorithm>

#include "engine/world/world.h"
#include "game/eggfarm/chicken.h"
#include "game/eggfarm/farm_news.h"
#include "game/shell/ui_manager.h"

namespace tw {

std::string LastDayWarning::WarningText(std::size_t hens) {
  return hens == 1 ? "A HEN IS ON ITS LAST DAY" : std::to_string(hens) + " HENS ARE ON THEIR LAST DAY";
}

void LastDayWarning::Update() {
  const double t = world().time().unscaledTime;
  // This check comes ahead of the tap and interval checks below, so the banner hides on the first
  // frame past its time and not at the next look. A negative hideAt_ means no hiding is due.
  if (hideAt_ >= 0 && t >= hideAt_) {
    hideAt_ = -1;
    if (banner) banner->setActive(false);
  }
  const UiManager* hud = UiManager::instance;
  if (!hud || !hud->tapToStart || t < nextLookAt_) return;
  nextLookAt_ = t + kLookInterval;

  const std::int64_t now = UiManager::CurrentTime(world());
  std::size_t fresh = 0;
  for (const Chicken* hen : lastDayHens(world(), now)) {
    // The death time is half of the entry, so the same key with another death is a new entry.
    const std::pair<std::string, std::int64_t> life{hen->dataKey, hen->deathTime()};
    if (std::find(warned_.begin(), warned_.end(), life) != warned_.end()) continue;
    warned_.push_back(life);
    ++fresh;
  }
  if (fresh == 0) return;
  if (text) text->setText(WarningText(fresh));
  if (banner) banner->setActive(true);
  // A new hen restarts the time and replaces the text: one at t = 10 and another at t = 12 give a
  // banner that hides at 16, still worded for one hen.
  hideAt_ = t + kShownSeconds;
}

void LastDayWarning::checkContent(std::vector<std::string>& problems) const {
  if (!banner || !text) problems.push_back("LastDayWarning has no banner or no text");
}

}  // namespace tw
