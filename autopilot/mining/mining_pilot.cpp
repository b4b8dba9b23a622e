// The coin mine autopilot's errands: what to do next, walking there, and the work at each spot.
#include "autopilot/mining/mining_pilot.h"

#include <algorithm>
#include <limits>

#include "autopilot/autopilot_hud.h"
#include "autopilot/mining/mining_view.h"
#include "engine/ui/ui_button.h"
#include "engine/world/world.h"
#include "game/business/coin_balances.h"
#include "game/business/player_controller.h"
#include "game/mining/coin_exchange.h"
#include "game/mining/document_spawn.h"
#include "game/mining/manufacture.h"
#include "game/mining/server_rack.h"
#include "game/mining/ui_bank.h"
#include "game/shell/ui_manager.h"

namespace tw {

namespace {

// A thumb's pace on the overlay: one click, then a look at what it did.
constexpr double kClickInterval = 0.25;
// The wait before a start tap is repeated, in unscaled seconds.
constexpr double kTapRetry = 1.0;
// After arriving, the station gets this long to react (the overlap is found at a physics step).
constexpr double kSettle = 0.1;
// A spot's panel opens after 1.5 s of stay; past this the autopilot gives up on it.
constexpr double kPanelPatience = 3.0;
// Work that shows no progress for this long is over (a payment, a pick-up, a collection).
constexpr double kStallPatience = 3.0;
// A server appears within 1.75 s of the last one taken.
constexpr double kServerPatience = 4.0;
constexpr double kNothingToDo = 0.5;
// A sale is two clicks; a panel that does not take them is closed after this long.
constexpr double kSellPatience = 8.0;
constexpr double kUnreachableSeconds = 10.0;
// Coins lying at a rack worth a walk when nothing better is to be done.
constexpr std::size_t kCoinsWorthAWalk = 8;

// Cash the player's coins fetch at the bank, selling what Max writes.
std::int64_t coinsWorth(double coins) {
  // The balance is cut to five decimals before it is priced. sell() waits for the bank's own
  // amount to equal this figure, so both must round the same way.
  return coin::cashForCoins(coin::cutToFiveDecimals(coin::toMicros(coins)));
}

}  // namespace

MiningPilot::MiningPilot(const Persona& persona, std::uint64_t seed)
    // Its own source: the game's random numbers stay the game's.
    : persona_(persona), random_(seed ^ 0x6d696e696e67ULL) {}

// One step per frame. A finished idle goes on to choose() in the same frame, while a finished walk
// or job leaves its next phase to the following frame.
void MiningPilot::beforeFrame(MiningView& view, HudHands& hands) {
  if (!view.player() || !view.mover()) return;
  switch (phase_) {
    case Phase::BeforeTap:
      tapToStart(view, hands);
      return;
    case Phase::Idling:
      if (view.world().time().time < idleUntil_) return;
      phase_ = Phase::Choosing;
      break;
    case Phase::Walking:
      walk(view);
      return;
    case Phase::Working:
      work(view, hands);
      return;
    case Phase::Choosing:
      break;
  }
  choose(view);
}

void MiningPilot::tapToStart(MiningView& view, HudHands& hands) {
  const UiManager* hud = UiManager::instance;
  // With no UiManager there is nothing to tap, so the errands begin at once.
  if (!hud || hud->tapToStart) {
    phase_ = Phase::Choosing;
    return;
  }
  const double now = view.world().time().unscaledTime;
  // lastTapAt_ starts below zero, so the first tap waits for the persona's delay alone. With a
  // delay of 2 s, the taps fall at about 2 s, 3 s and so on until the flag is set.
  if (now < persona_.firstTapDelay || (lastTapAt_ >= 0 && now - lastTapAt_ < kTapRetry)) return;
  hands.tap();
  lastTapAt_ = now;
}

// Two unlocked racks of 8 slots with 5 and 8 switched on, and one server in hand, leave 3 + 0 - 1
// = 2. The result goes below zero when more is carried than fits, so callers test for more than
// zero.
int MiningPilot::rackRoom(MiningView& view) const {
  int room = 0;
  for (const MiningRack& r : view.racks)
    if (r.rack && r.rack->IsUnlocked()) room += r.rack->SlotCount() - r.rack->activedCount;
  return room - view.carriedServers();
}

// The first locked station that has a price and can be reached settles the answer, even when the
// cash falls short. Saving for it therefore holds back later stations and servers.
std::optional<int> MiningPilot::nextPrice(MiningView& view) const {
  // The stations in the content's order (the manufacture before the racks), then servers.
  for (const MiningLock& l : view.locks)
    if (l.station && !l.station->IsUnlocked() && l.station->unlockPrice > 0 && view.ways().walkTarget(l.spot))
      return l.station->unlockPrice;
  const Manufacture* m = view.manufacture.get();
  if (m && m->IsUnlocked() && rackRoom(view) > 0) return m->SERVER_PRICE;
  return std::nullopt;
}

// Tries the jobs from most to least urgent and stops at the first whose start() succeeds. A failed
// start falls through to the next job within the same frame, and idling is the last resort.
void MiningPilot::choose(MiningView& view) {
  PlayerController& player = *view.player();
  const glm::vec3 at = view.ways().characterPosition();
  // Picks by straight-line distance, not by the length of the way; walkTarget only rules out spots
  // that cannot be reached. On a tie the earlier entry stays.
  auto nearest = [&](const auto& list, auto wanted) -> std::optional<std::size_t> {
    std::optional<std::size_t> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (!wanted(list[i]) || !list[i].spot.usable() || !view.ways().walkTarget(list[i].spot)) continue;
      const float d = glm::length(list[i].spot.standPoint() - at);
      if (d < bestDistance) best = i, bestDistance = d;
    }
    return best;
  };
  auto hasRoom = [](const MiningRack& r) { return r.rack && r.rack->IsUnlocked() && !r.rack->IsFull(); };

