// The lumber yard's errands: selling, plots, store houses, logs and trees, with purchases handed
// to the business pilot.
#include "autopilot/lumber/lumber_pilot.h"

#include "engine/control/character_mover.h"
#include "engine/world/world.h"
#include "game/business/player_controller.h"
#include "game/lumber/player_log_routines.h"
#include "game/lumber/store_house.h"
#include "game/lumber/tree.h"

namespace tw {

namespace {
constexpr double kSettle = 0.3;    // after arriving, before judging that nothing happens
constexpr double kPatience = 4.0;  // without progress, an errand gives up
constexpr double kSaving = 1.0;    // nothing to do: look again after this
constexpr double kUnreachableSeconds = 10.0;

bool carriesLogs(const PlayerController& player) {
  // The type is looked at only when the stack holds something, so a type left over on an empty
  // stack does not count as carrying logs.
  return !player.listCarry.empty() && player.carryType == PlayerController::CarryObjType::Wood;
}
}  // namespace

void LumberPilot::beforeFrame(LumberView& view, HudHands& hands) {
  BusinessView& business = view.business;
  PlayerController* player = business.player();
  // Everything below, walk and work included, dereferences the player and the mover without
  // checking again.
  if (!player || !business.mover()) return;
  // The first tap and every purchase are the business pilot's.
  if (!business_.tapped() || phase_ == Phase::Delegating) {
    business_.beforeFrame(business, hands);
    // Control comes back only once the business pilot has finished its errand. Choosing then waits
    // for the next frame, so the two pilots do not both steer in this one.
    if (business_.tapped() && !business_.busy() && phase_ == Phase::Delegating) phase_ = Phase::Choosing;
    return;
  }
  switch (phase_) {
    case Phase::Idling:
      // Compared with the game time that idle() stored, so both must read the same clock. When the
      // wait is over, the choice is made in this same frame.
      if (business.world().time().time < idleUntil_) return;
      phase_ = Phase::Choosing;
      break;
    case Phase::Walking:
      walk(view);
      return;
    case Phase::Working:
      if (work(view, business.world().time().time)) phase_ = Phase::Choosing;
      return;
    case Phase::Choosing:
    // Delegating has already returned above; it is listed so that the switch names each phase.
    case Phase::Delegating:
      break;
  }
  choose(view);
}

// The order of the blocks is the order of preference. The first errand that start() accepts ends
// the search, and a refusal, such as a spot with no way to it, moves on to the next candidate.
void LumberPilot::choose(LumberView& view) {
  BusinessView& business = view.business;
  PlayerController& player = *business.player();
  if (carriesLogs(player)) {
    for (std::size_t i = 0; i < view.exchanges.size(); ++i)
      if (start(view, Job::Sell, i, view.exchanges[i], true)) return;
    idle(view, kSaving);
    return;
  }
  // The stack holds something other than logs. No errand here gets rid of it, so the pilot waits
  // and looks again.
  if (!player.listCarry.empty()) {
    idle(view, kSaving);
    return;
  }
  for (std::size_t i = 0; i < view.plots.size(); ++i) {
    const Tree* tree = view.plots[i].tree.get();
    if (!tree || !view.plots[i].sign.usable() || tree->IsPlanted() || tree->unlockPrice <= 0) continue;
    // The whole remaining price must be in hand: with 100 cash a plot at 100 is tried and one at
    // 120 is passed over.
    if (tree->unlockPrice <= business.cash() && start(view, Job::BuyPlot, i, view.plots[i].sign, false))
      return;
  }
  const std::optional<BusinessPilot::Offer> offer = BusinessPilot::cheapestOffer(business);
  if (offer && offer->price <= business.cash()) {
    business_.chooseNow();
    phase_ = Phase::Delegating;
    return;
  }
  for (std::size_t i = 0; i < view.stores.size(); ++i) {
    const StoreHouse* store = view.stores[i].store();
    // start() comes last in the condition because it replaces the errand and sets the character
    // walking; it may run only when the other tests have passed.
    if (store && !store->IsEmpty() && view.stores[i].spot.usable() &&
        start(view, Job::TakeOut, i, view.stores[i].spot, true))
      return;
  }
  for (std::size_t i = 0; i < view.plots.size(); ++i) {
    const Tree* tree = view.plots[i].tree.get();
    if (tree && tree->treeLogRemain > 0 && view.plots[i].wood.usable() &&
        start(view, Job::Pick, i, view.plots[i].wood, false))
      return;
  }
  for (std::size_t i = 0; i < view.plots.size(); ++i) {
    const Tree* tree = view.plots[i].tree.get();
    if (tree && tree->isAvailable && !tree->cutting && view.plots[i].cut.usable() &&
        start(view, Job::Fell, i, view.plots[i].cut, true))
      return;
  }
  idle(view, kSaving);
}

bool LumberPilot::start(LumberView& view, Job job, std::size_t index, const Spot& spot, bool actsOnEntry) {
  BusinessView& business = view.business;
  const SpotWalk::Start started =
      walk_.start(*business.mover(), business.ways(), spot, actsOnEntry, kUnreachableSeconds);
  // With no way there, the old errand is left as it was and no failed walk is counted, unlike the
  // Failed case below.
  if (started == SpotWalk::Start::NoWay) return false;
  errand_ = Errand{};
  errand_.job = job;
  errand_.index = index;
  if (started == SpotWalk::Start::Failed) {
    ++stats_.failedWalks;
    return false;
  }
  ++stats_.errands;
  // Set before the first step, because walk() may already change the phase to Working or back to
  // Choosing. Even then start() returns true, and choose() stops for this frame.
  phase_ = Phase::Walking;
  walk(view);
  return true;
}

void LumberPilot::walk(LumberView& view) {
  BusinessView& business = view.business;
  PlayerController& player = *business.player();
  // A cut started on the way holds the stick: the walk goes on once the tree is down, unless
  // felling was the errand.
  if (player.cutting) {
    // Felling was the aim and has begun before the walk reported its arrival. The cut is noted
    // here, so work() still counts the tree if it is down by its first look.
    if (errand_.job == Job::Fell) {
      walk_.cancel();
      phase_ = Phase::Working;
      errand_.sawCut = true;
      errand_.arrivedAt = errand_.lastProgressAt = business.world().time().time;
      return;
    }
    // Cancelled on the first frame of the cut only; the flag marks the walk as suspended until the
    // player stops cutting.
    if (!waitingOutCut_) walk_.cancel();
    waitingOutCut_ = true;
    return;
  }
  if (waitingOutCut_) {
    waitingOutCut_ = false;
    ++stats_.treesFelled;
    walk_.resume(*business.mover());
  }
  switch (walk_.update(*business.mover())) {
    case WalkDriver::State::Arrived:
      phase_ = Phase::Working;
      // Both clocks start together: kSettle is measured from the arrival, kPatience from the last
      // progress.
      errand_.arrivedAt = errand_.lastProgressAt = business.world().time().time;
      errand_.lastCount = static_cast<int>(player.listCarry.size());
      if (errand_.job == Job::BuyPlot)
        if (const Tree* tree = view.plots[errand_.index].tree.get()) errand_.lastPrice = tree->unlockPrice;
      return;
    case WalkDriver::State::Failed:
      ++stats_.failedWalks;
      phase_ = Phase::Choosing;
      return;
    case WalkDriver::State::Idle:
    case WalkDriver::State::Walking:
      return;
  }
}

bool LumberPilot::work(LumberView& view, double now) {
  PlayerController& player = *view.business.player();
  const int carried = static_cast<int>(player.listCarry.size());
  // Compared before the errand is judged, so the last log to leave the stack is counted before an
  // empty stack ends the sale. With 6 logs at the last look and 4 now, 2 are booked as sold and
  // the patience starts afresh.
  if (carried != errand_.lastCount) {
    // Logs sold count as they leave the stack, logs taken as they arrive.
    if (errand_.job == Job::Sell && carried < errand_.lastCount)
      stats_.logsSold += errand_.lastCount - carried;
    if (errand_.job == Job::TakeOut && carried > errand_.lastCount)
      stats_.logsTakenOut += carried - errand_.lastCount;
    errand_.lastCount = carried;
    errand_.lastProgressAt = now;
  }
  const bool settled = now - errand_.arrivedAt >= kSettle;
  const bool stalled = now - errand_.lastProgressAt > kPatience;
  switch (errand_.job) {
    case Job::Sell:
      return player.listCarry.empty() || stalled;
    case Job::BuyPlot: {
      const Tree* tree = view.plots[errand_.index].tree.get();
      if (!tree) return true;
      if (tree->IsPlanted()) {
        // Books what was still owed at the last look. For a plot at 100 last seen at 40, the 60
        // was booked below as the price fell and the 40 is added here, which makes 100.
        stats_.plotSpent += errand_.lastPrice;
        ++stats_.plotsBought;
        return true;
      }
      if (tree->unlockPrice != errand_.lastPrice) {
        // Only a fall is booked as spending; a rise just becomes the new figure to compare with.
        if (tree->unlockPrice < errand_.lastPrice) stats_.plotSpent += errand_.lastPrice - tree->unlockPrice;
        errand_.lastPrice = tree->unlockPrice;
        errand_.lastProgressAt = now;
      }
      // Running out of cash ends the errand only while isUnlockObj is false; otherwise it goes on
      // until the price stops moving for kPatience.
      return (settled && player.cashAmount <= 0 && !player.isUnlockObj) || stalled;
    }
    case Job::TakeOut:
    case Job::Pick:
      // The settling time keeps the errand from ending on arrival, before isGetObjects has had
      // time to turn true. A full stack ends it without that wait.
      return (settled && !player.isGetObjects) || carried >= PlayerLogRoutines::Capacity(player) || stalled;
    case Job::Fell:
      if (player.cutting) {
        errand_.sawCut = true;
        errand_.lastProgressAt = now;
        return false;
      }
      // Counted in the same call that ends the errand, so a tree counts once. If no cut starts
      // within kSettle, the errand ends with nothing counted.
      if (settled && errand_.sawCut) ++stats_.treesFelled;
      return settled;
  }
  return true;
}

void LumberPilot::idle(LumberView& view, double seconds) {
  idleUntil_ = view.business.world().time().time + seconds;
  phase_ = Phase::Idling;
}

}  // namespace tw
