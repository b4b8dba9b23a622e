// Reading a component's field by a text spec, for --watch and snapshots:
//   "Component.field"                 the first instance of that component type in the world
//   "Object/Path:Component.field"     the component on that object
#pragma once

#include <optional>
#include <string>

#include "engine/world/type_info.h"

namespace tw {

class World;

struct FieldWatch {
  std::string spec;
  std::string objectPath;  // empty: the first instance anywhere
  std::string typeName;
  std::string fieldName;

  // Parses the text and checks it against the registered types; nullopt with `error` set when the
  // spec is malformed or names an unknown component type or field.
  static std::optional<FieldWatch> parse(const std::string& spec, std::string& error);
  // The field's value now; null when no such object or component exists at the moment.
  Json read(const World& world) const;
};

}  // namespace tw
