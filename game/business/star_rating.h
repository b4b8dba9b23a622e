// Stars an object adds to the area it stands in, from the moment it is first active (a rating on
// content that an unlock shows adds its stars then). The area's count is not stored: it is
// rebuilt from the active ratings at every start.
// Depends on the business areas (block.h).
#pragma once

#include "engine/reflect/reflect.h"
#include "game/business/block.h"

namespace tw {

class StarRating : public Component {
  TW_COMPONENT(StarRating)
 public:
  int stars = 0;
  Ref<Block> block;  // found among the parents at start

  void Start() override;

  template <class R>
  static void describe(R& r) {
    r.field("stars", &StarRating::stars);
  }
};

}  // namespace tw
