// The levels the autopilot can play: each level's name (as `--level` takes it) with its strategy.
// A new level adds a row in strategy_registry.cpp; the commands and the session stay as they are.
// Depends on level_strategy.h and autopilot_persona.h.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "autopilot/level_strategy.h"

namespace tw {

struct Persona;
class World;

struct StrategyEntry {
  std::string_view level;
  // The family of levels the strategy plays ("business" for the service businesses, whose levels
  // share one strategy); empty for a level with a strategy of its own.
  std::string_view family;
  // Whether `world` holds this level's player and the character its stick moves.
  bool (*findsPlayer)(World& world);
  std::unique_ptr<LevelStrategy> (*make)(const Persona& persona, std::uint64_t seed);
};

std::span<const StrategyEntry> levelStrategies();

// The strategy of the level named `level`. A name without one (a start-up scene that hands over
// to a level, a scene file) gets the strategy whose player `world` holds; null when none does.
const StrategyEntry* findStrategy(std::string_view level, World& world);

// Why the autopilot cannot play `level` in `world` as it stands; empty when it can.
std::string strategyProblem(std::string_view level, World& world);

}  // namespace tw
