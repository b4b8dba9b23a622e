// Clean: the room's cleaning, its pay and the station hiding itself afterwards.
#include "game/business/clean.h"

#include "engine/world/world.h"
#include "game/business/bed.h"
#include "game/business/block.h"
#include "game/business/registry.h"
#include "game/business/service_pay.h"
#include "game/business/service_progress.h"
#include "game/business/spawn_manager.h"

namespace tw {

// The key is known from waking on: the station is shown and may be stood on in the same frame,
// before it starts.
void Clean::Awake() {
  block = gameObject().getComponentInParent<Block>();
  dataKey = (block ? block->gameObject().name() : std::string()) + " " + gameObject().name();
}

void Clean::Start() { AutoResetBed(); }

std::string Clean::progressKey() const { return dataKey + std::string(Bed::kProgressSuffix); }

bool Clean::roomWaits() const {
  const SpawnManager* spawner = SpawnManager::instance;
  return bed && spawner && registry::contains(spawner->roomsWaitingToClean, bed.get());
}

void Clean::StartMedicate() {
  if (isMedicated || isMedicating) return;
  // A station shown by the content without a slept-in bed would pay for nothing and put a bed
  // that may be taken on the free list a second time.
  if (!roomWaits()) return;
  if (progress) progress->setActive(true);
  isMedicating = true;
  cleaning_.start(*this, progressKey(), progressText, kStep, [this] {
    isMedicating = false;
    complete();
  });
}

void Clean::StopMedicate() {
  cleaning_.stop(*this);
  isMedicating = false;
}

void Clean::complete() {
  if (isMedicated) return;
  isMedicated = true;
  ++cleanings;
  if (psMoney) psMoney->play();
  payForService(world(), kMinPay, kMaxPay, true);
  if (progress) progress->setActive(false);
  if (block && bed) registry::append(block->waitingBeds, bed);
  if (SpawnManager* spawner = SpawnManager::instance)
    registry::remove(spawner->roomsWaitingToClean, bed.get());
  invoke(kAutoResetBed, kResetDelay);
  invoke(kHideTrigger, kHideDelay);
}

void Clean::AutoResetBed() { ServiceProgress::reset(world(), progressKey(), progressText.get()); }

void Clean::HideTrigger() {
  gameObject().setActive(false);
  isMedicated = false;
  isMedicating = false;
}

void Clean::checkContent(std::vector<std::string>& problems) const {
  if (!bed) problems.push_back("Clean.bed is not set");
  if (!gameObject().findChild(kCleanTrigger))
    problems.push_back("the cleaning station has no child named \"CleanTrigger\"");
}

}  // namespace tw
