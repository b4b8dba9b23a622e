// The UTC wall clock, injectable: the desktop reads the system clock, headless runs and tests
// use a clock that starts at a chosen second and moves only when told.
#pragma once

#include <cstdint>

namespace tw {

// 9999-12-31 23:59:59 UTC: the last second any stored or given time may name. Times from 0 (1970)
// to this leave day arithmetic far from the 64-bit edges.
constexpr std::int64_t kLatestUtcSeconds = 253402300799;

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
