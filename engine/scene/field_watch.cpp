#include "engine/scene/field_watch.h"

#include <algorithm>
#include <charconv>

#include "engine/world/object_path.h"
#include "engine/world/world.h"

namespace tw {

namespace {

// A pseudo type no component may take: the world's own values.
constexpr std::string_view kWorld = "World";
const char* const kWorldValues[] = {"timeScale", "time", "unscaledTime", "frame"};

std::vector<std::string> splitDots(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    const auto dot = text.find('.', from);
    parts.push_back(text.substr(from, dot - from));
    if (dot == std::string::npos) return parts;
    from = dot + 1;
  }
}

bool hasValue(const TypeInfo& type, const std::string& name) { return type.field(name) || type.view(name); }

}  // namespace

std::optional<FieldWatch> FieldWatch::parse(const std::string& spec, std::string& error) {
  FieldWatch w;
  w.spec = spec;
  std::string rest = spec;
  const auto colon = spec.rfind(':');
  if (colon != std::string::npos) {
    w.objectPath = spec.substr(0, colon);
    rest = spec.substr(colon + 1);
    if (rest == "active" || rest == "activeSelf") {
      if (w.objectPath.empty()) {
        error = "\"" + spec + "\": " + rest + " needs an object path before the colon";
        return std::nullopt;
      }
      w.target = rest == "active" ? Target::Active : Target::ActiveSelf;
      return w;
    }
  }
  const auto dot = rest.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) {
    error = "\"" + spec +
            "\": expected Component.field, Object/Path:Component.field, Object/Path:active or "
            "Object/Path:activeSelf";
    return std::nullopt;
  }
  w.typeName = rest.substr(0, dot);
  const std::string after = rest.substr(dot + 1);
  if (w.typeName == kWorld && colon == std::string::npos) {
    w.target = Target::World;
    w.fieldName = after;
    if (std::find(std::begin(kWorldValues), std::end(kWorldValues), after) == std::end(kWorldValues)) {
      error = "\"" + spec + "\": the world has timeScale, time, unscaledTime and frame";
      return std::nullopt;
    }
    return w;
  }
  const TypeInfo* type = TypeRegistry::global().find(w.typeName);
  if (!type) {
    error = "\"" + spec + "\": no component type \"" + w.typeName + "\"";
    return std::nullopt;
  }
  // A field whose own name holds a dot is taken whole before the dots are read as parts.
  if (hasValue(*type, after)) {
    w.fieldName = after;
    return w;
  }
  std::vector<std::string> parts = splitDots(after);
  w.fieldName = parts.front();
  if (!hasValue(*type, w.fieldName)) {
    error = "\"" + spec + "\": " + w.typeName + " has no field \"" + w.fieldName + "\"";
    return std::nullopt;
  }
  for (std::size_t i = 1; i < parts.size(); ++i) {
    if (parts[i].empty()) {
      error = "\"" + spec + "\": an empty part after \"" + w.fieldName + "\"";
      return std::nullopt;
    }
    w.subKeys.push_back(parts[i]);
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

Json worldValue(const World& world, const std::string& name) {
  const FrameTime& t = world.time();
  if (name == "timeScale") return t.timeScale;
  if (name == "time") return t.time;
  if (name == "unscaledTime") return t.unscaledTime;
  return t.frameCount;
}

// The part of `value` that the keys name: an object's key, or a list's index.
Json dig(Json value, const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    if (value.is_object()) {
      if (!value.contains(key)) return nullptr;
      value = Json(value[key]);
      continue;
    }
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), index);
    if (!value.is_array() || error != std::errc() || end != key.data() + key.size() || index >= value.size())
      return nullptr;
    value = Json(value[index]);
  }
  return value;
}

}  // namespace

Json FieldWatch::read(const World& world) const {
  if (target == Target::World) return worldValue(world, fieldName);
  const GameObject* object = objectPath.empty() ? nullptr : findIndexed(world, objectPath);
  if (target == Target::Active) return object ? Json(object->activeInHierarchy()) : Json(nullptr);
  if (target == Target::ActiveSelf) return object ? Json(object->activeSelf()) : Json(nullptr);

  const Component* component = nullptr;
  if (objectPath.empty()) {
    for (std::size_t i = 0; i < world.rootCount() && !component; ++i)
      component = findOfType(world.root(i), typeName);
  } else if (object) {
    for (std::size_t i = 0; i < object->componentCount() && !component; ++i)
      if (object->componentAt(i).typeInfo().name == typeName) component = &object->componentAt(i);
  }
  if (!component) return nullptr;
  const TypeInfo& type = component->typeInfo();
  const Json value =
      type.field(fieldName) ? type.field(fieldName)->get(*component) : type.view(fieldName)->get(*component);
  return subKeys.empty() ? value : dig(value, subKeys);
}

}  // namespace tw
