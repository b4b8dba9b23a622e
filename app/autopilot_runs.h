// `sim --bot --runs N --jobs J`: N runs of the autopilot, seeds seed .. seed + N - 1, each in a
// process of its own (this binary, started again with one seed and a report folder of its own
// under the batch's), at most J at once. The batch report gives every figure's median, 10th and
// 90th percentile; the runs' own folders stay beside it.
// Depends on POSIX process spawning and report_writer.h.
#pragma once

namespace tw {

struct SimOptions;

// Returns the exit code: 0 done, 1 a run failed (its error output is passed on).
int runAutopilotBatch(const SimOptions& options);

}  // namespace tw
