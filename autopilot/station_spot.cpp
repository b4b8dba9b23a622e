// A station volume's footprint on the floor.
#include "autopilot/station_spot.h"

#include <cmath>
#include <variant>

#include "engine/physics/collider.h"
#include "engine/world/game_object.h"

namespace tw {

namespace {

glm::vec3 flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

// An axis that points straight up flattens to zero length; the fallback keeps the division from
// yielding NaN.
glm::vec3 unitOr(glm::vec3 v, glm::vec3 fallback) {
  const float length = glm::length(v);
  return length > 1e-6f ? v / length : fallback;
}

}  // namespace

Spot::Spot(GameObject* volume) : volume_(volume) {}

bool Spot::usable() const {
  const GameObject* v = volume_.get();
  return v && v->activeInHierarchy() && !v->destroyPending();
}

// Computed afresh on each call, so it follows a volume that moves. Without a collider the default
// one-unit square stays, centred on the object.
Spot::Footprint Spot::footprint() const {
  Footprint f;
  const GameObject* v = volume_.get();
  if (!v) return f;
  f.center = v->position();
  const Collider* collider = v->getComponent<Collider>();
  if (!collider) return f;
  const Shape shape = collider->worldShape();
  if (const Box* box = std::get_if<Box>(&shape)) {
    f.center = {box->center.x, v->position().y, box->center.z};
    // The footprint spans the box's two most horizontal axes.
    int up = 0;
    for (int i = 1; i < 3; ++i)
      if (std::abs(box->axes[i].y) > std::abs(box->axes[up].y)) up = i;
    // The other two axes, in index order: up = 1 gives a = 0 and b = 2, up = 2 gives 0 and 1.
    // Extents must be read with the same indices.
    const int a = up == 0 ? 1 : 0, b = up == 2 ? 1 : 2;
    f.axisX = unitOr(flat(box->axes[a]), {1, 0, 0});
    f.axisZ = unitOr(flat(box->axes[b]), {0, 0, 1});
    f.halfX = box->halfExtents[a];
    f.halfZ = box->halfExtents[b];
  } else if (const Sphere* sphere = std::get_if<Sphere>(&shape)) {
    f.center = {sphere->center.x, v->position().y, sphere->center.z};
    // With radius 2 the half side is 1.4 and a corner lies about 1.98 from the centre, just
    // inside.
    f.halfX = f.halfZ = sphere->radius * 0.7f;  // the square inside the circle
  } else if (const Capsule* capsule = std::get_if<Capsule>(&shape)) {
    const glm::vec3 mid = (capsule->a + capsule->b) * 0.5f;
    f.center = {mid.x, v->position().y, mid.z};
    f.halfX = f.halfZ = capsule->radius * 0.7f;
  }
  return f;
}

glm::vec3 Spot::standPoint() const { return footprint().center; }

// Measures along the footprint's own axes, so a turned box is judged by its turned sides. Height
// is ignored; with halfX 0.5 and margin 0.2, a point 0.7 along axisX is about the limit.
bool Spot::covers(glm::vec3 point, float margin) const {
  const Footprint f = footprint();
  const glm::vec3 d = flat(point - f.center);
  return std::abs(glm::dot(d, f.axisX)) <= f.halfX + margin &&
         std::abs(glm::dot(d, f.axisZ)) <= f.halfZ + margin;
}

// Sides come in fixed order, not by distance; `SpotWays::stepOffPoint` sorts them and checks each
// one.
std::vector<glm::vec3> Spot::pointsAround(float margin) const {
  const Footprint f = footprint();
  return {f.center + f.axisX * (f.halfX + margin), f.center - f.axisX * (f.halfX + margin),
          f.center + f.axisZ * (f.halfZ + margin), f.center - f.axisZ * (f.halfZ + margin)};
}

}  // namespace tw
