// Reading what a run shows by a text spec, for --watch and snapshots (docs/cli.md):
//   "Component.field"                 the first instance of that component type in the world
//   "Object/Path:Component.field"     the component on that object
//   "...Component.field.key.0"        a part of the field's value: an object's key, a list's index
//   "Object/Path:active"              shown in the hierarchy (it and all its parents active)
//   "Object/Path:activeSelf"          its own active flag
//   "World.timeScale"                 the world's time scale (also World.time, World.frame)
// A field may also be one of the type's read-only views (a carry stack, a customer's counts), and
// a path may name a copy as "Name#N" (engine/world/object_path.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/world/type_info.h"

namespace tw {

class World;

struct FieldWatch {
  enum class Target { Field, Active, ActiveSelf, World };

  std::string spec;
  Target target = Target::Field;
  std::string objectPath;  // empty: the first instance anywhere
  std::string typeName;
  std::string fieldName;             // a field or a view of the type; for World, its value's name
  std::vector<std::string> subKeys;  // into the field's value, outermost first

  // Parses the text and checks it against the registered types; nullopt with `error` set when the
  // spec is malformed or names an unknown component type or field.
  static std::optional<FieldWatch> parse(const std::string& spec, std::string& error);
  // The value now; null when no such object or component (or part of the value) exists now.
  Json read(const World& world) const;
};

}  // namespace tw
