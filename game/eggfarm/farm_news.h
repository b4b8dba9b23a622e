// What happened to the farm's hens over a stretch of time: which died of old age in it and which
// are now on their last day. Worked out from the hens' saved births alone, so it tells the same
// whether the game ran through the stretch or was closed. Shared by the welcome-back ledger and
// the last-day warning.
// Depends on game/eggfarm/chicken.h.
#pragma once

#include <cstdint>
#include <vector>

namespace tw {

class Chicken;
class World;

struct HenNews {
  std::vector<Chicken*> diedIn;   // died of old age after `from` and up to `to`
  std::vector<Chicken*> lastDay;  // alive at `to` and in their last day
};

// Over the shown hens of the world (a locked row's hen is no hen yet).
HenNews henNews(World& world, std::int64_t from, std::int64_t to);

// The shown hens alive at `t` and in their last day, as henNews(world, t, t).lastDay but without
// walking the world (in no particular order).
std::vector<Chicken*> lastDayHens(World& world, std::int64_t t);

// Whether the hen is alive at `t` and will be dead of old age within the day.
bool onLastDay(const Chicken& hen, std::int64_t t);

}  // namespace tw
