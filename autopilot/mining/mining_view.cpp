// Finding the coin mine's stations by their volumes.
#include "autopilot/mining/mining_view.h"

#include "engine/control/character_mover.h"
#include "engine/world/world.h"
#include "game/business/player_controller.h"
#include "game/mining/coin_panel_spot.h"
#include "game/mining/document_spawn.h"
#include "game/mining/manufacture.h"
#include "game/mining/server_rack.h"
#include "game/mining/ui_bank.h"
#include "game/shell/carrying_player.h"

namespace tw {

namespace {

// Builds the MiningView that the pilot and the strategy read. find() takes the player first, with
// its mover and ways, then sends collect through every root and its children. Each tagged volume
// is sorted by its name, and the station it serves is looked for among its parents; a volume
// without one is skipped. Stations and spots are stored in pairs, so a list entry holds both.
void collect(GameObject& object, MiningView& view) {
  if (object.compareTag(station::kTriggerTag)) {
    const std::string& name = object.name();
    if (name == PaidStation::kUnlockTrigger) {
      if (PaidStation* station = object.getComponentInParent<PaidStation>())
        view.locks.push_back({station, Spot(&object)});
    } else if (name == Manufacture::kServerTrigger) {
      if (Manufacture* m = object.getComponentInParent<Manufacture>()) {
        // Station and spot are set together from one volume. If several match, the last one met
        // replaces both.
        view.manufacture = m;
        view.output = Spot(&object);
      }
    } else if (name == ServerRack::kRackTrigger) {
      if (ServerRack* rack = object.getComponentInParent<ServerRack>())
        view.racks.push_back({rack, Spot(&object)});
    } else if (name == DocumentSpawn::kDocumentTrigger) {
      // autoSpawn splits the desks: those that have it set are where documents are picked up, the
      // others are where they are delivered.
      if (DocumentSpawn* desk = object.getComponentInParent<DocumentSpawn>())
        (desk->autoSpawn ? view.producers : view.officers).push_back({desk, Spot(&object)});
    } else if (name == CoinPanelSpot::kCoinPanelTrigger) {
      const CoinPanelSpot* spot = object.getComponentInParent<CoinPanelSpot>();
      UiBank* bank = spot && spot->panel ? spot->panel->getComponent<UiBank>() : nullptr;
      // A panel spot whose panel has no UiBank is passed over, so it cannot take the place of the
      // bank's.
      if (bank) {
        view.bank = bank;
        view.bankSpot = Spot(&object);
      }
    }
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) collect(*object.child(i), view);
}

}  // namespace

MiningView MiningView::find(World& world) {
  MiningView view;
  view.world_ = &world;
  view.player_ = PlayerController::instance;
  // Without a player the mover and ways stay empty, yet the stations are still collected. Callers
  // have to test player() and mover() first.
  if (PlayerController* p = view.player_.get()) {
    view.mover_ = p->gameObject().getComponent<CharacterMover>();
    view.ways_ = SpotWays(world, &p->gameObject());
  }
  for (std::size_t i = 0; i < world.rootCount(); ++i) collect(world.root(i), view);
  return view;
}

bool MiningView::hasMiningRoom(World& world) {
  return world.findObjectOfType<ServerRack>(true) || world.findObjectOfType<Manufacture>(true);
}

int MiningView::cash() const { return player_ ? player_->cashAmount : 0; }

double MiningView::coins() const { return player_ ? player_->btcAmount : 0; }

// carryType describes the whole stack, so this and carriedDocuments() are never both above zero.
int MiningView::carriedServers() const {
  if (!player_ || player_->carryType != PlayerController::CarryObjType::Server) return 0;
  return static_cast<int>(player_->listCarry.size());
}

int MiningView::carriedDocuments() const {
  if (!player_ || player_->carryType != PlayerController::CarryObjType::Document) return 0;
  return static_cast<int>(player_->listCarry.size());
}

}  // namespace tw
