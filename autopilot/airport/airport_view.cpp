// Finding the airport's rooms, desks and sign, and reading the sign as a player reads it.
#include "autopilot/airport/airport_view.h"

#include <algorithm>

#include "engine/world/world.h"
#include "game/airport/red_light.h"
#include "game/business/block.h"
#include "game/business/clean.h"
#include "game/business/police.h"
#include "game/business/registry.h"
#include "game/business/spawn_manager.h"
#include "game/shell/object_lock.h"

namespace tw {

namespace {

// Walks the tree parent first, so stations and desks keep the order of the scene. Their place in
// these lists is the index by which the pilot and the observer refer to them. A station or desk
// without its trigger volume is left out, as there would be no spot to walk to.
void collect(GameObject& object, AirportView& view) {
  if (Clean* clean = object.getComponent<Clean>())
    if (GameObject* volume = object.findChild(Clean::kCleanTrigger))
      view.cleaning.push_back({clean, Spot(volume)});
  if (Police* desk = object.getComponent<Police>())
    if (GameObject* volume = object.findChild(Police::kOfficerTrigger))
      view.desks.push_back({desk, Spot(volume)});
  // The first sign met in the walk is kept; later ones are ignored.
  if (RedLight* sign = object.getComponent<RedLight>(); sign && !view.redLight) view.redLight = sign;
  for (std::size_t i = 0; i < object.childCount(); ++i) collect(*object.child(i), view);
}

}  // namespace

AirportView AirportView::find(World& world) {
  AirportView view;
  view.business = BusinessView::find(world);
  for (std::size_t i = 0; i < world.rootCount(); ++i) collect(world.root(i), view);
  return view;
}

// Gives the name of the first thumb switched on, or an empty text when the sign is hidden or shows
// none. A level without a sign object falls back to the spawner's own indicator.
std::string AirportView::sign() const {
  const RedLight* light = redLight.get();
  if (!light) {
    SpawnManager* spawner = SpawnManager::instance;
    return spawner ? spawner->GetBlockIndicator() : std::string();
  }
  if (!light->root || !light->root->activeInHierarchy()) return {};
  for (const Ref<GameObject>& thumb : light->thumbList)
    if (thumb && thumb->activeSelf()) return thumb->name();
  return {};
}

// Matches only areas that have a panel spot; an empty or unmatched name gives null, so callers
// must expect no area.
Block* AirportView::areaNamed(const std::string& name) const {
  if (name.empty()) return nullptr;
  for (const AreaPanelSpot& spot : business.panelSpots)
    if (Block* block = spot.block.get(); block && block->gameObject().name() == name) return block;
  return nullptr;
}

// The spawner's list decides, not the station's own state; without a bed or a spawner no room
// waits.
bool AirportView::roomWaits(const CleaningStation& station) {
  const Clean* clean = station.clean.get();
  const SpawnManager* spawner = SpawnManager::instance;
  return clean && clean->bed && spawner && registry::contains(spawner->roomsWaitingToClean, clean->bed.get());
}

// Lists the room locks to hold back while some room still has a waiting bed. Once none has, the
// list is empty and the next room may be bought.
std::vector<const ObjectLock*> AirportView::roomsNotNeeded() const {
  const SpawnManager* spawner = SpawnManager::instance;
  if (!spawner) return {};
  const auto isRoom = [spawner](const Block* block) {
    return block && std::any_of(spawner->rooms.begin(), spawner->rooms.end(),
                                [block](const Ref<Block>& room) { return room.get() == block; });
  };
  // A bed reference that has gone empty does not count as a free bed.
  const bool roomFree = std::any_of(spawner->rooms.begin(), spawner->rooms.end(), [](const Ref<Block>& room) {
    return room && std::any_of(room->waitingBeds.begin(), room->waitingBeds.end(),
                               [](const Ref<Bed>& bed) { return static_cast<bool>(bed); });
  });
  if (!roomFree) return {};
  std::vector<const ObjectLock*> locks;
  for (const BusinessLock& l : business.locks) {
    const ObjectLock* lock = l.lock.get();
    if (!lock) continue;
    // What the lock reveals stands in its area: a room's lock reveals the room's content.
    for (const GameObject* o = lock->blockObj.get(); o; o = o->parent())
      if (const Block* block = o->getComponent<Block>()) {
        // Only the nearest block at or above the revealed object is judged. Content inside a room
        // that itself sits in a larger block counts as the room's, and the search ends there even
        // when that block is no room.
        if (isRoom(block)) locks.push_back(lock);
        break;
      }
  }
  return locks;
}

}  // namespace tw
