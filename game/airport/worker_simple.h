// The hired staff agent of a desk area: for customers waiting at a desk for a passport (the
// area's `waitingCustomers`), it fetches a passport from the area's passport station, walks to
// one of those customers and, on entering the desk's "OfficerTrigger", hands the passport over,
// which resolves the customer's case. A passport nobody waits for goes into a bin.
//
// GetTarget: carrying, to a waiting customer while any waits (to its desk's "OfficerTrigger"
// when a police desk holds it), else to a bin; with empty hands,
// while any waits, to the passport station (the first of the area's `objTargets`). It takes
// passports at any passport station it stands in, sent there or not. No person is ever lifted.
//
// Content beyond the shared agent's: a hidden template "Passport" under the carry holder; the
// station "PassportTrigger" with its "Objs" item, its walk-to point first in the area's
// `objTargets`; `trashTargets` and a bin. Depends on the staff-agent base, officers and police
// desks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/reflect.h"
#include "game/business/passport_bearer.h"
#include "game/staff/staff_agent.h"

namespace tw {

class Customer;

class WorkerSimple : public StaffAgent, public PassportBearer {
  TW_COMPONENT(WorkerSimple)
 public:
  enum class CarryObjType { None = 0, Passport = 1 };
  friend const EnumTable& describeEnum(CarryObjType) {
    static const EnumTable table{{"None", 0}, {"Passport", 1}};
    return table;
  }

  static constexpr std::string_view kOfficerTrigger = "OfficerTrigger";
  static constexpr std::string_view kPassportTemplate = "Passport";

  int maxPerson = 1;  // kept for the content; a simple worker carries no person
  CarryObjType carryType = CarryObjType::None;

  std::string carryTypeName() const override;
  bool IsCarryingPerson() const { return false; }
  void passportTaken() override { FinishDeliverObj(); }
  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    StaffAgent::describe(r);
    r.field("maxPerson", &WorkerSimple::maxPerson)
        .field("carryType", &WorkerSimple::carryType)
        .method("FinishDeliverObj", &WorkerSimple::FinishDeliverObj);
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
  // The desk whose "OfficerTrigger" the agent entered, if it waits for a passport.
  void handOverPassport(GameObject& volume);
};

}  // namespace tw
