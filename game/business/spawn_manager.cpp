// SpawnManager: the spawning rhythm of each entry route, follow-up customers, the hotel rooms'
// free beds and the attention indicator.
#include "game/business/spawn_manager.h"

#include "engine/world/world.h"
#include "game/business/customer.h"
#include "game/business/officer.h"
#include "game/business/registry.h"

namespace tw {

void SpawnManager::Awake() { claimInstance(); }

void SpawnManager::OnDestroy() { releaseInstance(); }

void SpawnManager::Start() { startSequence(SpawnCustomers()); }

// The first attempt comes after 0.5 s, then one every 1.5 s. An attempt that finds no room is
// dropped, not queued, so a freed place is filled at the next step and never by two customers at
// once.
Task SpawnManager::SpawnCustomers() {
  co_await wait(kFirstDelay);
  while (true) {
    spawnIfRoom();
    co_await wait(kSpawnInterval);
  }
}

// Hands out the counter's own list, not a copy: an officer that spawnIfRoom takes from it is gone
// from the counter's free officers as well.
std::vector<Ref<Officer>>* SpawnManager::waitingOfficers() const {
  return ticketCounterBlock ? &ticketCounterBlock->waitingOfficers : nullptr;
}

// Both conditions must hold together: with 5 free lobby seats and one free officer a customer may
// enter, with 4 seats none does however many officers are free. A missing counter or lobby counts
// as no room.
bool SpawnManager::checkinHasRoom() const {
  std::vector<Ref<Officer>>* officers = waitingOfficers();
  return officers && checkinLobbyBlock &&
         registry::count(checkinLobbyBlock->waitingChairs) >= kMinFreeLobbySeats &&
         registry::count(*officers) > 0;
}

// One free place in either area is enough, and an area the level lacks counts as full.
bool SpawnManager::servicesAreaHasRoom() const {
  return (restaurantBlock && registry::count(restaurantBlock->waitingBeds) > 0) ||
         (firstAidBlock && registry::count(firstAidBlock->waitingChairs) > 0);
}

bool SpawnManager::fastFoodHasRoom() const {
  return fastfoodBlock && registry::count(fastfoodBlock->waitingChairs) > 0;
}

void SpawnManager::spawnIfRoom() {
  switch (entryRoute) {
    case EntryRoute::Checkin: {
      if (!checkinHasRoom()) return;
      // The officer is taken once there is a customer for it: without templates it stays free.
      Customer* c = spawnCustomer();
      if (!c) return;
      // The dereference relies on checkinHasRoom having just found the counter and at least one
      // free officer; keep that test ahead of it.
      c->Checkin(*registry::takeRandom(*waitingOfficers(), world().random()));
      return;
    }
    case EntryRoute::ServicesArea:
      if (!servicesAreaHasRoom()) return;
      if (Customer* c = spawnCustomer()) c->GoToServicesArea();
      return;
    case EntryRoute::FastFood:
      if (!fastFoodHasRoom()) return;
      if (Customer* c = spawnCustomer()) c->GoToFastFoodPlace();
      return;
  }
}

// The copy is placed under the spawner's parent, not under the spawner, because every child of the
// spawner is a template: a copy put there could be picked and copied in turn. Templates are
// hidden, so the copy has to be switched on. The result is null when the template carries no
// Customer.
Customer* SpawnManager::copyTemplate(const GameObject& original, glm::vec3 position, glm::quat rotation) {
  GameObject& copy = world().instantiate(original, position, rotation, gameObject().parent());
  copy.setActive(true);
  Customer* customer = copy.getComponent<Customer>();
  if (customer) customer->status = Customer::kNoIssue;
  return customer;
}

Customer* SpawnManager::spawnCustomer() {
  const GameObject& self = gameObject();
  if (self.childCount() == 0) return nullptr;
  // Both ends of the range can be drawn, hence the minus one: three templates give 0, 1 or 2. The
  // check for no children above keeps the upper end from becoming -1.
  const int pick = world().random().fromTo(0, static_cast<int>(self.childCount()) - 1);
  const GameObject& original = *self.child(static_cast<std::size_t>(pick));
  Customer* customer = copyTemplate(original, original.position(), original.rotation());
  // Only customers created here raise the count; spawnFollowUp leaves it alone.
  if (customer) spawnCount += 1;
  return customer;
}

Customer* SpawnManager::spawnFollowUp(glm::vec3 position) {
  if (gameObject().childCount() == 0) return nullptr;
  return copyTemplate(*gameObject().child(0), position, glm::quat(1, 0, 0, 0));
}

// --- Hotel rooms -----------------------------------------------------------------------------

std::vector<Ref<Bed>> SpawnManager::GetWaitingBedsOfRooms() {
  std::vector<Ref<Bed>> beds;
  for (const Ref<Block>& room : rooms) {
    if (!room) continue;
    // Pruned before copying, so entries the prune drops from the room's list do not reach the
    // result.
    registry::prune(room->waitingBeds);
    beds.insert(beds.end(), room->waitingBeds.begin(), room->waitingBeds.end());
  }
  return beds;
}

// The list from GetWaitingBedsOfRooms is a copy, so taking a bed from it leaves the rooms
// unchanged until this is called. The bed is looked for in every room, so the caller need not know
// which one holds it.
void SpawnManager::RemoveBedFromfRooms(Bed& bed) {
  for (const Ref<Block>& room : rooms)
    if (room) registry::remove(room->waitingBeds, &bed);
}

// --- Attention indicator ---------------------------------------------------------------------

int SpawnManager::restaurantGuests() const {
  if (!restaurantBlock) return 0;
  // Restaurant guests sit at tables, which are beds: counting the chairs alone, the restaurant
  // would never call for the player.
  return static_cast<int>(registry::count(restaurantBlock->usedChairs) +
                          registry::count(restaurantBlock->medicatingBeds));
}

// The order of the tests is the order of priority. A guest count above 0 also proves that
// restaurantBlock is set, which makes the name lookup on the same line valid.
std::string SpawnManager::GetBlockIndicator() {
  if (registry::count(roomsWaitingToClean) > 0) return std::string(kHotel);
  if (restaurantGuests() > 0) return restaurantBlock->gameObject().name();
  if (ticketCounterBlock && registry::count(ticketCounterBlock->waitingCustomers) > 0)
    return ticketCounterBlock->gameObject().name();
  return {};
}

// Uses the same counts as GetBlockIndicator, so a name returned there gets a value above 0 here
// while nothing changes in between. Two used chairs and three occupied tables give 5 for the
// restaurant.
int SpawnManager::GetIndicatorValueByBlockName(const std::string& blockName) {
  if (blockName == kHotel) return static_cast<int>(registry::count(roomsWaitingToClean));
  if (restaurantBlock && blockName == restaurantBlock->gameObject().name()) return restaurantGuests();
  if (ticketCounterBlock && blockName == ticketCounterBlock->gameObject().name())
    return static_cast<int>(registry::count(ticketCounterBlock->waitingCustomers));
  return 0;
}

void SpawnManager::checkContent(std::vector<std::string>& problems) const {
  const GameObject& self = gameObject();
  if (self.childCount() == 0) problems.push_back("the spawner has no customer templates");
  for (std::size_t i = 0; i < self.childCount(); ++i) {
    const GameObject& t = *self.child(i);
    if (!t.getComponent<Customer>())
      problems.push_back("customer template \"" + t.name() + "\" has no Customer");
    if (t.activeSelf()) problems.push_back("customer template \"" + t.name() + "\" must be hidden");
  }
  // Without either area checkinHasRoom fails at every step and no customer would ever enter.
  if (entryRoute == EntryRoute::Checkin && (!ticketCounterBlock || !checkinLobbyBlock))
    problems.push_back(
        "the spawner checks customers in but lacks its ticketCounterBlock or checkinLobbyBlock");
}

}  // namespace tw
