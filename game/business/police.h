// An immigration desk. A customer sent to a free desk walks to its "AI target" and, on entering
// its "SecurityTrigger", is inspected for 2 s: four in five go on to the services area and the
// desk is free again; one in five is flagged as a security case and waits at the desk, which
// stays off the free desks. A passport brought to the desk's "OfficerTrigger" (by a simple
// worker, or by the player standing there) resolves the case: the customer goes on to the
// services area, the desk is free again and pays 5 to 9. Without that, two desks would be shut
// for good after about ten customers and their cases would stand there for ever.
//
// Its key is the area's name, a space, the desk's name; customers walking to it carry it.
// Content: a child "AI target", the volumes "SecurityTrigger" (for customers) and
// "OfficerTrigger" (for staff and the player) below the desk, the typing and money effects.
// Depends on the business areas, customers and the spawner.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/reflect.h"
#include "engine/visual/particle_effect.h"

namespace tw {

class Block;
class Customer;

class Police : public Component {
  TW_COMPONENT(Police)
 public:
  static constexpr std::string_view kAITarget = "AI target";
  static constexpr std::string_view kSecurityIssue = "Security";
  static constexpr double kInspection = 2.0;
  // A draw from 1 to 100 of at most this flags the customer.
  static constexpr int kDrawHigh = 100;
  static constexpr int kFlaggedUpTo = 20;
  static constexpr int kSecurityStatus = 3;
  static constexpr int kMinPay = 5;
  static constexpr int kMaxPay = 9;
  static constexpr std::string_view kOfficerTrigger = "OfficerTrigger";
  // How long the player stands at the desk's staff side to hand over a passport.
  static constexpr double kPlayerHandOver = 1.5;
  static constexpr double kPlayerLook = 0.1;

  std::string dataKey;
  Ref<ParticleEffect> typingFx;
  Ref<ParticleEffect> psMoney;
  Ref<Block> block;
  Ref<Customer> securityCase;  // the flagged customer waiting at this desk
  // What the desk has done since the level opened, for a run's report: inspections ended, the
  // customers flagged among them, and the cases resolved.
  int inspections = 0;
  int flagged = 0;
  int resolved = 0;

  void Start() override;

  GameObject* GetAITarget() const;
  // Starts inspecting `customer`; an inspection already running is given up for it.
  void Work(Customer& customer);
  // The end of an inspection with `draw` (1 to 100): flags the customer or sends it on.
  void Judge(Customer& customer, int draw);
  // Flagged a customer and not yet resolved, whether or not that customer is still there.
  bool holdsSecurityCase() const { return holdingCase_; }
  // Resolves the flagged case with a passport `bearer` brought (a staff agent), or the player's
  // when null; does nothing without a case.
  void ResolveIssue(GameObject* bearer);

  // The player at the desk's staff side: a case the desk holds, or flags meanwhile, is resolved
  // with the player's passport once the player has stood there kPlayerHandOver seconds on end.
  void PlayerArrives();
  void PlayerLeaves();

  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.field("dataKey", &Police::dataKey)
        .field("typingFx", &Police::typingFx)
        .field("psMoney", &Police::psMoney)
        .view("inspections", &Police::inspections)
        .view("flagged", &Police::flagged)
        .view("resolved", &Police::resolved);
  }

 private:
  Task Inspect(Ref<Customer> customer);
  Task PlayerHandsOver();
  void backOnFreeDesks();

  SequenceHandle inspection_;
  SequenceHandle playerHandOver_;
  bool holdingCase_ = false;
};

}  // namespace tw
