// A star rating: its stars go to its area once.
#include "game/business/star_rating.h"

#include "engine/world/game_object.h"

namespace tw {

void StarRating::Start() {
  block = gameObject().getComponentInParent<Block>();
  if (!block) return;
  block->starCount += stars;
  block->UpdateStars();
}

}  // namespace tw
