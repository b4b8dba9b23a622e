// The UTC wall clock, injectable: the desktop reads the system clock, headless runs and tests
// use a clock that starts at a chosen second and moves only when told.
#pragma once

#include <cstdint>

namespace tw {

class UtcClock {
 public:
  virtual ~UtcClock() = default;
  // Seconds since 1970-01-01 00:00:00 UTC, with the fraction.
  virtual double nowSeconds() const = 0;
  // Whole seconds since 1970-01-01 00:00:00 UTC, the fraction dropped.
  std::int64_t nowWholeSeconds() const;
};

class SystemUtcClock final : public UtcClock {
 public:
  double nowSeconds() const override;
};

// A clock that stands still until advanced; the headless runner advances it with game time.
class ManualUtcClock final : public UtcClock {
 public:
  explicit ManualUtcClock(double startSeconds = 0) : now_(startSeconds) {}
  double nowSeconds() const override { return now_; }
  void set(double seconds) { now_ = seconds; }
  void advance(double seconds) { now_ += seconds; }

 private:
  double now_;
};

}  // namespace tw
