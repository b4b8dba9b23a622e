// Gathering a frame from the world: posed matrices, looks, shadows, labels and particles.
#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <optional>

#include "engine/anim/animator.h"
#include "engine/render/procedural_pose.h"
#include "engine/render/upright_figure.h"
#include "engine/visual/camera_view.h"
#include "engine/visual/material_library.h"
#include "engine/visual/world_label.h"
#include "engine/world/world.h"

namespace tw {

namespace {

template <class T>
const T* propertyAs(const MeshRenderer& r, const MaterialLibrary* library, const char* name) {
  const PropertyValue* v = r.findProperty(name, library);
  return v ? std::get_if<T>(v) : nullptr;
}

Color colorOr(const MeshRenderer& r, const MaterialLibrary* library, const char* name, Color fallback) {
  const Color* c = propertyAs<Color>(r, library, name);
  return c ? *c : fallback;
}

float floatOr(const MeshRenderer& r, const MaterialLibrary* library, const char* name, float fallback) {
  const float* f = propertyAs<float>(r, library, name);
  return f && std::isfinite(*f) ? *f : fallback;
}

glm::vec4 vec4Or(const MeshRenderer& r, const MaterialLibrary* library, const char* name,
                 glm::vec4 fallback) {
  const glm::vec4* v = propertyAs<glm::vec4>(r, library, name);
  return v ? *v : fallback;
}

void worldBox(const glm::mat4& m, const LocalBounds& b, glm::vec3& lo, glm::vec3& hi) {
  lo = glm::vec3(1e30f);
  hi = glm::vec3(-1e30f);
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y,
                           (i & 4) ? b.max.z : b.min.z);
    const glm::vec3 p(m * glm::vec4(corner, 1.0f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
}

glm::vec3 axisOf(const glm::mat4& m, int column, glm::vec3 fallback) {
  const glm::vec3 v(m[column]);
  const float length = glm::length(v);
  return length > 1e-6f ? v / length : fallback;
}

void growBounds(const GameObject& object, const glm::mat4& toRoot, LocalBounds& bounds, bool& any) {
  if (!object.activeInHierarchy()) return;
  for (const MeshRenderer* r : object.getComponents<MeshRenderer>()) {
    if (!r->isDrawn()) continue;
    glm::vec3 lo, hi;
    worldBox(toRoot, meshBounds(r->mesh), lo, hi);
    bounds.min = any ? glm::min(bounds.min, lo) : lo;
    bounds.max = any ? glm::max(bounds.max, hi) : hi;
    any = true;
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    const GameObject& child = *object.child(i);
    growBounds(child, toRoot * child.localMatrix(), bounds, any);
  }
}

}  // namespace

void DrawList::clear() {
  views.clear();
  items.clear();
  shadows.clear();
  labels.clear();
  particles.clear();
  time = 0;
  veil = {};
  overlayCovers.clear();
  shadowGroups = 0;
}

ShaderKind shaderKindOf(const MeshRenderer& renderer, const MaterialLibrary* library) {
  if (!library || renderer.material.empty()) return ShaderKind::Standard;
  const Material* m = library->find(renderer.material);
  if (!m) return ShaderKind::Standard;
  if (m->shader == "Ring") return ShaderKind::Ring;
  if (m->shader == "Water") return ShaderKind::Water;
  return ShaderKind::Standard;
}

int ringArcOf(const MeshRenderer& renderer, const MaterialLibrary* library) {
  // Whole degrees only: a real written under "_Arc1" is a content mistake the ring ignores.
  const int* arc = propertyAs<int>(renderer, library, "_Arc1");
  return arc ? std::clamp(*arc, 0, 360) : 0;
}

WaterLook waterLookOf(const MeshRenderer& r, const MaterialLibrary* library) {
  WaterLook w;
  w.waterColor = colorOr(r, library, "_WaterColor", r.drawnColor(library));
  w.borderColor = colorOr(r, library, "_BorderColor", w.borderColor);
  const glm::vec4 tiling = vec4Or(r, library, "_Tiling", {1, 1, 0, 0});
  const glm::vec4 distTiling = vec4Or(r, library, "_DistTiling", {1, 1, 0, 0});
  const glm::vec4 flow = vec4Or(r, library, "_MoveDirection", {0, 0, 0, 0});
  w.tiling = {tiling.x, tiling.y};
  w.distortionTiling = {distTiling.x, distTiling.y};
  w.flow = {flow.x, flow.z};
  w.hasWaterTexture = propertyAs<TextureName>(r, library, "_WaterTex") != nullptr;
  w.hasDistortionTexture = propertyAs<TextureName>(r, library, "_DistTex") != nullptr;
  w.textureVisibility = floatOr(r, library, "_TextureVisibility", w.textureVisibility);
  w.waterHeight = floatOr(r, library, "_WaterHeight", w.waterHeight);
  w.waterDeep = floatOr(r, library, "_WaterDeep", w.waterDeep);
  w.waterDepth = floatOr(r, library, "_WaterDepth", w.waterDepth);
  w.minAlpha = floatOr(r, library, "_WaterMinAlpha", w.minAlpha);
  w.borderWidth = floatOr(r, library, "_BorderWidth", w.borderWidth);
  return w;
}

LocalBounds subtreeBounds(const GameObject& object) {
  LocalBounds bounds;
  bool any = false;
  growBounds(object, glm::mat4(1.0f), bounds, any);
  return bounds;
}

namespace {

bool isPosedPart(const Animator& animator, const GameObject& child) {
  return std::find(animator.posedParts.begin(), animator.posedParts.end(), child.name()) !=
         animator.posedParts.end();
}

// What the pose moves, in the object's own axes: its named parts only when it names any.
LocalBounds posedBounds(const GameObject& object, const Animator& animator) {
  if (animator.posedParts.empty()) return subtreeBounds(object);
  LocalBounds bounds;
  bool any = false;
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    const GameObject& child = *object.child(i);
    if (isPosedPart(animator, child)) growBounds(child, child.localMatrix(), bounds, any);
  }
  return bounds;
}

// A child named as an arm or a leg turns about its own origin; any other child does not.
glm::mat4 limbSwingOf(const Animator& animator, const GameObject& child) {
  auto turn = [&](const std::vector<std::string>& limbs, bool arm) -> std::optional<glm::mat4> {
    const auto it = std::find(limbs.begin(), limbs.end(), child.name());
    if (it == limbs.end()) return std::nullopt;
    const bool left = it == limbs.begin();
    const float degrees = animatorLimbAngle(animator, arm, left);
    return glm::mat4_cast(glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)));
  };
  if (auto m = turn(animator.arms, true)) return *m;
  if (auto m = turn(animator.legs, false)) return *m;
  return glm::mat4(1.0f);
}

}  // namespace

