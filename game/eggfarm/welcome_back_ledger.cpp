// The welcome-back ledger: time away found from the days played or a jump of the clock.
#include "game/eggfarm/welcome_back_ledger.h"

#include "engine/platform/clock.h"
#include "engine/store/pref_store.h"
#include "engine/world/world.h"
#include "game/eggfarm/farm_news.h"
#include "game/shell/ui_manager.h"

namespace tw {

namespace {

// Finds one stretch of time away and turns it into the texts of a panel. The first Update searches
// the saved day prices through lookAtTheLastSession; later ones compare the UTC clock with the
// game's own seconds. Both paths fill the same pending stretch, which waits until the HUD reports
// the tap to start and is then handed to show.
std::string counted(std::int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

// Numbers run from 1 to 366: 0 reads "1 DAY", 366 reads "366 DAYS", and 367 reads as more than a
// year.
std::string WelcomeBackLedger::DaysText(std::int64_t days) {
  if (days > kDaysLookedBack) return "MORE THAN A YEAR WENT BY";
  return counted(std::max<std::int64_t>(1, days), "DAY", "DAYS") + " WENT BY";
}

// Rounds down to whole units, so 5,400 seconds read "1 HOUR". A stretch under two minutes, or one
// that ends before it starts, reads "1 MINUTE".
std::string WelcomeBackLedger::AwayText(std::int64_t from, std::int64_t to) {
  const std::int64_t seconds = std::max<std::int64_t>(0, to - from);
  if (seconds >= UiManager::kSecondsPerDay) return DaysText(seconds / UiManager::kSecondsPerDay);
  if (seconds >= 3600) return counted(seconds / 3600, "HOUR", "HOURS") + " WENT BY";
  return counted(std::max<std::int64_t>(1, seconds / 60), "MINUTE", "MINUTES") + " WENT BY";
}

std::string WelcomeBackLedger::PriceText(int price) {
  return "TODAY'S EGG PRICE: $" + UiManager::FormatNumber(price);
}

std::string WelcomeBackLedger::DiedText(std::size_t hens) {
  if (hens == 0) return "NO HEN DIED";
  return hens == 1 ? "1 HEN DIED OF OLD AGE: REVIVE IT AT ITS SPOT"
                   : std::to_string(hens) + " HENS DIED OF OLD AGE: REVIVE THEM AT THEIR SPOTS";
}

std::string WelcomeBackLedger::LastDayText(std::size_t hens) {
  if (hens == 0) return "NO HEN IS ON ITS LAST DAY";
  return hens == 1 ? "1 HEN IS ON ITS LAST DAY" : std::to_string(hens) + " HENS ARE ON THEIR LAST DAY";
}

void WelcomeBackLedger::Update() {
  const std::int64_t now = UiManager::CurrentTime(world());
  const double seconds = world().time().unscaledTime;
  if (!begun_) {
    // From the first frame: the hens and the HUD have read their saved state by then.
    begun_ = true;
    lookAtTheLastSession(now);
  } else if (now - lastUtc_ - static_cast<std::int64_t>(seconds - lastSeconds_) > kAwaySeconds) {
    // A clock 700 seconds on while the game counted 5 leaves 695, more than the 600 allowed;
    // exactly 600 is not time away.
    pending_ = true;
    awayFrom_ = lastUtc_;
    awayTo_ = now;
    // Zero makes show word the stretch from its seconds instead of from days.
    awayDays_ = 0;
  }
  lastUtc_ = now;
  lastSeconds_ = seconds;
  const UiManager* hud = UiManager::instance;
  if (pending_ && hud && hud->tapToStart) {
    pending_ = false;
    show(awayFrom_, awayTo_);
  }
}

void WelcomeBackLedger::lookAtTheLastSession(std::int64_t now) {
  PrefStore& prefs = world().prefs();
  const std::int64_t start = prefs.getIntIn(UiManager::kStartUtcKey, 0, kLatestUtcSeconds, 0);
  if (start == 0 || now < start) return;  // a first session, or a clock set back
  const std::int64_t today = (now - start) / UiManager::kSecondsPerDay + 1;
  std::int64_t day = today - 1;
  for (; day >= 1 && day >= today - kDaysLookedBack; --day) {
    if (prefs.getInt(std::string(UiManager::kPriceTodayKey) + std::to_string(day)) <= 0) continue;
    // The last day played ended here; whatever happened after it happened away.
    pending_ = true;
    // Day n ends n whole days after the start. If day 3 was the last played and today is day 5,
    // the stretch begins at start plus 3 days and awayDays_ is 2.
    awayFrom_ = start + day * UiManager::kSecondsPerDay;
    awayTo_ = now;
    awayDays_ = today - day;
    return;
  }
  // Played once, longer ago than the days looked back.
  if (day >= 1 && prefs.getInt(std::string(UiManager::kPriceTodayKey) + "1") > 0) {
    pending_ = true;
    awayFrom_ = start + UiManager::kSecondsPerDay;
    awayTo_ = now;
    // The search stops above day 0 without a find only when today is at least 368, so this is at
    // least 367 and DaysText gives the year text.
    awayDays_ = today - 1;
  }
}

void WelcomeBackLedger::show(std::int64_t from, std::int64_t to) {
  const HenNews news = henNews(world(), from, to);
  const UiManager* hud = UiManager::instance;
  if (awayText) awayText->setText(awayDays_ > 0 ? DaysText(awayDays_) : AwayText(from, to));
  if (priceText) priceText->setText(PriceText(hud ? hud->priceToday : 0));
  if (diedText) diedText->setText(DiedText(news.diedIn.size()));
  if (lastDayText) lastDayText->setText(LastDayText(news.lastDay.size()));
  // Shown last, once its texts are filled.
  if (panel) panel->setActive(true);
}

void WelcomeBackLedger::checkContent(std::vector<std::string>& problems) const {
  if (!panel) problems.push_back("WelcomeBackLedger has no panel");
  if (!awayText || !priceText || !diedText || !lastDayText)
    problems.push_back("WelcomeBackLedger misses one of its texts (away, price, died, last day)");
}

}  // namespace tw
