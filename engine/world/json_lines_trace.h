// An event trace written as JSON lines, one event per line in the order they happen:
//
//   {"time":1.25,"frame":75,"kind":"sound","path":"Managers/Sound","name":"Click","volume":0.8}
//
// "time" is the game's scaled time of the frame, "frame" its number (0 before the first frame),
// "path" the object's path with copies numbered (object_path.h), absent for the world's own
// events; the kind's own fields follow. docs/cli.md lists the kinds.
// Depends on engine/world and nlohmann-json.
#pragma once

#include <ostream>

#include "engine/world/event_trace.h"

namespace tw {

class JsonLinesTrace final : public EventTrace {
 public:
  // Writes to `out`, which must outlive the trace.
  explicit JsonLinesTrace(std::ostream& out) : out_(out) {}

  void record(const World& world, std::string_view kind, const GameObject* object,
              std::initializer_list<TraceField> fields) override;

  std::size_t eventCount() const { return events_; }

 private:
  std::ostream& out_;
  std::size_t events_ = 0;
};

}  // namespace tw
