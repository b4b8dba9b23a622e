// A service-business level as the autopilot sees it: the business player, its stations found once
// by their trigger volumes' names (locks, area upgrade spots, cash piles), the officers at the
// desks (hidden ones too: a desk behind a lock or staff not hired yet), the salon's basins and
// chairs with the player's spot beside each (hidden ones too: a room or a bed not bought yet)
// and the HUD's area panel.
// Read, never written.
// Depends on spot_ways.h and the business and shell classes whose state it reads.
#pragma once

#include <string>
#include <vector>

#include "autopilot/spot_ways.h"
#include "autopilot/station_spot.h"
#include "engine/world/lifetime.h"

namespace tw {

class Bed;
class Block;
class HairSpot;
class CharacterMover;
class GameObject;
class MoneyGroup;
class ObjectLock;
class Officer;
class PlayerController;
class World;

struct BusinessLock {
  Ref<ObjectLock> lock;
  Spot spot;         // "ObjectTrigger"
  std::string name;  // the lock's object path
};

struct AreaPanelSpot {
  Ref<Block> block;  // the area the panel opens for
  Spot spot;         // "UIUpgradeTrigger"
};

// A basin or chair the player serves through a mini-game, and the spot that opens it.
struct HairStation {
  Ref<HairSpot> hairSpot;
  Ref<Bed> bed;
  Spot spot;  // "HairTrigger", shown while the bed's customer waits for the player
};

struct BusinessPile {
  Ref<MoneyGroup> pile;
  Spot spot;  // "MoneyTrigger"
};

class BusinessView {
 public:
  // Finds the player and every station, shown or hidden; call once the scene's first frame has
  // run (stations take their saved state when they first become active).
  static BusinessView find(World& world);

  World& world() const { return *world_; }
  PlayerController* player() const { return player_.get(); }
  CharacterMover* mover() const { return mover_.get(); }
  int cash() const;
  // The HUD's area panel object; null when the level has none.
  GameObject* panel() const;
  SpotWays& ways() { return ways_; }

  std::vector<BusinessLock> locks;
  std::vector<AreaPanelSpot> panelSpots;
  std::vector<BusinessPile> piles;
  std::vector<Ref<Officer>> officers;
  std::vector<HairStation> hairStations;

 private:
  World* world_ = nullptr;
  Ref<PlayerController> player_;
  Ref<CharacterMover> mover_;
  SpotWays ways_;
};

}  // namespace tw
