// Bed: its start, the person laid on it, the service's progress, completion and reset.
#include "game/business/bed.h"

#include <climits>

#include "engine/store/pref_store.h"
#include "engine/world/world.h"
#include "game/business/bed_server.h"
#include "game/business/block.h"
#include "game/business/customer.h"
#include "game/business/player_controller.h"
#include "game/business/registry.h"
#include "game/business/service_pay.h"
#include "game/business/service_progress.h"
#include "game/business/spawn_manager.h"
#include "game/shell/ui_manager.h"

namespace tw {

namespace {
// Searches depth first below the object; the object's own name is not tested.
bool hasDescendant(const GameObject& object, std::string_view name) {
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    const GameObject& child = *object.child(i);
    if (child.name() == name || hasDescendant(child, name)) return true;
  }
  return false;
}
}  // namespace

void Bed::Start() {
  block = gameObject().getComponentInParent<Block>();
  // The key joins the area's and the bed's names, so bed names must differ within an area for each
  // bed to keep its own saved state.
  dataKey = (block ? block->gameObject().name() : std::string()) + " " + gameObject().name();
  PrefStore& prefs = world().prefs();
  // A stored 1 marks the bed as unlocked. Otherwise the price still to pay is read, held within 0
  // to INT_MAX so that the cast to int loses nothing.
  if (prefs.getInt(dataKey) == 1) {
    if (holder) holder->setActive(false);
    if (bed) bed->setActive(true);
  } else {
    unlockPrice = static_cast<int>(prefs.getIntIn(remainPriceKey(), 0, INT_MAX, unlockPrice));
    if (unlockText) unlockText->setText("$" + UiManager::FormatNumber(unlockPrice));
    // A bed that is still locked and whose `bed` object is hidden is reset but does not join the
    // area's waiting beds; a visible one joins them even while locked.
    if (bed && !bed->activeSelf()) {
      AutoResetBed();
      return;
    }
  }
  AddBedToWaitingBeds();
  AutoResetBed();
}

GameObject* Bed::GetAITarget() const { return aiTarget.get(); }

GameObject* Bed::GetRandomPerson() const {
  if (!patientsRoot || patientsRoot->childCount() == 0) return nullptr;
  // Both ends of the range can come up, hence the minus one: three children give a pick of 0, 1 or
  // 2.
  const int pick = world().random().fromTo(0, static_cast<int>(patientsRoot->childCount()) - 1);
  return patientsRoot->child(static_cast<std::size_t>(pick));
}

void Bed::SetInactivePerson() {
  if (!patientsRoot) return;
  for (std::size_t i = 0; i < patientsRoot->childCount(); ++i) patientsRoot->child(i)->setActive(false);
}

void Bed::AddBedToWaitingBeds() {
  if (block) registry::append(block->waitingBeds, Ref<Bed>(this));
}

// --- A person on the bed ---------------------------------------------------------------------

Bed::RequestType Bed::RequestFor(BedType type, int r) {
  // LayPerson rolls r from 0 to 99. Virus splits evenly: 0 to 49 is Syringer, 50 to 99 Drug.
  // Restaurant gives Pizza 33 rolls (0 to 32), Sushi 33 (33 to 65) and Beef 34 (66 to 99). The
  // hair beds reach the default and request nothing.
  switch (type) {
    case BedType::Virus:
      return r >= 50 ? RequestType::Drug : RequestType::Syringer;
    case BedType::Restaurant:
      if (r <= 32) return RequestType::Pizza;
      return r <= 65 ? RequestType::Sushi : RequestType::Beef;
    case BedType::Hotel:
      return RequestType::Sleep;
    default:
      return RequestType::None;
  }
}

void Bed::LayPerson() {
  if (GameObject* person = GetRandomPerson()) person->setActive(true);
  isFull = true;
  requestType = RequestFor(bedType, world().random().fromTo(0, 99));
  showRequest();
  showProgressDisplay(true);
  if (block) {
    // The bed changes lists so that it no longer counts as waiting while someone lies on it;
    // releaseBed takes it off the second list again.
    registry::remove(block->waitingBeds, this);
    registry::append(block->medicatingBeds, Ref<Bed>(this));
  }
  // Nobody brings a hotel guest anything: the night passes on its own.
  if (requestType == RequestType::Sleep) StartMedicate(nullptr);
  startPatience();
}

// --- Patience --------------------------------------------------------------------------------

void Bed::startPatience() {
  stopPatience();
  // The limit applies to the two hair beds; on other beds, or with a patience of 0, the person
  // waits without end.
  if (patience <= 0 || (bedType != BedType::HairWash && bedType != BedType::HairCut)) return;
  patience_ = startSequence(waitForService());
}

