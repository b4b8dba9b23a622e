// The egg farm as the autopilot sees it: the player, the HUD and the stations of the loaded
// level (egg boxes, shelves, cash piles, locks, chickens), found once by their trigger volumes'
// names and read, never written. Also the geometry a player judges by eye: where to stand on a
// station, whether the character stands in it, and whether a walk can get there.
// Depends on engine/world, engine/physics (the volumes' shapes), engine/nav (paths) and the
// egg-farm and shell classes whose state it reads.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "autopilot/spot_ways.h"
#include "autopilot/station_spot.h"
#include "engine/world/lifetime.h"

namespace tw {

class Chicken;
class CharacterMover;
class EggBox;
class EggPlayerController;
class GameObject;
class MoneyGroup;
class ObjectLock;
class ShelfBox;
class WelcomeBackLedger;
class World;

struct BoxStation {
  Ref<EggBox> box;
  Spot spot;  // "PickEggTrigger"
};

struct ShelfStation {
  Ref<ShelfBox> shelf;
  Spot spot;  // "EggShelfTrigger"
};

struct PileStation {
  Ref<MoneyGroup> pile;
  Spot spot;  // "MoneyTrigger"
};

struct LockStation {
  Ref<ObjectLock> lock;
  Spot spot;         // "ObjectTrigger"
  std::string name;  // the lock's object path
};

struct ChickenStation {
  Ref<Chicken> chicken;
  Spot upgradeSpot;  // "UIUpgradeTrigger"
  Spot revivalSpot;  // "UIRevivalTrigger"
  std::string name;  // the chicken's object path
};

class FarmView {
 public:
  // Finds the player and every station, shown or hidden; call once the scene's first frame has
  // run (stations take their saved state when they first become active).
  static FarmView find(World& world);

  World& world() const { return *world_; }
  EggPlayerController* player() const { return player_.get(); }
  CharacterMover* mover() const { return mover_.get(); }

  // The HUD's welcome-back ledger, when the level has one.
  WelcomeBackLedger* ledger() const { return ledger_.get(); }

  int cash() const;
  // Items on the carry stack (not those still flying onto it).
  int carried() const;
  int capacity() const;
  glm::vec3 playerPosition() const;

  // The end of a walk from the character to the spot, when a walk gets onto it. Asked again at
  // most every few seconds per spot: a gate that opens changes the ways.
  std::optional<glm::vec3> walkTarget(const Spot& spot);
  // Whether the character stands over the spot, or close enough that its body touches it.
  bool standsOn(const Spot& spot) const;
  // A walkable point from which the character's body is off the spot, nearest first; nullopt
  // when there is none around it.
  std::optional<glm::vec3> stepOffPoint(const Spot& spot) const;
  // A spot a walk could not reach is left out of the plans for `seconds`.
  void markUnreachable(const Spot& spot, double seconds);

  std::vector<BoxStation> boxes;
  std::vector<ShelfStation> shelves;
  std::vector<PileStation> piles;
  std::vector<LockStation> locks;
  std::vector<ChickenStation> chickens;

 private:
  World* world_ = nullptr;
  Ref<EggPlayerController> player_;
  Ref<CharacterMover> mover_;
  Ref<WelcomeBackLedger> ledger_;
  SpotWays ways_;
};

}  // namespace tw
