// The world: the scene tree, the frame loop and the engine services of one game.
//
// One world per game (and per test). It owns every object; it runs the lifecycle hooks, the
// physics steps, the sequences and the services in the order documented in
// docs/architecture.md ("The frame").
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/platform/clock.h"
#include "engine/platform/random.h"
#include "engine/world/event_trace.h"
#include "engine/world/frame_time.h"
#include "engine/world/game_object.h"
#include "engine/world/scheduler.h"
#include "engine/world/world_service.h"

namespace tw {

class PrefStore;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- Objects ---------------------------------------------------------------------------
  // A new empty object, active, at the origin of its parent (the scene root when null).
  GameObject& createObject(std::string name, GameObject* parent = nullptr);
  // Copies `original` with its whole subtree, components and field values. References that
  // point inside the copied subtree are remapped to the copies; others stay. The copy keeps the
  // original's local transform, under `parent` (the scene root when null).
  GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);
  // The same, placed at a world position and rotation.
  GameObject& instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                          GameObject* parent = nullptr);
  // Destroys at the end of the frame, or after `delaySeconds` of scaled time.
  void destroy(GameObject& object, double delaySeconds = 0);
  void destroy(Component& component, double delaySeconds = 0);
  // Keeps a root object (and its subtree) across scene changes.
  void keepAcrossScenes(GameObject& root);

  std::size_t rootCount() const { return roots_.size(); }
  GameObject& root(std::size_t index) const { return *roots_[index]; }
  // "Root/Child/Grandchild"; null when nothing has that path.
  GameObject* find(std::string_view path) const;
  // The first component of type T in the tree (depth first, roots in order).
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const;

  // Puts a tree built outside the world (by the scene loader) into it and wakes it.
  GameObject& adopt(std::unique_ptr<GameObject> root, GameObject* parent = nullptr);
  // Several roots at once: every Awake of all of them before anything else runs.
  void adoptScene(std::vector<std::unique_ptr<GameObject>> roots);

  // --- Frame -----------------------------------------------------------------------------
  // Runs one frame of `deltaSeconds` real time.
  void step(double deltaSeconds);
  const FrameTime& time() const { return time_; }
  double deltaTime() const { return time_.deltaTime; }
  void setTimeScale(double scale);
  double timeScale() const { return time_.timeScale; }
  Scheduler& scheduler() { return *scheduler_; }

  // --- Scenes ----------------------------------------------------------------------------
  using SceneLoader = std::function<void(World&, int buildIndex)>;
  void setSceneLoader(SceneLoader loader) { sceneLoader_ = std::move(loader); }
  // Loads the scene with that build index at the end of the frame: every object not kept
  // across scenes is destroyed first.
  void loadScene(int buildIndex) { pendingScene_ = buildIndex; }
  // The same, at once (start-up, tests). Not from inside a frame.
  void loadSceneNow(int buildIndex);
  int currentScene() const { return currentScene_; }

  // --- Services --------------------------------------------------------------------------
  template <class T>
  T& addService(std::unique_ptr<T> service);
  template <class T, class... Args>
  T& emplaceService(Args&&... args) {
    return addService(std::make_unique<T>(std::forward<Args>(args)...));
  }
  template <class T>
  T* service() const;
  // The service of type T, made (default-constructed) on first use.
  template <class T>
  T& ensureService() {
    if (T* s = service<T>()) return *s;
    return emplaceService<T>();
  }

  // The preference store; an in-memory one until `setPrefs` gives the real one.
  PrefStore& prefs();
  void setPrefs(PrefStore* store) { prefs_ = store; }
  Random& random() { return random_; }
  const UtcClock& clock() const { return *clock_; }
  void setClock(const UtcClock* clock) { clock_ = clock ? clock : &systemClock_; }

  // The event trace (engine/world/event_trace.h): null unless a run asked for one, which is all
  // a reporting site tests. Not owned; null takes it away.
  EventTrace* trace() const { return trace_; }
  void setTrace(EventTrace* trace) { trace_ = trace; }

  // Transform writes are stamped with this clock (GameObject::poseStamp). A reader that keeps
  // poses moves it on before it reads, so that what is written afterwards carries a later
  // stamp than anything it has seen.
  std::uint64_t poseClock() const { return poseClock_; }
  std::uint64_t advancePoseClock() { return ++poseClock_; }

 private:
  friend class GameObject;
  friend class Component;

  enum class Hook { Update, FixedUpdate, LateUpdate };

  static void setLive(GameObject& object, bool live);
  void refreshActivity(GameObject& object);
  void deactivateForDestroy(GameObject& object);
  void wakeComponent(Component& component);
  void enableComponent(Component& component);
  void disableComponent(Component& component);
  void queueStart(Component& component);
  void flushStarts();
  void runHook(Hook hook);
  void fixedStep();
  void flushDestroys();
  void destroyNow(GameObject& object);
  void sendDestroy(GameObject& object);
  void compactHookLists();
  std::unique_ptr<GameObject> detach(GameObject& object);
  void attach(std::unique_ptr<GameObject> object, GameObject* parent);
  GameObject& adoptCopy(std::unique_ptr<GameObject> copy, GameObject* parent, const GameObject& original);
  void unloadScene();
  template <class T>
  static void collect(const GameObject& o, bool includeInactive, std::vector<T*>& out);
  template <class F>
  void forEachService(F&& f);

  FrameTime time_;
  double fixedAccumulator_ = 0;
  std::unique_ptr<Scheduler> scheduler_;
  std::vector<std::unique_ptr<WorldService>> services_;
  std::vector<std::type_index> serviceTypes_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Component*> hookLists_[3];
  bool hookListsDirty_ = false;
  struct PendingDestroy {
    Ref<GameObject> object;
    Ref<Component> component;
    double dueTime;
  };
  std::vector<PendingDestroy> pendingDestroys_;
  SceneLoader sceneLoader_;
  int pendingScene_ = -1;
  int currentScene_ = -1;
  bool tearingDown_ = false;
  std::unique_ptr<PrefStore> ownPrefs_;
  PrefStore* prefs_ = nullptr;
  Random random_;
  SystemUtcClock systemClock_;
  const UtcClock* clock_ = &systemClock_;
  EventTrace* trace_ = nullptr;
  // Copies made so far of each name (object_path.h).
  std::unordered_map<std::string, std::int64_t> copyCounts_;
  std::uint64_t poseClock_ = 1;
};

template <class T>
T& World::addService(std::unique_ptr<T> service) {
  T& ref = *service;
  serviceTypes_.emplace_back(typeid(T));
  services_.push_back(std::move(service));
  return ref;
}

template <class T>
T* World::service() const {
  for (std::size_t i = 0; i < services_.size(); ++i)
    if (serviceTypes_[i] == typeid(T)) return static_cast<T*>(services_[i].get());
  return nullptr;
}

template <class T>
void World::collect(const GameObject& o, bool includeInactive, std::vector<T*>& out) {
  if (!includeInactive && !o.activeInHierarchy()) return;
  for (T* t : o.getComponents<T>()) out.push_back(t);
  for (std::size_t i = 0; i < o.childCount(); ++i) collect(*o.child(i), includeInactive, out);
}

template <class T>
T* World::findObjectOfType(bool includeInactive) const {
  for (const auto& r : roots_)
    if (T* t = r->getComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> World::findObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (const auto& r : roots_) collect(*r, includeInactive, out);
  return out;
}

}  // namespace tw
