// A disc the walking agents steer around while it is switched on: a customer waiting at a shelf,
// a worker serving a bed.
//
// While on, the NavService keeps a still crowd member of `radius` pinned at the object's position;
// the others avoid it and are pushed out of it, and it is never pushed itself. An agent on the same
// object steps out of the crowd while its obstacle is on (it stands still and keeps its
// destination) and steps back in where it stands when the obstacle goes off. Without an agent the
// obstacle is simply a static disc that follows its object.
// Depends on engine_core; the service in nav_service.h does the work.
#pragma once

#include <glm/glm.hpp>

#include "engine/reflect/reflect.h"

namespace tw {

class NavService;

class NavMeshObstacle : public Component {
  TW_COMPONENT(NavMeshObstacle)
  float radius = 0.5f;
  float height = 2.0f;

  void OnEnable() override;
  void OnDisable() override;
  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.field("radius", &NavMeshObstacle::radius).field("height", &NavMeshObstacle::height);
  }

 private:
  friend class NavService;
  NavService* service_ = nullptr;
  int slot_ = -1;
  float appliedRadius_ = -1;
  float appliedHeight_ = -1;
  glm::vec3 lastPosition_{0.0f};  // where its disc was last pinned
};

}  // namespace tw
