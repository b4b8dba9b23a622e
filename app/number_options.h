// Checks for the command line's numbers, run on the text before CLI11 converts it: the whole
// text must be the number, and a value outside what the option can mean is refused rather than
// wrapped or saturated (CLI11 alone reads "--seed -1" as 2^64 - 1 and "--fps nan" as a frame
// rate). Depends on CLI11.
#pragma once

#include <cstdint>

#include <CLI/CLI.hpp>

namespace tw {

// The longest run a command line may ask for: about 31 years of game time.
constexpr double kMaxRunSeconds = 1e9;
constexpr double kMaxFramesPerSecond = 10000;

// A decimal whole number from `lo` to `hi`.
CLI::Validator wholeNumberIn(std::int64_t lo, std::int64_t hi);
// A decimal whole number from 0 to 2^64 - 1 (a seed).
CLI::Validator unsignedWholeNumber();
// A finite number from `lo` to `hi`; above `lo` only when `aboveLo`.
CLI::Validator finiteNumberIn(double lo, double hi, bool aboveLo = false);

}  // namespace tw
