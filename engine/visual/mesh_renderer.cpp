// Property lookup through the renderer's own set and its material, and material slots.
#include "engine/visual/mesh_renderer.h"

#include <utility>

namespace tw {

// Resolves what a renderer shows by looking up the property and the material by name on each call,
// so later changes to either set are picked up. Material slots lay one index over two fields: slot
// 0 is the main material, slot n is entry n - 1 of the extra list.
const PropertyValue* MeshRenderer::findProperty(std::string_view name, const MaterialLibrary* library) const {
  if (const PropertyValue* own = properties_.find(name)) return own;
  if (!library || material.empty()) return nullptr;
  const Material* m = library->find(material);
  return m ? m->properties.find(name) : nullptr;
}

Color MeshRenderer::drawnColor(const MaterialLibrary* library) const {
  Color base;
  if (const PropertyValue* v = findProperty(kColorProperty, library))
    if (const Color* c = std::get_if<Color>(v)) base = *c;
  return {base.r * color.r, base.g * color.g, base.b * color.b, base.a * color.a};
}

const std::string& MeshRenderer::materialAt(std::size_t slot) const {
  static const std::string kNone;
  if (slot == 0) return material;
  return slot <= extraMaterials.size() ? extraMaterials[slot - 1] : kNone;
}

void MeshRenderer::setMaterialAt(std::size_t slot, std::string name) {
  if (slot == 0) {
    material = std::move(name);
    return;
  }
  // Setting slot 3 with one extra material grows the list to three entries and leaves slot 2 with
  // an empty name.
  if (extraMaterials.size() < slot) extraMaterials.resize(slot);
  extraMaterials[slot - 1] = std::move(name);
}

void MeshRenderer::swapMaterials(std::size_t a, std::size_t b) {
  // Both names are copied before either write, since materialAt returns references to the strings
  // being overwritten.
  std::string first = materialAt(a);
  std::string second = materialAt(b);
  setMaterialAt(a, std::move(second));
  setMaterialAt(b, std::move(first));
}

}  // namespace tw
