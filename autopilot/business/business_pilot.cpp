// The business autopilot's errands: what to buy next, walking there, and the work at each spot.
#include "autopilot/business/business_pilot.h"

#include <algorithm>

#include "autopilot/autopilot_hud.h"
#include "autopilot/business/business_view.h"
#include "engine/world/world.h"
#include "game/business/bed.h"
#include "game/business/block.h"
#include "game/business/hair_cutting.h"
#include "game/business/hair_shop.h"
#include "game/business/hair_shop_base.h"
#include "game/business/hair_spot.h"
#include "game/business/hair_washing.h"
#include "game/business/player_controller.h"
#include "game/business/shampoo_shop.h"
#include "game/business/ui_area_panel.h"
#include "game/business/ui_area_upgrade_row.h"
#include "game/business/ui_worker.h"
#include "game/shell/money_group.h"
#include "game/shell/object_lock.h"
#include "game/shell/ui_manager.h"

namespace tw {

namespace {

// A thumb's pace on the overlay: one click, then a look at what it did.
constexpr double kClickInterval = 0.25;
// A first tap that did not start the game is tried again after this long.
constexpr double kTapRetry = 1.0;
// After arriving, the station gets this long to react (the overlap is found at a physics step).
constexpr double kSettle = 0.1;
// An upgrade spot opens its panel after 1.5 s of stay; past this the autopilot gives up on it.
constexpr double kPanelPatience = 2.5;
// A payment into a lock goes on in steps; with none for this long it is over.
constexpr double kPaymentPatience = 3.0;
// A collection normally ends when the pile is empty; a pile that never empties is left.
constexpr double kCollectPatience = 20.0;
// Nothing affordable: look again after this long.
constexpr double kSaving = 1.0;
constexpr double kUnreachableSeconds = 10.0;
// A spot opens its shop after 1.5 s of stay; a shop, once shown, is bought from at once and the
// bought mini-game shows in the same frame. Past these the autopilot gives up on the station.
constexpr double kShopPatience = 5.0;
// A mini-game held down is over in a few seconds (its parts, a pause, the close).
constexpr double kMiniGamePatience = 30.0;

// The salon's mini-game a spot opens: the player's current wash for a basin, cut for a chair.
GameObject* currentMiniGame(const PlayerController& player, const HairSpot& spot) {
  const bool washes = spot.station && spot.station->getComponent<HairWashing>();
  const HairMiniGame* game =
      washes ? static_cast<const HairMiniGame*>(player.currHairWashing.get()) : player.currHairCutting.get();
  return game ? &game->gameObject() : nullptr;
}

std::string_view shopType(const GameObject& shop) {
  return shop.getComponent<ShampooShop>() ? ShampooShop::kTypeName : HairShop::kTypeName;
}

std::string_view pressMethod(const GameObject& miniGame) {
  return miniGame.getComponent<HairWashing>() ? "Wash" : "Cut";
}

std::vector<UiAreaUpgradeRow*> upgradeRows(GameObject& panel) {
  return panel.getComponentsInChildren<UiAreaUpgradeRow>(true);
}

// The area a spot's panel would sell for, as the panel itself works it out.
void addPanelOffers(BusinessView& view, std::size_t index, std::vector<BusinessPilot::Offer>& offers) {
  const AreaPanelSpot& spot = view.panelSpots[index];
  const Block* block = spot.block.get();
  GameObject* panel = view.panel();
  if (!block || !panel) return;
  if (panel->getComponentInChildren<UiWorker>(true)) {
    const int hired = block->GetOfficeWorkerNum();
    // Hiring where no staff object would show the hire buys nothing a player could see.
    if (hired < block->maxWorkers && hired < static_cast<int>(block->officeWorkers.size()))
      offers.push_back({BusinessPilot::Job::Hire, index, 0, UiWorker::HirePrice(hired, block->initWorkers)});
  }
  const std::vector<UiAreaUpgradeRow*> rows = upgradeRows(*panel);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const std::string& key = rows[k]->upgradeKey;
    const int level = block->GetUpgradeLevel(key);
    const int max = block->UpgradeLimit(key);
    if (max > 0 && level >= max) continue;
    offers.push_back({BusinessPilot::Job::Upgrade, index, k, rows[k]->basePrice * level});
  }
}

}  // namespace

