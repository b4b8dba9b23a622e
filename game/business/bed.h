// A station where a person lies, sits or stays for a timed service: a dental chair, a virus bed,
// a skeletal bed, a restaurant table, a hotel bed, a hair-wash basin, a hair-cut chair. A person
// arrives (a walking customer, or carried by staff), the bed shows its own person model and the
// icon of what the person needs; whoever brings the right item starts the service, a label
// counts from 0% to 100%, and at 100% the bed pays the player, sends a fresh customer on from
// its exit point and is free again. A hotel bed instead waits for its room to be cleaned (Clean).
// A hair customer whose service has not begun within the bed's patience leaves unpaid instead.
//
// Free beds are on their area's `waitingBeds`, occupied ones on its `medicatingBeds`; a hotel bed
// whose room waits for cleaning is on the spawner's `roomsWaitingToClean`. Only one count runs
// per bed; a paused service keeps its percentage and the next start continues it. The hair
// salon's mini-games complete the player's current bed from outside, which ends its count.
//
// Keys (K is the area's name, a space, the bed object's name):
//   K                  1 once unlocked; read only (a bed is unlocked by an ObjectLock that
//                      reveals the whole bed object, so its own lock fields stay empty)
//   K + "_remainPrice" the price still to pay, shown while locked; read only
//   K + "_progress"    the service's percentage, written at every step
//
// Content: `patientsRoot` (person models, one shown while occupied), `sickTypeRoot` (request
// icons named after RequestType values), `progressText` (its parent is the progress display),
// `aiTarget` (walk-to point), `outTarget` (where the follow-up customer appears), the volumes
// "Put2BedTrigger" and "MedicateTrigger" tagged "Trigger" below the bed.
// Depends on the business areas, the spawner, customers and the player.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/reflect.h"
#include "engine/visual/particle_effect.h"
#include "engine/visual/world_label.h"
#include "game/business/service_progress.h"

namespace tw {

class Block;
class HairCutting;
class HairWashing;

class Bed : public Component {
  TW_COMPONENT(Bed)
 public:
  enum class BedType {
    None = 0,
    Dental = 1,
    Virus = 2,
    Skeletal = 3,
    Restaurant = 4,
    Hotel = 5,
    HairWash = 6,
    HairCut = 7,
  };
  friend const EnumTable& describeEnum(BedType) {
    static const EnumTable table{{"None", 0},       {"Dental", 1}, {"Virus", 2},    {"Skeletal", 3},
                                 {"Restaurant", 4}, {"Hotel", 5},  {"HairWash", 6}, {"HairCut", 7}};
    return table;
  }
  // What the person on the bed needs. Matched to carried items by name, not by number.
  enum class RequestType {
    None = 0,
    Pliers = 1,
    ToothBrush = 2,
    Syringer = 3,
    Drug = 4,
    Surgery = 5,
    Cast = 6,
    Beef = 7,
    Pizza = 8,
    Sushi = 9,
    Sleep = 10,
  };
  friend const EnumTable& describeEnum(RequestType) {
    static const EnumTable table{{"None", 0},  {"Pliers", 1},  {"ToothBrush", 2}, {"Syringer", 3},
                                 {"Drug", 4},  {"Surgery", 5}, {"Cast", 6},       {"Beef", 7},
                                 {"Pizza", 8}, {"Sushi", 9},   {"Sleep", 10}};
    return table;
  }

  static constexpr std::string_view kPut2BedTrigger = "Put2BedTrigger";
  static constexpr std::string_view kMedicateTrigger = "MedicateTrigger";
  static constexpr std::string_view kProgressSuffix = "_progress";
  static constexpr std::string_view kRemainPriceSuffix = "_remainPrice";
  static constexpr std::string_view kAutoResetBed = "AutoResetBed";
  static constexpr std::string_view kHairCutMode = "HairCut";
  // One percent per step: 2 s for staff or the player, 6 s for a service nobody runs.
  static constexpr double kServedStep = 0.02;
  static constexpr double kUnservedStep = 0.06;
  static constexpr double kResetDelay = 2.0;
  static constexpr int kMinPay = 5;
  static constexpr int kMaxPay = 9;
  static constexpr int kMinHairCutPay = 8;
  static constexpr int kMaxHairCutPay = 15;
  static constexpr int kHotelPayPerStar = 4;
  static constexpr float kDefaultPatience = 90;