namespace {

// The ellipse that the item's mesh box covers on the ground: from the second moment of the
// box's three half-axes projected onto the horizontal plane.
void footprint(const DrawItem& item, glm::vec2& u, glm::vec2& v) {
  const LocalBounds b = meshBounds(item.mesh);
  const glm::vec3 half = 0.5f * (b.max - b.min);
  float xx = 0, xz = 0, zz = 0;
  for (int axis = 0; axis < 3; ++axis) {
    const glm::vec3 a = glm::vec3(item.model[axis]) * half[axis];
    xx += a.x * a.x;
    xz += a.x * a.z;
    zz += a.z * a.z;
  }
  // Eigenvectors of [[xx, xz], [xz, zz]].
  const float mean = 0.5f * (xx + zz);
  const float spread = std::sqrt(std::max(0.0f, 0.25f * (xx - zz) * (xx - zz) + xz * xz));
  const float major = mean + spread, minor = std::max(0.0f, mean - spread);
  glm::vec2 dir =
      std::abs(xz) > 1e-9f ? glm::vec2(major - zz, xz) : (xx >= zz ? glm::vec2(1, 0) : glm::vec2(0, 1));
  dir = glm::normalize(dir);
  u = dir * std::sqrt(major);
  v = glm::vec2(-dir.y, dir.x) * std::sqrt(minor);
}

// How far above the surface a caster's bottom may be for it to count as standing on it.
constexpr float kRestingGap = 0.02f;
// A cylinder's base is a polygon of sixteen sides, whose edges come within 0.98 of its circle.
constexpr float kHiddenShare = 0.95f;

// True when the item is turned only about the vertical: its base lies flat on what it stands on.
bool standsUpright(const DrawItem& item) {
  constexpr float kTolerance = 1e-4f;
  const glm::vec3 x(item.model[0]), y(item.model[1]), z(item.model[2]);
  return std::abs(y.x) <= kTolerance * glm::length(y) && std::abs(y.z) <= kTolerance * glm::length(y) &&
         std::abs(x.y) <= kTolerance * glm::length(x) && std::abs(z.y) <= kTolerance * glm::length(z);
}

}  // namespace

bool hasVolume(const DrawItem& item) { return std::abs(glm::determinant(glm::mat3(item.model))) >= 1e-12f; }

