// The awaitables of timed sequences.
#include "engine/world/sequence.h"

#include <cstdio>

#include "engine/world/frame_time.h"
#include "engine/world/scheduler.h"

namespace tw {

namespace {
// Connects coroutines to the scheduler through the SequenceState their promises share. A wait
// stores the innermost coroutine and the earliest time and frame for it to go on, then control
// returns to Scheduler::resume. Awaiting either wait without such a state ends the program.
SequenceState& stateOf(std::coroutine_handle<Task::promise_type> h) {
  SequenceState* state = h.promise().state;
  if (!state) {
    std::fputs("fatal: wait() or nextFrame() awaited outside a started sequence\n", stderr);
    std::terminate();
  }
  return *state;
}
}  // namespace

std::coroutine_handle<> Task::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  // An inner task hands control straight to the task awaiting it; only the outermost one marks the
  // sequence finished.
  if (h.promise().continuation) return h.promise().continuation;
  if (h.promise().state) h.promise().state->finished = true;
  return std::noop_coroutine();
}

void WaitSeconds::await_suspend(std::coroutine_handle<Task::promise_type> h) const noexcept {
  SequenceState& s = stateOf(h);
  const FrameTime& t = s.scheduler->time();
  s.current = h;
  s.wakeTime = t.time + seconds;
  // Even wait(0) in frame 10 resumes in frame 11 at the earliest.
  s.wakeFrame = t.frameCount + 1;
}

void NextFrame::await_suspend(std::coroutine_handle<Task::promise_type> h) const noexcept {
  SequenceState& s = stateOf(h);
  const FrameTime& t = s.scheduler->time();
  s.current = h;
  s.wakeTime = t.time;
  s.wakeFrame = t.frameCount + 1;
}

}  // namespace tw
