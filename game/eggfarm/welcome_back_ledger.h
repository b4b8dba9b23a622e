// The welcome-back ledger: a HUD panel telling a returning player what happened on the farm
// while the game was away: how long it was away, today's egg price, how many hens died of old
// age meanwhile and how many are on their last day.
//
// Away means one of two things. A session that starts on a later day than the last day played
// (the HUD keeps a price under "PriceToday_<day>" for every day played, from "StartUTC"): the
// panel opens after the tap to start, and a hen counts as died away when its life ended after
// the last day played. Or the clock jumping forward while the game runs (a phone put away and
// taken up again): the panel opens at once, for the jump. It reads the store and writes nothing,
// draws no random number and changes nothing in play; closing it is the panel's own Hide.
//
// Content: sits on an object that stays active, with `panel` (a UiPanel, hidden) and its texts.
// Depends on engine/ui (UiText), game/shell/ui_manager.h (the tap, the clock, the day's price)
// and farm_news.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/reflect/reflect.h"
#include "engine/ui/ui_text.h"

namespace tw {

class WelcomeBackLedger : public Component {
  TW_COMPONENT(WelcomeBackLedger)
 public:
  // A forward jump of the clock beyond the game's own time by more than this is time away.
  static constexpr std::int64_t kAwaySeconds = 10 * 60;
  // Days played are looked for this far back; a player away longer is away "for more than a year".
  static constexpr int kDaysLookedBack = 366;

  Ref<GameObject> panel;
  Ref<UiText> awayText;
  Ref<UiText> priceText;
  Ref<UiText> diedText;
  Ref<UiText> lastDayText;

  void Update() override;

  // The texts, for a stretch away from `from` to `to` (UTC seconds) and today's price.
  static std::string AwayText(std::int64_t from, std::int64_t to);
  // "3 DAYS WENT BY": a session that starts `days` days after the last day played.
  static std::string DaysText(std::int64_t days);
  static std::string PriceText(int price);
  static std::string DiedText(std::size_t hens);
  static std::string LastDayText(std::size_t hens);

  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.field("panel", &WelcomeBackLedger::panel)
        .field("awayText", &WelcomeBackLedger::awayText)
        .field("priceText", &WelcomeBackLedger::priceText)
        .field("diedText", &WelcomeBackLedger::diedText)
        .field("lastDayText", &WelcomeBackLedger::lastDayText);
  }

 private:
  // The stretch since the last day played, when this session starts on a later day.
  void lookAtTheLastSession(std::int64_t now);
  void show(std::int64_t from, std::int64_t to);

  bool begun_ = false;
  std::int64_t lastUtc_ = 0;
  double lastSeconds_ = 0;  // unscaled game seconds at lastUtc_
  // A stretch away waiting for the tap to start.
  bool pending_ = false;
  std::int64_t awayFrom_ = 0;
  std::int64_t awayTo_ = 0;
  std::int64_t awayDays_ = 0;  // days since the last day played; 0 for a jump of the clock
};

}  // namespace tw
