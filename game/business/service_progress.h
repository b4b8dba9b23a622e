// The percentage of a timed service (a bed's treatment, a room's cleaning): stored under the
// station's "_progress" key at every step and shown as "40%" on its label, so a paused service
// resumes where it stopped. One percent is one step of a fixed number of seconds; the steps are
// counted from the game time that has passed, not from wake-ups: a wait ends on a frame
// boundary, so one percent per wake-up would make a 2 s service last 3.3 s at 30 frames a
// second. Depends on engine_world, engine_store and the world label.
#pragma once

#include <functional>
#include <string>

#include "engine/visual/world_label.h"
#include "engine/world/world.h"

namespace tw {

// A station holds one and runs its count through it, so that only one count runs at a time.
class ServiceProgress {
 public:
  static constexpr int kDone = 100;

  // Runs `count` as a sequence of `owner` and calls `done` at 100. A count already running is
  // stopped first.
  void start(Component& owner, std::string key, Ref<WorldLabel> label, double step,
             std::function<void()> done);
  // Stops the count at once, not at its next step, with the percentage already stored.
  void stop(Component& owner);

  // The stored percentage, 0 when none is stored.
  static int stored(World& world, const std::string& key);
  static void show(WorldLabel* label, int percent);
  // Stores 0 and shows "0%".
  static void reset(World& world, const std::string& key, WorldLabel* label);
  // Counts from the stored percentage up to 100, one percent per `step` seconds of game time,
  // storing and showing it after every wait; ends at 100. Stopping the sequence that awaits it
  // pauses the count with the percentage already stored.
  static Task count(World& world, std::string key, Ref<WorldLabel> label, double step);

 private:
  Task run(World& world, std::string key, Ref<WorldLabel> label, double step, std::function<void()> done);

  SequenceHandle sequence_;
};

}  // namespace tw
