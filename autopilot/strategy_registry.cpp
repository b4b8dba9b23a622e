// The table of levels and their strategies.
#include "autopilot/strategy_registry.h"

#include <algorithm>
#include <vector>

#include "autopilot/airport/airport_strategy.h"
#include "autopilot/business/business_strategy.h"
#include "autopilot/eggfarm/eggfarm_strategy.h"
#include "autopilot/lumber/lumber_strategy.h"
#include "autopilot/mining/mining_strategy.h"

namespace tw {

namespace {

template <class Strategy>
std::unique_ptr<LevelStrategy> makeStrategy(const Persona& persona, std::uint64_t seed) {
  return std::make_unique<Strategy>(persona, seed);
}

constexpr StrategyEntry kStrategies[] = {
    {"eggfarm", "", &EggFarmStrategy::findsPlayer, &makeStrategy<EggFarmStrategy>},
    // Before the salon's: a lumber yard is a business level too, and is found first by its store.
    {"lumberyard", "business", &LumberStrategy::findsPlayer, &makeStrategy<LumberStrategy>},
    // Before the salon's too: an airport is found by its immigration desks.
    {"airport", "business", &AirportStrategy::findsPlayer, &makeStrategy<AirportStrategy>},
    {"salon", "business", &BusinessStrategy::findsPlayer, &makeStrategy<BusinessStrategy>},
    {"coinmine", "mining", &MiningStrategy::findsPlayer, &makeStrategy<MiningStrategy>},
    {"hospital", "business", &BusinessStrategy::findsPlayer, &makeStrategy<StaffedBusinessStrategy>},
    {"fastfood", "business", &BusinessStrategy::findsPlayer, &makeStrategy<StaffedBusinessStrategy>},
};

}  // namespace

std::span<const StrategyEntry> levelStrategies() { return kStrategies; }

const StrategyEntry* findStrategy(std::string_view level, World& world) {
  for (const StrategyEntry& entry : kStrategies)
    if (entry.level == level) return &entry;
  for (const StrategyEntry& entry : kStrategies)
    if (entry.findsPlayer(world)) return &entry;
  return nullptr;
}

std::string strategyProblem(std::string_view level, World& world) {
  const StrategyEntry* entry = findStrategy(level, world);
  if (!entry) {
    // The levels with a strategy of their own first, then each family's.
    std::string message = "\"" + std::string(level) + "\" has no autopilot strategy";
    std::vector<std::string_view> families{""};
    for (const StrategyEntry& e : kStrategies)
      if (std::find(families.begin(), families.end(), e.family) == families.end())
        families.push_back(e.family);
    for (std::string_view family : families) {
      std::string known;
      for (const StrategyEntry& e : kStrategies)
        if (e.family == family) known += (known.empty() ? "" : ", ") + std::string(e.level);
      if (known.empty()) continue;
      message += " (" + (family.empty() ? std::string() : std::string(family) + " ") +
                 "levels with one: " + known + ")";
    }
    return message;
  }
  if (!entry->findsPlayer(world))
    return "the " + std::string(entry->level) + " autopilot finds no player to steer in \"" +
           std::string(level) + "\"";
  return "";
}

}  // namespace tw
