// An area of a level: a named region whose object name begins the save key of everything inside
// it. The egg farm's and the business levels' areas derive from it.
//
// Keys (all in the preference store):
//   area key      the area object's name                         "Farm"
//   object key    area key + "_" + object name                   "Farm_Box1"
//   grouped key   area key + "_" + group name + "_" + object     "Farm_Coop_Hen1"
//   station key   area key + " " + station name                  "Lobby Bed2"
//   value key     any of these + a suffix starting with "_"       "Farm_Box1_count"
// Depends on engine_core.
#pragma once

#include <string>
#include <string_view>

#include "engine/reflect/reflect.h"

namespace tw {

class BaseBlock : public Component {
  TW_COMPONENT(BaseBlock)
  std::string dataKey;

  // Taken when the area is created, so it is ready before anything inside the area reads it.
  void Awake() override;

  std::string objectKey(std::string_view objectName) const;
  std::string groupedKey(std::string_view groupName, std::string_view objectName) const;
  std::string stationKey(std::string_view stationName) const;

  template <class R>
  static void describe(R& r) {
    r.field("dataKey", &BaseBlock::dataKey);
  }
};

// The object key of `object`: its area's key, "_" and its name; its name alone when no area
// lies among its parents.
std::string areaObjectKey(const GameObject& object);

}  // namespace tw
