#include "engine/scene/field_watch.h"

#include "engine/world/world.h"

namespace tw {

std::optional<FieldWatch> FieldWatch::parse(const std::string& spec, std::string& error) {
  FieldWatch w;
  w.spec = spec;
  std::string rest = spec;
  if (const auto colon = spec.rfind(':'); colon != std::string::npos) {
    w.objectPath = spec.substr(0, colon);
    rest = spec.substr(colon + 1);
  }
  const auto dot = rest.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) {
    error = "\"" + spec + "\": expected Component.field or Object/Path:Component.field";
    return std::nullopt;
  }
  w.typeName = rest.substr(0, dot);
  w.fieldName = rest.substr(dot + 1);
  const TypeInfo* type = TypeRegistry::global().find(w.typeName);
  if (!type) {
    error = "\"" + spec + "\": no component type \"" + w.typeName + "\"";
    return std::nullopt;
  }
  if (!type->field(w.fieldName)) {
    error = "\"" + spec + "\": " + w.typeName + " has no field \"" + w.fieldName + "\"";
    return std::nullopt;
  }
  return w;
}

namespace {
const Component* findOfType(const GameObject& o, const std::string& type) {
  for (std::size_t i = 0; i < o.componentCount(); ++i)
    if (o.componentAt(i).typeInfo().name == type) return &o.componentAt(i);
  for (std::size_t i = 0; i < o.childCount(); ++i)
    if (const Component* c = findOfType(*o.child(i), type)) return c;
  return nullptr;
}
}  // namespace

Json FieldWatch::read(const World& world) const {
  const Component* component = nullptr;
  if (objectPath.empty()) {
    for (std::size_t i = 0; i < world.rootCount() && !component; ++i)
      component = findOfType(world.root(i), typeName);
  } else if (const GameObject* o = world.find(objectPath)) {
    for (std::size_t i = 0; i < o->componentCount() && !component; ++i)
      if (o->componentAt(i).typeInfo().name == typeName) component = &o->componentAt(i);
  }
  if (!component) return nullptr;
  return component->typeInfo().field(fieldName)->get(*component);
}

}  // namespace tw
