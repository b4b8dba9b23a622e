// Sends the egg customers in: every 3 s, while a customer spot is free, one copy of a random
// customer template (the manager's own hidden children) walks into the farm. The manager keeps
// the list of free spots: each spot adds itself when it starts, a customer takes its spot off
// the list when it chooses it and puts it back when it pays. Customers come before the first tap
// as well. One per scene, reached through `instance`.
// Depends on engine_core and game/eggfarm/ai_target.h.
#pragma once

#include <vector>

#include "engine/reflect/reflect.h"
#include "game/kit/single_instance.h"

namespace tw {

class AITarget;

class EggCustomerManager : public Component, public SingleInstance<EggCustomerManager> {
  TW_COMPONENT(EggCustomerManager)
 public:
  static constexpr double kFirstDelay = 0.5;
  static constexpr double kSpawnInterval = 3.0;

  std::vector<Ref<AITarget>> aiTargets;  // the free customer spots
  int spawnCount = 0;                    // sent in and not yet checking out; nothing reads it

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  Task SpawnCustomers();
  // Copies a random template under the manager's parent at the template's place and shows it.
  void SpawnCustomer();

  // The free spots, without the ones destroyed meanwhile.
  std::vector<Ref<AITarget>>& freeTargets();
  // Puts a spot on the free list; a spot already there is not added twice.
  void addFreeTarget(AITarget& target);
  // Takes a random free spot off the list; null when none is free.
  AITarget* takeRandomTarget();

  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.field("spawnCount", &EggCustomerManager::spawnCount)
        .method("SpawnCustomer", &EggCustomerManager::SpawnCustomer);
  }
};

}  // namespace tw
