// The hired staff agent of the areas that hold beds (a first-aid room, a restaurant): it lifts
// a seated person off a chair and carries it to a free bed, fetches the item the bed's occupant
// asks for (a tool or a dish) from its supply station, serves it at the bed until the bed
// completes, and throws items nobody asks for into a bin.
//
// GetTarget, in this order: carrying a person, to a free bed (else nothing); carrying an item, to
// an occupied bed that asks for it, else to a bin; with empty hands, while free beds outnumber
// occupied ones, to a seated person (else a customer waiting at a desk); else, with a bed
// occupied, to the supply station of what one of them asks for.
//
// Stations: "Put2BedTrigger" (below a Bed) lays a carried person on a free bed of its type;
// "SitTrigger" (below a SittingTrigger) lifts a seated restaurant or first-aid person; standing
// in a bed's "MedicateTrigger" with the item it asks for starts the bed's service, leaving it
// halts the service; supply stations are named after the items ("SyringerTrigger"). A worker
// takes items only at the station its current errand sends it to.
//
// Content beyond the shared agent's: hidden templates under the carry holder, "Person" (with a
// CarryPerson whose `virus` look is shown for a first-aid case) and one per item kind; the
// area's `objTargets` (walk-to points named exactly as the items they supply) and
// `trashTargets`. Depends on the staff-agent base, beds, seats and customers.
#pragma once

#include <string>
#include <string_view>

#include "engine/reflect/reflect.h"
#include "game/business/bed.h"
#include "game/business/bed_server.h"
#include "game/business/customer_type.h"
#include "game/staff/staff_agent.h"

namespace tw {

class Customer;
class SittingTrigger;

class Worker : public StaffAgent, public BedServer {
  TW_COMPONENT(Worker)
 public:
  // What a worker carries. The names are those of the item templates and supply stations, and
  // are matched to a bed's request by name (the numbers differ).
  enum class CarryObjType {
    None = 0,
    Person_Security = 1,
    Person_Virus = 2,
    Person_Restaurant = 3,
    Pliers = 4,
    ToothBrush = 5,
    Syringer = 6,
    Drug = 7,
    Surgery = 8,
    Cast = 9,
    Beef = 10,
    Pizza = 11,
    Sushi = 12,
  };
  friend const EnumTable& describeEnum(CarryObjType) {
    static const EnumTable table{{"None", 0},         {"Person_Security", 1},
                                 {"Person_Virus", 2}, {"Person_Restaurant", 3},
                                 {"Pliers", 4},       {"ToothBrush", 5},
                                 {"Syringer", 6},     {"Drug", 7},
                                 {"Surgery", 8},      {"Cast", 9},
                                 {"Beef", 10},        {"Pizza", 11},
                                 {"Sushi", 12}};
    return table;
  }

  static constexpr std::string_view kPersonTemplate = "Person";
  static constexpr std::string_view kSitTrigger = "SitTrigger";
  static constexpr float kPersonStep = 0.19f;

  bool isMedicating = false;  // serving a bed
  int maxPerson = 1;          // persons carried at most
  CarryObjType carryType = CarryObjType::None;
  std::string currNavTarget;  // the supply point of the current errand; cleared at each decision

  // The bed this worker served has completed: the item goes, and the worker decides again.
  void FinishMedicate() override;
  void beginServing() override;
  void stopServing() override;

  std::string carryTypeName() const override { return nameOf(carryType); }
  bool carrying() const override { return carryType != CarryObjType::None; }
  static std::string nameOf(CarryObjType kind);

  // --- The matching rules ----------------------------------------------------------------
  bool IsCarryingPerson() const;
  void SetCarryTypeByCustomer(CustomerType type);
  bool CompareCarryTypeWithCustomer(CustomerType type) const;
  bool IsCorrectBed(Bed::BedType type) const;
  // The request of one of the area's occupied beds that nobody serves, at random; None if none.
  Bed::RequestType GetSickTypeFromBed() const;
  // The first of the area's `objTargets` named as `request`; null when none is.
  GameObject* GetMedicateToolBySickType(Bed::RequestType request) const;
  // One of the area's occupied beds whose request has the carried kind's name, at random.
  Bed* GetBedByCarryType() const;

  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    StaffAgent::describe(r);
    r.field("isMedicating", &Worker::isMedicating)
        .field("maxPerson", &Worker::maxPerson)
        .field("carryType", &Worker::carryType)
        .field("currNavTarget", &Worker::currNavTarget)
        .method("FinishMedicate", &Worker::FinishMedicate);
  }

 protected:
  bool GetTarget() override;
  bool setCarryTypeByName(std::string_view kind) override;
  void resetCarryType() override { carryType = CarryObjType::None; }
  bool canThrowCarried() const override { return !IsCarryingPerson(); }
  float itemStepFor(std::string_view kind) const override;
  void enterStation(GameObject& volume) override;
  void stayInStation(GameObject& volume) override;
  void exitStation(GameObject& volume) override;

 private:
  Task NavTakeCustomerFromChairs();
  Task NavTakeCustomerFromReceptionDesk();
  Task NavBringCustomerToBed();
  Task NavTakeMedicateTool();
  Task NavBringMedicateToolToBed();

  void layPersonOnBed(GameObject& volume);
  void liftSeatedPerson(GameObject& volume);
  void serveAtBed(GameObject& volume);
  void leaveBed(GameObject& volume);
};

}  // namespace tw
