// The coin mine found, played, watched and summed up.
#include "autopilot/mining/mining_strategy.h"

#include <algorithm>

#include "engine/world/world.h"
#include "game/business/coin_balances.h"
#include "game/business/player_controller.h"
#include "game/mining/paid_station.h"
#include "game/mining/server_rack.h"

namespace tw {

namespace {
// Lets the pilot act before each frame and then compares the room with how it stood after the
// previous one. The first observed frame only sets the baselines through begin(). After that,
// observe() turns each change in cash, coins and servers into running totals, notes when stations
// unlock and adds a row per game minute. report() copies the rows, totals and pilot's counts into
// the run's record.
constexpr int kSecondsPerRow = 60;
}

bool MiningStrategy::findsPlayer(World& world) {
  MiningView view = MiningView::find(world);
  return view.player() && view.mover() && MiningView::hasMiningRoom(world);
}

void MiningStrategy::beforeFrame(HudHands& hands) {
  // observing_ turns true only after view_ has been filled, which makes the dereference valid.
  if (observing_) pilot_.beforeFrame(*view_, hands);
}

void MiningStrategy::afterFrame(World& world, double runSeconds) {
  // Found once its player exists, looked at from the next frame on, when the stations have read
  // their saved state.
  if (!view_ || (!view_->player() && PlayerController::instance)) {
    view_ = MiningView::find(world);
    return;
  }
  if (!view_->player()) return;
  if (!observing_) begin();
  observing_ = true;
  observe(runSeconds);
}

int MiningStrategy::runningServers() const {
  int n = 0;
  for (const MiningRack& r : view_->racks)
    if (r.rack) n += r.rack->activedCount;
  return n;
}

// Takes the state the level starts with as the baseline, so saved cash, coins and servers are not
// counted as earned, mined or bought.
void MiningStrategy::begin() {
  lastRunning_ = runningServers();
  lastCarriedServers_ = view_->carriedServers();
  lastCash_ = minCash_ = view_->cash();
  lastCoins_ = coin::toMicros(view_->coins());
  // One entry per lock, in the order of the view's list: observe() pairs the two by index.
  for (const MiningLock& l : view_->locks) {
    const PaidStation* s = l.station.get();
    UnlockTime u{
        s ? s->gameObject().path() : std::string(), s ? s->unlockPrice : 0, std::nullopt, false, {}, false};
    u.unlockedBefore = s && s->IsUnlocked();
    unlocks_.push_back(u);
  }
}

void MiningStrategy::observe(double runSeconds) {
  // Only the net change between two looks is seen. Cash going 100, 130, 80 over three frames gives
  // 30 earned and 50 spent, but both moves within one frame would show as 20 spent.
  const int cash = view_->cash();
  (cash > lastCash_ ? cashEarned_ : cashSpent_) += std::abs(cash - lastCash_);
  lastCash_ = cash;
  minCash_ = std::min(minCash_, cash);
  const std::int64_t coins = coin::toMicros(view_->coins());
  (coins > lastCoins_ ? coinsMined_ : coinsSold_) +=
      coins > lastCoins_ ? coins - lastCoins_ : lastCoins_ - coins;
  lastCoins_ = coins;
  // An installation switches one slot on; a worn-out server switches one off.
  const int running = runningServers();
  if (running > lastRunning_) serversInstalled_ += running - lastRunning_;
  lastRunning_ = running;
  const int carried = view_->carriedServers();
  if (carried > lastCarriedServers_) serversBought_ += carried - lastCarriedServers_;
  lastCarriedServers_ = carried;
  for (std::size_t i = 0; i < view_->locks.size(); ++i) {
    UnlockTime& u = unlocks_[i];
    const PaidStation* s = view_->locks[i].station.get();
    if (!u.seconds && !u.unlockedBefore && s && s->IsUnlocked()) u.seconds = runSeconds;
  }
  // The small term keeps rounding from delaying a row by a frame. nextRow_ starts at 0, so row 0
  // is written on the first observed frame, and each frame adds one row at most.
  if (runSeconds + 1e-9 < static_cast<double>(nextRow_) * kSecondsPerRow) return;
  MinuteRow r = row();
  r.minute = nextRow_++;
  rows_.push_back(r);
}

MinuteRow MiningStrategy::row() const {
  MinuteRow r;
  r.minute = nextRow_;
  r.cash = view_ ? view_->cash() : 0;
  r.locksUnlocked = static_cast<int>(std::count_if(
      unlocks_.begin(), unlocks_.end(), [](const UnlockTime& u) { return u.seconds || u.unlockedBefore; }));
  r.cashEarned = cashEarned_;
  r.cashSpent = cashSpent_;
  r.capacity = view_ && view_->player() ? view_->player()->maxObject : 0;
  return r;
}

void MiningStrategy::report(World& world, double runSeconds, RunRecord& run) {
  // A run that ends before any frame was watched has no view yet, and the final balances below are
  // read from it.
  if (!view_) view_ = MiningView::find(world);
  const MiningPilotStats& stats = pilot_.stats();
  run.timeline = rows_;
  run.unlocks = unlocks_;
  std::optional<double> firstUnlock;
  for (const UnlockTime& u : unlocks_)
    if (u.seconds) firstUnlock = std::min(firstUnlock.value_or(*u.seconds), *u.seconds);
  Json& f = run.figures;
  f["timeToFirstUnlockSeconds"] = firstUnlock ? Json(*firstUnlock) : Json(nullptr);
  // 500 earned in 1800 s gives 1000 per hour; a run of no length gives 0 instead of dividing by
  // zero.
  f["cashPerGameHour"] = runSeconds > 0 ? cashEarned_ * 3600.0 / runSeconds : 0.0;
  f["cashEarned"] = cashEarned_;
  f["cashSpent"] = cashSpent_;
  f["finalCash"] = view_->cash();
  f["minCash"] = minCash_;
  f["coinsMined"] = coin::fromMicros(coinsMined_);
  f["coinsSold"] = coin::fromMicros(coinsSold_);
  f["finalCoins"] = view_->coins();
  f["cashFromCoins"] = stats.cashFromCoins;
  f["coinSales"] = stats.coinSales;
  f["serversBought"] = serversBought_;
  f["serversInstalled"] = serversInstalled_;
  f["locksUnlocked"] = row().locksUnlocked;
  f["errands"] = stats.errands;
  f["failedWalks"] = stats.failedWalks;
}

}  // namespace tw