  if (view.carriedServers() > 0)
    if (auto rack = nearest(view.racks, hasRoom);
        rack && start(view, Job::Install, *rack, view.racks[*rack].spot))
      return;
  if (view.carriedDocuments() > 0)
    if (auto desk = nearest(view.officers, [](const MiningDesk& d) { return d.desk && !d.desk->IsFull(); });
        desk && start(view, Job::Deliver, *desk, view.officers[*desk].spot))
      return;

  if (const std::optional<int> price = nextPrice(view)) {
    const bool carriesNothing = player.listCarry.empty();
    // With a price of 500 and 300 in cash, the bank is worth a walk only if the coins fetch at
    // least 200. Otherwise the collecting jobs below get their turn.
    if (*price <= view.cash()) {
      for (std::size_t i = 0; i < view.locks.size(); ++i) {
        const MiningLock& l = view.locks[i];
        // nextPrice() gives a figure and not a station, so the station is found again by its
        // price. If the walk to one fails, another at the same price may be tried.
        if (!l.station || l.station->IsUnlocked() || l.station->unlockPrice != *price) continue;
        if (start(view, Job::Pay, i, l.spot)) return;
      }
      const Manufacture* m = view.manufacture.get();
      if (carriesNothing && m && m->IsUnlocked() && m->SERVER_PRICE == *price && view.output.usable()) {
        // The tightest of three limits: with room for 5, hands for 4 and 700 in cash at 200 each,
        // 3 servers are wanted. The max keeps a zero price from dividing by zero. start() carries
        // the value over into the new errand.
        errand_.want = std::min({rackRoom(view), player.maxObject, view.cash() / std::max(1, *price)});
        if (errand_.want > 0 && start(view, Job::BuyServers, 0, view.output)) return;
      }
    } else if (view.bank && view.bankSpot.usable() && view.cash() + coinsWorth(view.coins()) >= *price &&
               coinsWorth(view.coins()) > 0 && start(view, Job::Sell, 0, view.bankSpot)) {
      return;
    }
  }

