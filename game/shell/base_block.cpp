/*
 * Builds save keys by joining names onto dataKey, which Awake copies from the object's name. Keys
 * asked for before Awake would lack the area's name, and renaming the object afterwards does not
 * change them.
 */
#include "game/shell/base_block.h"

#include "engine/world/game_object.h"

namespace tw {

void BaseBlock::Awake() { dataKey = gameObject().name(); }

std::string BaseBlock::objectKey(std::string_view objectName) const {
  return dataKey + "_" + std::string(objectName);
}

std::string BaseBlock::groupedKey(std::string_view groupName, std::string_view objectName) const {
  return dataKey + "_" + std::string(groupName) + "_" + std::string(objectName);
}

std::string BaseBlock::stationKey(std::string_view stationName) const {
  return dataKey + " " + std::string(stationName);
}

std::string areaObjectKey(const GameObject& object) {
  const BaseBlock* block = object.getComponentInParent<BaseBlock>();
  return block ? block->objectKey(object.name()) : object.name();
}

}  // namespace tw