BusinessPilot::BusinessPilot(const Persona& persona, std::uint64_t seed, Priority priority)
    // Its own source: the game's random numbers stay the game's.
    : persona_(persona), priority_(priority), random_(seed ^ 0x627573696e657373ULL) {}

std::optional<BusinessPilot::Offer> BusinessPilot::cheapestOffer(
    BusinessView& view, Priority priority, const Block* preferred,
    const std::vector<const ObjectLock*>& heldBack) {
  std::vector<Offer> offers;
  for (std::size_t i = 0; i < view.locks.size(); ++i) {
    const ObjectLock* lock = view.locks[i].lock.get();
    if (!lock || lock->unlockPrice < 1 || !view.ways().walkTarget(view.locks[i].spot)) continue;
    if (std::find(heldBack.begin(), heldBack.end(), lock) != heldBack.end()) continue;
    offers.push_back({Job::Pay, i, 0, lock->unlockPrice});
  }
  for (std::size_t i = 0; i < view.panelSpots.size(); ++i)
    if (view.ways().walkTarget(view.panelSpots[i].spot)) addPanelOffers(view, i, offers);
  const int spendable = view.cash() - serviceReserve(view);
  const auto tier = [&](const Offer& o) {
    if (preferred && o.job == Job::Hire && view.panelSpots[o.index].block.get() == preferred &&
        o.price <= spendable)
      return 0;
    switch (priority) {
      case Priority::Cheapest:
        return 1;
      case Priority::HiresFirst:
        return o.job == Job::Hire ? 1 : 2;
      case Priority::LocksFirst:
        return o.job == Job::Pay ? 1 : o.job == Job::Hire ? 2 : 3;
    }
    return 1;
  };
  // The first of equal prices: the content's order decides, the same in every run.
  const auto cheapest = std::min_element(offers.begin(), offers.end(), [&](const Offer& a, const Offer& b) {
    return tier(a) != tier(b) ? tier(a) < tier(b) : a.price < b.price;
  });
  if (cheapest == offers.end()) return std::nullopt;
  return *cheapest;
}

void BusinessPilot::preferHiresIn(Block* area) { preferred_ = area; }

int BusinessPilot::serviceReserve(const BusinessView& view) {
  // A customer on a basin or chair waits for a player who can pay the shop's first choice; spent
  // below that, the salon's lobby fills, the counter stops and no cash comes in any more.
  int reserve = 0;
  std::vector<const GameObject*> shops;
  for (const HairStation& h : view.hairStations) {
    const GameObject* shop = h.hairSpot ? h.hairSpot->shop.get() : nullptr;
    if (!shop || std::find(shops.begin(), shops.end(), shop) != shops.end()) continue;
    shops.push_back(shop);
    if (const HairShopBase* seller = shop->getComponent<HairShopBase>()) reserve += seller->GetItemPrice(0);
  }
  return reserve;
}

std::optional<int> BusinessPilot::cheapestAffordable(const std::vector<int>& prices, int cash) {
  std::optional<int> best;
  for (std::size_t i = 0; i < prices.size(); ++i)
    if (prices[i] <= cash && (!best || prices[i] < prices[static_cast<std::size_t>(*best)]))
      best = static_cast<int>(i);
  return best;
}

