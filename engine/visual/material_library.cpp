// Reading content/materials.json into the library.
#include "engine/visual/material_library.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/platform/log.h"

namespace tw {

namespace {

// Turns a JSON materials document into a map keyed by name and serves lookups from it. Loading
// fills a separate map while the problems of all entries gather in one list shared with the entry
// reader, and the new map replaces the old one only if that list stays empty. A document that
// cannot be parsed or has no materials list throws at once with a single problem.
const char* const kMaterialKeys[] = {"name", "shader", "color", "emission", "texture", "properties"};

std::string joinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += (out.empty() ? "" : "\n") + l;
  return out;
}

// Reads one entry; appends "material ...: message" lines for what is wrong with it.
Material readMaterial(const Json& j, const std::string& label, std::vector<std::string>& problems) {
  Material m;
  // The caller has already checked that the name is a non-empty string, so this read needs no
  // guard.
  m.name = j["name"].get<std::string>();
  const std::string prefix = label + ": ";
  for (const auto& [key, value] : j.items())
    if (std::find(std::begin(kMaterialKeys), std::end(kMaterialKeys), key) == std::end(kMaterialKeys))
      problems.push_back(prefix + key +
                         ": unknown key; a material has name, shader, color, "
                         "emission, texture and properties");
  // Runs one key's setter and turns its FieldError into a problem line, so the remaining keys are
  // still read after a bad value. A missing key is no error and leaves the material's default.
  auto read = [&](const char* key, auto&& apply) {
    if (!j.contains(key)) return;
    try {
      apply(j[key]);
    } catch (const FieldError& e) {
      problems.push_back(prefix + key + ": " + e.what());
    }
  };
  read("shader", [&](const Json& v) {
    // The type is tested first because get on a non-string throws a JSON exception, which the
    // handler above does not catch.
    if (!v.is_string() || v.get<std::string>().empty())
      throw FieldError("expected a shader name, got " + detail::jsonTypeName(v));
    m.shader = v.get<std::string>();
  });
  // The shader's own values first, so the named keys win over a "_Color" written there too.
  if (j.contains("properties")) {
    // Collected apart so that each line can be given the material's label before it joins the
    // shared list.
    std::vector<std::string> found;
    readPropertySet(j["properties"], m.properties, found);
    for (const auto& f : found) problems.push_back(prefix + "properties: " + f);
  }
  read("color", [&](const Json& v) { m.setColor(detail::readColor(v)); });
  read("emission", [&](const Json& v) { m.setEmission(detail::readColor(v)); });
  read("texture", [&](const Json& v) {
    if (!v.is_string()) throw FieldError("expected a texture name, got " + detail::jsonTypeName(v));
    m.setTexture(v.get<std::string>());
  });
  return m;
}

}  // namespace

MaterialError::MaterialError(std::vector<std::string> problems)
    : std::runtime_error(joinLines(problems)), problems_(std::move(problems)) {}

void MaterialLibrary::load(const std::filesystem::path& file) {
  const std::string display = file.generic_string();
  std::ifstream in(file);
  if (!in) {
    logWarning(display + ": cannot be read; no materials, renderers draw their plain colours");
    // Loading from an unreadable file also drops the materials of an earlier load.
    materials_.clear();
    return;
  }
  Json doc;
  try {
    doc = Json::parse(in);
  } catch (const Json::parse_error& e) {
    throw MaterialError({display + ": is not valid JSON: " + e.what()});
  }
  if (!doc.is_object() || !doc.contains("materials") || !doc["materials"].is_array())
    throw MaterialError({display + ": expected an object with a \"materials\" list"});

  std::vector<std::string> problems;
  std::map<std::string, Material, std::less<>> loaded;
  const Json& list = doc["materials"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& entry = list[i];
    // Entries go by their index, counted from 0, until they are known to have a usable name.
    const std::string itemLabel = display + ": material " + std::to_string(i);
    if (!entry.is_object()) {
      problems.push_back(itemLabel + ": expected an object");
      continue;
    }
    if (!entry.contains("name") || !entry["name"].is_string() || entry["name"].get<std::string>().empty()) {
      problems.push_back(itemLabel + ": every material needs a non-empty name");
      continue;
    }
    const std::string name = entry["name"].get<std::string>();
    const std::string label = display + ": material \"" + name + "\"";
    if (loaded.count(name)) {
      problems.push_back(label + ": defined twice");
      continue;
    }
    // The entry is stored even when it has problems, so a later repeat of its name is still
    // reported; the map is then discarded as a whole.
    loaded.emplace(name, readMaterial(entry, label, problems));
  }
  if (!problems.empty()) throw MaterialError(std::move(problems));
  materials_ = std::move(loaded);
}

Material& MaterialLibrary::add(Material material) {
  // A copy, because both the map key and the stored material's own name need the text.
  std::string name = material.name;
  // Replacing assigns into the existing map entry, so pointers to that material stay valid and see
  // the new values.
  auto [it, inserted] = materials_.insert_or_assign(std::move(name), std::move(material));
  return it->second;
}

Material* MaterialLibrary::find(std::string_view name) {
  // The map's std::less<> compares its keys with the view directly, without building a string.
  auto it = materials_.find(name);
  return it == materials_.end() ? nullptr : &it->second;
}

const Material* MaterialLibrary::find(std::string_view name) const {
  auto it = materials_.find(name);
  return it == materials_.end() ? nullptr : &it->second;
}

bool MaterialLibrary::remove(std::string_view name) {
  auto it = materials_.find(name);
  if (it == materials_.end()) return false;
  materials_.erase(it);
  return true;
}

std::vector<std::string> MaterialLibrary::names() const {
  std::vector<std::string> out;
  // The names come out in the map's sorted order, not in the order of the file.
  for (const auto& [name, m] : materials_) out.push_back(name);
  return out;
}

}  // namespace tw
