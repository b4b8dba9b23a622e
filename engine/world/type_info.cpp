// Lookup in type descriptions and the registry of component classes.
#include "engine/world/type_info.h"

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>

#include <cstdlib>
#endif

namespace tw {

namespace {
// Finds fields, views and methods of a component class by name, and keeps the table from class
// name to description. The table stores pointers, so a registered description must live as long as
// the registry. This helper only supplies readable C++ names for the error about a name taken
// twice.
std::string cppTypeName(const std::type_info* type) {
  if (!type) return "(C++ type unknown)";
#if __has_include(<cxxabi.h>)
  int status = 0;
  char* demangled = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
  if (status == 0 && demangled) {
    std::string out = demangled;
    std::free(demangled);
    return out;
  }
  std::free(demangled);
#endif
  return type->name();
}
}  // namespace

const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
  // The first entry with the name wins; the returned pointer is into the vector and lasts only
  // while that is unchanged.
  for (const auto& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

const ViewInfo* TypeInfo::view(std::string_view viewName) const {
  for (const auto& v : views)
    if (v.name == viewName) return &v;
  return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view methodName) const {
  for (const auto& m : methods)
    if (m.name == methodName) return &m;
  return nullptr;
}

TypeRegistry& TypeRegistry::global() {
  // Built on first use, so classes can register from static initializers in any order.
  static TypeRegistry registry;
  return registry;
}

void TypeRegistry::add(const TypeInfo& info) {
  const auto [it, added] = types_.try_emplace(info.name, &info);
  if (added || it->second == &info) return;
  const TypeInfo& first = *it->second;
  // Two description objects of the same C++ class count as one class, and the first stays. If
  // either lacks its C++ type, sameness cannot be shown and the name counts as taken.
  if (first.cppType && info.cppType && *first.cppType == *info.cppType) return;
  throw std::logic_error("component class name \"" + info.name + "\" registered twice: by " +
                         cppTypeName(first.cppType) + " and by " + cppTypeName(info.cppType) +
                         "; each component class needs a name of its own");
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::names() const {
  std::vector<std::string> out;
  // The map is ordered, so the names come out sorted.
  for (const auto& [name, info] : types_) out.push_back(name);
  return out;
}

}  // namespace tw