  auto coinsAt = [](const MiningRack& r) { return r.rack ? r.rack->coinList.size() : 0; };
  // Large heaps come before bundles and documents; the same search for smaller heaps is repeated
  // last.
  if (auto rack = nearest(view.racks, [&](const MiningRack& r) { return coinsAt(r) >= kCoinsWorthAWalk; });
      rack && start(view, Job::CollectCoins, *rack, view.racks[*rack].spot))
    return;
  if (auto desk =
          nearest(view.officers, [](const MiningDesk& d) { return d.desk && !d.desk->cashList.empty(); });
      desk && start(view, Job::CollectBundles, *desk, view.officers[*desk].spot))
    return;
  // Documents are fetched only with empty hands, so a load that could not be delivered or
  // installed blocks this job.
  if (player.listCarry.empty())
    if (auto desk = nearest(view.producers,
                            [](const MiningDesk& d) { return d.desk && !d.desk->documentList.empty(); });
        desk && start(view, Job::PickDocuments, *desk, view.producers[*desk].spot))
      return;
  if (auto rack = nearest(view.racks, [&](const MiningRack& r) { return coinsAt(r) > 0; });
      rack && start(view, Job::CollectCoins, *rack, view.racks[*rack].spot))
    return;
  idle(view, kNothingToDo);
}

// The index counts within the list that belongs to the job: locks, racks, officers or producers.
// False leaves the phase at Choosing, so choose() can try something else.
bool MiningPilot::start(MiningView& view, Job job, std::size_t index, const Spot& spot) {
  // Racks, desks and the bank's spot act on entering (or count a stay from it).
  const bool actsOnEnter = job != Job::Pay && job != Job::BuyServers;
  const SpotWalk::Start started =
      walk_.start(*view.mover(), view.ways(), spot, actsOnEnter, kUnreachableSeconds);
  if (started == SpotWalk::Start::NoWay) return false;
  // The reset puts progress back to -1 and clears the times of the previous errand. want was set
  // by choose() just before the call and has to survive it.
  const int want = errand_.want;
  errand_ = Errand{};
  errand_.job = job;
  errand_.index = index;
  errand_.want = want;
  if (started == SpotWalk::Start::Failed) {
    ++stats_.failedWalks;
    return false;
  }
  ++stats_.errands;
  phase_ = Phase::Walking;
  // The first update comes at once and may already fail. start() still returns true then, and the
  // next frame chooses afresh.
  walk(view);
  return true;
}

