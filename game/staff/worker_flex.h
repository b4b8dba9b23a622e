// The hired staff agent of a fast-food place: seated fast-food customers each ask for one dish;
// the agent fetches that dish from its supply station, walks it to a chair that asks for it and
// hands it over, which pays for the order and sends the customer off. Dishes nobody waits for
// any more go into a bin.
//
// GetTarget: carrying a dish, to an occupied chair that asks for it while any chair is occupied,
// else to a bin; with empty hands, while any chair is occupied, to the supply station of what a
// random one asks for. Stations: "SitTrigger" (below a SittingTrigger) takes the dish when the
// seated customer is a fast-food one asking for it; supply stations are named after the dishes
// ("HamburgerTrigger"), and the agent takes dishes only where its current errand sends it. No person is
// ever lifted.
//
// Content beyond the shared agent's: hidden templates "Hamburger", "Cola" and "Donut" under the
// carry holder; the area's `objTargets` (a point per dish, named as the dish) and
// `trashTargets`. Depends on the staff-agent base and seats.
#pragma once

#include <string>
#include <string_view>

#include "engine/reflect/reflect.h"
#include "game/business/sitting_trigger.h"
#include "game/staff/staff_agent.h"

namespace tw {

class WorkerFlex : public StaffAgent {
  TW_COMPONENT(WorkerFlex)
 public:
  // The dishes; the names and numbers are those of a seat's requests.
  enum class CarryObjType { None = 0, Hamburger = 1, Cola = 2, Donut = 3 };
  friend const EnumTable& describeEnum(CarryObjType) {
    static const EnumTable table{{"None", 0}, {"Hamburger", 1}, {"Cola", 2}, {"Donut", 3}};
    return table;
  }

  static constexpr std::string_view kSitTrigger = "SitTrigger";

  int maxPerson = 1;  // kept for the content; a flexible worker carries no person
  CarryObjType carryType = CarryObjType::None;
  std::string currNavTarget;  // the supply point of the current errand; cleared at each decision

  std::string carryTypeName() const override;
  bool carrying() const override { return carryType != CarryObjType::None; }
  bool IsCarryingPerson() const { return false; }
  // The first of the area's `objTargets` named `requestType`; null when none is.
  GameObject* GetObjectByRequestType(std::string_view requestType) const;
  // One of the area's occupied chairs asking for the carried dish, at random, whoever sits there.
  SittingTrigger* GetSitTriggerByCarryType() const;

  template <class R>
  static void describe(R& r) {
    StaffAgent::describe(r);
    r.field("maxPerson", &WorkerFlex::maxPerson)
        .field("carryType", &WorkerFlex::carryType)
        .field("currNavTarget", &WorkerFlex::currNavTarget)
        .method("FinishDeliverObj", &WorkerFlex::FinishDeliverObj);
  }

 protected:
  bool GetTarget() override;
  bool setCarryTypeByName(std::string_view kind) override;
  void resetCarryType() override { carryType = CarryObjType::None; }
  void enterStation(GameObject& volume) override;
  void stayInStation(GameObject& volume) override;

 private:
  Task NavTakeObject();
  Task NavBringObjectToCustomer();
  void handOverDish(GameObject& volume);
};

}  // namespace tw
