// How an autopilot plays: the personas of `sim --bot --persona NAME`. A persona changes the
// player's habits, never the rules: what it can reach and buy is the game's.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class Random;

// The persona a run plays with when none is named.
inline constexpr const char* kDefaultPersona = "focused";

struct Persona {
  std::string name;
  // Seconds of standing about after each errand, drawn from [idleMin, idleMax]; 0 never idles.
  double idleMin = 0;
  double idleMax = 0;
  // Seconds a thumb takes before the first tap on the start panel.
  double firstTapDelay = 0;
  // Takes every free offer (rewarded video) a panel shows, even when the cash would do.
  bool watchesVideos = false;
};

// The seconds `persona` stands about after an errand, drawn from `random`; none when it never
// idles (no draw is taken then, so a focused run's draws stay as they were).
std::optional<double> pauseAfterErrand(const Persona& persona, Random& random);

// Null for an unknown name.
const Persona* findPersona(std::string_view name);
// "casual, focused, adwatcher".
std::string personaList();
// The names in a --persona list, "focused,casual" (several are compared side by side); empty
// names between commas are dropped.
std::vector<std::string> personaNames(std::string_view list);

}  // namespace tw
