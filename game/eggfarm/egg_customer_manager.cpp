// EggCustomerManager: the spawn rhythm and the free-spot list.
#include "game/eggfarm/egg_customer_manager.h"

#include <algorithm>

#include "engine/world/world.h"
#include "game/eggfarm/ai_target.h"
#include "game/eggfarm/egg_customer.h"

namespace tw {

// Start launches one endless sequence that looks at the free list at a fixed rhythm and copies a
// hidden child when at least one live spot is listed. Spawning only tests the list and reserves
// nothing; a spot leaves it through takeRandomTarget and returns through addFreeTarget. Both go
// through freeTargets, which prunes dead references first.
void EggCustomerManager::Awake() { claimInstance(); }

void EggCustomerManager::OnDestroy() { releaseInstance(); }

void EggCustomerManager::Start() { startSequence(SpawnCustomers()); }

Task EggCustomerManager::SpawnCustomers() {
  co_await wait(kFirstDelay);
  while (true) {
    // With no spot free this round is skipped, not queued: looks come at about 0.5, 3.5 and 6.5 s,
    // and a spot freed at 4 s waits for the third.
    if (!freeTargets().empty()) SpawnCustomer();
    co_await wait(kSpawnInterval);
  }
}

void EggCustomerManager::SpawnCustomer() {
  const GameObject& self = gameObject();
  const int templates = static_cast<int>(self.childCount());
  if (templates == 0) return;
  const int pick = world().random().fromTo(0, templates - 1);
  const GameObject& original = *self.child(static_cast<std::size_t>(pick));
  // The copy becomes the manager's sibling; as a child it would count as a template and could be
  // picked itself.
  GameObject& customer =
      world().instantiate(original, original.position(), original.rotation(), self.parent());
  customer.setActive(true);
  spawnCount += 1;
}

std::vector<Ref<AITarget>>& EggCustomerManager::freeTargets() {
  std::erase_if(aiTargets, [](const Ref<AITarget>& t) { return !t; });
  return aiTargets;
}

void EggCustomerManager::addFreeTarget(AITarget& target) {
  auto& free = freeTargets();
  if (std::find(free.begin(), free.end(), &target) == free.end()) free.emplace_back(&target);
}

AITarget* EggCustomerManager::takeRandomTarget() {
  auto& free = freeTargets();
  if (free.empty()) return nullptr;
  const int pick = world().random().fromTo(0, static_cast<int>(free.size()) - 1);
  // Read before the erase, which shifts later entries down: picking 1 from A, B, C returns B and
  // leaves A, C.
  AITarget* target = free[static_cast<std::size_t>(pick)].get();
  free.erase(free.begin() + pick);
  return target;
}

void EggCustomerManager::checkContent(std::vector<std::string>& problems) const {
  const GameObject& self = gameObject();
  if (self.childCount() == 0) problems.push_back("the customer manager has no customer templates");
  for (std::size_t i = 0; i < self.childCount(); ++i) {
    const GameObject& t = *self.child(i);
    if (!t.getComponent<EggCustomer>())
      problems.push_back("customer template \"" + t.name() + "\" has no EggCustomer");
    if (t.activeSelf()) problems.push_back("customer template \"" + t.name() + "\" must be hidden");
  }
}

}  // namespace tw
