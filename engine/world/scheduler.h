// Runs the timed sequences and the delayed calls by name of one world.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/world/lifetime.h"
#include "engine/world/sequence.h"

namespace tw {

class Component;
struct FrameTime;

class Scheduler {
 public:
  explicit Scheduler(const FrameTime& time) : time_(time) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  const FrameTime& time() const { return time_; }

  // Runs the task at once up to its first wait; returns an empty handle when it finished
  // without waiting.
  SequenceHandle start(Component& owner, Task task);
  void stop(SequenceHandle handle);
  void stopAll(Component& owner);
  bool isRunning(SequenceHandle handle) const;
  std::size_t runningCount() const;

  void invoke(Component& owner, std::string_view method, double delay, double repeat);
  void cancelInvoke(const Component& owner, std::string_view method);
  bool isInvoking(const Component& owner, std::string_view method) const;

  // Resumes every sequence whose wait is over (each at most once), then fires due delayed calls.
  void advance();

 private:
  struct DelayedCall {
    Ref<Component> owner;
    const Component* ownerKey;
    std::string method;
    double dueTime;
    double repeat;  // 0 for a single call
    bool cancelled = false;
  };

  void resume(SequenceState& state);
  void finish(SequenceState& state);
  void sweep();
  SequenceState* findState(std::uint64_t id) const;

  const FrameTime& time_;
  std::vector<std::unique_ptr<SequenceState>> sequences_;
  std::vector<DelayedCall> calls_;
  std::uint64_t nextId_ = 1;
  bool advancing_ = false;
  std::size_t startsSinceSweep_ = 0;
};

}  // namespace tw
