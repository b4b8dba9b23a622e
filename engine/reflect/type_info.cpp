// Lookup in type descriptions and the registry of component classes.
#include "engine/reflect/type_info.h"

namespace tw {

// Looks up descriptions by name, giving null when there is none. Within a type, fields and methods
// are searched in the order they were described, so the first of two equal names wins. The
// registry keeps only pointers, so a TypeInfo must outlive it, as the statics of typeInfoOf do.
const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
  for (const auto& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view methodName) const {
  for (const auto& m : methods)
    if (m.name == methodName) return &m;
  return nullptr;
}

TypeRegistry& TypeRegistry::global() {
  static TypeRegistry registry;
  return registry;
}

// Adding a name again replaces the earlier entry.
void TypeRegistry::add(const TypeInfo& info) { types_[info.name] = &info; }

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::names() const {
  std::vector<std::string> out;
  for (const auto& [name, info] : types_) out.push_back(name);
  return out;
}

}  // namespace tw
