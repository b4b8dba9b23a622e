// Content markers the nav mesh is built from: walkable floor boxes and static blocker boxes.
//
// Both are boxes of `size` centred on their object and following its world transform (position,
// rotation and scale). The NavService reads them when it builds the mesh; switching one on or off
// rebuilds the mesh before the agents' next move. Moving one does not: call NavService::rebuild().
// Depends on engine_core only.
#pragma once

#include <glm/glm.hpp>

#include "engine/reflect/reflect.h"

namespace tw {

// A walkable floor: the top of the box is where agents and the player may stand.
class NavSurface : public Component {
  TW_COMPONENT(NavSurface)
  glm::vec3 size{10.0f, 0.1f, 10.0f};

  void OnEnable() override;
  void OnDisable() override;
  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.field("size", &NavSurface::size);
  }
};

// A static obstacle: the walkable area under and around the box (by the agent radius) is cut away,
// and the top of the box is never walkable, so it cannot become an island.
class NavBlocker : public Component {
  TW_COMPONENT(NavBlocker)
  glm::vec3 size{1.0f, 1.0f, 1.0f};

  void OnEnable() override;
  void OnDisable() override;
  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.field("size", &NavBlocker::size);
  }
};

}  // namespace tw
