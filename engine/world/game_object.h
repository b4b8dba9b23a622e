// Objects: the nodes of a scene tree. Each has a name, a tag, its own active flag, a transform
// relative to its parent, components, and children it owns.
//
// An object is active in the hierarchy when it and all its parents are active. Objects are made
// and destroyed through the World; a GameObject never outlives its world.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/world/component.h"
#include "engine/world/lifetime.h"

namespace tw {

class World;

class GameObject : public Lifetime {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  World& world() const { return *world_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  // 0 for an object loaded or made; for the root of a copy, its number among the copies of
  // its name (engine/world/object_path.h). Names stay as they are; this only tells copies apart.
  std::int64_t copyNumber() const { return copyNumber_; }

  // Destruction has been asked for and happens at the end of the frame.
  bool destroyPending() const { return destroyPending_; }

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  // Moves this object under `parent` (null: to the scene root). With `keepWorldTransform` the
  // object stays where it is in the world; otherwise its local values are kept.
  void setParent(GameObject* parent, bool keepWorldTransform = true);
  std::size_t childCount() const { return children_.size(); }
  GameObject* child(std::size_t index) const;
  // A direct child by name, or a descendant by a path of names ("Body/Head"); null if none.
  GameObject* findChild(std::string_view nameOrPath) const;
  bool isChildOf(const GameObject& ancestor) const;
  // Names from the scene root, "Root/Child/Grandchild".
  std::string path() const;

  // Components.
  template <class T, class... Args>
  T& addComponent(Args&&... args);
  template <class T>
  T* getComponent() const;
  // On this object or a descendant (depth first, this object first). Inactive descendants are
  // skipped unless `includeInactive`.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  // On this object or the nearest parent that has one.
  template <class T>
  T* getComponentInParent() const;
  template <class T>
  std::vector<T*> getComponents() const;
  std::size_t componentCount() const { return components_.size(); }
  Component& componentAt(std::size_t index) const { return *components_[index]; }
  Component& addComponent(std::unique_ptr<Component> component);
  // Adds a child to a tree that is still being built (by the scene loader or a copy) and is
  // not yet part of the world.
  GameObject& buildChild(std::unique_ptr<GameObject> child);

  // Transform. Rotations are quaternions; euler helpers take degrees.
  glm::vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(glm::vec3 p) {
    localPosition_ = p;
    touchPose();
  }
  glm::quat localRotation() const { return localRotation_; }
  void setLocalRotation(glm::quat r) {
    localRotation_ = r;
    touchPose();
  }
  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(glm::vec3 degrees);
  glm::vec3 localScale() const { return localScale_; }
  void setLocalScale(glm::vec3 s) {
    localScale_ = s;
    touchPose();
  }

  glm::vec3 position() const;
  void setPosition(glm::vec3 worldPosition);
  glm::quat rotation() const;
  void setRotation(glm::quat worldRotation);
  glm::vec3 eulerAngles() const;
  void setEulerAngles(glm::vec3 degrees);
  glm::vec3 lossyScale() const;

  glm::mat4 localMatrix() const;
  glm::mat4 localToWorld() const;
  glm::mat4 worldToLocal() const;
  glm::vec3 transformPoint(glm::vec3 local) const;
  glm::vec3 inverseTransformPoint(glm::vec3 world) const;
  glm::vec3 transformDirection(glm::vec3 local) const;

  glm::vec3 forward() const;  // +Z
  glm::vec3 right() const;    // +X
  glm::vec3 up() const;       // +Y
  // Turns the object so its forward axis points at `worldPoint` (up stays world up).
  void lookAt(glm::vec3 worldPoint);
  void rotate(glm::vec3 eulerDegrees);

  // The world's pose clock (World::poseClock) at the last write that can have moved this object
  // and what it holds: to its own transform, or a new parent. A pose kept since a clock reading
  // later than the stamps of the object and of all its parents is still the object's pose.
  std::uint64_t poseStamp() const { return poseStamp_; }

 private:
  friend class World;

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // kept current by the world
  bool live_ = false;               // part of the world (not a tree being built)
  bool destroyPending_ = false;
  bool persistent_ = false;  // survives scene changes (roots only)
  std::int64_t copyNumber_ = 0;
  GameObject* parent_ = nullptr;
  // Only the written object is stamped, not what it holds: agents move every frame and carry
  // a dozen objects each, while a reader walks up the few parents it has. Beside the parent and
  // the destroy flag, so that such a walk finds all three within a few bytes.
  std::uint64_t poseStamp_ = 0;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  const std::uint64_t* poseClock_;

  void touchPose() { poseStamp_ = *poseClock_; }
};

template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *component;
  addComponent(std::move(component));
  return ref;
}

template <class T>
T* GameObject::getComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = getComponent<T>()) return t;
  for (const auto& child : children_)
    if (T* t = child->getComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* t : getComponents<T>()) out.push_back(t);
  for (const auto& child : children_)
    for (T* t : child->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (T* t = o->getComponent<T>()) return t;
  return nullptr;
}

}  // namespace tw
