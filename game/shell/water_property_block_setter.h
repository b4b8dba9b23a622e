// Feeds a water surface's shader ("Water") the designer's values, per renderer, through each
// renderer's own property set, so water objects share one material and still differ.
//
// The values go to the renderers when the behaviour is created and then only when SetProperty or
// SetColor runs: writing a field (MoveDirection included) changes nothing on screen until then.
// Each enable starts a fresh set without applying it. Textures are names; a texture left empty
// is not written, so the material's own texture shows. Depends on engine/visual.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/reflect/reflect.h"
#include "engine/visual/mesh_renderer.h"
#include "engine/visual/property_set.h"

namespace tw {

class WaterPropertyBlockSetter : public Component {
  TW_COMPONENT(WaterPropertyBlockSetter)

  // The water shader's property names.
  static constexpr const char* kWaterColor = "_WaterColor";
  static constexpr const char* kWaterTex = "_WaterTex";
  static constexpr const char* kTiling = "_Tiling";
  static constexpr const char* kTextureVisibility = "_TextureVisibility";
  static constexpr const char* kDistTex = "_DistTex";
  static constexpr const char* kDistTiling = "_DistTiling";
  static constexpr const char* kWaterHeight = "_WaterHeight";
  static constexpr const char* kWaterDeep = "_WaterDeep";
  static constexpr const char* kWaterDepth = "_WaterDepth";
  static constexpr const char* kWaterMinAlpha = "_WaterMinAlpha";
  static constexpr const char* kBorderColor = "_BorderColor";
  static constexpr const char* kBorderWidth = "_BorderWidth";
  static constexpr const char* kMoveDirection = "_MoveDirection";

  std::vector<Ref<MeshRenderer>> waterRenderers;
  Color waterColor{0.18f, 0.55f, 0.85f, 0.85f};
  std::string waterTex;  // empty: none
  glm::vec2 waterTile{1.0f, 1.0f};
  float textureVisibility = 0.5f;
  std::string distortionTex;  // empty: none
  glm::vec2 distortionTile{1.0f, 1.0f};
  float waterHeight = 0.0f;
  float waterDeep = 1.0f;
  float waterDepthParam = 0.5f;
  float waterMinAlpha = 0.5f;
  Color borderColor{1.0f, 1.0f, 1.0f, 1.0f};
  float borderWidth = 0.1f;
  glm::vec2 moveDirection{1.0f, 0.0f};

  glm::vec2 MoveDirection() const { return moveDirection; }
  void MoveDirection(glm::vec2 direction) { moveDirection = direction; }
  const PropertySet& propertyBlock() const { return propertyBlock_; }

  // Fills the current set from the fields and gives it to every listed renderer.
  void SetProperty();
  // Stores the colour, then fills a fresh set and gives it to every listed renderer.
  void SetColor(Color color);

  void Awake() override;
  void OnEnable() override;

  template <class R>
  static void describe(R& r) {
    r.field("waterRenderers", &WaterPropertyBlockSetter::waterRenderers)
        .field("waterColor", &WaterPropertyBlockSetter::waterColor)
        .field("waterTex", &WaterPropertyBlockSetter::waterTex)
        .field("waterTile", &WaterPropertyBlockSetter::waterTile)
        .field("textureVisibility", &WaterPropertyBlockSetter::textureVisibility)
        .field("distortionTex", &WaterPropertyBlockSetter::distortionTex)
        .field("distortionTile", &WaterPropertyBlockSetter::distortionTile)
        .field("waterHeight", &WaterPropertyBlockSetter::waterHeight)
        .field("waterDeep", &WaterPropertyBlockSetter::waterDeep)
        .field("waterDepthParam", &WaterPropertyBlockSetter::waterDepthParam)
        .field("waterMinAlpha", &WaterPropertyBlockSetter::waterMinAlpha)
        .field("borderColor", &WaterPropertyBlockSetter::borderColor)
        .field("borderWidth", &WaterPropertyBlockSetter::borderWidth)
        .field("moveDirection", &WaterPropertyBlockSetter::moveDirection)
        .method("SetProperty", &WaterPropertyBlockSetter::SetProperty);
  }

 private:
  void fill(PropertySet& set) const;
  void apply() const;

  PropertySet propertyBlock_;
};

}  // namespace tw