void Bed::stopPatience() {
  if (patience_) stopSequence(patience_);
  patience_ = {};
}

// One wait of game time: it ends on the first frame at or after the patience, whatever the
// frame rate.
Task Bed::waitForService() {
  co_await wait(patience);
  // The handle is cleared first because SendCustomerAway calls stopPatience, which would otherwise
  // stop the sequence that is making the call.
  patience_ = {};
  if (isFull && !serviceHasBegun()) SendCustomerAway();
}

bool Bed::serviceHasBegun() const {
  // Stored progress above zero counts as begun, so a customer whose service was interrupted is not
  // sent away. The player's washing or cutting is read from the player's own flags, and counts
  // when this is the player's current bed.
  if (isMedicating || isMedicated || ServiceProgress::stored(world(), progressKey()) > 0) return true;
  const PlayerController* player = PlayerController::instance;
  return player && player->currBed.get() == this && (player->currHairWashing || player->currHairCutting);
}

// The unserved counterpart of CompleteMedicating: it empties and releases the bed in the same way,
// but pays nothing, leaves isMedicated false and makes the spawned customer leave instead of going
// on to another service.
void Bed::SendCustomerAway() {
  if (!isFull || serviceHasBegun()) return;
  stopPatience();
  SetInactivePerson();
  isFull = false;
  requestType = RequestType::None;
  if (SpawnManager* spawner = SpawnManager::instance) {
    const glm::vec3 at = outTarget ? outTarget->position() : gameObject().position();
    if (Customer* leaving = spawner->spawnFollowUp(at)) leaving->LeaveUnserved();
  }
  hideRequests();
  showProgressDisplay(false);
  releaseBed();
}

void Bed::showRequest() {
  if (!sickTypeRoot || requestType == RequestType::None) return;
  // The icon is found by name: a child of sickTypeRoot must be named as the request's entry in the
  // enum table, or no icon appears.
  const std::string icon = describeEnum(requestType).nameOf(static_cast<int>(requestType)).value_or("");
  if (GameObject* child = sickTypeRoot->findChild(icon)) child->setActive(true);
}

void Bed::hideRequests() {
  if (!sickTypeRoot) return;
  for (std::size_t i = 0; i < sickTypeRoot->childCount(); ++i) sickTypeRoot->child(i)->setActive(false);
}

void Bed::showProgressDisplay(bool shown) {
  if (!progressText) return;
  if (GameObject* display = progressText->gameObject().parent()) display->setActive(shown);
}

// --- The service -----------------------------------------------------------------------------

void Bed::StartMedicate(GameObject* who) {
  if (isMedicated || isMedicating) return;
  isPlayerMedicating = false;
  // Staff are told through their BedServer, anyone else counts as the player, and null, as for a
  // hotel guest, is neither. CompleteMedicating uses the same distinction to decide whom to
  // notify.
  if (who && isStaff(*who))
    staffStartsServing(*who);
  else if (who)
    isPlayerMedicating = true;
  whoMedicating = who;
  // Set before the first wait, so that a second start in the same frame finds the bed busy.
  isMedicating = true;
  // When the count ends, the callback completes the bed. The step differs between a bed with
  // someone serving it and one left to itself.
  progress_.start(*this, progressKey(), progressText, who ? kServedStep : kUnservedStep, [this] {
    isMedicating = false;
    CompleteMedicating();
  });
}

void Bed::stopProgress() {
  progress_.stop(*this);
  isMedicating = false;
}

// Pauses rather than cancels: the stored progress is not reset here, so serviceHasBegun can still
// see it.
void Bed::StopMedicate() {
  if (whoMedicating && isStaff(*whoMedicating)) staffStopsServing(*whoMedicating);
  // The count stops now rather than at its next step: a start in between would otherwise run
  // a second count beside it, at double speed.
  stopProgress();
}

void Bed::CompleteMedicating() {
  // The flag stays set until the delayed AutoResetBed, so a second completion in between neither
  // pays nor sends another customer.
  if (isMedicated) return;
  isMedicated = true;
  stopPatience();
  // Completed from outside (the player's mini-game) while a count runs: that count would
  // complete the bed a second time once it is reset.
  stopProgress();
  SetInactivePerson();
  isFull = false;
  requestType = RequestType::None;
  if (psMoney) psMoney->play();
  if (GameObject* who = whoMedicating.get()) {
    if (isStaff(*who)) {
      staffFinishesServing(*who);
    } else if (isPlayerMedicating && PlayerController::instance) {
      PlayerController::instance->FinishDeliverObj();
    }
  }
  sendFollowUpCustomer();
  pay();
  hideRequests();
  showProgressDisplay(false);
  releaseBed();
}

