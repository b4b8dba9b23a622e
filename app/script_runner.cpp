/*
 * Loads a timed list of player actions from JSON and plays it into a world frame by frame. Loading
 * checks the order and shape of the steps, so running them reads their values without testing
 * types again; objects are looked up only when a step runs. The call before each frame first runs
 * the steps that are due, then ends or continues what earlier ones left going: a held stick, held
 * buttons or a walk. The stick and the walk both move the player, so starting one stops the other.
 * Clock offset and snapshots collect in the runner for the caller to read.
 */
#include "app/script_runner.h"

#include <cstdio>

#include "app/device_script_steps.h"
#include "engine/control/taps.h"
#include "engine/device/device_services.h"
#include "engine/device/simulated_ad_service.h"
#include "engine/platform/clock.h"
#include "engine/scene/json_file.h"
#include "engine/store/pref_store.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_input_field.h"
#include "engine/world/object_path.h"
#include "engine/world/world.h"

namespace tw {

namespace {

// The names load accepts. A new action also needs a check in shapeProblem and a branch in run, or
// must be a device step; run passes over a name it has no branch for and still reports success.
const char* const kActions[] = {"tap",  "joystick", "walkTo", "teleport", "press",      "hold",
                                "type", "adResult", "ads",    "review",   "advanceUtc", "snapshot"};

// A script is a short list of shallow steps; these leave room for long runs and nothing more.
const JsonLimits kScriptLimits{std::size_t{4} << 20, 16};
// Far beyond any level, and well inside a float, so a teleport cannot put the player at infinity.
constexpr double kMaxCoordinate = 1e6;

// The type test comes first because get<double> throws on a value that is not a number. Both
// bounds are included, and NaN fails them.
bool numberIn(const Json& v, double lo, double hi) {
  return v.is_number() && v.get<double>() >= lo && v.get<double>() <= hi;
}

// Step 2 at 0.5 with a tap gives "step 2 (at 0.5 s, tap)", the prefix of the errors raised in run.
std::string describeStep(const ScriptStep& s) {
  char at[32];
  std::snprintf(at, sizeof at, "%g", s.at);
  return "step " + std::to_string(s.index) + " (at " + at + " s, " + s.action + ")";
}

std::optional<AdOutcome> adOutcome(const std::string& name) { return parseAdOutcome(name); }

// Checks the shape of one action's value; the objects it names are looked up when it runs.
std::string shapeProblem(const std::string& action, const Json& v) {
  if (action == "tap") return v == true ? "" : "\"tap\" takes true";
  if (action == "joystick") {
    // The contains tests must come before the reads: v is const, and operator[] on a const object
    // may not be given a missing key.
    if (!v.is_object() || !v.contains("x") || !v.contains("y") || !v.contains("seconds") ||
        !numberIn(v["x"], -1, 1) || !numberIn(v["y"], -1, 1) || !v["seconds"].is_number() ||
        v["seconds"].get<double>() < 0)
      return "\"joystick\" takes {\"x\": -1 to 1, \"y\": -1 to 1, \"seconds\": number >= 0}";
    return "";
  }
  if (action == "walkTo" || action == "press" || action == "snapshot")
    return v.is_string() && !v.get<std::string>().empty() ? "" : "\"" + action + "\" takes a non-empty text";
  if (action == "hold") {
    if (v.is_object() && v.contains("button") && v.contains("seconds") && v["button"].is_string() &&
        !v["button"].get<std::string>().empty() && numberIn(v["seconds"], 0, 1e9))
      return "";
    return "\"hold\" takes {\"button\": \"Button/Path\", \"seconds\": 0 to 1000000000}";
  }
  if (action == "teleport") {
    if (v.is_string()) return "";
    if (v.is_array() && v.size() == 3 && numberIn(v[0], -kMaxCoordinate, kMaxCoordinate) &&
        numberIn(v[1], -kMaxCoordinate, kMaxCoordinate) && numberIn(v[2], -kMaxCoordinate, kMaxCoordinate))
      return "";
    return "\"teleport\" takes an object path or [x, y, z], each within 1000000";
  }
  if (action == "type") {
    if (v.is_object() && v.contains("field") && v.contains("text") && v["field"].is_string() &&
        v["text"].is_string())
      return "";
    return "\"type\" takes {\"field\": \"Input/Path\", \"text\": \"...\"}";
  }
  if (action == "adResult")
    return v.is_string() && adOutcome(v.get<std::string>())
               ? ""
               : "\"adResult\" takes \"completed\", \"skipped\", \"loadFailed\", \"showFailed\" or "
                 "\"unknown\"";
  if (isDeviceStep(action)) return deviceStepProblem(action, v);
  if (action == "advanceUtc")
    return numberIn(v, 0, static_cast<double>(kLatestUtcSeconds))
               ? ""
               : "\"advanceUtc\" takes seconds from 0 to " + std::to_string(kLatestUtcSeconds);
  // load refuses names outside kActions before calling this, so only a listed name without a check
  // above gets here.
  return "unknown action";
}

CharacterMover* playerMover(World& world) { return world.findObjectOfType<CharacterMover>(); }

}  // namespace

// Visiting the variant assigns each value under its own type, so numbers stay numbers in the JSON.
// Starting from an object makes an empty store give {} and not null.
Json prefsToJson(const PrefStore& store) {
  Json out = Json::object();
  for (const auto& [key, value] : store.all()) std::visit([&](const auto& v) { out[key] = v; }, value);
  return out;
}

// No file is a success without a runner, so a caller must look at both the result and the
// optional.
bool ScriptRunner::loadOption(const std::string& file, std::optional<ScriptRunner>& script) {
  if (file.empty()) return true;
  std::string error;
  script = load(file, error);
  if (!script) std::fprintf(stderr, "error: --script %s\n", error.c_str());
  return script.has_value();
}

// The first fault ends loading, and no partly filled runner is returned. A bad step near the end
// of a long script is therefore found before the run begins.
std::optional<ScriptRunner> ScriptRunner::load(const std::string& file, std::string& error) {
  std::string readError;
  std::optional<Json> parsed = readJsonFile(file, kScriptLimits, readError);
  if (!parsed) {
    error = file + ": " + readError;
    return std::nullopt;
  }
  const Json& doc = *parsed;
  if (!doc.is_array()) {
    error = file + ": expected a list of steps";
    return std::nullopt;
  }
  ScriptRunner runner;
  std::vector<std::string> snapshotNames;
  double lastAt = 0;
  for (std::size_t i = 0; i < doc.size(); ++i) {
    const Json& j = doc[i];
    const std::string where = file + ": step " + std::to_string(i);
    if (!j.is_object() || !j.contains("at") || !j["at"].is_number() || j["at"].get<double>() < 0) {
      error = where + ": every step needs \"at\": seconds >= 0";
      return std::nullopt;
    }
    ScriptStep step;
    step.index = static_cast<int>(i);
    step.at = j["at"].get<double>();
    // Equal times are allowed and run in file order; 1, 1, 2 passes and 2, 1 does not. beforeFrame
    // relies on this order, since it stops at the first step that is not yet due.
    if (step.at < lastAt) {
      error = where + ": steps must be in order of \"at\"";
      return std::nullopt;
    }
    lastAt = step.at;
    for (const auto& [key, value] : j.items()) {
      if (key == "at") continue;
      if (std::find(std::begin(kActions), std::end(kActions), key) == std::end(kActions)) {
        error = where + ": unknown action \"" + key + "\"";
        return std::nullopt;
      }
      // Key order does not matter, but exactly one key besides "at" may be present.
      if (!step.action.empty()) {
        error = where + ": one action per step (\"" + step.action + "\" and \"" + key + "\")";
        return std::nullopt;
      }
      step.action = key;
      step.value = value;
    }
    if (step.action.empty()) {
      error = where + ": no action";
      return std::nullopt;
    }
    if (const std::string problem = shapeProblem(step.action, step.value); !problem.empty()) {
      error = where + ": " + problem;
      return std::nullopt;
    }
    // Snapshots are stored under their names, so a second one with the same name would overwrite
    // the first.
    if (step.action == "snapshot") {
      const auto name = step.value.get<std::string>();
      if (std::find(snapshotNames.begin(), snapshotNames.end(), name) != snapshotNames.end()) {
        error = where + ": a snapshot named \"" + name + "\" was taken before";
        return std::nullopt;
      }
      snapshotNames.push_back(name);
    }
    runner.steps_.push_back(std::move(step));
  }
  return runner;
}

// Ends whichever movement is going and does no harm when there is none. The stick is centred here
// only if a joystick step held it; a walk ends through its driver. The mover may have gone since
// the step ran, hence the test of m.
void ScriptRunner::stopMoving() {
  walk_.cancel();
  if (CharacterMover* m = heldMover_.get(); m && m->joystick) m->joystick->setDirection({0, 0});
  heldMover_ = nullptr;
  holdUntil_ = -1;
}

bool ScriptRunner::beforeFrame(World& world, double gameTime, const std::vector<FieldWatch>& watches,
                               const PrefStore& store, std::string& error) {
  // A tolerance keeps a step "at 0.5" in the frame that starts at 0.4999999.
  while (next_ < steps_.size() && steps_[next_].at <= gameTime + 1e-9) {
    // On failure next_ stays at the failed step and nothing after it runs, so the caller has to
    // stop: another call would try the same step again.
    if (!run(steps_[next_], world, gameTime, watches, store, error)) return false;
    ++next_;
  }
  // Ends are checked after the due steps, so a joystick step of 0 seconds is released again before
  // the frame sees it.
  if (heldMover_ && gameTime + 1e-9 >= holdUntil_) stopMoving();
  releaseHeldButtons(gameTime);
  // A walk may lose its way long after its step succeeded, so that failure is reported here,
  // without a step number.
  if (walk_.state() == WalkDriver::State::Walking && walk_.update() == WalkDriver::State::Failed) {
    error = "a walk found no way to its target";
    return false;
  }
  return true;
}

// The predicate both ends the hold and drops the entry. A button that no longer exists is dropped
// without a call.
void ScriptRunner::releaseHeldButtons(double gameTime) {
  std::erase_if(heldButtons_, [gameTime](const HeldButton& held) {
    if (gameTime + 1e-9 < held.until) return false;
    if (UiButton* button = held.button.get()) button->endHold();
    return true;
  });
}

bool ScriptRunner::run(const ScriptStep& step, World& world, double gameTime,
                       const std::vector<FieldWatch>& watches, const PrefStore& store, std::string& error) {
  // Returns false so that a branch can set the error and leave in one statement.
  auto fail = [&](const std::string& why) {
    error = describeStep(step) + ": " + why;
    return false;
  };
  auto findObject = [&](const std::string& path) -> GameObject* { return findIndexed(world, path); };
  const Json& v = step.value;

  if (step.action == "tap") {
    deliverTap(world);
  } else if (step.action == "joystick" || step.action == "walkTo") {
    CharacterMover* mover = playerMover(world);
    // The joystick is required for walkTo as well as for a held stick.
    if (!mover || !mover->joystick) return fail("the scene has no character moved by a joystick");
    // Without this an older hold could cut the new movement short: a stick held from 1 s for 5 s
    // would, at 6 s, also cancel a walk begun at 2 s.
    stopMoving();
    if (step.action == "joystick") {
      mover->joystick->setDirection({v["x"].get<float>(), v["y"].get<float>()});
      heldMover_ = mover;
      // Counted from the frame that runs the step, not from its "at". At 60 frames a second, a
      // step at 0.505 runs at about 0.517, and one second of hold ends at about 1.517.
      holdUntil_ = gameTime + v["seconds"].get<double>();
    } else {
      GameObject* target = findObject(v.get<std::string>());
      if (!target) return fail("no object at \"" + v.get<std::string>() + "\"");
      // The walk is given the target's position as it is now, not the object.
      walk_.start(*mover, target->position());
      if (walk_.state() == WalkDriver::State::Failed)
        return fail("no way leads to \"" + v.get<std::string>() + "\"");
      walk_.update();
    }
  } else if (step.action == "teleport") {
    CharacterMover* mover = playerMover(world);
    if (!mover) return fail("the scene has no character moved by a joystick");
    glm::vec3 to;
    if (v.is_string()) {
      GameObject* target = findObject(v.get<std::string>());
      if (!target) return fail("no object at \"" + v.get<std::string>() + "\"");
      to = target->position();
    } else {
      to = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    }
    // Done before the move, so that a walk or a held stick does not carry the player away from the
    // new place.
    stopMoving();
    mover->gameObject().setPosition(to);
  } else if (step.action == "press") {
    GameObject* object = findObject(v.get<std::string>());
    if (!object) return fail("no object at \"" + v.get<std::string>() + "\"");
    UiButton* button = object->getComponent<UiButton>();
    if (!button) return fail("\"" + v.get<std::string>() + "\" has no button");
    button->press();  // a hidden or disabled button simply does nothing, as for a player
  } else if (step.action == "hold") {
    const std::string path = v["button"].get<std::string>();
    GameObject* object = findObject(path);
    if (!object) return fail("no object at \"" + path + "\"");
    UiButton* button = object->getComponent<UiButton>();
    if (!button) return fail("\"" + path + "\" has no button");
    // As a thumb: a hidden or disabled button is not held, a held one is not pressed again.
    if (button->beginHold()) heldButtons_.push_back({button, gameTime + v["seconds"].get<double>()});
  } else if (step.action == "type") {
    const std::string path = v["field"].get<std::string>();
    GameObject* object = findObject(path);
    if (!object) return fail("no object at \"" + path + "\"");
    UiInputField* field = object->getComponent<UiInputField>();
    if (!field) return fail("\"" + path + "\" has no input field");
    field->setTextFromUser(v["text"].get<std::string>());
  } else if (step.action == "adResult") {
    // Null when the world's rewarded videos come from some other service; the step then fails
    // instead of being ignored.
    auto* ads = DeviceServices::of(world).as<SimulatedAdService>();
    if (!ads) return fail("the rewarded videos are not simulated in this run");
    // The optional holds a value here, because shapeProblem let through only names that adOutcome
    // can read.
    ads->queueOutcome(*adOutcome(v.get<std::string>()));
  } else if (isDeviceStep(step.action)) {
    std::string why;
    if (!runDeviceStep(step.action, v, world, why)) return fail(why);
  } else if (step.action == "advanceUtc") {
    // Offsets add up: steps of 3600 and 60 leave 3660. The world's clock is not touched here; the
    // sum is there for the caller through utcOffset.
    utcOffset_ += v.get<double>();
  } else if (step.action == "snapshot") {
    // Taken before the frame is stepped, so it shows the state the previous frame left, together
    // with the effects of steps already run in this call. Its time is the frame's, not the step's
    // "at".
    Json watched = Json::object();
    for (const auto& w : watches) watched[w.spec] = w.read(world);
    snapshots_[v.get<std::string>()] = {
        {"time", gameTime}, {"prefs", prefsToJson(store)}, {"watch", watched}};
  }
  return true;
}

}  // namespace tw
