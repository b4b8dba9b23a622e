// The personas' table.
#include "autopilot/autopilot_persona.h"

#include <array>

#include "engine/platform/random.h"

namespace tw {

namespace {
// casual: a player with the phone in one hand and a conversation in the other; never watches.
// focused: no idling and no videos, the pace of the level's own loop.
// adwatcher: focused, and takes every free offer.
const std::array<Persona, 3> kPersonas{{
    {"casual", 3.0, 12.0, 1.5, false},
    {"focused", 0.0, 0.0, 0.0, false},
    {"adwatcher", 0.0, 0.0, 0.0, true},
}};
}  // namespace

std::optional<double> pauseAfterErrand(const Persona& persona, Random& random) {
  if (persona.idleMax <= 0) return std::nullopt;
  return random.range(static_cast<float>(persona.idleMin), static_cast<float>(persona.idleMax));
}

const Persona* findPersona(std::string_view name) {
  for (const Persona& p : kPersonas)
    if (p.name == name) return &p;
  return nullptr;
}

std::string personaList() {
  std::string out;
  for (const Persona& p : kPersonas) out += (out.empty() ? "" : ", ") + p.name;
  return out;
}

std::vector<std::string> personaNames(std::string_view list) {
  std::vector<std::string> names;
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    const std::string_view name = list.substr(0, comma);
    if (!name.empty()) names.emplace_back(name);
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return names;
}

}  // namespace tw