// The common end of a served and an unserved stay. A hotel room goes to the spawner's cleaning
// list instead of back to the waiting beds; other beds rejoin those at once.
void Bed::releaseBed() {
  if (block) registry::remove(block->medicatingBeds, this);
  SpawnManager* spawner = SpawnManager::instance;
  if (bedType == BedType::Hotel) {
    if (block && block->cleanRoomTriger) block->cleanRoomTriger->setActive(true);
    if (spawner) registry::append(spawner->roomsWaitingToClean, Ref<Bed>(this));
  } else {
    AddBedToWaitingBeds();
  }
  invoke(kAutoResetBed, kResetDelay);
}

void Bed::sendFollowUpCustomer() {
  SpawnManager* spawner = SpawnManager::instance;
  if (!spawner) return;
  const glm::vec3 at = outTarget ? outTarget->position() : gameObject().position();
  Customer* next = spawner->spawnFollowUp(at);
  if (!next) return;
  // A level with hotel rooms sends the travellers it has fed or treated to bed and its rested
  // ones out; it has no hair rooms to send them to.
  const bool hotelLevel = !spawner->rooms.empty();
  // The order of the tests matters. After a haircut, or a night in a level with rooms, the
  // customer checks out; from the other beds of such a level it goes to a room or the exit.
  // Without rooms it takes a waiting hair-cut bed if there is one, and otherwise goes to the
  // check-in lobby as a HairCut customer.
  if (bedType == BedType::HairCut || (hotelLevel && bedType == BedType::Hotel)) {
    next->Checkout();
  } else if (hotelLevel) {
    next->GoToRoomOrExit();
  } else if (spawner->hairCutBlock && registry::count(spawner->hairCutBlock->waitingBeds) > 0) {
    next->GoToHairCutRoom();
  } else {
    next->SetCustomerType(CustomerType::HairCut);
    next->GoToCheckinLobby();
  }
}

void Bed::pay() {
  if (bedType == BedType::Hotel) {
    // Minimum and maximum are the same, so the pay is fixed: 3 stars give three times
    // kHotelPayPerStar, and a bed without an area gives 0.
    const int amount = kHotelPayPerStar * (block ? block->starCount : 0);
    payForService(world(), amount, amount, isPlayerMedicating);
    return;
  }
  const PlayerController* player = PlayerController::instance;
  const bool hairCutMode = player && player->playMode == kHairCutMode;
  payForService(world(), hairCutMode ? kMinHairCutPay : kMinPay, hairCutMode ? kMaxHairCutPay : kMaxPay,
                isPlayerMedicating);
}

void Bed::AutoResetBed() {
  isMedicated = false;
  isMedicating = false;
  // The stored progress must go too, or serviceHasBegun would take the next customer as already
  // being served and patience would never send that one away.
  ServiceProgress::reset(world(), progressKey(), progressText.get());
}

// --- Staff -----------------------------------------------------------------------------------

bool Bed::isStaff(const GameObject& who) const { return who.getComponent<BedServer>() != nullptr; }
// Like the two below, this looks the BedServer up again and does nothing for an object without
// one.
void Bed::staffStartsServing(GameObject& who) {
  if (BedServer* server = who.getComponent<BedServer>()) server->beginServing();
}
void Bed::staffStopsServing(GameObject& who) {
  if (BedServer* server = who.getComponent<BedServer>()) server->stopServing();
}
void Bed::staffFinishesServing(GameObject& who) {
  if (BedServer* server = who.getComponent<BedServer>()) server->FinishMedicate();
}

void Bed::checkContent(std::vector<std::string>& problems) const {
  if (!aiTarget) problems.push_back("Bed.aiTarget is not set");
  if (!patientsRoot) problems.push_back("Bed.patientsRoot is not set");
  // The volume may sit at any depth below the bed, so the whole subtree is searched.
  if (!hasDescendant(gameObject(), kPut2BedTrigger))
    problems.push_back("the bed has no volume named \"Put2BedTrigger\"");
  if (patience < 0) problems.push_back("Bed.patience must not be negative (0 waits for ever)");
  // The same test on which Start returns early for a locked bed.
  if (bed && !bed->activeSelf())
    problems.push_back(
        "Bed.bed starts hidden, so the bed never takes a person: keep the whole bed under an "
        "ObjectLock instead");
}

}  // namespace tw
