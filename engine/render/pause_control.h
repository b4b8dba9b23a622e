// The player's pause (Esc): time scale 0 while paused, the game's own time scale back on resume.
//
// The game changes the time scale itself (0 while a rewarded video plays). A change it makes
// while the player has paused is remembered and applied on resume; a video on screen keeps the
// game stopped on resume, since the video ends the stop itself. Depends on engine/world.
#pragma once

namespace tw {

class World;

class PauseControl {
 public:
  bool paused() const { return paused_; }
  void toggle(World& world) { setPaused(world, !paused_); }
  void setPaused(World& world, bool paused);
  // Before and after every world step: a time scale the game (or anyone) set since is kept for
  // the resume, and the world held at 0.
  void hold(World& world);

 private:
  bool paused_ = false;
  double resumeScale_ = 1;
};

}  // namespace tw
