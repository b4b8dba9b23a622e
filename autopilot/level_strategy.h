// What the autopilot knows of one level: how it sees the level (its player, its stations and the
// figures it reports) and which errand it runs next. Everything else is shared by every level:
// the session and its run loop, the personas, the thumb on the overlay (autopilot_hud.h), the
// stick's walks (engine/control's WalkDriver) and the report folder.
// A strategy reads the game's state as it likes and acts only through the player's inputs.
// Depends on autopilot_hud.h (HudHands) and run_record.h (RunRecord), declared here.
#pragma once

namespace tw {

class HudHands;
struct RunRecord;
class World;

class LevelStrategy {
 public:
  virtual ~LevelStrategy() = default;

  // Looks at the game and moves the stick or the thumb for the coming frame; called before every
  // world step. Does nothing until afterFrame has found the level.
  virtual void beforeFrame(HudHands& hands) = 0;
  // Called after every frame with the run's seconds so far: finds the level once its scene has
  // started, and from then on observes it.
  virtual void afterFrame(World& world, double runSeconds) = 0;
  // Fills in the run's timeline, unlocks and figures, as they stand after `runSeconds`.
  virtual void report(World& world, double runSeconds, RunRecord& run) = 0;
};

}  // namespace tw
