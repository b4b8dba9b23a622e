// A lumber yard as the autopilot sees it: the business level's view (player, locks, area panel
// spots) and the yard's own stations found once by their volumes' names: each plot's sign, cut
// and wood spots, each store house's spot, the exchange. Read, never written.
// Depends on business_view.h and the lumber classes whose state it reads.
#pragma once

#include <vector>

#include "autopilot/business/business_view.h"

namespace tw {

class StoreHouse;
class Tree;

struct LumberPlot {
  Ref<Tree> tree;
  Spot sign;  // "TreeTrigger"
  Spot cut;   // "CutDownTreeTrigger"
  Spot wood;  // "WoodTrigger"
};

struct LumberStore {
  Ref<Block> area;  // its store house names itself to the area only once shown
  Spot spot;        // "StoreTrigger"
  StoreHouse* store() const;
};

struct LumberView {
  // Call once the scene's first frame has run, as for the business view.
  static LumberView find(World& world);

  BusinessView business;
  std::vector<LumberPlot> plots;
  std::vector<LumberStore> stores;
  std::vector<Spot> exchanges;  // "ExchangeTrigger"
};

}  // namespace tw
