// `--trace FILE` of sim and play: the event trace (engine/world/json_lines_trace.h) written to a
// file, one JSON line per event, from the scene load on. docs/cli.md lists the kinds.
#pragma once

#include <fstream>
#include <memory>
#include <string>

#include "engine/world/json_lines_trace.h"

namespace tw {

class World;

class TraceFile {
 public:
  // Null with `error` set when the file cannot be written.
  static std::unique_ptr<TraceFile> open(const std::string& path, std::string& error);
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;

  // Reports `world`'s events to the file until the trace is destroyed. The trace must outlive
  // the world's frames; a world that goes first simply stops reporting.
  void attach(World& world);
  // Everything written reached the file; false after a full disk or a closed pipe.
  bool finish();

 private:
  explicit TraceFile(std::ofstream out) : out_(std::move(out)), trace_(out_) {}

  std::ofstream out_;
  JsonLinesTrace trace_;
};

}  // namespace tw
