/*
 * Runs a walk of one or two legs on a single driver: `start` picks the first goal, and `update`
 * swaps in the second once the step-off point is reached.
 */
#include "autopilot/spot_walk.h"

namespace tw {

SpotWalk::Start SpotWalk::start(CharacterMover& mover, SpotWays& ways, const Spot& spot, bool actsOnEntry,
                                double unreachableSeconds) {
  const std::optional<glm::vec3> target = ways.walkTarget(spot);
  if (!target) return Start::NoWay;
  target_ = *target;
  stepOff_.reset();
  if (actsOnEntry && ways.standsOn(spot)) stepOff_ = ways.stepOffPoint(spot);
  driver_.start(mover, stepOff_.value_or(target_));
  if (driver_.state() == WalkDriver::State::Failed) {
    ways.markUnreachable(spot, unreachableSeconds);
    return Start::Failed;
  }
  return Start::Walking;
}

WalkDriver::State SpotWalk::update(CharacterMover& mover) {
  const WalkDriver::State state = driver_.update();
  if (state != WalkDriver::State::Arrived || !stepOff_) return state;
  // Cleared before the second leg starts, so the next arrival is passed on to the caller and a
  // later `resume` heads for the spot itself.
  stepOff_.reset();
  driver_.start(mover, target_);
  driver_.update();
  return WalkDriver::State::Walking;
}

void SpotWalk::resume(CharacterMover& mover) { driver_.start(mover, stepOff_.value_or(target_)); }

void SpotWalk::cancel() { driver_.cancel(); }

}  // namespace tw
