// The coin mine as the autopilot sees it: the business player, the manufacture and the racks
// with their payment, output and rack spots, the document desks with theirs, and the bank's spot
// with its panel, all found once by their trigger volumes' names. Read, never written.
// Depends on spot_ways.h and the mining classes whose state it reads.
#pragma once

#include <vector>

#include "autopilot/spot_ways.h"
#include "autopilot/station_spot.h"
#include "engine/world/lifetime.h"

namespace tw {

class CharacterMover;
class DocumentSpawn;
class GameObject;
class Manufacture;
class PaidStation;
class PlayerController;
class ServerRack;
class UiBank;
class World;

struct MiningLock {
  Ref<PaidStation> station;
  Spot spot;  // "UnlockTrigger"
};

struct MiningRack {
  Ref<ServerRack> rack;
  Spot spot;  // "RackTrigger"
};

struct MiningDesk {
  Ref<DocumentSpawn> desk;
  Spot spot;  // "DocumentTrigger"
};

class MiningView {
 public:
  // Finds the player and every station, shown or hidden; call once the scene's first frame has
  // run.
  static MiningView find(World& world);
  // Whether `world` holds a coin-mining room at all.
  static bool hasMiningRoom(World& world);

  World& world() const { return *world_; }
  PlayerController* player() const { return player_.get(); }
  CharacterMover* mover() const { return mover_.get(); }
  SpotWays& ways() { return ways_; }
  int cash() const;
  double coins() const;
  // Servers carried now (the player's stack holds servers).
  int carriedServers() const;
  int carriedDocuments() const;

  std::vector<MiningLock> locks;
  Ref<Manufacture> manufacture;
  Spot output;  // "ServerTrigger"
  std::vector<MiningRack> racks;
  std::vector<MiningDesk> producers;
  std::vector<MiningDesk> officers;
  Ref<UiBank> bank;
  Spot bankSpot;  // the "CoinPanelTrigger" that opens the bank

 private:
  World* world_ = nullptr;
  Ref<PlayerController> player_;
  Ref<CharacterMover> mover_;
  SpotWays ways_;
};

}  // namespace tw
