// Finding a lumber yard's stations by their volumes.
#include "autopilot/lumber/lumber_view.h"

#include "engine/world/world.h"
#include "game/business/block.h"
#include "game/business/player_controller.h"
#include "game/lumber/store_house.h"
#include "game/lumber/tree.h"
#include "game/shell/carrying_player.h"

namespace tw {

namespace {

// Builds a LumberView in one walk over the world's objects. For each root, collect recurses
// through the children, adding a plot for each Tree it meets and a store or exchange for each
// tagged volume with a matching name. A plot's three spots come from findVolume, a depth-first
// search below the tree's object that gives null when nothing matches.
GameObject* findVolume(GameObject& object, std::string_view name) {
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    GameObject& child = *object.child(i);
    if (child.name() == name && child.compareTag(station::kTriggerTag)) return &child;
    if (GameObject* found = findVolume(child, name)) return found;
  }
  return nullptr;
}

void collect(GameObject& object, LumberView& view) {
  if (Tree* tree = object.getComponent<Tree>()) {
    view.plots.push_back({tree, Spot(findVolume(object, Tree::kTreeTrigger)),
                          Spot(findVolume(object, Tree::kCutDownTreeTrigger)),
                          Spot(findVolume(object, Tree::kWoodTrigger))});
  }
  if (object.compareTag(station::kTriggerTag)) {
    if (object.name() == PlayerController::kStoreTrigger) {
      // A store volume with no Block above it is left out, so an entry made here starts with a
      // real area.
      if (Block* area = object.getComponentInParent<Block>()) view.stores.push_back({area, Spot(&object)});
    } else if (object.name() == PlayerController::kExchangeTrigger) {
      view.exchanges.emplace_back(&object);
    }
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) collect(*object.child(i), view);
}

}  // namespace

// Looked up at each call, since the area may have no store house yet when the view is built.
StoreHouse* LumberStore::store() const { return area ? area->storeHouse.get() : nullptr; }

LumberView LumberView::find(World& world) {
  LumberView view;
  view.business = BusinessView::find(world);
  for (std::size_t i = 0; i < world.rootCount(); ++i) collect(world.root(i), view);
  return view;
}

}  // namespace tw