namespace {

bool castsShadow(const DrawItem& item) {
  return item.castShadows && !item.transparent && item.mesh != MeshShape::Plane;
}

// One round caster standing for all the casting parts of each character.
std::vector<DrawItem> characterCasters(const std::vector<DrawItem>& items) {
  std::map<int, DrawItem> byGroup;
  for (const DrawItem& item : items) {
    if (item.shadowGroup < 0 || !castsShadow(item)) continue;
    auto [it, fresh] = byGroup.try_emplace(item.shadowGroup, item);
    DrawItem& whole = it->second;
    if (!fresh) {
      whole.boundsMin = glm::min(whole.boundsMin, item.boundsMin);
      whole.boundsMax = glm::max(whole.boundsMax, item.boundsMax);
    }
  }
  std::vector<DrawItem> out;
  for (auto& [group, whole] : byGroup) {
    // A ball as wide as the character's parts together: its footprint is their outline.
    whole.mesh = MeshShape::Sphere;
    const glm::vec3 centre = 0.5f * (whole.boundsMin + whole.boundsMax);
    whole.model = glm::scale(glm::translate(glm::mat4(1.0f), centre),
                             glm::max(whole.boundsMax - whole.boundsMin, glm::vec3(1e-3f)));
    out.push_back(whole);
  }
  return out;
}

// Whether `inner` lies wholly inside `outer` on the same surface.
bool liesInside(const ShadowDisc& inner, const ShadowDisc& outer) {
  if (std::abs(inner.centre.y - outer.centre.y) > 0.05f) return false;
  const float reach = std::max(glm::length(inner.axisU), glm::length(inner.axisV));
  const float room = std::min(glm::length(outer.axisU), glm::length(outer.axisV));
  const glm::vec2 apart(inner.centre.x - outer.centre.x, inner.centre.z - outer.centre.z);
  return glm::length(apart) + reach <= room;
}

}  // namespace

std::vector<ShadowDisc> blobShadows(const std::vector<DrawItem>& items) {
  std::vector<const DrawItem*> receivers;
  for (const DrawItem& item : items)
    if (!item.transparent && (item.mesh == MeshShape::Plane || item.mesh == MeshShape::Box))
      receivers.push_back(&item);

  const std::vector<DrawItem> characters = characterCasters(items);
  std::vector<const DrawItem*> casters;
  for (const DrawItem& item : items)
    if (item.shadowGroup < 0 && castsShadow(item)) casters.push_back(&item);
  for (const DrawItem& item : characters) casters.push_back(&item);

  std::vector<ShadowDisc> out;
  for (const DrawItem* casterItem : casters) {
    const DrawItem& caster = *casterItem;
    const glm::vec3 extent = caster.boundsMax - caster.boundsMin;
    const float footprintArea = std::max(extent.x, 1e-3f) * std::max(extent.z, 1e-3f);
    const glm::vec2 centre(0.5f * (caster.boundsMin.x + caster.boundsMax.x),
                           0.5f * (caster.boundsMin.z + caster.boundsMax.z));
    const float bottom = caster.boundsMin.y;
    const DrawItem* ground = nullptr;
    for (const DrawItem* r : receivers) {
      if (r == &caster) continue;
      const glm::vec3 size = r->boundsMax - r->boundsMin;
      // A head does not shadow the body it sits on: only surfaces well wider than the caster.
      if (size.x * size.z < 2.0f * footprintArea) continue;
      if (centre.x < r->boundsMin.x || centre.x > r->boundsMax.x || centre.y < r->boundsMin.z ||
          centre.y > r->boundsMax.z)
        continue;
      if (r->boundsMax.y > bottom + 0.05f) continue;
      if (!ground || r->boundsMax.y > ground->boundsMax.y) ground = r;
    }
    if (!ground) continue;
    const float height = std::max(0.0f, bottom - ground->boundsMax.y);
    const float fade = 1.0f - std::clamp(height / 4.0f, 0.0f, 1.0f);
    if (fade <= 0) continue;
    glm::vec2 u, v;
    footprint(caster, u, v);
    // A margin around the caster so it shows around it from above, softer with height; a rail
    // keeps its length and gets a thin strip, a crate a soft square-ish blob.
    const float margin = 0.1f + 0.3f * std::min(glm::length(u), glm::length(v)) + 0.25f * height;
    const float lu = glm::length(u) + margin, lv = glm::length(v) + margin;
    const glm::vec2 du = glm::length(u) > 1e-6f ? glm::normalize(u) : glm::vec2(1, 0);
    const glm::vec2 dv(-du.y, du.x);
    ShadowDisc disc;
    disc.centre = {centre.x, ground->boundsMax.y + 0.01f, centre.y};
    disc.axisU = glm::vec3(du.x, 0, du.y) * lu;
    disc.axisV = glm::vec3(dv.x, 0, dv.y) * lv;
    disc.strength = 0.5f * fade;
    if (standsUpright(caster) && height <= kRestingGap && hasVolume(caster) &&
        (caster.mesh == MeshShape::Box || caster.mesh == MeshShape::Cylinder)) {
      // The footprint ellipse lies inside the caster's base; a little less of it, so that the
      // rim of what is left out never shows past the base's edge.
      disc.hidden = {kHiddenShare * glm::length(u) / lu, kHiddenShare * glm::length(v) / lv};
    }
    out.push_back(disc);
  }
  // A building's parts each cast theirs; those lying inside a bigger one only darken its middle.
  std::vector<ShadowDisc> kept;
  for (std::size_t i = 0; i < out.size(); ++i) {
    bool inside = false;
    for (std::size_t j = 0; j < out.size() && !inside; ++j)
      inside = j != i && liesInside(out[i], out[j]) && !(j > i && liesInside(out[j], out[i]));
    if (!inside) kept.push_back(out[i]);
  }
  return kept;
}

