// Sends the customers of a service-business level in and knows the level's areas. Its hidden
// children are the customer templates: new customers are copies of a random one, the follow-up
// customers that stations send on are copies of the first.
//
// The entry route decides what a new customer does first:
//   Checkin       every 1.5 s, while the lobby has at least 5 free seats and the ticket counter a
//                 free officer, one customer walks to a random free officer (so the customers at
//                 the counter never outnumber its officers);
//   ServicesArea  every 1.5 s, while the restaurant has a free bed or the first-aid room a free
//                 seat, one customer goes to the services area;
//   FastFood      every 1.5 s, while the fast-food place has a free seat, one customer goes there.
// After the check-in an officer sends its customer to a free hair-wash basin, else the lobby
// (HairWash), or to a free police desk, else the lobby (ImmigrationGateOrLobby).
//
// A level fills only the area fields it has; `securityBlock` and `gateBlock` are read by nothing.
// One per scene, reached through `instance`. Customers come before the first tap as well.
// Depends on the business areas, customers and officers.
#pragma once

#include <string>
#include <vector>

#include "engine/reflect/reflect.h"
#include "game/business/block.h"
#include "game/kit/single_instance.h"

namespace tw {

class Bed;
class Customer;
class Officer;

class SpawnManager : public Component, public SingleInstance<SpawnManager> {
  TW_COMPONENT(SpawnManager)
 public:
  enum class EntryRoute { Checkin = 0, ServicesArea = 1, FastFood = 2 };
  friend const EnumTable& describeEnum(EntryRoute) {
    static const EnumTable table{{"Checkin", 0}, {"ServicesArea", 1}, {"FastFood", 2}};
    return table;
  }
  enum class AfterCheckin { HairWash = 0, ImmigrationGateOrLobby = 1 };
  friend const EnumTable& describeEnum(AfterCheckin) {
    static const EnumTable table{{"HairWash", 0}, {"ImmigrationGateOrLobby", 1}};
    return table;
  }

  static constexpr double kFirstDelay = 0.5;
  static constexpr double kSpawnInterval = 1.5;
  // Fewer free lobby seats than this and no customer is checked in: the lobby must be able to
  // take the customers the officers send on.
  static constexpr std::size_t kMinFreeLobbySeats = 5;
  static constexpr std::string_view kHotel = "Hotel";

  Ref<Block> ticketCounterBlock;
  Ref<Block> checkinLobbyBlock;
  Ref<Block> hairWashBlock;
  Ref<Block> hairCutBlock;
  Ref<Block> securityBlock;
  Ref<Block> immigrationBlock;
  Ref<Block> fastfoodBlock;
  Ref<Block> firstAidBlock;
  Ref<Block> restaurantBlock;
  Ref<Block> gateBlock;
  std::vector<Ref<Block>> rooms;              // the hotel rooms
  std::vector<Ref<Bed>> roomsWaitingToClean;  // hotel beds whose room waits for cleaning
  int spawnCount = 0;                         // created and not yet sent to an exit
  EntryRoute entryRoute = EntryRoute::Checkin;
  AfterCheckin afterCheckin = AfterCheckin::HairWash;
  // The longest any customer has stood still anywhere but at a desk holding its case, in game
  // seconds, for a run's report: a customer standing long is one the level has lost.
  double longestStand = 0;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  Task SpawnCustomers();

  // The free beds of every hotel room, room by room in list order.
  std::vector<Ref<Bed>> GetWaitingBedsOfRooms();
  void RemoveBedFromfRooms(Bed& bed);
  // Where the player is needed most: "Hotel" while rooms wait for cleaning, else the restaurant
  // while any of its seats or tables is taken, else the ticket counter while customers wait there; empty
  // when nothing needs the player.
  std::string GetBlockIndicator();
  // How many wait in the part of the level named `blockName`; 0 for any other name.
  int GetIndicatorValueByBlockName(const std::string& blockName);

  // A free restaurant table or first-aid seat.
  bool servicesAreaHasRoom() const;

  // A follow-up customer for a station: a copy of the first template beside the spawner, at
  // `position` with no rotation, shown and with no open issue; null without templates.
  Customer* spawnFollowUp(glm::vec3 position);

  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.field("ticketCounterBlock", &SpawnManager::ticketCounterBlock)
        .field("checkinLobbyBlock", &SpawnManager::checkinLobbyBlock)
        .field("hairWashBlock", &SpawnManager::hairWashBlock)
        .field("hairCutBlock", &SpawnManager::hairCutBlock)
        .field("securityBlock", &SpawnManager::securityBlock)
        .field("immigrationBlock", &SpawnManager::immigrationBlock)
        .field("fastfoodBlock", &SpawnManager::fastfoodBlock)
        .field("firstAidBlock", &SpawnManager::firstAidBlock)
        .field("restaurantBlock", &SpawnManager::restaurantBlock)
        .field("gateBlock", &SpawnManager::gateBlock)
        .field("rooms", &SpawnManager::rooms)
        .field("spawnCount", &SpawnManager::spawnCount)
        .field("entryRoute", &SpawnManager::entryRoute)
        .field("afterCheckin", &SpawnManager::afterCheckin)
        .view("longestStand", &SpawnManager::longestStand);
  }

 private:
  // The ticket counter's registry of free officers; null without a ticket counter.
  std::vector<Ref<Officer>>* waitingOfficers() const;
  // One step of the spawning rhythm: sends a customer in if the entry route has room for one.
  void spawnIfRoom();
  bool checkinHasRoom() const;
  bool fastFoodHasRoom() const;
  // Customers seated or at a table in the restaurant.
  int restaurantGuests() const;
  // A copy of a random template beside the spawner at the template's place, shown, counted.
  Customer* spawnCustomer();
  Customer* copyTemplate(const GameObject& original, glm::vec3 position, glm::quat rotation);
};

}  // namespace tw
