// A walking customer of the service-business levels. It is sent to one station at a time (an
// officer at the ticket counter, a seat, a bed, a police desk, an exit), walks there on the nav
// mesh and, on arrival, hands itself over: a seat or bed shows its own person model and the
// walking customer goes. When a service ends the station copies a fresh customer at its exit and
// sends it on, so a visit is a chain of short-lived customers with one route each.
//
// A route takes a random free station off the named area's registry, keeps the station's key in
// `currentNavTarget` (a station accepts only the customer that carries its key) and walks to the
// station's target point. A route that finds no free station tries again every 0.5 s; an area the
// level does not have sends the customer to an exit.
//
// Content: a NavMeshAgent, a NavMeshObstacle (on while the customer stands), an Animator with the
// triggers "Run", "Idle" and "Text", a body collider, the exits, and the looks: `backPackRoot`
// (one child shown at random), `hairRoot`, `issueTypeRoot`, `toothBuddies`, `virus`, `skeletal`.
// Volumes it reacts to, tagged "Trigger": "ReceptionTrigger" (below an Officer), "SitTrigger"
// (below a SittingTrigger), "SecurityTrigger", "Put2BedTrigger", "ExitTrigger"; and the floor
// marker tagged "TriggerArea" named "Checkin", which swells while a customer stands on it.
// Nothing of a customer is saved.
// Depends on engine/nav, engine/anim, engine/physics, engine/tween, the spawner and the areas.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/reflect/reflect.h"
#include "game/business/customer_type.h"

namespace tw {

class Bed;
class Block;
class Officer;
class Police;
class SittingTrigger;
class SpawnManager;

class Customer : public Component {
  TW_COMPONENT(Customer)
 public:
  static constexpr float kStartSpeed = 1.5f;
  static constexpr double kRouteRetry = 0.5;
  static constexpr double kHandOverRemoval = 3.0;
  // While a customer walks to a station it looks this often whether the station's point has
  // moved from where it is heading, by more than kReaimDistance.
  static constexpr double kReaimLook = 0.5;
  static constexpr float kReaimDistance = 0.3f;
  // How often a customer looks whether it has moved since, for the spawner's longest stand.
  static constexpr double kStandLook = 1.0;
  static constexpr float kStandStill = 0.1f;
  static constexpr int kNoIssue = -1;
  static constexpr std::string_view kReceptionTrigger = "ReceptionTrigger";
  static constexpr std::string_view kSecurityTrigger = "SecurityTrigger";
  static constexpr std::string_view kSitTrigger = "SitTrigger";
  static constexpr std::string_view kPut2BedTrigger = "Put2BedTrigger";
  static constexpr std::string_view kExitTrigger = "ExitTrigger";
  static constexpr std::string_view kCheckin = "Checkin";

  Ref<SpawnManager> spawnManager;
  std::vector<Ref<GameObject>> exitTargets;
  Ref<NavMeshAgent> myAgent;
  Ref<NavMeshObstacle> navObstacle;
  Ref<Animator> anim;
  int status = kNoIssue;  // 3: a security case flagged by a police desk
  CustomerType customerType = CustomerType::None;
  Ref<GameObject> issueTypeRoot;
  Ref<GameObject> toothBuddies;
  Ref<GameObject> virus;
  Ref<GameObject> skeletal;
  Ref<GameObject> backPackRoot;
  bool isActive = false;  // an officer or desk is done with it; cleared when handed to a station
  Ref<Police> myPolice;
  Ref<GameObject> hairRoot;
  std::string currentNavTarget;  // key of the station walked to
  bool isChecking = false;       // reached its officer; never cleared

  void Awake() override;
  void Start() override;
  void OnTriggerEnter(Collider& volume) override;
  void OnTriggerExit(Collider& volume) override;

  void StartMove(glm::vec3 position);
  void StopMove();

  // Walks to the officer the spawner has taken for this customer.
  void Checkin(Officer& officer);
  void GoToImmigrationGateOrCheckinLobby();
  void GoToServicesArea();
  void GoToImmigrationGate();
  void GoToCheckinLobby();
  void GoToHairWashRoom();
  void GoToHairCutRoom();
  void GoToRestaurant();
  void GoToRoom();
  // To a hotel room while the level has a free room bed, else out: a traveller done with the
  // services does not stand waiting for a room.
  void GoToRoomOrExit();
  // Walks to a random exit; the customer is removed when it gets there.
  void Checkout();
  // Leaves by an exit as Checkout does, but unserved: it keeps the hair it came with.
  void LeaveUnserved();
  void SetCustomerType(CustomerType type);
  void ResetIssues();

