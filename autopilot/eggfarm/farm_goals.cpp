// The autopilot's purchase goal: the cheapest reachable thing on offer.
#include "autopilot/eggfarm/farm_goals.h"

#include <algorithm>
#include <tuple>

#include "autopilot/autopilot_persona.h"
#include "autopilot/eggfarm/farm_view.h"
#include "game/eggfarm/chicken.h"
#include "game/eggfarm/egg_box.h"
#include "game/eggfarm/egg_player_controller.h"
#include "game/shell/object_lock.h"

namespace tw {

// Picks a single purchase by running chickens, locks and carrying capacity through one shared
// comparison, so the best offer so far is all that is kept between candidates. Cash is not looked
// at here: the pilot compares the returned price with what it holds and otherwise earns towards
// it.
std::string_view toString(PurchaseKind kind) {
  switch (kind) {
    case PurchaseKind::Revival:
      return "revival";
    case PurchaseKind::Lock:
      return "lock";
    case PurchaseKind::Level:
      return "level";
    case PurchaseKind::Speed:
      return "speed";
    case PurchaseKind::Capacity:
      return "capacity";
  }
  return "?";
}

// Stays 0 when no box exists, which keeps capacity from being offered at all.
int usefulCapacity(const FarmView& view) {
  int most = 0;
  for (const BoxStation& b : view.boxes)
    if (b.box) most = std::max(most, b.box->maxCapacity);
  return most;
}

std::optional<Purchase> nextPurchase(FarmView& view, const Persona& persona, bool capacityOnOffer) {
  std::optional<Purchase> best;
  // A dead chicken lays nothing: its revival comes before anything cheaper.
  auto rank = [](PurchaseKind kind, int price) {
    // False sorts before true, so a revival at 500 beats a lock at 20; a lock and a speed step
    // both at 50 fall to the enum's order, and the lock wins.
    return std::tuple(kind != PurchaseKind::Revival, price, kind);
  };
  auto offer = [&](PurchaseKind kind, int price, std::size_t index) {
    // A negative price means no offer, while 0 is a valid, free one.
    if (price < 0) return;
    // The strict comparison keeps the earlier index when kind and price are equal.
    if (!best || rank(kind, price) < rank(best->kind, best->price)) best = Purchase{kind, price, index};
  };

  for (std::size_t i = 0; i < view.chickens.size(); ++i) {
    const ChickenStation& c = view.chickens[i];
    const Chicken* chicken = c.chicken.get();
    if (!chicken || !chicken->gameObject().activeInHierarchy()) continue;
    if (!chicken->isLiving()) {
      if (view.walkTarget(c.revivalSpot))
        offer(PurchaseKind::Revival, persona.watchesVideos ? 0 : chicken->GetRevivalPrice(), i);
      // A dead chicken offers no level or speed steps, even when its revival spot can't be
      // reached.
      continue;
    }
    if (!view.walkTarget(c.upgradeSpot)) continue;
    if (!chicken->IsMaxLevel()) offer(PurchaseKind::Level, chicken->GetUpgradePriceForLevel(), i);
    if (!chicken->IsMaxSpeed()) offer(PurchaseKind::Speed, chicken->GetUpgradePriceForSpeed(), i);
  }
  for (std::size_t i = 0; i < view.locks.size(); ++i) {
    const ObjectLock* lock = view.locks[i].lock.get();
    // The player starts no payment for a lock priced 0 or less.
    if (!lock || lock->unlockPrice < 1 || !view.walkTarget(view.locks[i].spot)) continue;
    offer(PurchaseKind::Lock, lock->unlockPrice, i);
  }
  // With boxes of 8 and 12 slots, capacity is offered at 11 but no longer at 12.
  if (capacityOnOffer && view.player() && view.capacity() < usefulCapacity(view))
    offer(PurchaseKind::Capacity, view.player()->GetUpgradePriceForCapacity(), 0);
  return best;
}

}  // namespace tw
