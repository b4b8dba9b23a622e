// Timed sequences and delayed calls by name.
#include "engine/world/scheduler.h"

#include <algorithm>

#include "engine/platform/log.h"
#include "engine/world/component.h"
#include "engine/world/frame_time.h"
#include "engine/world/game_object.h"
#include "engine/world/type_info.h"

namespace tw {

namespace {
// Waits are often given as floats (0.1f is a little above 0.1) and frame times are summed over
// many frames: 10 us absorbs both, far below any frame time.
constexpr double kTimeTolerance = 1e-5;
}  // namespace

// Each unfinished coroutine frame is held only by a bare handle in its state, so it is freed here;
// finish() has already emptied the handles of the others. Owners are not touched.
Scheduler::~Scheduler() {
  for (auto& s : sequences_)
    if (s->root) s->root.destroy();
}

SequenceHandle Scheduler::start(Component& owner, Task task) {
  if (!task.valid()) return {};
  // Finished states are normally swept once per frame; code that starts and stops many
  // sequences within one frame sweeps here too, so the list stays short.
  if (!advancing_ && sequences_.size() >= 64 && ++startsSinceSweep_ >= sequences_.size() / 2) sweep();
  auto state = std::make_unique<SequenceState>();
  // Ids only grow and new states go to the end of the list, which is what lets findState use a
  // binary search.
  state->id = nextId_++;
  state->owner = &owner;
  state->scheduler = this;
  // From here the frame belongs to the state; the emptied Task no longer destroys it when it goes
  // out of scope.
  state->root = task.release();
  state->root.promise().state = state.get();
  state->current = state->root;
  // The state lives on the heap, so this reference holds even when the first step starts more
  // sequences and the vector grows.
  SequenceState& s = *state;
  sequences_.push_back(std::move(state));
  ++owner.sequenceCount_;
  resume(s);
  if (s.finished || s.cancelled) {
    const SequenceHandle none{};
    // The sequence ran to its end or stopped itself in its first step, so its frame can go at
    // once. While advance() is walking the list by index nothing may be erased; its own sweep
    // comes after the loop.
    finish(s);
    if (!advancing_) sweep();
    return none;
  }
  return SequenceHandle{s.id};
}

void Scheduler::resume(SequenceState& s) {
  // While this is set, stop and stopAll only mark the sequence, because destroying a frame that is
  // still executing would be undefined behavior. Whoever called resume then calls finish.
  s.running = true;
  s.current.resume();
  s.running = false;
}

void Scheduler::finish(SequenceState& s) {
  // The empty root makes a second call harmless: the frame is destroyed once and the owner's count
  // drops once.
  if (s.root) {
    s.root.destroy();
    s.root = {};
    if (s.owner) --s.owner->sequenceCount_;
  }
  s.finished = true;
}

SequenceState* Scheduler::findState(std::uint64_t id) const {
  // States are kept in the order of their ids.
  auto it = std::lower_bound(sequences_.begin(), sequences_.end(), id,
                             [](const auto& s, std::uint64_t wanted) { return s->id < wanted; });
  // A swept sequence is simply not found, so an old handle reads as not running and stopping it
  // does nothing.
  return it != sequences_.end() && (*it)->id == id ? it->get() : nullptr;
}

void Scheduler::stop(SequenceHandle handle) {
  SequenceState* s = handle ? findState(handle.id) : nullptr;
  if (!s || s->finished) return;
  s->cancelled = true;
  // A sequence that stops itself finishes its current step first; its frame goes afterwards.
  if (!s->running) finish(*s);
}

void Scheduler::stopAll(Component& owner) {
  // The count covers the owner's sequences whose frames still exist, which spares components
  // without any a walk over the whole list.
  if (owner.sequenceCount_ == 0) return;
  for (auto& s : sequences_) {
    if (s->owner != &owner || s->finished) continue;
    s->cancelled = true;
    if (!s->running) finish(*s);
  }
}

bool Scheduler::isRunning(SequenceHandle handle) const {
  const SequenceState* s = handle ? findState(handle.id) : nullptr;
  return s && !s->finished && !s->cancelled;
}

std::size_t Scheduler::runningCount() const {
  return static_cast<std::size_t>(std::count_if(sequences_.begin(), sequences_.end(),
                                                [](const auto& s) { return !s->finished && !s->cancelled; }));
}

void Scheduler::sweep() {
  startsSinceSweep_ = 0;
  // remove_if keeps the order of the rest, so the ids stay sorted. A sequence can be marked
  // finished while its resume has yet to return; the running test keeps its state until then.
  sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(),
                                  [](const auto& s) { return s->finished && !s->running; }),
                   sequences_.end());
}

void Scheduler::invoke(Component& owner, std::string_view method, double delay, double repeat) {
  // A negative delay counts as 0 and a negative repeat as a single call. Invoked at time 2 with
  // delay 0.5 and repeat 1, the call falls due at 2.5, 3.5, 4.5 and so on.
  calls_.push_back(
      {&owner, &owner, std::string(method), time_.time + std::max(0.0, delay), std::max(0.0, repeat)});
}

void Scheduler::cancelInvoke(const Component& owner, std::string_view method) {
  // Calls are only marked here and erased at the end of advance(), so a delayed method may cancel
  // calls while the list is being walked. An empty method name cancels all of the owner's calls.
  for (auto& c : calls_)
    if (c.ownerKey == &owner && (method.empty() || c.method == method)) c.cancelled = true;
}

bool Scheduler::isInvoking(const Component& owner, std::string_view method) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const DelayedCall& c) {
    return !c.cancelled && c.ownerKey == &owner && c.owner && (method.empty() || c.method == method);
  });
}

void Scheduler::advance() {
  // Time scale 0 freezes everything here, frame waits included.
  if (time_.timeScale <= 0) return;
  advancing_ = true;
  // Sequences started during the loop land behind this count; they have already run their first
  // step and wait for a later frame.
  const std::size_t count = sequences_.size();
  for (std::size_t i = 0; i < count; ++i) {
    SequenceState& s = *sequences_[i];
    if (s.finished || s.cancelled) continue;
    // Both limits must be met: the frame number keeps a zero wait from resuming in the frame it
    // began, the time holds back longer ones.
    if (time_.frameCount < s.wakeFrame || time_.time + kTimeTolerance < s.wakeTime) continue;
    resume(s);
    if (s.finished || s.cancelled) finish(s);
  }
  advancing_ = false;
  sweep();

  const std::size_t callCount = calls_.size();
  for (std::size_t i = 0; i < callCount; ++i) {
    if (calls_[i].cancelled || time_.time + kTimeTolerance < calls_[i].dueTime) continue;
    Component* owner = calls_[i].owner.get();
    if (!owner) {
      calls_[i].cancelled = true;
      continue;
    }
    // Copied because the method called below may add delayed calls, and a growing vector would
    // move this entry.
    const std::string method = calls_[i].method;
    // Settled before the call, so the method can cancel its own repeat or invoke itself anew. The
    // next time counts from the due time, not from now: a call due at 2.5 that fires at 2.51 is
    // due again at 3.5, so lateness does not add up.
    if (calls_[i].repeat > 0)
      calls_[i].dueTime += calls_[i].repeat;
    else
      calls_[i].cancelled = true;
    const MethodInfo* m = owner->typeInfo().method(method);
    if (!m) {
      logWarning("delayed call: " + owner->typeInfo().name + " has no method \"" + method + "\" (on \"" +
                 owner->gameObject().path() + "\")");
      continue;
    }
    m->call(*owner, Json());
  }
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const DelayedCall& c) { return c.cancelled; }),
               calls_.end());
}

}  // namespace tw
