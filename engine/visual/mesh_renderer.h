// Draws one of the built-in primitives with a material, a tint and its own property set.
//
// What the renderer shows for a property: the renderer's own set when it has the name, else the
// material's value. So a water surface without a distortion texture of its own shows its
// material's, and one progress ring's "_Arc1" leaves the other rings alone. A renderer is drawn
// while `visible` and enabled on an object active in the hierarchy.
// Depends on engine/visual/property_set.h and engine/visual/material_library.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/reflect.h"
#include "engine/visual/material_library.h"
#include "engine/visual/property_set.h"

namespace tw {

enum class MeshShape { Box, Sphere, Capsule, Cylinder, Plane, Cone };
inline const EnumTable& describeEnum(MeshShape) {
  static const EnumTable table{{"Box", 0},      {"Sphere", 1}, {"Capsule", 2},
                               {"Cylinder", 3}, {"Plane", 4},  {"Cone", 5}};
  return table;
}

class MeshRenderer : public Component {
  TW_COMPONENT(MeshRenderer)
 public:
  MeshShape mesh = MeshShape::Box;
  std::string material;  // the library's name; empty: the default look (white, "Standard")
  // Materials of the further parts of a mesh made of several (slot 1, 2...); `material` is
  // slot 0. Content that swaps two of them (a growing tree) uses the slot functions.
  std::vector<std::string> extraMaterials;
  Color color{1, 1, 1, 1};  // multiplies the material's colour
  bool castShadows = true;
  bool visible = true;

  bool isDrawn() const { return visible && isActiveAndEnabled(); }
  void setVisible(bool value) { visible = value; }

  PropertySet& properties() { return properties_; }
  const PropertySet& properties() const { return properties_; }
  // Replaces the renderer's whole set (a set filled elsewhere and applied at once).
  void setProperties(PropertySet set) { properties_ = std::move(set); }

  // The value drawn for `name`: this renderer's own, else its material's in `library` (which
  // may be null); null when neither has it.
  const PropertyValue* findProperty(std::string_view name, const MaterialLibrary* library) const;
  // The colour drawn: the tint times the "_Color" found as above (white without one).
  Color drawnColor(const MaterialLibrary* library) const;

  std::size_t materialSlotCount() const { return 1 + extraMaterials.size(); }
  // Empty for a slot past the end.
  const std::string& materialAt(std::size_t slot) const;
  // Grows the slots as needed.
  void setMaterialAt(std::size_t slot, std::string name);
  void swapMaterials(std::size_t a, std::size_t b);

  template <class R>
  static void describe(R& r) {
    r.field("mesh", &MeshRenderer::mesh)
        .field("material", &MeshRenderer::material)
        .field("extraMaterials", &MeshRenderer::extraMaterials)
        .field("color", &MeshRenderer::color)
        .field("castShadows", &MeshRenderer::castShadows)
        .field("visible", &MeshRenderer::visible)
        .field("properties", &MeshRenderer::properties_)
        .method("SetVisible", &MeshRenderer::setVisible);
  }

 private:
  PropertySet properties_;
};

}  // namespace tw
