// A world with a nav service and helpers to lay out floors, blockers and agents in code, and to
// step time by hand.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/nav/nav.h"
#include "engine/world/world.h"

namespace tw::testing {

constexpr double kFrame = 1.0 / 60.0;

struct NavFixture : ::testing::Test {
  World world;
  NavService& nav = world.ensureService<NavService>();

  // A floor box whose top is at `top`.
  GameObject& floor(glm::vec3 centre, glm::vec2 size, float top = 0.0f) {
    GameObject& o = world.createObject("Floor");
    o.setPosition({centre.x, top - 0.05f, centre.z});
    o.addComponent<NavSurface>().size = {size.x, 0.1f, size.y};
    return o;
  }
  // A blocker standing on the floor at y = 0.
  GameObject& blocker(glm::vec3 centre, glm::vec3 size, float yawDegrees = 0.0f) {
    GameObject& o = world.createObject("Blocker");
    o.setPosition({centre.x, size.y * 0.5f, centre.z});
    o.setEulerAngles({0.0f, yawDegrees, 0.0f});
    o.addComponent<NavBlocker>().size = size;
    return o;
  }
  NavMeshAgent& agent(const std::string& name, glm::vec3 at) {
    GameObject& o = world.createObject(name);
    o.setPosition(at);
    return o.addComponent<NavMeshAgent>();
  }

  void run(double seconds, const std::function<void()>& eachFrame = {}) {
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < frames; ++i) {
      world.step(kFrame);
      if (eachFrame) eachFrame();
    }
  }
  // Steps until `done` holds; the seconds it took, or -1 when `maxSeconds` passed first.
  double runUntil(const std::function<bool()>& done, double maxSeconds,
                  const std::function<void()>& eachFrame = {}) {
    for (double t = 0; t < maxSeconds; t += kFrame) {
      world.step(kFrame);
      if (eachFrame) eachFrame();
      if (done()) return t + kFrame;
    }
    return -1;
  }
};

inline float flatDistance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// Whether a point lies inside an axis-aligned footprint grown by `margin`.
inline bool insideFootprint(glm::vec3 p, glm::vec3 centre, glm::vec3 size, float margin) {
  return std::abs(p.x - centre.x) < size.x * 0.5f + margin &&
         std::abs(p.z - centre.z) < size.z * 0.5f + margin;
}

}  // namespace tw::testing
