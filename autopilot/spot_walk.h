// A walk onto a station's spot as the levels' pilots make it: when the spot acts on entering and
// the character already stands on it, the walk first steps off, then comes back in.
#pragma once

#include <glm/glm.hpp>
#include <optional>

#include "autopilot/spot_ways.h"
#include "engine/control/walk_driver.h"

namespace tw {

class SpotWalk {
 public:
  enum class Start { NoWay, Failed, Walking };

  // Plans the walk onto `spot`. NoWay: the spot has no reachable point; Failed: the walk could
  // not be planned, and the spot is marked unreachable for `unreachableSeconds`.
  Start start(CharacterMover& mover, SpotWays& ways, const Spot& spot, bool actsOnEntry,
              double unreachableSeconds);
  // Walks on. Arrived only on the spot itself: reaching the step-off point turns the walk back.
  WalkDriver::State update(CharacterMover& mover);
  // Stops on the spot; `resume` plans the rest of the same walk again.
  void cancel();
  void resume(CharacterMover& mover);

 private:
  WalkDriver driver_;
  glm::vec3 target_{0.0f};
  std::optional<glm::vec3> stepOff_;  // walked to first, to leave a spot before entering it again
};

}  // namespace tw