void MiningPilot::walk(MiningView& view) {
  switch (walk_.update(*view.mover())) {
    case WalkDriver::State::Arrived:
      phase_ = Phase::Working;
      // Both clocks start on arrival, so the time spent walking never counts against a job's
      // patience.
      errand_.arrivedAt = errand_.lastProgressAt = view.world().time().time;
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

void MiningPilot::idle(MiningView& view, double seconds) {
  idleUntil_ = view.world().time().time + seconds;
  phase_ = Phase::Idling;
}

void MiningPilot::finishErrand(MiningView& view) {
  if (const std::optional<double> pause = pauseAfterErrand(persona_, random_))
    idle(view, *pause);
  else
    phase_ = Phase::Choosing;
}

// A change in either direction counts as progress. The figure starts at -1, so the first look at a
// real count always restarts the clock.
bool MiningPilot::moved(double figure, double now) {
  if (figure != errand_.progress) {
    errand_.progress = figure;
    errand_.lastProgressAt = now;
    return true;
  }
  return false;
}

// Each job's step returns true when its errand is over, whether the work was done or patience ran
// out. The two cases are not told apart, and both end in finishErrand().
void MiningPilot::work(MiningView& view, HudHands& hands) {
  const double now = view.world().time().time;
  bool done = true;
  switch (errand_.job) {
    case Job::Pay:
      done = pay(view, now);
      break;
    case Job::BuyServers:
      done = buyServers(view, now);
      break;
    case Job::Install:
    case Job::CollectCoins:
      done = atRack(view, now);
      break;
    case Job::Deliver:
    case Job::CollectBundles:
      done = atOfficer(view, now);
      break;
    case Job::PickDocuments:
      done = pick(view, now);
      break;
    case Job::Sell:
      done = sell(view, hands, now);
      break;
  }
  if (done && phase_ == Phase::Working) finishErrand(view);
}

bool MiningPilot::pay(MiningView& view, double now) {
  const MiningLock& l = view.locks[errand_.index];
  if (!l.station || !l.spot.usable() || l.station->IsUnlocked()) return true;
  moved(l.station->unlockPrice, now);
  // While isUnlockObj is set the errand goes on, however long the price has stood still.
  if (view.player()->isUnlockObj) return false;
  // The stay before the first payment is 1.5 s: the patience covers it.
  return now - errand_.lastProgressAt > kStallPatience;
}

// Ends when the wanted number is in hand or the cash no longer pays for another server. Otherwise
// each new server restarts the patience.
bool MiningPilot::buyServers(MiningView& view, double now) {
  const Manufacture* m = view.manufacture.get();
  if (!m || !view.output.usable()) return true;
  const int carried = view.carriedServers();
  moved(carried, now);
  if (carried >= errand_.want || view.cash() < m->SERVER_PRICE) return true;
  return now - errand_.lastProgressAt > kServerPatience;
}

// Serves both rack jobs: whichever brought the player here, the errand lasts until the servers are
// placed and the coins are gone.
bool MiningPilot::atRack(MiningView& view, double now) {
  const MiningRack& r = view.racks[errand_.index];
  if (!r.rack || !r.spot.usable()) return true;
  // Until the rack has had time to react, its figures are those from before the arrival and must
  // not end the errand.
  if (now - errand_.arrivedAt < kSettle) return false;
  const int carried = view.carriedServers();
  // Packs two counts into one figure for moved(): 3 servers and 12 coins give 3000012. A change in
  // either shows as long as the coins stay below a million.
  moved(static_cast<double>(carried) * 1e6 + static_cast<double>(r.rack->coinList.size()), now);
  // A full rack counts as installed even with servers left in hand; choose() then looks for
  // another rack.
  const bool installed = carried == 0 || r.rack->IsFull();
  if (installed && r.rack->coinList.empty()) return true;
  return now - errand_.lastProgressAt > kStallPatience;
}

// Works as atRack() does, with documents in place of servers and the desk's bundles in place of
// coins.
bool MiningPilot::atOfficer(MiningView& view, double now) {
  const MiningDesk& d = view.officers[errand_.index];
  if (!d.desk || !d.spot.usable()) return true;
  if (now - errand_.arrivedAt < kSettle) return false;
  const int carried = view.carriedDocuments();
  moved(static_cast<double>(carried) * 1e6 + static_cast<double>(d.desk->cashList.size()), now);
  if ((carried == 0 || d.desk->IsFull()) && d.desk->cashList.empty()) return true;
  return now - errand_.lastProgressAt > kStallPatience;
}

// An emptied desk does not end the errand. The player waits until the hands are full or no
// document has come for 3 s.
bool MiningPilot::pick(MiningView& view, double now) {
  const MiningDesk& d = view.producers[errand_.index];
  if (!d.desk || !d.spot.usable()) return true;
  const int carried = view.carriedDocuments();
  moved(carried, now);
  if (carried >= view.player()->maxObject) return true;
  return now - errand_.lastProgressAt > kStallPatience;
}

// Runs over many frames, with one click at a time: Max until the bank shows the full worth, then
// Swap, then Hide once the coins fetch nothing.
bool MiningPilot::sell(MiningView& view, HudHands& hands, double now) {
  UiBank* bank = view.bank.get();
  if (!bank) return true;
  GameObject& panel = bank->gameObject();
  // A hidden panel is waited for, counted from the arrival. If it closes later, the same test ends
  // the errand.
  if (!panel.activeInHierarchy()) return now - errand_.arrivedAt > kPanelPatience;
  if (now - errand_.arrivedAt > kSellPatience) {
    hands.click(HudHands::findBoundButton(panel, "UiPanel", "Hide"));
    return true;
  }
  if (lastClickAt_ >= 0 && now - lastClickAt_ < kClickInterval) return false;
  lastClickAt_ = now;
  const std::int64_t worth = coinsWorth(view.coins());
  // Should the balance change after Max was clicked, the amounts differ again and Max is clicked
  // once more before the sale.
  if (worth > 0 && bank->cashAmount != worth) {
    hands.click(HudHands::findBoundButton(panel, "UiBank", "InputMax"));
    return false;
  }
  if (worth > 0) {
    // The cash is read on both sides of the click, so a sale counts only if it pays within the
    // call. From 300 to 550, it adds one sale and 250 to the takings.
    const int before = view.cash();
    if (hands.click(HudHands::findBoundButton(panel, "UiBank", "Swap")) && view.cash() > before) {
      ++stats_.coinSales;
      stats_.cashFromCoins += view.cash() - before;
    }
    return false;
  }
  hands.click(HudHands::findBoundButton(panel, "UiPanel", "Hide"));
  return true;
}

}  // namespace tw
