// Every hen of the world that has woken and not gone, so that what looks at the hens every
// second need not walk the whole world for them: a farm grows thousands of eggs, bills and boxes
// around its dozen hens. Kept by the hens themselves (Awake, OnDestroy).
// Depends on engine/world.
#pragma once

#include <vector>

#include "engine/world/world_service.h"

namespace tw {

class Chicken;
class World;

class HenRoll : public WorldService {
 public:
  void add(Chicken& hen) { hens_.push_back(&hen); }
  void remove(const Chicken& hen);
  // In the order they woke; inactive ones included.
  const std::vector<Chicken*>& hens() const { return hens_; }

 private:
  std::vector<Chicken*> hens_;
};

}  // namespace tw
