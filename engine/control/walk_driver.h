// Walks a CharacterMover's character to a point using only its joystick: it asks the nav mesh
// for the way and holds the stick toward the next corner each frame, as a player's thumb would.
// Used by scripted runs and by the autopilot.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/control/character_mover.h"

namespace tw {

class WalkDriver {
 public:
  enum class State { Idle, Walking, Arrived, Failed };

  static constexpr float kArrivalRadius = 0.3f;

  // Plans a walk to `target`; Failed at once when no way leads there.
  void start(CharacterMover& mover, glm::vec3 target);
  // Holds the stick for this frame; call once before each world step. Releases the stick on
  // arrival or failure.
  State update();
  void cancel();
  State state() const { return state_; }

 private:
  void plan(CharacterMover& mover);
  void release();

  Ref<CharacterMover> mover_;
  glm::vec3 target_{0.0f};
  std::vector<glm::vec3> corners_;
  std::size_t next_ = 0;
  State state_ = State::Idle;
  // Progress watch: a walker pinned by a wall or a crowd plans again, and gives up in the end.
  glm::vec3 lastCheckPos_{0.0f};
  double lastCheckTime_ = 0;
  int replans_ = 0;
};

}  // namespace tw