void FrameGatherer::visit(const GameObject& object, const glm::mat4& parentMatrix,
                          const MaterialLibrary* library, DrawList& out, const glm::mat4& limbSwing,
                          int shadowGroup) const {
  if (!object.activeInHierarchy()) return;
  const int outerGroup = shadowGroup;
  glm::mat4 local = object.localMatrix() * limbSwing;
  const Animator* animator = object.getComponent<Animator>();
  const bool posed = animator && animator->enabled() && animatorNeedsPose(*animator);
  // With named parts the pose moves those children alone; otherwise the whole object.
  const bool partsOnly = posed && !animator->posedParts.empty();
  glm::mat4 pose(1.0f);
  if (posed) pose = animatorPose(*animator, posedBounds(object, *animator)).matrix();
  if (posed && !partsOnly) local = local * pose;
  glm::mat4 matrix = parentMatrix * local;
  // A person (an animator with limbs) stands upright on the screen wherever it is on it.
  if (animator && animator->enabled() && uprightView_ && (!animator->arms.empty() || !animator->legs.empty()))
    matrix = uprightOnScreen(glm::vec3(matrix[3]), *uprightView_) * matrix;
  // A character is an animated object: its parts (its named parts alone, when it names them)
  // cast one blob.
  if (animator && animator->enabled()) shadowGroup = out.shadowGroups++;
  const bool ownPartsOnly = animator && animator->enabled() && !animator->posedParts.empty();

  for (const MeshRenderer* r : object.getComponents<MeshRenderer>()) {
    if (!r->isDrawn()) continue;
    DrawItem item;
    item.mesh = r->mesh;
    item.model = matrix;
    item.color = r->drawnColor(library);
    item.emission = colorOr(*r, library, kEmissionProperty, {0, 0, 0, 1});
    item.shader = shaderKindOf(*r, library);
    if (item.shader == ShaderKind::Ring) item.arcDegrees = ringArcOf(*r, library);
    if (item.shader == ShaderKind::Water) item.water = waterLookOf(*r, library);
    item.castShadows = r->castShadows;
    item.transparent = item.shader != ShaderKind::Standard || item.color.a < 0.999f;
    worldBox(matrix, meshBounds(r->mesh), item.boundsMin, item.boundsMax);
    item.shadowGroup = ownPartsOnly ? outerGroup : shadowGroup;
    out.items.push_back(item);
  }
  for (const WorldLabel* label : object.getComponents<WorldLabel>()) {
    if (!label->enabled() || label->text.empty()) continue;
    LabelItem l;
    l.text = label->text;
    l.position = glm::vec3(matrix[3]);
    l.lineHeight = label->size * std::abs(glm::length(glm::vec3(matrix[1])));
    l.color = label->color;
    l.faceCamera = label->faceCamera;
    l.right = axisOf(matrix, 0, {1, 0, 0});
    l.up = axisOf(matrix, 1, {0, 1, 0});
    l.forward = axisOf(matrix, 2, {0, 0, 1});
    out.labels.push_back(std::move(l));
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    const GameObject& child = *object.child(i);
    const glm::mat4 parent = partsOnly && isPosedPart(*animator, child) ? matrix * pose : matrix;
    const int childGroup = ownPartsOnly && !isPosedPart(*animator, child) ? outerGroup : shadowGroup;
    visit(child, parent, library, out, posed ? limbSwingOf(*animator, child) : glm::mat4(1.0f), childGroup);
  }
}

void FrameGatherer::gather(const World& world, glm::vec2 viewport, double deltaSeconds, DrawList& out) {
  out.clear();
  out.time = world.time().time;
  const float aspect = viewport.y > 0 ? viewport.x / viewport.y : 16.0f / 9.0f;
  for (const CameraView* camera : camerasInDrawOrder(world))
    out.views.push_back(cameraSetup(*camera, aspect));
  if (out.views.empty()) out.views.push_back(defaultViewSetup(aspect));
  uprightView_ = out.views.front();

  const MaterialLibrary* library = world.service<MaterialLibrary>();
  for (std::size_t i = 0; i < world.rootCount(); ++i) visit(world.root(i), glm::mat4(1.0f), library, out);
  out.shadows = blobShadows(out.items);
  particles_.update(world, deltaSeconds, out.particles);
}

}  // namespace tw
