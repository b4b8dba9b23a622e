// A clerk at the ticket counter. The spawner sends each new customer to a free officer; the
// customer, on reaching the officer's "ReceptionTrigger", starts the check-in: the officer types
// for 1.5 s, is paid 5 to 9 and sends the customer on (to a free hair-wash basin, else the lobby;
// or to a free police desk, else the lobby, as the spawner's afterCheckin says), and is free for
// the next customer in the same step. A missing passport flag is raised and, in the check-in as
// it runs, resolved by the officer itself at once; a simple worker bringing a passport to the
// desk's "OfficerTrigger" resolves it too.
//
// Its key is the area's name, a space, the officer's name; customers walking to it carry it.
// Content: a child "AI target" (where the customer stands), the volumes "ReceptionTrigger" (for
// customers) and "OfficerTrigger" (for staff) below the officer, the Animator bool "Work"
// (typing), the typing and money effects. Depends on the business areas, customers, the spawner
// and the player.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/reflect/reflect.h"
#include "engine/visual/particle_effect.h"

namespace tw {

class Block;
class Customer;

class Officer : public Component {
  TW_COMPONENT(Officer)
 public:
  static constexpr std::string_view kAITarget = "AI target";
  static constexpr std::string_view kWorkBool = "Work";
  static constexpr double kTypingStep = 0.05;
  static constexpr int kTypingSteps = 30;  // 1.5 s of typing
  static constexpr int kMinPay = 5;
  static constexpr int kMaxPay = 9;

  std::string dataKey;
  Ref<Animator> anim;
  Ref<ParticleEffect> typingFx;
  Ref<ParticleEffect> psMoney;
  bool isMissingPartport = false;  // a customer at this desk waits for a passport
  Ref<Block> block;
  Ref<Customer> currCustomer;
  bool cancelWork = false;

  void Start() override;

  GameObject* GetAITarget() const;
  // Starts checking `customer` in; a check-in already running is given up for it.
  void Work(Customer& customer);
  Task CheckIn(Ref<Customer> customer);
  // Stops the typing; the officer keeps its customer and stays busy.
  void CancelWork();
  // Finishes with the current customer: `worker` is the simple worker that brought the passport,
  // or none for the officer's own check-in.
  void ResolveIssue(GameObject* worker);

  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.field("dataKey", &Officer::dataKey)
        .field("anim", &Officer::anim)
        .field("typingFx", &Officer::typingFx)
        .field("psMoney", &Officer::psMoney)
        .field("isMissingPartport", &Officer::isMissingPartport)
        .field("cancelWork", &Officer::cancelWork)
        .method("CancelWork", &Officer::CancelWork);
  }

 private:
  void sendOn(Customer& customer);
  // The simple worker gives up the passport it brought.
  void takePassportFrom(GameObject& worker);

  SequenceHandle checkIn_;
};

}  // namespace tw
