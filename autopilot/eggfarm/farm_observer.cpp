// Watching the economy of a run: counters from the game's state, a row per minute.
#include "autopilot/eggfarm/farm_observer.h"

#include <algorithm>

#include "autopilot/eggfarm/farm_names.h"
#include "autopilot/eggfarm/farm_view.h"
#include "engine/store/pref_store.h"
#include "engine/world/world.h"
#include "game/eggfarm/chicken.h"
#include "game/eggfarm/egg.h"
#include "game/eggfarm/egg_customer.h"
#include "game/eggfarm/egg_customer_manager.h"
#include "game/eggfarm/egg_player_controller.h"
#include "game/shell/money_group.h"
#include "game/shell/object_lock.h"

namespace tw {

namespace {
// Eggs, customers and locks are looked at this often (run seconds). A laid egg stays on its
// chicken's conveyor for its 0.5 s jump at least, and a customer walks for seconds between
// paying and leaving, so none slips between two looks.
constexpr double kLookInterval = 0.25;

bool isLaidEgg(const GameObject& o) {
  const Egg* egg = o.getComponent<Egg>();
  return egg && egg->isSliding();
}

// Customers are copies of one template whose component is an EggCustomer itself, never a kind
// of one: its type record tells it apart without a cast through every component of every object
// that stands beside the manager.
EggCustomer* customerOf(const GameObject& o, const TypeInfo& customerType) {
  for (std::size_t i = 0; i < o.componentCount(); ++i) {
    Component& c = o.componentAt(i);
    if (&c.typeInfo() == &customerType) return static_cast<EggCustomer*>(&c);
  }
  return nullptr;
}

bool isUnlocked(World& world, const ObjectLock& lock) {
  // The lock's own record; an inactive lock has not read its key yet and is locked.
  return !lock.dataKey.empty() && world.prefs().getInt(lock.dataKey) == 1;
}
}  // namespace

void FarmObserver::begin(FarmView& view) {
  begun_ = true;
  startCash_ = minCash_ = view.cash();
  // The chickens' own children come first; laid eggs are added after them and go again.
  for (const ChickenStation& c : view.chickens) {
    const Chicken* chicken = c.chicken.get();
    const GameObject* conveyor = chicken && chicken->egg ? chicken->egg->parent() : nullptr;
    std::size_t fixed = 0;
    if (conveyor)
      while (fixed < conveyor->childCount() && !isLaidEgg(*conveyor->child(fixed))) ++fixed;
    fixedChildren_.push_back(fixed);
  }
  for (const LockStation& l : view.locks) {
    const ObjectLock* lock = l.lock.get();
    lockPrices_.push_back(lock ? lock->unlockPrice : 0);
    lockSpentBy_.push_back(0);
    UnlockTime u{l.name, lock ? lock->unlockPrice : 0,     std::nullopt,
                 false,  lock ? shownName(*lock) : l.name, lock && opensArea(*lock)};
    if (lock && isUnlocked(view.world(), *lock)) u.unlockedBefore = true;
    unlocks_.push_back(u);
  }
}

void FarmObserver::afterFrame(FarmView& view, double runSeconds, int panelSpent) {
  if (!begun_) begin(view);
  minCash_ = std::min(minCash_, view.cash());
  // Lock payments are watched every frame: together with the panels' prices they are all the
  // cash spent, and the cash earned is what the total shows beyond that.
  for (std::size_t i = 0; i < view.locks.size(); ++i) {
    const ObjectLock* lock = view.locks[i].lock.get();
    if (!lock) continue;
    if (lock->unlockPrice < lockPrices_[i]) {
      lockSpent_ += lockPrices_[i] - lock->unlockPrice;
      lockSpentBy_[i] += lockPrices_[i] - lock->unlockPrice;
    }
    lockPrices_[i] = lock->unlockPrice;
  }
  const bool rowDue = runSeconds + 1e-9 >= static_cast<double>(nextRow_) * kSecondsPerRow;
  if (runSeconds + 1e-9 >= nextLookAt_ || rowDue) look(view, runSeconds);
  if (!rowDue) return;
  MinuteRow row = now(view, panelSpent);
  row.minute = nextRow_++;
  rows_.push_back(row);
}

MinuteRow FarmObserver::now(FarmView& view, int panelSpent) {
  MinuteRow row;
  row.minute = nextRow_;
  row.cash = view.cash();
  for (const PileStation& p : view.piles)
    if (p.pile) row.cashInPiles += std::max(0, p.pile->count);
  row.eggsLaid = eggsLaid_;
  row.eggsSold = eggsSold_;
  row.customersServed = customersServed_;
  row.customersUnpaid = customersUnpaid_;
  row.livingChickens = view.player() ? view.player()->totalActiveChicken : 0;
  row.locksUnlocked = static_cast<int>(std::count_if(
      unlocks_.begin(), unlocks_.end(), [](const UnlockTime& u) { return u.seconds || u.unlockedBefore; }));
  row.cashSpent = lockSpent_ + panelSpent;
  row.cashEarned = row.cash - startCash_ + row.cashSpent;
  row.capacity = view.capacity();
  return row;
}

int FarmObserver::eggsOnConveyors() const {
  return static_cast<int>(std::count_if(eggs_.begin(), eggs_.end(),
                                        [](const Watched& w) { return w.object && isLaidEgg(*w.object); }));
}

int FarmObserver::eggsWithCustomers() const {
  int eggs = 0;
  for (const Customer& c : customers_)
    if (c.customer && !c.paid) eggs += std::max(0, c.customer->count);
  return eggs;
}

void FarmObserver::look(FarmView& view, double runSeconds) {
  nextLookAt_ = runSeconds + kLookInterval;
  lookAtEggs(view);
  lookAtCustomers(view);
  lookAtLocks(view, runSeconds);
}

void FarmObserver::lookAtEggs(FarmView& view) {
  std::erase_if(eggs_, [](const Watched& w) { return !w.object; });
  for (std::size_t k = 0; k < view.chickens.size(); ++k) {
    const Chicken* chicken = view.chickens[k].chicken.get();
    if (!chicken || !chicken->egg || !chicken->gameObject().activeInHierarchy()) continue;
    // Laid eggs are copies of the chicken's egg template beside it, sliding on the conveyor.
    const GameObject* conveyor = chicken->egg->parent();
    if (!conveyor) continue;
    for (std::size_t i = std::min(fixedChildren_[k], conveyor->childCount()); i < conveyor->childCount();
         ++i) {
      GameObject* o = conveyor->child(i);
      if (!isLaidEgg(*o)) continue;
      if (std::any_of(eggs_.begin(), eggs_.end(), [&](const Watched& w) { return w.key == o; })) continue;
      eggs_.push_back({o, o});
      ++eggsLaid_;
    }
  }
}

void FarmObserver::lookAtCustomers(FarmView& view) {
  // A customer gone with eggs it never paid for walked out past the pay point unnoticed.
  std::erase_if(customers_, [&](const Customer& c) {
    if (c.customer) return false;
    if (!c.paid && c.eggs > 0) {
      ++customersUnpaid_;
      eggsUnpaid_ += c.eggs;
    }
    return true;
  });
  const EggCustomerManager* manager = EggCustomerManager::instance;
  if (!manager) return;
  // Customers are sent in beside their manager.
  const GameObject* parent = manager->gameObject().parent();
  World& world = view.world();
  const std::size_t n = parent ? parent->childCount() : world.rootCount();
  const TypeInfo& customerType = typeInfoOf<EggCustomer>();
  for (std::size_t i = 0; i < n; ++i) {
    GameObject& o = parent ? *parent->child(i) : world.root(i);
    EggCustomer* customer = customerOf(o, customerType);
    if (!customer || !o.activeInHierarchy()) continue;
    auto it = std::find_if(customers_.begin(), customers_.end(),
                           [&](const Customer& c) { return c.key == customer; });
    if (it == customers_.end()) {
      customers_.push_back({customer, customer, false, 0});
      it = std::prev(customers_.end());
    }
    it->eggs = customer->count;
    if (it->paid || !customer->isPaid) continue;
    it->paid = true;
    ++customersServed_;
    eggsSold_ += customer->count;
  }
}

void FarmObserver::lookAtLocks(FarmView& view, double runSeconds) {
  for (std::size_t i = 0; i < view.locks.size(); ++i) {
    const ObjectLock* lock = view.locks[i].lock.get();
    if (unlocks_[i].seconds || unlocks_[i].unlockedBefore || !lock) continue;
    if (isUnlocked(view.world(), *lock)) unlocks_[i].seconds = runSeconds;
  }
}

}  // namespace tw