void BusinessPilot::beforeFrame(BusinessView& view, HudHands& hands) {
  if (!view.player() || !view.mover()) return;
  watchWaiting(view);
  // A spot that opened under the character (it stood there when the next customer lay down)
  // is served now: its shop hides the stick, and no other errand could go on.
  if (phase_ != Phase::BeforeTap && !(phase_ == Phase::Working && errand_.offer.job == Job::Serve))
    if (const std::optional<std::size_t> open = openStation(view)) adoptOpenStation(view, *open);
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

void BusinessPilot::tapToStart(BusinessView& view, HudHands& hands) {
  const UiManager* hud = UiManager::instance;
  if (!hud || hud->tapToStart) {
    phase_ = Phase::Choosing;
    return;
  }
  const double now = view.world().time().unscaledTime;
  if (now < persona_.firstTapDelay || (lastTapAt_ >= 0 && now - lastTapAt_ < kTapRetry)) return;
  hands.tap();
  lastTapAt_ = now;
}

void BusinessPilot::choose(BusinessView& view) {
  // Bills lying about are the player's already: the nearest pile first.
  const glm::vec3 at = view.ways().characterPosition();
  std::optional<std::size_t> pile;
  float best = 0;
  for (std::size_t i = 0; i < view.piles.size(); ++i) {
    const BusinessPile& p = view.piles[i];
    if (!p.pile || p.pile->count <= 0 || !view.ways().walkTarget(p.spot)) continue;
    const float d = glm::length(p.spot.standPoint() - at);
    if (!pile || d < best) pile = i, best = d;
  }
  if (pile && start(view, {Job::Collect, *pile, 0, 0}, view.piles[*pile].spot)) return;

  const std::optional<Offer> offer = cheapestOffer(view, priority_, preferred_.get(), heldBack_);
  if (offer && offer->price + serviceReserve(view) <= view.cash()) {
    const Spot& spot =
        offer->job == Job::Pay ? view.locks[offer->index].spot : view.panelSpots[offer->index].spot;
    if (start(view, *offer, spot)) return;
  }
  if (const std::optional<std::size_t> station = nextToServe(view))
    if (start(view, {Job::Serve, *station, 0, 0}, view.hairStations[*station].spot)) return;
  idle(view, kSaving);
}

void BusinessPilot::watchWaiting(BusinessView& view) {
  waitingSince_.resize(view.hairStations.size(), -1);
  const double now = view.world().time().time;
  for (std::size_t i = 0; i < view.hairStations.size(); ++i) {
    const HairSpot* spot = view.hairStations[i].hairSpot.get();
    const bool waiting = spot && spot->isWaiting();
    if (!waiting)
      waitingSince_[i] = -1;
    else if (waitingSince_[i] < 0)
      waitingSince_[i] = now;
  }
}

std::optional<std::size_t> BusinessPilot::nextToServe(BusinessView& view) const {
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < view.hairStations.size() && i < waitingSince_.size(); ++i) {
    if (waitingSince_[i] < 0) continue;
    const HairSpot* spot = view.hairStations[i].hairSpot.get();
    const HairShopBase* shop = spot && spot->shop ? spot->shop->getComponent<HairShopBase>() : nullptr;
    // The spot lets in only a player who can pay the shop's first choice.
    if (!shop || view.cash() < shop->GetItemPrice(0)) continue;
    if (!view.ways().walkTarget(view.hairStations[i].spot)) continue;
    if (!best || waitingSince_[i] < waitingSince_[*best]) best = i;
  }
  return best;
}

std::optional<std::size_t> BusinessPilot::openStation(BusinessView& view) const {
  const PlayerController* player = view.player();
  if (!player || !player->currBed) return std::nullopt;
  for (std::size_t i = 0; i < view.hairStations.size(); ++i) {
    const HairStation& h = view.hairStations[i];
    if (!h.hairSpot || h.bed.get() != player->currBed.get()) continue;
    const GameObject* game = currentMiniGame(*player, *h.hairSpot);
    const bool shopOpen = h.hairSpot->shop && h.hairSpot->shop->activeInHierarchy();
    const bool gameOpen = game && game->activeInHierarchy();
    if (shopOpen || gameOpen) return i;
  }
  return std::nullopt;
}

void BusinessPilot::adoptOpenStation(BusinessView& view, std::size_t index) {
  walk_.cancel();
  errand_ = Errand{};
  errand_.offer = {Job::Serve, index, 0, 0};
  errand_.arrivedAt = errand_.lastProgressAt = view.world().time().time;
  ++stats_.errands;
  phase_ = Phase::Working;
}