  // Sent away by Checkout: the next "ExitTrigger" removes it.
  bool isLeaving() const { return leaving_; }

  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.field("exitTargets", &Customer::exitTargets)
        .field("myAgent", &Customer::myAgent)
        .field("navObstacle", &Customer::navObstacle)
        .field("anim", &Customer::anim)
        .field("status", &Customer::status)
        .field("customerType", &Customer::customerType)
        .field("issueTypeRoot", &Customer::issueTypeRoot)
        .field("toothBuddies", &Customer::toothBuddies)
        .field("virus", &Customer::virus)
        .field("skeletal", &Customer::skeletal)
        .field("backPackRoot", &Customer::backPackRoot)
        .field("isActive", &Customer::isActive)
        .field("hairRoot", &Customer::hairRoot)
        .field("currentNavTarget", &Customer::currentNavTarget)
        .field("isChecking", &Customer::isChecking)
        .method("GoToImmigrationGateOrCheckinLobby", &Customer::GoToImmigrationGateOrCheckinLobby)
        .method("GoToServicesArea", &Customer::GoToServicesArea)
        .method("GoToImmigrationGate", &Customer::GoToImmigrationGate)
        .method("GoToCheckinLobby", &Customer::GoToCheckinLobby)
        .method("GoToHairWashRoom", &Customer::GoToHairWashRoom)
        .method("GoToHairCutRoom", &Customer::GoToHairCutRoom)
        .method("GoToRestaurant", &Customer::GoToRestaurant)
        .method("GoToRoom", &Customer::GoToRoom)
        .method("GoToRoomOrExit", &Customer::GoToRoomOrExit)
        .method("Checkout", &Customer::Checkout)
        .method("ResetIssues", &Customer::ResetIssues);
  }

 private:
  // The spawner sends its customers along the entry routes, two of which are the customer's own.
  friend class SpawnManager;

  enum class Route {
    ImmigrationGateOrCheckinLobby,
    ServicesArea,
    ImmigrationGate,
    CheckinLobby,
    HairWashRoom,
    HairCutRoom,
    Restaurant,
    Room,
    FirstAidRoom,
    FastFoodPlace,
  };
  enum class RouteResult { Sent, NoFreeStation, NoArea };

  void GoToFirstAidRoom();
  void GoToFastFoodPlace();

  // Tries `route` now; without a free station it tries again every kRouteRetry seconds, and
  // without the area it checks out.
  void follow(Route route);
  RouteResult tryRoute(Route route);
  Task RetryRoute(Route route);
  // A station shown a moment ago may still be in its reveal animation (an unlocked room shakes
  // in), and its point is then not where it comes to rest: walking to where it was seen first,
  // the customer would stop short of the station and wait there for good.
  Task FollowStation(Ref<GameObject> target);
  void stopRetrying();
  // Tells the spawner how long this customer has stood still, a flagged case at its desk apart.
  Task WatchStanding();
  // The spawner that holds the level's areas: this customer's, else the scene's.
  SpawnManager* spawner() const;
  RouteResult goToSeat(Block* area);
  RouteResult goToBed(Block* area);
  RouteResult goToAnyRoom();
  RouteResult goToPoliceDesk(Block* area);
  void walkToStation(const std::string& key, const GameObject* target);

  // What a police desk needs of the customer: the walk to the desk taken, and the inspection
  // started on reaching it.
  bool walkToPoliceDesk(Police& desk);
  void arriveAtPoliceDesk(GameObject& volume);
  bool walkToBed(Bed& bed);
  // The bed walked to takes the person over, unless someone lies there already.
  void arriveAtBed(GameObject& volume);
  // The hairstyle chosen in the hair shop, worn out of the door. The hair shop comes later.
  void wearChosenHairstyle();

  void arriveAtReception(GameObject& volume);
  void arriveAtSeat(GameObject& volume);
  void arriveAtExit();
  // Sets off to a random exit; Checkout and LeaveUnserved differ only in the hair worn.
  void leave();
  // The station shows its own person now: the walking customer goes.
  void handOver();
  void faceUpright(glm::vec3 point);

  bool leaving_ = false;
  SequenceHandle retry_;
  SequenceHandle follow_;
};

}  // namespace tw
