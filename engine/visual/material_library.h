// Named materials: a shader and its values, shared by every renderer that names the material.
//
// Changing a material's value changes it for all its users (every crown turns gold); to change
// one renderer only, set its own property set instead. The base colour, the emission colour and
// the main texture are the properties "_Color", "_EmissionColor" and "_MainTex"; the shader's own
// values ("_Arc1" of "Ring", the colours and flows of "Water") sit beside them.
// The library is a world service, filled from content/materials.json (docs/engine/visual.md).
// Depends on engine/visual/property_set.h and engine/world.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/visual/property_set.h"
#include "engine/world/world_service.h"

namespace tw {

inline constexpr const char* kColorProperty = "_Color";
inline constexpr const char* kEmissionProperty = "_EmissionColor";
inline constexpr const char* kMainTextureProperty = "_MainTex";
inline constexpr const char* kMaterialsFile = "materials.json";

struct Material {
  std::string name;
  std::string shader = "Standard";
  PropertySet properties;

  Color color() const { return properties.getColor(kColorProperty).value_or(Color{}); }
  void setColor(Color c) { properties.setColor(kColorProperty, c); }
  Color emission() const { return properties.getColor(kEmissionProperty).value_or(Color{0, 0, 0, 1}); }
  void setEmission(Color c) { properties.setColor(kEmissionProperty, c); }
  // Empty when the material has none.
  std::string texture() const { return properties.getTexture(kMainTextureProperty).value_or(""); }
  void setTexture(std::string name) { properties.setTexture(kMainTextureProperty, std::move(name)); }
};

// Everything wrong with a materials file, one line per problem: "file: material \"Name\": ...".
class MaterialError : public std::runtime_error {
 public:
  explicit MaterialError(std::vector<std::string> problems);
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  std::vector<std::string> problems_;
};

class MaterialLibrary : public WorldService {
 public:
  // Replaces the library with the file's materials. A missing file leaves the library empty
  // with a developer warning (a level may use plain colours only). A file with any bad entry
  // throws MaterialError naming the file and each bad material, and changes nothing.
  void load(const std::filesystem::path& file);
  void loadFromContent(const std::filesystem::path& contentRoot) { load(contentRoot / kMaterialsFile); }

  // Adds a material, or replaces the one of the same name.
  Material& add(Material material);
  // Null when there is none of that name. Pointers stay valid until the next load or remove.
  Material* find(std::string_view name);
  const Material* find(std::string_view name) const;
  bool has(std::string_view name) const { return find(name) != nullptr; }
  bool remove(std::string_view name);
  std::size_t size() const { return materials_.size(); }
  std::vector<std::string> names() const;

 private:
  std::map<std::string, Material, std::less<>> materials_;
};

}  // namespace tw
