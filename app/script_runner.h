// `sim --script FILE`: a JSON list of timed player actions played into a headless run.
//
//   [{"at": 0.5, "tap": true},
//    {"at": 1, "walkTo": "Farm/Box1/PickEggTrigger"},
//    {"at": 30, "snapshot": "after-eggs"}]
//
// Actions act only through the player's inputs (joystick, taps, buttons, typing) or the
// platform (the next rewarded video's outcome, the UTC clock); see docs/cli.md.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/control/walk_driver.h"
#include "engine/scene/field_watch.h"
#include "engine/world/type_info.h"

namespace tw {

class World;
class PrefStore;
class UiButton;

struct ScriptStep {
  int index = 0;  // position in the file, from 0
  double at = 0;
  std::string action;
  Json value;
};

class ScriptRunner {
 public:
  // Reads and checks a script file; nullopt with `error` naming the step when it is malformed.
  static std::optional<ScriptRunner> load(const std::string& file, std::string& error);
  // The runner of a command's `--script FILE`: left empty when `file` is; false, with the error
  // printed as a bad argument, when the file cannot be used.
  static bool loadOption(const std::string& file, std::optional<ScriptRunner>& script);

  // Runs the steps due at `gameTime` (seconds since the run began) and keeps ongoing ones
  // (a held stick, a walk) going; call before each frame. False with `error` set when a step
  // cannot be carried out (an object it names is missing): the run stops there.
  bool beforeFrame(World& world, double gameTime, const std::vector<FieldWatch>& watches,
                   const PrefStore& store, std::string& error);

  // Seconds the script moved the UTC clock forward.
  double utcOffset() const { return utcOffset_; }
  const Json& snapshots() const { return snapshots_; }

 private:
  bool run(const ScriptStep& step, World& world, double gameTime, const std::vector<FieldWatch>& watches,
           const PrefStore& store, std::string& error);
  void stopMoving();
  // Lets go of the buttons whose "hold" is over.
  void releaseHeldButtons(double gameTime);

  std::vector<ScriptStep> steps_;
  std::size_t next_ = 0;
  WalkDriver walk_;
  Ref<CharacterMover> heldMover_;
  double holdUntil_ = -1;
  struct HeldButton {
    Ref<UiButton> button;
    double until = 0;
  };
  std::vector<HeldButton> heldButtons_;
  double utcOffset_ = 0;
  Json snapshots_ = Json::object();
};

// Every key and value of the store as a JSON object.
Json prefsToJson(const PrefStore& store);

}  // namespace tw
