// Hens that died in a stretch of time, and hens on their last day.
#include "game/eggfarm/farm_news.h"

#include "engine/world/world.h"
#include "game/eggfarm/chicken.h"
#include "game/eggfarm/hen_roll.h"

namespace tw {

bool onLastDay(const Chicken& hen, std::int64_t t) {
  const std::int64_t death = hen.deathTime();
  return death > 0 && t < death && t >= death - Chicken::kSecondsPerDay;
}

HenNews henNews(World& world, std::int64_t from, std::int64_t to) {
  HenNews news;
  for (Chicken* hen : world.findObjectsOfType<Chicken>()) {
    const std::int64_t death = hen->deathTime();
    if (death == 0) continue;
    if (death > from && death <= to) news.diedIn.push_back(hen);
    if (onLastDay(*hen, to)) news.lastDay.push_back(hen);
  }
  return news;
}

std::vector<Chicken*> lastDayHens(World& world, std::int64_t t) {
  std::vector<Chicken*> out;
  const HenRoll* roll = world.service<HenRoll>();
  if (!roll) return out;
  // Shown is what the world's walk sees: a hen on an active object.
  for (Chicken* hen : roll->hens())
    if (hen->gameObject().activeInHierarchy() && onLastDay(*hen, t)) out.push_back(hen);
  return out;
}

}  // namespace tw
