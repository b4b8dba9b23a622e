// The particles the renderer draws for each ParticleEffect. The model only counts live
// particles; this gives each one a place, a size and a colour by the effect's kind, and keeps as
// many as the model says are alive: new ones appear at the effect when the count grows, the
// oldest go when it shrinks. Motion runs on the world's scaled time, so a paused game freezes
// them. Depends on engine/visual and engine/world.
#pragma once

#include <cstdint>
#include <deque>
#include <glm/glm.hpp>
#include <vector>

#include "engine/reflect/color.h"
#include "engine/world/lifetime.h"

namespace tw {

class ParticleEffect;
class World;

enum class ParticleShape { Bill, Bubble, Leaf, Puff, Dot };

struct ParticleQuad {
  glm::vec3 centre{0.0f};
  glm::vec2 size{0.1f};  // world units, width and height
  float angle = 0;       // radians, turned in the screen plane
  Color color;
  ParticleShape shape = ParticleShape::Dot;
};

class ParticleVisuals {
 public:
  // Brings every effect of the world up to date by `deltaSeconds` of scaled time and appends
  // the quads to draw.
  void update(const World& world, double deltaSeconds, std::vector<ParticleQuad>& out);
  std::size_t trackedEffects() const { return effects_.size(); }

 private:
  struct Particle {
    glm::vec3 origin;
    glm::vec3 velocity;
    float age;
    float spin;
    float scale;
    float hue;
  };
  struct Tracked {
    Ref<ParticleEffect> effect;
    std::deque<Particle> particles;
    std::uint32_t spawned = 0;
    bool seen = false;
  };

  Particle spawn(const ParticleEffect& effect, Tracked& tracked) const;
  static ParticleQuad quadOf(const ParticleEffect& effect, const Particle& p);

  std::vector<Tracked> effects_;
};

}  // namespace tw
