// The coin-mining room's rows of the station table and the player's sequences there.
#include "game/mining/mining_stations.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/tween/tweens.h"
#include "engine/world/world.h"
#include "game/business/block.h"
#include "game/business/coin_balances.h"
#include "game/business/player_controller.h"
#include "game/mining/coin_panel_spot.h"
#include "game/mining/document_spawn.h"
#include "game/mining/manufacture.h"
#include "game/mining/paid_station.h"
#include "game/mining/server_rack.h"
#include "game/shell/payment_steps.h"

namespace tw {

namespace {

using Player = PlayerController;
using Kind = PlayerController::CarryObjType;

constexpr std::string_view kModule = "mining";
constexpr std::string_view kServerTemplate = "Server";
constexpr std::string_view kDocumentTemplate = "Document";
constexpr double kPaymentInterval = 0.01;
constexpr double kStepInterval = 0.1;  // between two items put down or picked up
constexpr double kCoinInterval = 0.05;
constexpr float kFlightTime = 0.2f;
constexpr float kFlightPower = 0.5f;
constexpr float kLockSwell = 1.2f;
constexpr float kSwellTime = 0.25f;

int carried(const Player& player) { return static_cast<int>(player.listCarry.size()); }

// The list is tested first because throwTop() leaves `carryType` as it was: with empty hands it
// still names the previous load.
bool carries(const Player& player, Kind kind) {
  return !player.listCarry.empty() && player.carryType == kind;
}

// The stack holds one kind at a time: empty hands may take either kind, otherwise only more of the
// same, up to `maxObject`.
bool canPick(const Player& player, Kind kind) {
  if (carried(player) >= player.maxObject) return false;
  return player.listCarry.empty() || player.carryType == kind;
}

// Puts a copy of the holder's template `name` on top of the carry stack; false without one.
bool pickUp(Player& player, std::string_view name, Kind kind) {
  GameObject* itemTemplate = player.carryTemplate(name);
  if (!itemTemplate) return false;
  GameObject& item = player.carryStack().push(player.carryHolder.get(), *itemTemplate);
  item.setActive(true);
  player.carryType = kind;
  player.vibrate();
  return true;
}

// The top carried item flies to `target` and is gone.
void throwTop(Player& player, glm::vec3 target) {
  // The item leaves the stack at once; the flight is only for show, and callers add its
  // counterpart at the target without waiting for the landing.
  GameObject* item = player.carryStack().pop();
  if (!item) return;
  // Detached from the holder, so that the player's movement no longer carries it along in flight.
  item->setParent(nullptr, true);
  Ref<GameObject> flying(item);
  jump(*item, target, kFlightPower, 1, kFlightTime).onComplete([flying] {
    if (flying) flying->world().destroy(*flying);
  });
  player.vibrate();
}

// A pile's object flies from where it lies to the player and is gone.
void flyToPlayer(Player& player, GameObject& object) {
  // Read once: the object flies to where the player was when it left, and does not follow.
  const glm::vec3 target = player.cashDest ? player.cashDest->position() : player.gameObject().position();
  Ref<GameObject> flying(&object);
  jump(object, target, kFlightPower, 1, kFlightTime).onComplete([flying] {
    if (flying) flying->world().destroy(*flying);
  });
}

// --- Buying a station -------------------------------------------------------------------------

Task PayInto(Ref<Player> player, Ref<PaidStation> station) {
  // Keeps stayOnSign() from starting a second payment beside this one. Clearing the flag from
  // outside ends the loop at its next check.
  player->isUnlockObj = true;
  while (player && station) {
    // A price paid off just before the player left still unlocks.
    if (station->unlockPrice <= 0) {
      station->Unlock();
      player->vibrate();
      break;
    }
    // This comes after the price check, so a player whose last cash paid off the price still gets
    // the station.
    if (player->cashAmount <= 0 || !player->isUnlockObj) break;
    const int step = paymentStep(station->unlockPrice, player->cashAmount);
    // Cash and price move together before the wait, so leaving between two steps loses nothing and
    // the rest can be paid later.
    player->cashAmount -= step;
    station->Pay(step);
    player->vibrate();
    co_await wait(kPaymentInterval);
  }
  // The player may have gone during the wait; the station may have too, but then the player's
  // flags still need clearing.
  if (!player) co_return;
  player->isUnlockObj = false;
  // The next payment needs a full stay again.
  player->unlockObjTriggerStayTime = 0;
}

void stayOnSign(Player& player, GameObject& volume) {
  if (player.isUnlockObj) return;
  player.unlockObjTriggerStayTime += player.frameTime();
  if (!Player::stayExceeds(player.unlockObjTriggerStayTime, Player::kStayToAct)) return;
  // The stay time is kept when one of these tests refuses, so a player waiting here without cash
  // starts paying on the first call after some arrives.
  PaidStation* station = volume.getComponentInParent<PaidStation>();
  if (!station || station->IsUnlocked() || player.cashAmount <= 0) return;
  player.startSequence(PayInto(&player, station));
}

// --- The manufacture's output -----------------------------------------------------------------

// Free slots in the bought racks of the manufacture's area (the whole scene without one), less
// the servers the player carries already.
int roomForServers(const Manufacture& manufacture, const Player& player) {
  std::vector<ServerRack*> racks =
      manufacture.block ? manufacture.block->gameObject().getComponentsInChildren<ServerRack>(true)
                        : manufacture.world().findObjectsOfType<ServerRack>(true);
  int room = 0;
  // The lower bound of zero keeps a rack holding more than its slots from using up the room of the
  // others.
  for (const ServerRack* rack : racks)
    if (rack->IsUnlocked()) room += std::max(0, rack->SlotCount() - rack->activedCount);
  // Two bought racks with 6 slots and 4 servers, and 8 slots and 8 servers, have room for 2; a
  // player already carrying 1 server may buy 1 more.
  return room - (carries(player, Kind::Server) ? carried(player) : 0);
}

void stayAtOutput(Player& player, GameObject& volume) {
  Manufacture* manufacture = volume.getComponentInParent<Manufacture>();
  if (!manufacture || !manufacture->IsUnlocked() || !canPick(player, Kind::Server)) return;
  // A server is sold only where one can go: one bought with no rack to take it would stay in the
  // hands for good and keep them from every other errand.
  if (roomForServers(*manufacture, player) <= 0) return;
  // Cash and template are checked before TakeServer(), which removes the server from the output: a
  // refusal after it would lose the server.
  if (player.cashAmount < manufacture->SERVER_PRICE || !player.carryTemplate(kServerTemplate)) return;
  GameObject* server = manufacture->TakeServer();
  if (!server) return;
  // The produced object is not carried itself; the player gets a copy of the carry template in its
  // place.
  player.world().destroy(*server);
  pickUp(player, kServerTemplate, Kind::Server);
  player.SpendCash(manufacture->SERVER_PRICE);
}

// --- Racks ------------------------------------------------------------------------------------

// Whether the errand at `volume` goes on.
bool working(const Ref<Player>& player, const Ref<GameObject>& volume) {
  // The flag alone is not enough: stepping from one volume into another keeps it up but changes
  // `workVolume`, and the older loop must end then.
  return player && volume && player->isDeliverObjects && player->workVolume.get() == volume.get();
}

Task WorkAtRack(Ref<Player> player, Ref<ServerRack> rack, Ref<GameObject> volume) {
  // Checked again after each wait, since the rack, the player or the volume can be gone by then.
  while (rack && working(player, volume)) {
    // Installing goes before collecting: coins are left lying until the player has no servers in
    // hand or the rack is full.
    if (rack->IsUnlocked() && carries(*player, Kind::Server) && !rack->IsFull()) {
      throwTop(*player, rack->GetLastPosition());
      // Installed as the server leaves the hand: the slot it flies to is taken at once, so a
      // second server never aims at it.
      rack->AddToLast();
      co_await wait(kStepInterval);
      continue;
    }
    if (GameObject* coin = rack->GetLastCoin()) {
      // Added as whole micro-coins, so that many small coins do not build up a floating-point
      // error.
      player->btcAmount =
          coin::fromMicros(coin::toMicros(player->btcAmount) + coin::toMicros(rack->coinValue));
      // Credited and saved before the coin flies, so the balance does not depend on the flight
      // being finished.
      player->SaveCoinBalances();
      flyToPlayer(*player, *coin);
      player->vibrate();
      co_await wait(kCoinInterval);
      continue;
    }
    // Nothing to do at the moment; the loop idles on, so a coin that appears while the player
    // stands here is still collected.
    co_await wait(kStepInterval);
  }
}

// --- Document desks ---------------------------------------------------------------------------

Task WorkAtDesk(Ref<Player> player, Ref<DocumentSpawn> desk, Ref<GameObject> volume) {
  while (desk && working(player, volume)) {
    // A producing desk only gives: documents already in hand are not put back on it.
    if (desk->autoSpawn) {
      // Room and template are checked before GetLast(), because that call takes the document off
      // the desk.
      if (canPick(*player, Kind::Document) && player->carryTemplate(kDocumentTemplate)) {
        if (GameObject* document = desk->GetLast()) {
          player->world().destroy(*document);
          pickUp(*player, kDocumentTemplate, Kind::Document);
        }
      }
      co_await wait(kStepInterval);
      continue;
    }
    if (carries(*player, Kind::Document) && !desk->IsFull()) {
      // The target is read before AddToLast() raises the pile. The desk gets a document of its own
      // at once, while the thrown one is only the visible flight.
      throwTop(*player, desk->GetLastPosition());
      desk->AddToLast();
      co_await wait(kStepInterval);
      continue;
    }
    // Reached with no documents in hand or a full desk. Bundles do not go on the carry stack, so a
    // full load does not prevent collecting them.
    if (GameObject* bundle = desk->GetLastCash()) {
      flyToPlayer(*player, *bundle);
      // Runs as a sequence of its own, so this loop keeps its pace and can take the next bundle
      // after 0.1 s.
      player->startSequence(player->GetCash(desk->cashValue, true));
      co_await wait(kStepInterval);
      continue;
    }
    co_await wait(kStepInterval);
  }
}

template <class Station>
void startWork(Player& player, GameObject& volume, Task (*work)(Ref<Player>, Ref<Station>, Ref<GameObject>)) {
  // Entering the volume already being worked starts nothing; otherwise two loops would serve the
  // same station.
  if (player.isDeliverObjects && player.workVolume.get() == &volume) return;
  Station* station = volume.getComponentInParent<Station>();
  if (!station) return;
  // Flag and volume must be set before the sequence starts, since working() tests both before the
  // loop's first round.
  player.isDeliverObjects = true;
  player.workVolume = &volume;
  player.startSequence(work(&player, station, &volume));
}

void stopWork(Player& player, GameObject& volume) {
  // When volumes overlap, the player can enter the second before leaving the first. `workVolume`
  // then names the second, and this late exit must not end the errand there.
  if (player.workVolume.get() != &volume) return;
  player.isDeliverObjects = false;
  player.workVolume = nullptr;
}

}  // namespace

// A row is bound to a trigger name and not to one station, so the handlers find their station from
// the volume they are given.
void registerMiningStations() {
  StationTable& table = CarryingPlayer::stations();
  table.add<Player>(PaidStation::kUnlockTrigger, kModule,
                    {.enter =
                         [](Player&, GameObject& volume) {
                           if (volume.parent()) scaleTo(*volume.parent(), kLockSwell, kSwellTime);
                         },
                     .stay = &stayOnSign,
                     .exit = [](Player& player, GameObject& volume) { player.leaveLock(volume); }});
  // Each call sells at most one server, so a player with cash, free hands and rack space goes on
  // buying while standing here.
  table.add<Player>(Manufacture::kServerTrigger, kModule, {.stay = &stayAtOutput});
  // No stay handler is needed: the loop started on entering runs by itself until leaving ends it.
  table.add<Player>(
      ServerRack::kRackTrigger, kModule,
      {.enter = [](Player& player, GameObject& volume) { startWork(player, volume, &WorkAtRack); },
       .exit = &stopWork});
  table.add<Player>(
      DocumentSpawn::kDocumentTrigger, kModule,
      {.enter = [](Player& player, GameObject& volume) { startWork(player, volume, &WorkAtDesk); },
       .exit = &stopWork});
  table.add<Player>(CoinPanelSpot::kCoinPanelTrigger, kModule,
                    {.stay =
                         [](Player& player, GameObject& volume) {
                           // The timing is left to the player; the spot is looked up only once
                           // this says that the stay counts.
                           if (!player.stayOnPanelSpot(volume)) return;
                           if (CoinPanelSpot* spot = volume.getComponentInParent<CoinPanelSpot>())
                             Player::openPanel(spot->panel.get());
                         },
                     .exit = [](Player& player, GameObject& volume) { player.leavePanelSpot(volume); }});
}

}  // namespace tw
