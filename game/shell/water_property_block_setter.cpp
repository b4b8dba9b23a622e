// Filling and applying the water's property set.
#include "game/shell/water_property_block_setter.h"

namespace tw {

void WaterPropertyBlockSetter::fill(PropertySet& set) const {
  // The order the water shader's values have always been written in; a set is keyed by name,
  // so the order only matters for reading this against the shader.
  set.setColor(kWaterColor, waterColor);
  set.setColor(kBorderColor, borderColor);
  set.setVec4(kTiling, {waterTile.x, waterTile.y, 0, 0});
  set.setVec4(kDistTiling, {distortionTile.x, distortionTile.y, 0, 0});
  // The flow lies in the horizontal plane: x and z.
  set.setVec4(kMoveDirection, {moveDirection.x, 0, moveDirection.y, 0});
  if (!waterTex.empty()) set.setTexture(kWaterTex, waterTex);
  if (!distortionTex.empty()) set.setTexture(kDistTex, distortionTex);
  set.setFloat(kTextureVisibility, textureVisibility);
  set.setFloat(kWaterHeight, waterHeight);
  set.setFloat(kWaterDeep, waterDeep);
  set.setFloat(kWaterDepth, waterDepthParam);
  set.setFloat(kWaterMinAlpha, waterMinAlpha);
  set.setFloat(kBorderWidth, borderWidth);
}

void WaterPropertyBlockSetter::apply() const {
  for (const Ref<MeshRenderer>& renderer : waterRenderers)
    if (renderer) renderer->setProperties(propertyBlock_);
}

void WaterPropertyBlockSetter::SetProperty() {
  fill(propertyBlock_);
  apply();
}

void WaterPropertyBlockSetter::SetColor(Color color) {
  waterColor = color;
  propertyBlock_ = PropertySet{};
  fill(propertyBlock_);
  apply();
}

void WaterPropertyBlockSetter::Awake() {
  propertyBlock_ = PropertySet{};
  fill(propertyBlock_);
  apply();
}

void WaterPropertyBlockSetter::OnEnable() {
  propertyBlock_ = PropertySet{};
  fill(propertyBlock_);
}

}  // namespace tw
