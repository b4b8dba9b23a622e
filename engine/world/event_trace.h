// The event trace: a sink the engine tells what a player would see and hear as it happens (a
// sound played, a vibration, an object shown or hidden, a copy made or destroyed, a tween, an
// animation parameter, a time-scale change, a store commit, a scene load).
//
// Off unless a run asks for one, and then nothing but a null test at each reporting site:
//
//   if (EventTrace* trace = world().trace()) trace->record(world(), "sound", &gameObject(), {...});
//
// The world does not own the sink; whoever sets it keeps it alive while the world may report.
// Fields are only borrowed for the call: a sink that keeps events copies what it keeps.
// Depends on nothing but the standard library.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tw {

class GameObject;
class World;

using TraceValue =
    std::variant<bool, std::int64_t, double, std::string_view, const std::vector<std::string>*>;

// One named value of an event. The constructors pin each C++ type to one alternative, so a
// float never turns into a bool by accident.
struct TraceField {
  TraceField(std::string_view k, bool v) : key(k), value(v) {}
  TraceField(std::string_view k, int v) : key(k), value(static_cast<std::int64_t>(v)) {}
  TraceField(std::string_view k, std::int64_t v) : key(k), value(v) {}
  TraceField(std::string_view k, std::uint64_t v) : key(k), value(static_cast<std::int64_t>(v)) {}
  TraceField(std::string_view k, float v) : key(k), value(static_cast<double>(v)) {}
  TraceField(std::string_view k, double v) : key(k), value(v) {}
  TraceField(std::string_view k, std::string_view v) : key(k), value(v) {}
  TraceField(std::string_view k, const char* v) : key(k), value(std::string_view(v)) {}
  TraceField(std::string_view k, const std::string& v) : key(k), value(std::string_view(v)) {}
  TraceField(std::string_view k, const std::vector<std::string>& v) : key(k), value(&v) {}

  std::string_view key;
  TraceValue value;
};

class EventTrace {
 public:
  virtual ~EventTrace() = default;
  // `object` is the object the event happened to, or null for the world's own events (time
  // scale, commits, scene loads). It is still in the world during the call.
  virtual void record(const World& world, std::string_view kind, const GameObject* object,
                      std::initializer_list<TraceField> fields) = 0;
};

}  // namespace tw
