/*
 * Steers a character along a list of corners by setting its joystick on every update until the
 * last corner is reached. start plans the path, update drops the corners already passed and aims
 * at the next, and a periodic check plans again when the character has hardly moved. Once the walk
 * has arrived or failed, update only repeats that state until a new start or a cancel.
 */
#include "engine/control/walk_driver.h"

#include "engine/nav/nav_service.h"
#include "engine/world/world.h"

namespace tw {

namespace {
constexpr double kProgressCheckSeconds = 1.0;
constexpr float kMinProgress = 0.2f;
constexpr int kMaxReplans = 5;

float flatDistance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
}  // namespace

void WalkDriver::start(CharacterMover& mover, glm::vec3 target) {
  mover_ = &mover;
  target_ = target;
  // Reset here and not in plan, so the limit covers the whole walk.
  replans_ = 0;
  plan(mover);
}

void WalkDriver::plan(CharacterMover& mover) {
  corners_.clear();
  next_ = 0;
  const glm::vec3 from = mover.gameObject().position();
  NavService* nav = mover.world().service<NavService>();
  if (nav && nav->hasMesh()) {
    corners_ = nav->findPath(from, target_);
    if (corners_.empty()) {
      state_ = State::Failed;
      release();
      return;
    }
  } else {
    // The start point counts as passed on the first update, being at distance 0.
    corners_ = {from, target_};  // no mesh: straight there
  }
  state_ = State::Walking;
  lastCheckPos_ = from;
  lastCheckTime_ = mover.world().time().time;
}

WalkDriver::State WalkDriver::update() {
  if (state_ != State::Walking) return state_;
  CharacterMover* mover = mover_.get();
  if (!mover || !mover->joystick) {
    state_ = State::Failed;
    return state_;
  }
  const glm::vec3 pos = mover->gameObject().position();
  // Corners on the way count as passed a little early, so the walk does not zigzag over them.
  while (next_ < corners_.size()) {
    const bool last = next_ + 1 == corners_.size();
    if (flatDistance(pos, corners_[next_]) > (last ? kArrivalRadius : 0.15f)) break;
    ++next_;
  }
  if (next_ >= corners_.size()) {
    state_ = State::Arrived;
    release();
    return state_;
  }
  // The corner's distance does not matter: stickDirection normalizes, so the stick is held at full
  // deflection.
  mover->joystick->setDirection(mover->stickDirection(corners_[next_] - pos));

  // Scaled time: while the game is paused nobody is expected to move.
  const double now = mover->world().time().time;
  if (now - lastCheckTime_ >= kProgressCheckSeconds) {
    if (flatDistance(pos, lastCheckPos_) < kMinProgress) {
      // Five new plans are allowed; the sixth check without enough progress fails the walk.
      if (++replans_ > kMaxReplans) {
        state_ = State::Failed;
        release();
        return state_;
      }
      plan(*mover);
    }
    lastCheckPos_ = pos;
    lastCheckTime_ = now;
  }
  return state_;
}

void WalkDriver::cancel() {
  // Only a running walk holds the stick, so cancelling a finished one leaves it alone.
  if (state_ == State::Walking) release();
  state_ = State::Idle;
}

void WalkDriver::release() {
  if (CharacterMover* mover = mover_.get(); mover && mover->joystick) mover->joystick->setDirection({0, 0});
}

}  // namespace tw
