// Playing a controller: parameter access by name, the per-frame transition step and lazy
// loading of the controller file.
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator_service.h"
#include "engine/anim/controller_library.h"
#include "engine/platform/log.h"
#include "engine/world/world.h"

namespace tw {
namespace {

const std::string kNoName;

// Same tolerance as the world's fixed step: 30 frames of 1/60 s must reach an exit time of 0.5.
constexpr double kTimeEpsilon = 1e-9;

std::string owner(const Component& c) { return "Animator on \"" + c.gameObject().path() + "\""; }

// A parameter is traced when it changes, a trigger every time it is set: content polls the same
// bool every frame, and a trace of those repeats would bury the moments that matter.
void traceParameter(const Component& c, std::string_view name, std::string_view type, double value) {
  World& world = c.world();
  EventTrace* trace = world.trace();
  if (!trace) return;
  const TraceField shown = type == "bool"  ? TraceField("value", value != 0)
                           : type == "int" ? TraceField("value", static_cast<std::int64_t>(value))
                                           : TraceField("value", value);
  trace->record(world, "animParameter", &c.gameObject(), {{"name", name}, {"type", type}, shown});
}

void setParameter(const Component& c, std::vector<double>& values, int index, std::string_view name,
                  std::string_view type, double value) {
  if (index < 0) return;
  const bool changed = values[index] != value;
  values[index] = value;
  if (changed) traceParameter(c, name, type, value);
}

}  // namespace

Animator::Playback& Animator::playback() const {
  Playback& p = playback_;
  if (p.loadTried && p.loadedPath == controller) return p;
  p = Playback{};
  p.loadTried = true;
  p.loadedPath = controller;
  if (controller.empty()) return p;
  try {
    p.data = loadContentController(controller);
  } catch (const ControllerError& e) {
    // Logged once per value of `controller`; the animator stays empty so nothing else fails.
    logError(owner(*this) + ": " + e.what());
    return p;
  }
  for (const AnimParameter& param : p.data->parameters()) p.values.push_back(param.defaultValue);
  p.state = p.data->defaultState();
  return p;
}

const AnimationController* Animator::controllerData() const { return playback().data.get(); }

int Animator::parameterIndex(std::string_view name, AnimParamKind kind) const {
  const Playback& p = playback();
  const int index = p.data ? p.data->findParameter(name) : -1;
  if (index >= 0 && p.data->parameters()[index].kind == kind) return index;
  // A controller that failed to load was reported already; every name would be unknown now.
  if (!p.data && !controller.empty()) return -1;

  const std::string source = p.data ? p.data->source() : controller.empty() ? "(no controller)" : controller;
  const std::string kindName(animParamKindName(kind));
  if (world().ensureService<AnimatorService>().firstReport(source + '\n' + kindName + '\n' +
                                                           std::string(name))) {
    std::string message =
        owner(*this) + ": " + source + " has no " + kindName + " parameter \"" + std::string(name) + "\"";
    if (index >= 0)
      message += " (it is a " + std::string(animParamKindName(p.data->parameters()[index].kind)) + ")";
    logWarning(message);
  }
  return -1;
}

void Animator::setBool(std::string_view name, bool value) {
  setParameter(*this, playback_.values, parameterIndex(name, AnimParamKind::Bool), name, "bool",
               value ? 1 : 0);
}

void Animator::setInteger(std::string_view name, int value) {
  setParameter(*this, playback_.values, parameterIndex(name, AnimParamKind::Int), name, "int", value);
}

void Animator::setFloat(std::string_view name, float value) {
  // A NaN would make every comparison false and silently block transitions.
  if (!std::isfinite(value)) value = 0;
  setParameter(*this, playback_.values, parameterIndex(name, AnimParamKind::Float), name, "float", value);
}

void Animator::setTrigger(std::string_view name) {
  const int i = parameterIndex(name, AnimParamKind::Trigger);
  if (i < 0) return;
  playback_.values[i] = 1;
  World& world = this->world();
  if (EventTrace* trace = world.trace()) trace->record(world, "animTrigger", &gameObject(), {{"name", name}});
}

void Animator::resetTrigger(std::string_view name) {
  if (int i = parameterIndex(name, AnimParamKind::Trigger); i >= 0) playback_.values[i] = 0;
}

bool Animator::getBool(std::string_view name) const {
  const int i = parameterIndex(name, AnimParamKind::Bool);
  return i >= 0 && playback_.values[i] != 0;
}

int Animator::getInteger(std::string_view name) const {
  const int i = parameterIndex(name, AnimParamKind::Int);
  return i >= 0 ? static_cast<int>(playback_.values[i]) : 0;
}

float Animator::getFloat(std::string_view name) const {
  const int i = parameterIndex(name, AnimParamKind::Float);
  return i >= 0 ? static_cast<float>(playback_.values[i]) : 0.0f;
}

bool Animator::isTriggerSet(std::string_view name) const {
  const int i = parameterIndex(name, AnimParamKind::Trigger);
  return i >= 0 && playback_.values[i] != 0;
}

bool Animator::hasParameter(std::string_view name, AnimParamKind kind) const {
  const Playback& p = playback();
  if (!p.data) return false;
  const int i = p.data->findParameter(name);
  return i >= 0 && p.data->parameters()[i].kind == kind;
}

const std::string& Animator::currentStateName() const {
  const Playback& p = playback();
  return p.state >= 0 ? p.data->states()[p.state] : kNoName;
}

bool Animator::isInState(std::string_view name) const {
  const Playback& p = playback();
  return p.state >= 0 && p.data->states()[p.state] == name;
}

double Animator::stateTime() const { return playback().stateTime; }

const std::string& Animator::previousStateName() const {
  const Playback& p = playback();
  return p.previousState >= 0 && p.blendTime + kTimeEpsilon < p.blendDuration
             ? p.data->states()[p.previousState]
             : kNoName;
}

float Animator::blendWeight() const {
  const Playback& p = playback();
  if (p.previousState < 0 || p.blendTime + kTimeEpsilon >= p.blendDuration) return 1.0f;
  return static_cast<float>(p.blendTime / p.blendDuration);
}

bool Animator::conditionsHold(const AnimTransition& t, const Playback& p) const {
  if (t.exitTime && p.stateTime + kTimeEpsilon < *t.exitTime) return false;
  for (const AnimCondition& c : t.conditions) {
    const double v = p.values[c.parameter];
    switch (c.op) {
      case AnimConditionOp::TriggerSet:
        if (v == 0) return false;
        break;
      case AnimConditionOp::Equals:
        if (v != c.value) return false;
        break;
      case AnimConditionOp::NotEquals:
        if (v == c.value) return false;
        break;
      case AnimConditionOp::Greater:
        if (!(v > c.value)) return false;
        break;
      case AnimConditionOp::Less:
        if (!(v < c.value)) return false;
        break;
    }
  }
  return true;
}

void Animator::fire(const AnimTransition& t, Playback& p) {
  // Only the triggers this transition tested are used up; others stay set for a later one.
  for (const AnimCondition& c : t.conditions)
    if (c.op == AnimConditionOp::TriggerSet) p.values[c.parameter] = 0;
  p.previousState = p.state;
  p.state = t.to;
  p.stateTime = 0;
  p.blendTime = 0;
  p.blendDuration = t.duration;
}

void Animator::advance(double deltaSeconds) {
  Playback& p = playback();
  if (p.state < 0 || !(deltaSeconds > 0)) return;
  const double step = deltaSeconds * (speed > 0 ? speed : 0.0);
  p.stateTime += step;
  p.blendTime += step;

  const AnimationController& c = *p.data;
  // Any-state transitions come first so that, say, a "Dead" trigger wins over a state's own
  // exits. They never re-enter the state already playing: that would restart it every frame
  // for as long as a bool condition holds.
  for (int i : c.anyStateTransitions()) {
    const AnimTransition& t = c.transitions()[i];
    if (t.to != p.state && conditionsHold(t, p)) return fire(t, p);
  }
  for (int i : c.transitionsFrom(p.state)) {
    const AnimTransition& t = c.transitions()[i];
    if (conditionsHold(t, p)) return fire(t, p);
  }
}

void Animator::OnEnable() {
  playback();  // reports a bad controller file as the object comes to life, not at first use
  world().ensureService<AnimatorService>().add(*this);
}

void Animator::OnDisable() {
  if (auto* service = world().service<AnimatorService>()) service->remove(*this);
}

void Animator::checkContent(std::vector<std::string>& problems) const {
  if (controller.empty()) {
    problems.push_back("no controller file set");
    return;
  }
  try {
    loadContentController(controller);
  } catch (const ControllerError& e) {
    const std::string text = e.what();
    std::size_t start = 0;
    while (start <= text.size()) {
      const std::size_t end = std::min(text.find('\n', start), text.size());
      problems.push_back(text.substr(start, end - start));
      start = end + 1;
    }
  }
}

}  // namespace tw