  std::string dataKey;
  Ref<ParticleEffect> psMoney;
  BedType bedType = BedType::None;
  RequestType requestType = RequestType::None;
  Ref<GameObject> holder;  // shown while locked
  Ref<GameObject> bed;     // the bed model; a hidden one is not registered at start
  int unlockPrice = 0;     // editor: the full price; at start: what is left of it
  Ref<WorldLabel> unlockText;
  Ref<WorldLabel> progressText;  // its parent is the progress display
  Ref<GameObject> patientsRoot;
  Ref<GameObject> outTarget;
  Ref<GameObject> aiTarget;
  Ref<GameObject> sickTypeRoot;
  bool isFull = false;           // a person is on the bed
  bool isMedicated = false;      // completed and not reset yet
  bool isMedicating = false;     // the service runs
  Ref<HairWashing> hairWashing;  // nothing reads it
  Ref<HairCutting> hairCutting;  // nothing reads it
  Ref<Block> block;
  bool isPlayerMedicating = false;  // the player, not staff, runs the service
  Ref<GameObject> whoMedicating;
  // Seconds a customer on a hair-wash basin or hair-cut chair waits for its service to begin
  // before it leaves unpaid; 0 waits for ever. Without it a player who has spent the last of the
  // cash while every basin and chair waits would have nobody to serve and no income again.
  float patience = kDefaultPatience;

  void Start() override;

  GameObject* GetAITarget() const;
  // A random child of `patientsRoot`; null without one.
  GameObject* GetRandomPerson() const;
  void SetInactivePerson();
  // Starts (or resumes) the service run by `who`: a staff agent, the player, or none.
  void StartMedicate(GameObject* who);
  // Pauses the service; its percentage is kept.
  void StopMedicate();
  // Finishes the service at once: pays, sends the follow-up customer on and frees the bed.
  void CompleteMedicating();
  void AutoResetBed();
  void AddBedToWaitingBeds();
  // The customer gets up unserved and walks to an exit: the bed is freed as after a service,
  // but nobody is paid and nobody is sent on. A service that has begun is never cut short.
  void SendCustomerAway();
  // Whether the service of the person on the bed has begun: it runs, is paused part-way, is
  // done, or the player's shop or mini-game is open for this bed.
  bool serviceHasBegun() const;

  // A person is laid on the free bed (by a walking customer or by staff): shows one of the
  // person models, takes the request for the bed's type from RequestFor and shows its icon and
  // the progress display, and moves the bed from the area's free beds to its occupied ones.
  // A hotel bed's guest sleeps on its own: its service starts at once, run by nobody.
  void LayPerson();
  // The request of a person laid on a bed of `type`; `r` is a random whole number 0 to 99.
  static RequestType RequestFor(BedType type, int r);

  std::string progressKey() const { return dataKey + std::string(kProgressSuffix); }
  std::string remainPriceKey() const { return dataKey + std::string(kRemainPriceSuffix); }

  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.field("dataKey", &Bed::dataKey)
        .field("psMoney", &Bed::psMoney)
        .field("bedType", &Bed::bedType)
        .field("requestType", &Bed::requestType)
        .field("holder", &Bed::holder)
        .field("bed", &Bed::bed)
        .field("unlockPrice", &Bed::unlockPrice)
        .field("unlockText", &Bed::unlockText)
        .field("progressText", &Bed::progressText)
        .field("patientsRoot", &Bed::patientsRoot)
        .field("outTarget", &Bed::outTarget)
        .field("aiTarget", &Bed::aiTarget)
        .field("sickTypeRoot", &Bed::sickTypeRoot)
        .field("isFull", &Bed::isFull)
        .field("isMedicated", &Bed::isMedicated)
        .field("isMedicating", &Bed::isMedicating)
        .field("isPlayerMedicating", &Bed::isPlayerMedicating)
        .field("whoMedicating", &Bed::whoMedicating)
        .field("patience", &Bed::patience)
        .method("CompleteMedicating", &Bed::CompleteMedicating)
        .method("AutoResetBed", &Bed::AutoResetBed)
        .method("AddBedToWaitingBeds", &Bed::AddBedToWaitingBeds)
        .method("SetInactivePerson", &Bed::SetInactivePerson)
        .method("StopMedicate", &Bed::StopMedicate);
  }

 private:
  void stopProgress();
  void showRequest();
  void hideRequests();
  void showProgressDisplay(bool shown);
  void sendFollowUpCustomer();
  void pay();
  // Starts the customer's patience on a hair bed; a hair bed with a patience of 0 waits for ever.
  void startPatience();
  void stopPatience();
  Task waitForService();
  // Takes the bed out of the occupied ones and frees it, or hands a hotel room to its cleaning.
  void releaseBed();

  // What the bed needs of a staff agent: a BedServer on the object that serves it.
  bool isStaff(const GameObject& who) const;
  void staffStartsServing(GameObject& who);
  void staffStopsServing(GameObject& who);
  void staffFinishesServing(GameObject& who);

  ServiceProgress progress_;
  SequenceHandle patience_;
};

}  // namespace tw
