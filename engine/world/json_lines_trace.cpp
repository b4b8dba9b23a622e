// An event trace written as JSON lines; see json_lines_trace.h.
#include "engine/world/json_lines_trace.h"

#include <nlohmann/json.hpp>

#include "engine/world/object_path.h"
#include "engine/world/world.h"

namespace tw {

void JsonLinesTrace::record(const World& world, std::string_view kind, const GameObject* object,
                            std::initializer_list<TraceField> fields) {
  // Ordered, so every line reads time, frame, kind, path, then the kind's fields as given.
  nlohmann::ordered_json line;
  line["time"] = world.time().time;
  line["frame"] = world.time().frameCount;
  line["kind"] = kind;
  if (object) line["path"] = indexedPath(*object);
  for (const TraceField& f : fields) {
    auto& slot = line[std::string(f.key)];
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, const std::vector<std::string>*>)
            slot = *v;
          else
            slot = v;
        },
        f.value);
  }
  // Texts come from content and saves; bytes that are not UTF-8 must not end the run.
  out_ << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  ++events_;
}

}  // namespace tw
