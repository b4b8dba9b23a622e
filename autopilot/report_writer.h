// The autopilot's report folder. One run writes
//   timeline.csv   one row per game minute (run_record.h's MinuteRow)
//   cash.svg       cash total and cash earned over time
//   unlocks.svg    the time each lock took to unlock
//   summary.json   the run's figures (time to first unlock, cash per game hour, totals)
// and a batch of runs (--runs N) writes the same four files over the runs' folders, each figure
// as its median, 10th and 90th percentile. Same inputs, same bytes: no wall time in a report.
// Depends on run_record.h, report_stats.h, report_svg.h and nlohmann-json.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "autopilot/run_record.h"
#include "engine/world/type_info.h"

namespace tw {

// The run's summary.json.
Json runSummary(const RunRecord& run);
// Writes the folder (made when missing); false with `error` when a file cannot be written.
bool writeRunReport(const std::filesystem::path& dir, const RunRecord& run, std::string& error);

// Reads a run folder written by writeRunReport; false with `error` when it is missing or broken.
bool readRunReport(const std::filesystem::path& dir, Json& summary, std::vector<MinuteRow>& timeline,
                   std::string& error);

struct BatchRun {
  std::filesystem::path dir;
  Json summary;
  std::vector<MinuteRow> timeline;
};

// The batch's summary.json: every figure of the runs as {median, p10, p90, runs}.
Json batchSummary(const std::vector<BatchRun>& runs);
bool writeBatchReport(const std::filesystem::path& dir, const std::vector<BatchRun>& runs,
                      std::string& error);

// One persona's batch, for the table that compares personas.
struct PersonaBatch {
  std::string persona;
  Json summary;  // batchSummary of its runs
};

// personas.csv: a row per figure, the personas' median, p10 and p90 side by side.
bool writePersonaTable(const std::filesystem::path& dir, const std::vector<PersonaBatch>& batches,
                       std::string& error);

}  // namespace tw
