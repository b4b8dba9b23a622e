// HenRoll: the world's hens, kept by the hens.
#include "game/eggfarm/hen_roll.h"

#include <algorithm>

namespace tw {

void HenRoll::remove(const Chicken& hen) { std::erase(hens_, &hen); }

}  // namespace tw
