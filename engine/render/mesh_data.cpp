// Generating the built-in meshes.
#include "engine/render/mesh_data.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

constexpr float kPi = 3.14159265358979f;

// How finely a round mesh is cut: segments around the vertical axis, rings from pole to pole of
// a sphere (even, so that a capsule's halves get as many). 16 by 10 at most.
struct Detail {
  int segments = kRoundSegments;
  int rings = 10;
};

Detail detailFor(int segments) {
  if (segments >= kRoundSegments) return {};
  segments = std::max(segments, 3);  // fewer would not enclose anything
  // Rings in the same proportion, rounded up to even.
  const int rings = (segments * 10 + kRoundSegments - 1) / kRoundSegments;
  return {segments, rings + rings % 2};
}

void addQuad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  for (glm::vec3 p : {a, b, c, d}) m.vertices.push_back({p, normal});
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

MeshData box() {
  MeshData m;
  const float h = 0.5f;
  // Each face: four corners counter-clockwise seen from outside.
  addQuad(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
  addQuad(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});
  addQuad(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
  addQuad(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});
  addQuad(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});
  addQuad(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
  return m;
}

// A surface of revolution about +Y from a profile of (radius, height, normal radius, normal
// height) points running from the bottom to the top.
struct ProfilePoint {
  float radius, y, normalRadius, normalY;
};

void addRevolution(MeshData& m, const std::vector<ProfilePoint>& profile, int segments = kRoundSegments) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  for (const ProfilePoint& p : profile) {
    for (int s = 0; s <= segments; ++s) {
      const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float c = std::cos(a), sn = std::sin(a);
      glm::vec3 n(p.normalRadius * c, p.normalY, p.normalRadius * sn);
      const float len = glm::length(n);
      n = len > 0 ? n / len : glm::vec3(0, 1, 0);
      m.vertices.push_back({{p.radius * c, p.y, p.radius * sn}, n});
    }
  }
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (std::uint32_t r = 0; r + 1 < profile.size(); ++r) {
    // At a pole a row's points all coincide and half of each quad has no area: left out.
    const bool bottomPole = std::abs(profile[r].radius) < 1e-5f;
    const bool topPole = std::abs(profile[r + 1].radius) < 1e-5f;
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      const std::uint32_t a = base + r * row + s, b = a + 1, c = a + row, d = c + 1;
      // Angle grows from +X towards +Z: seen from outside, (a, c, d) and (a, d, b) wind
      // counter-clockwise with y up.
      if (!topPole)
        for (std::uint32_t i : {a, c, d}) m.indices.push_back(i);
      if (!bottomPole)
        for (std::uint32_t i : {a, d, b}) m.indices.push_back(i);
    }
  }
}

// A flat disc at height y facing up (+1) or down (-1).
void addDisc(MeshData& m, float y, float radius, float facing) {
  const auto centre = static_cast<std::uint32_t>(m.vertices.size());
  const glm::vec3 n(0, facing, 0);
  m.vertices.push_back({{0, y, 0}, n});
  for (int s = 0; s <= kRoundSegments; ++s) {
    const float a = 2 * kPi * static_cast<float>(s) / kRoundSegments;
    m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)}, n});
  }
  for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(kRoundSegments); ++s) {
    const std::uint32_t a = centre + 1 + s, b = a + 1;
    if (facing > 0) {
      for (std::uint32_t i : {centre, b, a}) m.indices.push_back(i);
    } else {
      for (std::uint32_t i : {centre, a, b}) m.indices.push_back(i);
    }
  }
}

// Rings of a hemisphere of radius r centred at height y, from its equator to the pole (up) or
// from the pole to the equator (down).
std::vector<ProfilePoint> hemisphere(float y, float r, bool up, int rings) {
  std::vector<ProfilePoint> out;
  for (int i = 0; i <= rings; ++i) {
    const float t = up ? static_cast<float>(i) / rings : static_cast<float>(rings - i) / rings;
    const float a = t * kPi / 2;  // 0 at the equator
    const float sign = up ? 1.0f : -1.0f;
    out.push_back({r * std::cos(a), y + sign * r * std::sin(a), std::cos(a), sign * std::sin(a)});
  }
  return out;
}

MeshData sphere(Detail d) {
  MeshData m;
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= d.rings; ++i) {
    const float a = -kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(d.rings);
    profile.push_back({0.5f * std::cos(a), 0.5f * std::sin(a), std::cos(a), std::sin(a)});
  }
  addRevolution(m, profile, d.segments);
  return m;
}

MeshData capsule(Detail d) {
  MeshData m;
  std::vector<ProfilePoint> profile = hemisphere(-0.5f, 0.5f, false, d.rings / 2);
  for (const ProfilePoint& p : hemisphere(0.5f, 0.5f, true, d.rings / 2)) profile.push_back(p);
  addRevolution(m, profile, d.segments);
  return m;
}

MeshData cylinder() {
  MeshData m;
  addRevolution(m, {{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}});
  addDisc(m, 1, 0.5f, 1);
  addDisc(m, -1, 0.5f, -1);
  return m;
}

MeshData cone() {
  MeshData m;
  // The side's normal leans up by the slope: 1 across, 1 tall.
  addRevolution(m, {{0.5f, -0.5f, 1, 0.5f}, {0.0f, 0.5f, 1, 0.5f}});
  addDisc(m, -0.5f, 0.5f, -1);
  return m;
}

MeshData plane() {
  MeshData m;
  const float h = 5;
  addQuad(m, {-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {0, 1, 0});
  return m;
}

}  // namespace

MeshData buildMesh(MeshShape shape, int roundSegments) {
  switch (shape) {
    case MeshShape::Box:
      return box();
    case MeshShape::Sphere:
      return sphere(detailFor(roundSegments));
    case MeshShape::Capsule:
      return capsule(detailFor(roundSegments));
    case MeshShape::Cylinder:
      return cylinder();
    case MeshShape::Plane:
      return plane();
    case MeshShape::Cone:
      return cone();
  }
  return box();
}

int roundSegmentsFor(float radiusPixels) {
  constexpr float kMostStray = 0.5f;  // pixels
  for (const int n : kCoarserRoundSegments)
    if (radiusPixels * (1.0f - std::cos(kPi / static_cast<float>(n))) <= kMostStray) return n;
  return kRoundSegments;
}

LocalBounds meshBounds(MeshShape shape) {
  switch (shape) {
    case MeshShape::Capsule:
    case MeshShape::Cylinder:
      return {{-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}};
    case MeshShape::Plane:
      return {{-5, 0, -5}, {5, 0, 5}};
    case MeshShape::Box:
    case MeshShape::Sphere:
    case MeshShape::Cone:
      break;
  }
  return {glm::vec3(-0.5f), glm::vec3(0.5f)};
}

}  // namespace tw
