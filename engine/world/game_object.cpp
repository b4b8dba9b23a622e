// Objects: hierarchy, lookup and transform arithmetic.
#include "engine/world/game_object.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/world/world.h"

namespace tw {

// Keeps a tree of objects whose transforms are stored relative to their parents, and works out
// world values on demand by walking up the tree. World-space setters convert into the parent's
// space and end in the local setters, which stamp the pose from the clock borrowed here from the
// world. Activity changes reach the world only once the object is live; before that, only the
// object's own fields change.
GameObject::GameObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), poseClock_(&world.poseClock_) {}

GameObject::~GameObject() = default;

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (!live_) return;
  // Traced before the hooks run, so the show comes before what it sets off.
  if (EventTrace* trace = world_->trace())
    trace->record(*world_, active ? "show" : "hide", this,
                  {{"activeInHierarchy", active && (!parent_ || parent_->activeInHierarchy_)}});
  world_->refreshActivity(*this);
}

void GameObject::setParent(GameObject* parent, bool keepWorldTransform) {
  if (parent == parent_) return;
  for (const GameObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Taken before detaching, since all three are computed through the current parent.
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  const glm::vec3 worldScale = lossyScale();
  auto self = world_->detach(*this);
  world_->attach(std::move(self), parent);
  if (keepWorldTransform) {
    setPosition(worldPos);
    setRotation(worldRot);
    const glm::vec3 parentScale = parent ? parent->lossyScale() : glm::vec3(1.0f);
    // Undoes the new parent's scale per axis: a world scale of 6 under a parent scale of 2 becomes
    // a local 3. An axis where the parent has 0 takes the world scale, avoiding a division by
    // zero.
    localScale_ = glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                            parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                            parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
    touchPose();
  }
  // The new parent may be inactive where the old one was active, or the reverse.
  if (live_) world_->refreshActivity(*this);
}

GameObject* GameObject::child(std::size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

// Goes down one name per round: "Body/Head" finds "Body" among the direct children, then "Head"
// among that one's. Among siblings of the same name the first wins, and an empty path gives null.
GameObject* GameObject::findChild(std::string_view nameOrPath) const {
  const GameObject* current = this;
  while (!nameOrPath.empty()) {
    const auto slash = nameOrPath.find('/');
    const std::string_view head = nameOrPath.substr(0, slash);
    const GameObject* next = nullptr;
    for (const auto& c : current->children_)
      if (c->name_ == head) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    current = next;
    nameOrPath = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
  }
  return current == this ? nullptr : const_cast<GameObject*>(current);
}

bool GameObject::isChildOf(const GameObject& ancestor) const {
  for (const GameObject* p = parent_; p; p = p->parent_)
    if (p == &ancestor) return true;
  return false;
}

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

Component& GameObject::addComponent(std::unique_ptr<Component> component) {
  // Set before the world is told, so hooks that run on enabling can already reach their object.
  component->object_ = this;
  Component& ref = *component;
  components_.push_back(std::move(component));
  if (live_ && activeInHierarchy_) world_->enableComponent(ref);
  return ref;
}

GameObject& GameObject::buildChild(std::unique_ptr<GameObject> child) {
  GameObject& ref = *child;
  child->parent_ = this;
  children_.push_back(std::move(child));
  return ref;
}

glm::vec3 GameObject::localEulerAngles() const { return glm::degrees(glm::eulerAngles(localRotation_)); }

void GameObject::setLocalEulerAngles(glm::vec3 degrees) {
  setLocalRotation(glm::quat(glm::radians(degrees)));
}

// A point is scaled first, then rotated, then moved: with scale 2, no rotation and position (1, 0,
// 0), the local point (1, 0, 0) lands at (3, 0, 0).
glm::mat4 GameObject::localMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
  m *= glm::toMat4(localRotation_);
  return glm::scale(m, localScale_);
}

glm::mat4 GameObject::localToWorld() const {
  return parent_ ? parent_->localToWorld() * localMatrix() : localMatrix();
}

glm::mat4 GameObject::worldToLocal() const { return glm::inverse(localToWorld()); }

glm::vec3 GameObject::position() const {
  // The object's own rotation and scale play no part in where its origin lies.
  return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void GameObject::setPosition(glm::vec3 worldPosition) {
  setLocalPosition(parent_ ? parent_->inverseTransformPoint(worldPosition) : worldPosition);
}

glm::quat GameObject::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void GameObject::setRotation(glm::quat worldRotation) {
  // World rotation is parent times local, so the parent's is undone from the left: to face 120
  // degrees about Y under a parent at 90, the local turn is 30.
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * worldRotation : worldRotation);
}

glm::vec3 GameObject::eulerAngles() const { return glm::degrees(glm::eulerAngles(rotation())); }

void GameObject::setEulerAngles(glm::vec3 degrees) { setRotation(glm::quat(glm::radians(degrees))); }

// Multiplies scales per axis up the tree and ignores rotations, so it is not the full matrix's
// effect when a rotated child sits under an unevenly scaled parent.
glm::vec3 GameObject::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::vec3 GameObject::transformPoint(glm::vec3 local) const {
  return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 GameObject::inverseTransformPoint(glm::vec3 world) const {
  return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

// Uses rotation alone, so neither position nor scale changes the vector's length.
glm::vec3 GameObject::transformDirection(glm::vec3 local) const { return rotation() * local; }

glm::vec3 GameObject::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 GameObject::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 GameObject::up() const { return rotation() * glm::vec3(0, 1, 0); }

void GameObject::lookAt(glm::vec3 worldPoint) {
  const glm::vec3 dir = worldPoint - position();
  // A point within about a millionth of a unit gives no usable direction to normalize, so the
  // rotation stays.
  if (glm::dot(dir, dir) < 1e-12f) return;
  // The left-handed form turns +Z towards the point, matching forward().
  setRotation(glm::quatLookAtLH(glm::normalize(dir), glm::vec3(0, 1, 0)));
}

void GameObject::rotate(glm::vec3 eulerDegrees) {
  // Multiplied on the right, so the turn is about the object's own axes, not its parent's.
  setLocalRotation(localRotation_ * glm::quat(glm::radians(eulerDegrees)));
}

}  // namespace tw
