// A seat: a lobby chair, a first-aid chair, a fast-food table. A customer sent to it sits down
// (the walking customer goes and the seat shows its own seated person with an icon of what the
// customer wants). Then either staff serve the request (a dish brought, a person carried to a
// bed) and the seat pays and lets the customer go to an exit, or, in the hair salon's lobby, the
// seat waits for a free place in a hair room and sends the customer there. Free again, the seat
// goes back on its area's free seats.
//
// Its key is the area's name, a space, the name of the seat's grandparent, a space, the seat's
// name. Content: a child "SitTrigger" (the trigger volume customers and staff react to, and their
// walk-to point), the seated `person` with the `animator` integer "SitType" (poses 0 to 2), the
// request icons under `requestTypeRoot` named after the customer types ("FirstAid"...) and the
// dishes ("Hamburger", "Cola", "Donut"), `aiTarget` where the leaving customer appears, and the
// optional money effect. Depends on the business areas, the spawner, customers and the player.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/reflect/reflect.h"
#include "engine/visual/particle_effect.h"
#include "game/business/customer_type.h"

namespace tw {

class Block;

class SittingTrigger : public Component {
  TW_COMPONENT(SittingTrigger)
 public:
  // The dish a fast-food customer asks for; the names are those of the dishes staff carry.
  enum class RequestType { None = 0, Hamburger = 1, Cola = 2, Donut = 3 };
  friend const EnumTable& describeEnum(RequestType) {
    static const EnumTable table{{"None", 0}, {"Hamburger", 1}, {"Cola", 2}, {"Donut", 3}};
    return table;
  }

  static constexpr std::string_view kSitTrigger = "SitTrigger";
  static constexpr std::string_view kSitType = "SitType";
  static constexpr int kSitPoses = 3;
  static constexpr int kMinPay = 5;
  static constexpr int kMaxPay = 9;
  // The lobby waits this long before it looks for a place in a hair room, then looks this often.
  static constexpr double kFirstLook = 1.5;
  static constexpr double kLookInterval = 0.25;
  // The seat stays taken this long after its customer has left for a hair room.
  static constexpr double kFreeAfterLeaving = 3.0;

  std::string dataKey;
  bool isActive = false;  // a customer sits here
  Ref<GameObject> person;
  Ref<Animator> animator;
  CustomerType customerType = CustomerType::None;
  Ref<GameObject> requestTypeRoot;
  Ref<GameObject> toothBuddies;
  Ref<GameObject> virus;
  Ref<GameObject> skeletal;
  Ref<GameObject> aiTarget;
  Ref<ParticleEffect> psMoney;
  RequestType requestType = RequestType::None;
  Ref<Block> block;

  void Start() override;

  // The "SitTrigger" child: where customers and staff walk to.
  GameObject* GetAITarget() const;
  // A customer takes the seat, its customerType already copied in.
  void SitDown();
  // The lobby hand-over: waits for a free place in `hairBlock` and sends the customer there.
  Task WaitingForGoingOn(Ref<Block> hairBlock);
  // A lobby traveller of a level with immigration desks waits for a free desk.
  Task WaitingForDesk(Ref<Block> gate);
  // A lobby traveller whom the services had no place for waits for a free table or first-aid
  // seat.
  Task WaitingForServices();
  // The request has been served by `worker` (a staff agent's object) or, with none, otherwise.
  void ServiceCustomerRequest(GameObject* worker);
  // Puts the seat back on its area's free seats.
  void freeSeat();

  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.field("dataKey", &SittingTrigger::dataKey)
        .field("isActive", &SittingTrigger::isActive)
        .field("person", &SittingTrigger::person)
        .field("animator", &SittingTrigger::animator)
        .field("requestTypeRoot", &SittingTrigger::requestTypeRoot)
        .field("toothBuddies", &SittingTrigger::toothBuddies)
        .field("virus", &SittingTrigger::virus)
        .field("skeletal", &SittingTrigger::skeletal)
        .field("aiTarget", &SittingTrigger::aiTarget)
        .field("psMoney", &SittingTrigger::psMoney)
        .field("customerType", &SittingTrigger::customerType)
        .field("requestType", &SittingTrigger::requestType);
  }

 private:
  void showRequest();
  void hideRequests();
  glm::vec3 leavingPoint() const;
};

}  // namespace tw
