// Timed sequences: C++20 coroutines that wait on scaled game time.
//
//   Task Chicken::LayEggs() {
//     while (true) {
//       co_await wait(7 - speed);
//       layEgg();
//     }
//   }
//   startSequence(LayEggs());
//
// A Task may await another Task; the inner one runs to completion before the outer goes on.
// `wait` and `nextFrame` can only be awaited inside a Task that was started as a sequence.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace tw {

struct SequenceState;

class [[nodiscard]] Task {
 public:
  struct promise_type {
    SequenceState* state = nullptr;
    std::coroutine_handle<> continuation;

    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };

  Task() = default;
  explicit Task(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  std::coroutine_handle<promise_type> handle() const { return handle_; }
  std::coroutine_handle<promise_type> release() { return std::exchange(handle_, {}); }

  // Awaiting a Task runs it inside the awaiting sequence.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> awaiting) noexcept {
    handle_.promise().state = awaiting.promise().state;
    handle_.promise().continuation = awaiting;
    return handle_;
  }
  void await_resume() const noexcept {}

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  std::coroutine_handle<promise_type> handle_;
};

// What a sequence is waiting for.
struct SequenceState {
  std::uint64_t id = 0;
  class Component* owner = nullptr;
  class Scheduler* scheduler = nullptr;
  std::coroutine_handle<Task::promise_type> root;
  std::coroutine_handle<> current;  // the innermost suspended coroutine
  double wakeTime = 0;              // scaled game time at which it may go on
  std::int64_t wakeFrame = 0;       // the first frame in which it may go on
  bool finished = false;
  bool cancelled = false;
  bool running = false;
};

struct SequenceHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(SequenceHandle, SequenceHandle) = default;
};

struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Task::promise_type> h) const noexcept;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Task::promise_type> h) const noexcept;
  void await_resume() const noexcept {}
};

// Waits `seconds` of scaled game time; resumes in the first frame at or after that moment
// (never in the frame it was started in).
inline WaitSeconds wait(double seconds) { return WaitSeconds{seconds}; }
// Resumes in the next frame.
inline NextFrame nextFrame() { return NextFrame{}; }

}  // namespace tw
