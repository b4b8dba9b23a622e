// A customer spot: a trigger volume in front of a shelf where one egg customer at a time waits
// and takes eggs. Each spot puts itself on the customer manager's list of free spots when it
// first becomes active; a customer takes it off that list when it chooses the spot and gives it
// back when it pays on its way out.
//
// Its key, area key + "_" + name of the shelf's parent + "_" + own name, only names the spot;
// nothing is stored under it. Content: the spot's object is a volume tagged "Trigger" inside a
// shelf (a ShelfBox among its parents) and inside an area.
// Depends on game/eggfarm/egg_customer_manager.h and the farm's area and shelf.
#pragma once

#include <string>
#include <vector>

#include "engine/reflect/reflect.h"

namespace tw {

class ShelfBox;

class AITarget : public Component {
  TW_COMPONENT(AITarget)
 public:
  std::string dataKey;

  void Start() override;

  // The shelf served at this spot: the ShelfBox among the spot's parents, or null.
  ShelfBox* shelf() const;

  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.field("dataKey", &AITarget::dataKey);
  }
};

}  // namespace tw
