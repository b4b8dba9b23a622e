// The percentage of a timed service (a bed's treatment, a room's cleaning): stored under the
// station's "_progress" key at every step and shown as "40%" on its label, so a paused service
// resumes where it stopped. One percent is one step of a fixed number of seconds; the steps are
// counted from the game time that has passed, not from wake-ups: a wait ends on a frame
// boundary, so one percent per wake-up would make a 2 s service last 3.3 s at 30 frames a
// second. Depends on engine_world, engine_store and the world label.
#pragma once

#include <string>

#include "engine/visual/world_label.h"
#include "engine/world/world.h"

namespace tw {

class ServiceProgress {
 public:
  static constexpr int kDone = 100;

  // The stored percentage, 0 when none is stored.
  static int stored(World& world, const std::string& key);
  static void show(WorldLabel* label, int percent);
  // Stores 0 and shows "0%".
  static void reset(World& world, const std::string& key, WorldLabel* label);
  // Counts from the stored percentage up to 100, one percent per `step` seconds of game time,
  // storing and showing it after every wait; ends at 100. Stopping the sequence that awaits it
  // pauses the count with the percentage already stored.
  static Task count(World& world, std::string key, Ref<WorldLabel> label, double step);
};

}  // namespace tw
