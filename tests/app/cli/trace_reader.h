// The events of a run's trace file (--trace), one JSON object a line, for the scripted tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tw::testing {

struct TraceEvent {
  double time;
  std::string kind, path, of, name;
  nlohmann::json value;
};

inline std::vector<TraceEvent> readTrace(const std::filesystem::path& file) {
  std::vector<TraceEvent> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const nlohmann::json e = nlohmann::json::parse(line);
    out.push_back({e["time"].get<double>(), e["kind"].get<std::string>(), e.value("path", ""),
                   e.value("of", ""), e.value("name", ""), e.value("value", nlohmann::json())});
  }
  return out;
}

// When events of `kind` happened to the object at `path`.
inline std::vector<double> timesOf(const std::vector<TraceEvent>& trace, const std::string& kind,
                                   const std::string& path) {
  std::vector<double> out;
  for (const TraceEvent& e : trace)
    if (e.kind == kind && e.path == path) out.push_back(e.time);
  return out;
}

}  // namespace tw::testing