bool BusinessPilot::start(BusinessView& view, const Offer& offer, const Spot& spot) {
  // A pile and a panel act on entering.
  const SpotWalk::Start started =
      walk_.start(*view.mover(), view.ways(), spot, offer.job != Job::Pay, kUnreachableSeconds);
  if (started == SpotWalk::Start::NoWay) return false;
  errand_ = Errand{};
  errand_.offer = offer;
  if (started == SpotWalk::Start::Failed) {
    ++stats_.failedWalks;
    return false;
  }
  ++stats_.errands;
  phase_ = Phase::Walking;
  walk(view);
  return true;
}

void BusinessPilot::walk(BusinessView& view) {
  switch (walk_.update(*view.mover())) {
    case WalkDriver::State::Arrived:
      phase_ = Phase::Working;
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

void BusinessPilot::idle(BusinessView& view, double seconds) {
  idleUntil_ = view.world().time().time + seconds;
  phase_ = Phase::Idling;
}

void BusinessPilot::finishErrand(BusinessView& view) {
  if (const std::optional<double> pause = pauseAfterErrand(persona_, random_))
    idle(view, *pause);
  else
    phase_ = Phase::Choosing;
}

void BusinessPilot::work(BusinessView& view, HudHands& hands) {
  const double now = view.world().time().time;
  bool done = true;
  switch (errand_.offer.job) {
    case Job::Collect:
      done = collect(view, now);
      break;
    case Job::Pay:
      done = pay(view, now);
      break;
    case Job::Hire:
    case Job::Upgrade:
      done = buyAtPanel(view, hands, now);
      break;
    case Job::Serve:
      done = serve(view, hands, now);
      break;
  }
  if (done && phase_ == Phase::Working) finishErrand(view);
}

bool BusinessPilot::collect(BusinessView& view, double now) {
  const BusinessPile& p = view.piles[errand_.offer.index];
  if (!p.pile || !p.spot.usable()) return true;
  if (now - errand_.arrivedAt < kSettle) return false;
  return !view.player()->isGetCashes || now - errand_.arrivedAt > kCollectPatience;
}

bool BusinessPilot::pay(BusinessView& view, double now) {
  const BusinessLock& l = view.locks[errand_.offer.index];
  // Unlocked: the payment spot is hidden with the lock.
  if (!l.lock || !l.spot.usable() || l.lock->unlockPrice <= 0) return true;
  if (l.lock->unlockPrice != errand_.lastPrice) {
    errand_.lastPrice = l.lock->unlockPrice;
    errand_.lastProgressAt = now;
  }
  if (view.player()->isUnlockObj) return false;
  return now - errand_.lastProgressAt > kPaymentPatience;
}

bool BusinessPilot::buyAtPanel(BusinessView& view, HudHands& hands, double now) {
  GameObject* panel = view.panel();
  const Block* block = view.panelSpots[errand_.offer.index].block.get();
  if (!panel || !block) return true;
  const UiAreaPanel* area = panel->getComponent<UiAreaPanel>();
  if (!panel->activeInHierarchy() || (area && area->block.get() != block))
    return now - errand_.arrivedAt > kPanelPatience;
  if (lastClickAt_ >= 0 && now - lastClickAt_ < kClickInterval) return false;
  // This area's rows, for as long as one of them is the cheapest thing on offer and affordable.
  const std::optional<Offer> offer = cheapestOffer(view, priority_, preferred_.get(), heldBack_);
  if (offer && offer->job != Job::Pay && offer->job != Job::Collect && offer->index == errand_.offer.index &&
      offer->price + serviceReserve(view) <= view.cash() && clickRow(view, hands, *offer, now))
    return false;
  hands.click(HudHands::findBoundButton(*panel, "UiAreaPanel", "Close", panel));
  return true;
}

bool BusinessPilot::clickRow(BusinessView& view, HudHands& hands, const Offer& offer, double now) {
  GameObject& panel = *view.panel();
  UiButton* button = nullptr;
  if (offer.job == Job::Hire) {
    button = HudHands::findBoundButton(panel, "UiWorker", "AddOfficeWorker");
  } else {
    const std::vector<UiAreaUpgradeRow*> rows = upgradeRows(panel);
    if (offer.row < rows.size())
      button =
          HudHands::findBoundButton(panel, "UiAreaUpgradeRow", "Upgrade", &rows[offer.row]->gameObject());
  }
  const int before = view.cash();
  if (!button || !hands.click(button)) return false;
  lastClickAt_ = now;
  // The panels take the price at the click itself; a click that took nothing bought nothing.
  const int spent = before - view.cash();
  if (spent <= 0) return false;
  stats_.panelSpent += spent;
  ++(offer.job == Job::Hire ? stats_.staffHired : stats_.upgradesBought);
  return true;
}

bool BusinessPilot::serve(BusinessView& view, HudHands& hands, double now) {
  const HairStation& h = view.hairStations[errand_.offer.index];
  const HairSpot* spot = h.hairSpot.get();
  PlayerController* player = view.player();
  if (!spot || !h.bed || !spot->shop) return true;
  if (!errand_.opened) {
    if (spot->shop->activeInHierarchy() && player->currBed.get() == h.bed.get()) {
      errand_.opened = true;
    } else {
      // Nobody waits there any more, or the spot did not open.
      if (!spot->isWaiting()) return true;
      return now - errand_.arrivedAt > kShopPatience;
    }
  }
  if (!errand_.bought) {
    if (spot->shop->activeInHierarchy()) {
      if (buyInShop(view, hands, *spot->shop, now)) return false;
      return now - errand_.arrivedAt > kShopPatience;
    }
    errand_.bought = true;
    errand_.miniGame = currentMiniGame(*player, *spot);
    errand_.lastProgressAt = now;
  }
  GameObject* game = errand_.miniGame.get();
  const HairMiniGame* miniGame = game ? game->getComponent<HairWashing>() : nullptr;
  if (game && !miniGame) miniGame = game->getComponent<HairCutting>();
  if (!game || !miniGame || miniGame->isFinished()) {
    if (errand_.held) hands.release(errand_.held.get());
    errand_.held = nullptr;
    // The station closes a second after its finish and is gone: the bed is served.
    if (game) return now - errand_.lastProgressAt > kMiniGamePatience;
    ++stats_.miniGamesPlayed;
    return true;
  }
  if (!errand_.held && game->activeInHierarchy()) {
    UiButton* control = HudHands::findBoundButton(*game, miniGame->typeInfo().name, pressMethod(*game), game);
    if (control && hands.hold(control)) errand_.held = control;
  }
  return now - errand_.lastProgressAt > kMiniGamePatience;
}

bool BusinessPilot::buyInShop(BusinessView& view, HudHands& hands, GameObject& shop, double now) {
  const HairShopBase* seller = shop.getComponent<HairShopBase>();
  if (!seller) return false;
  if (lastClickAt_ >= 0 && now - lastClickAt_ < kClickInterval) return true;
  std::vector<int> prices;
  for (std::size_t i = 0; i < seller->items.size(); ++i)
    prices.push_back(seller->GetItemPrice(static_cast<int>(i)));
  const std::optional<int> choice = cheapestAffordable(prices, view.cash());
  if (!choice) return false;
  const std::string_view type = shopType(shop);
  lastClickAt_ = now;
  if (seller->currIndex != *choice) {
    const Ref<GameObject>& item = seller->items[static_cast<std::size_t>(*choice)];
    return item && hands.click(HudHands::findBoundButton(*item, type, "Select", &shop));
  }
  const int before = view.cash();
  if (!hands.click(HudHands::findBoundButton(shop, type, "Apply", &shop))) return false;
  stats_.miniGameSpent += std::max(0, before - view.cash());
  return true;
}

}  // namespace tw
