// Per-kind particle motion: bills burst up and fall, bubbles rise and wobble, leaves drift down,
// cloud puffs swell and fade.
#include "engine/render/particle_visuals.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/visual/particle_effect.h"
#include "engine/world/world.h"

namespace tw {

namespace {

// Turns the live count of each ParticleEffect into quads to draw. Each update matches the world's
// effects to records kept from earlier calls, ages their particles, trims or refills each queue to
// the model's count, and appends one quad per particle left. The random draws happen once, in
// spawn. After that quadOf works out place, size and colour directly from the age, so nothing is
// integrated step by step. Both functions switch on the same shape and have to agree on what
// velocity, spin and hue mean for it.
constexpr float kPi = 3.14159265358979f;

// A repeatable value in [0, 1) for the n-th draw of a particle: the same effect shows the same
// burst each run, which keeps screenshots comparable.
float hash01(std::uint32_t n, std::uint32_t salt) {
  // The salt separates the draws of one particle, so its heading and its speed do not move
  // together. Unsigned products wrap, which the mixing relies on.
  std::uint32_t x = n * 0x9E3779B1u ^ (salt * 0x85EBCA77u + 0x165667B1u);
  x ^= x >> 15;
  x *= 0x2C1B3C6Du;
  x ^= x >> 12;
  x *= 0x297A2D39u;
  x ^= x >> 15;
  // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and rounding
  // cannot reach 1.
  return static_cast<float>(x >> 8) / 16777216.0f;
}

float between(float lo, float hi, float u) { return lo + (hi - lo) * u; }

ParticleShape shapeOf(const std::string& kind) {
  if (kind == "money") return ParticleShape::Bill;
  if (kind == "bubbles") return ParticleShape::Bubble;
  if (kind == "leaves") return ParticleShape::Leaf;
  if (kind == "clouds") return ParticleShape::Puff;
  return ParticleShape::Dot;
}

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

ParticleVisuals::Particle ParticleVisuals::spawn(const ParticleEffect& effect, Tracked& tracked) const {
  // The counter lives in the effect's record: every newly tracked effect starts at 0 and repeats
  // the same sequence.
  const std::uint32_t n = tracked.spawned++;
  const float u[6] = {hash01(n, 1), hash01(n, 2), hash01(n, 3), hash01(n, 4), hash01(n, 5), hash01(n, 6)};
  const glm::vec3 at = effect.gameObject().position();
  const glm::vec3 scale = glm::abs(effect.gameObject().lossyScale());
  // The largest axis sizes the particle; the floor keeps an effect scaled to zero from producing
  // empty quads.
  const float size = std::max({scale.x, scale.y, scale.z, 0.01f});
  const float heading = 2 * kPi * u[0];
  const glm::vec2 around(std::cos(heading), std::sin(heading));
  Particle p{at, glm::vec3(0.0f), 0.0f, between(-3, 3, u[3]), size, u[4]};
  switch (shapeOf(effect.kind)) {
    case ParticleShape::Bill: {
      const float out = between(0.5f, 1.8f, u[1]);
      p.velocity = {around.x * out, between(3.0f, 5.0f, u[2]), around.y * out};
      break;
    }
    case ParticleShape::Bubble:
      p.origin += glm::vec3(around.x, 0, around.y) * (0.4f * u[1] * size);
      p.velocity = {0, between(0.5f, 1.1f, u[2]), 0};
      break;
    case ParticleShape::Leaf:
      p.origin += glm::vec3(around.x * u[1], between(0.5f, 1.5f, u[5]), around.y * u[1]) * size;
      p.velocity = {around.x * 0.2f, -between(0.4f, 0.8f, u[2]), around.y * 0.2f};
      break;
    case ParticleShape::Puff:
      p.origin += glm::vec3(around.x, 0.2f * u[5], around.y) * (0.3f * u[1] * size);
      p.velocity = glm::vec3(around.x, 1.5f, around.y) * between(0.3f, 0.8f, u[2]);
      break;
    case ParticleShape::Dot:
      p.velocity = glm::vec3(around.x, 2.0f, around.y) * between(0.3f, 1.0f, u[2]);
      break;
  }
  return p;
}

ParticleQuad ParticleVisuals::quadOf(const ParticleEffect& effect, const Particle& p) {
  const float life = std::max(effect.lifetime, 1e-3f);
  const float k = std::clamp(p.age / life, 0.0f, 1.0f);  // 0 born .. 1 gone
  // Squaring holds the colour early on: at half the lifetime the fade is still 0.75.
  const float fade = 1 - k * k;
  const float t = p.age;
  ParticleQuad q;
  q.shape = shapeOf(effect.kind);
  q.angle = p.spin * t;
  switch (q.shape) {
    case ParticleShape::Bill:
      // 4.9 is half of gravity's 9.8: a bill launched upwards at 4 peaks after about 0.41 seconds,
      // some 0.82 above its origin.
      q.centre = p.origin + p.velocity * t + glm::vec3(0, -4.9f * t * t, 0);
      q.size = glm::vec2(0.34f, 0.17f) * p.scale;
      q.color = times({0.36f, 0.78f, 0.36f, fade}, effect.color);
      break;
    case ParticleShape::Bubble:
      // Hue doubles as a phase, so bubbles born together do not wobble in step.
      q.centre = p.origin + p.velocity * t +
                 glm::vec3(0.08f * std::sin(6 * t + 6 * p.hue), 0, 0.08f * std::cos(5 * t + 4 * p.hue));
      q.size = glm::vec2(between(0.12f, 0.24f, p.hue) * (0.7f + 0.3f * k)) * p.scale;
      q.color = times({0.85f, 0.95f, 1.0f, 0.85f * fade}, effect.color);
      break;
    case ParticleShape::Leaf: {
      const float sway = 0.35f * std::sin(2.2f * t + 6 * p.hue);
      q.centre = p.origin + p.velocity * t + glm::vec3(sway, 0, 0.5f * sway);
      q.size = glm::vec2(0.2f, 0.12f) * p.scale;
      // From green to autumn orange by the particle's own hue.
      q.color = times({between(0.35f, 0.95f, p.hue), between(0.7f, 0.55f, p.hue), 0.15f, fade}, effect.color);
      // Replaces the steady turn set above: a leaf rocks with its sway, and spin is only a fixed
      // tilt in radians.
      q.angle = 2.5f * sway + p.spin;
      break;
    }
    case ParticleShape::Puff:
      q.centre = p.origin + p.velocity * t;
      // Grows from 0.6 to 1.8 times its base size over its life.
      q.size = glm::vec2(between(0.5f, 0.8f, p.hue) * (0.6f + 1.2f * k)) * p.scale;
      q.color = times({1, 1, 1, 0.8f * (1 - k)}, effect.color);
      break;
    case ParticleShape::Dot:
      q.centre = p.origin + p.velocity * t;
      q.size = glm::vec2(0.12f) * p.scale;
      q.color = times({1, 1, 1, fade}, effect.color);
      break;
  }
  return q;
}

void ParticleVisuals::update(const World& world, double deltaSeconds, std::vector<ParticleQuad>& out) {
  const float dt = static_cast<float>(std::max(0.0, deltaSeconds));
  // Marks are cleared first, so a record still unmarked after the loop belongs to an effect the
  // world no longer lists.
  for (Tracked& t : effects_) t.seen = false;
  for (ParticleEffect* effect : world.findObjectsOfType<ParticleEffect>()) {
    auto it = std::find_if(effects_.begin(), effects_.end(),
                           [&](const Tracked& t) { return t.effect.get() == effect; });
    if (it == effects_.end()) {
      effects_.push_back(Tracked{effect, {}, 0, false});
      // push_back may have moved the records, so the iterator is taken afresh.
      it = effects_.end() - 1;
    }
    Tracked& tracked = *it;
    tracked.seen = true;
    const float life = std::max(effect->lifetime, 1e-3f);
    // Ageing comes before spawning, so a new particle is first drawn at age 0. All ages grow
    // equally and new ones join at the back, which keeps the oldest at the front.
    for (Particle& p : tracked.particles) p.age += dt;
    // Aged like the model's own batches, so both let the same particles go in the same frame.
    while (!tracked.particles.empty() && tracked.particles.front().age + 1e-6f >= life)
      tracked.particles.pop_front();
    const auto live = static_cast<std::size_t>(std::max(0, effect->liveCount()));
    while (tracked.particles.size() > live) tracked.particles.pop_front();
    while (tracked.particles.size() < live) tracked.particles.push_back(spawn(*effect, tracked));
    for (const Particle& p : tracked.particles) out.push_back(quadOf(*effect, p));
  }
  // Effects that are gone or hidden (a hidden effect is cleared by the model) are forgotten.
  std::erase_if(effects_, [](const Tracked& t) { return !t.seen || !t.effect; });
}

}  // namespace tw
