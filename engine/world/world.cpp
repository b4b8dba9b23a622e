// The world: lifecycle bookkeeping and the frame loop.
#include "engine/world/world.h"

#include <algorithm>

#include "engine/platform/log.h"
#include "engine/store/pref_store.h"
#include "engine/world/object_path.h"
#include "engine/world/type_info.h"

namespace tw {

// Owns the object tree and drives it one frame at a time. Objects enter through adopt, adoptScene
// or adoptCopy, which attach them before refreshActivity wakes their components; a first enable
// queues Start, and Start's turn puts the component in the hook lists. Each step runs services,
// starts, fixed steps, updates, sequences and late updates in that order. Destroys and scene
// changes asked for during a frame wait until its hooks are done, so components are not freed
// under a running hook pass.
template <class F>
void World::forEachService(F&& f) {
  // By index: a service's hook may make another service, which grows the list.
  for (std::size_t i = 0; i < services_.size(); ++i) f(*services_[i]);
}

// The scheduler keeps a reference to time_, so it sees each frame's time without being told.
World::World() : scheduler_(std::make_unique<Scheduler>(time_)) {}

World::~World() {
  // A world going away reports nothing: its trace's sink may already be gone.
  trace_ = nullptr;
  // From here refreshActivity wants everything inactive, so objects that hooks create during the
  // teardown do not wake.
  tearingDown_ = true;
  // Services hear of the unload while the objects still exist. The loop below looks at the list
  // afresh each time, since a destroy hook may add a root.
  forEachService([&](WorldService& s) { s.onSceneUnload(*this); });
  while (!roots_.empty()) destroyNow(*roots_.back());
  // Only now, because destroying the objects above stops their sequences through the scheduler.
  scheduler_.reset();
  services_.clear();
}

// --- Objects --------------------------------------------------------------------------------

GameObject& World::createObject(std::string name, GameObject* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  return adopt(std::move(object), parent);
}

void World::attach(std::unique_ptr<GameObject> object, GameObject* parent) {
  object->parent_ = parent;
  object->touchPose();
  auto& list = parent ? parent->children_ : roots_;
  list.push_back(std::move(object));
}

std::unique_ptr<GameObject> World::detach(GameObject& object) {
  auto& list = object.parent_ ? object.parent_->children_ : roots_;
  // The object must be in its parent's list, or among the roots when it has no parent; the result
  // is used unchecked.
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
  // The caller becomes the owner; dropping the returned pointer frees the object with its whole
  // subtree.
  std::unique_ptr<GameObject> owned = std::move(*it);
  list.erase(it);
  owned->parent_ = nullptr;
  return owned;
}

void World::setLive(GameObject& object, bool live) {
  object.live_ = live;
  for (auto& child : object.children_) setLive(*child, live);
}

GameObject& World::adopt(std::unique_ptr<GameObject> root, GameObject* parent) {
  GameObject& ref = *root;
  // Live first, then attached, then refreshed: refreshActivity wakes only live objects and needs
  // the parent to work out the state.
  setLive(ref, true);
  attach(std::move(root), parent);
  refreshActivity(ref);
  return ref;
}

void World::adoptScene(std::vector<std::unique_ptr<GameObject>> roots) {
  std::vector<GameObject*> added;
  for (auto& r : roots) {
    added.push_back(r.get());
    setLive(*r, true);
    attach(std::move(r), nullptr);
  }
  // Waking starts only once every root is attached, so an Awake in the first root can already find
  // objects under the last.
  for (GameObject* r : added) refreshActivity(*r);
}

namespace {

// Copies an object tree in two stages. copy() builds the objects and components and notes in map
// which copy stands for which original; copyFields() then fills in the values. References can
// point anywhere in the tree, also to parts built later, so they can be turned to the copies only
// when the map is complete.
struct CopyBuilder {
  World& world;
  RefMap map;
  std::vector<std::pair<Component*, const Component*>> pairs;

  std::unique_ptr<GameObject> copy(const GameObject& from) {
    auto to = std::make_unique<GameObject>(world, from.name());
    to->setTag(from.tag());
    to->setLocalPosition(from.localPosition());
    to->setLocalRotation(from.localRotation());
    to->setLocalScale(from.localScale());
    copyActive(*to, from);
    map[&from] = to.get();
    for (std::size_t i = 0; i < from.componentCount(); ++i) {
      const Component& original = from.componentAt(i);
      const TypeInfo& info = original.typeInfo();
      // A class without a factory cannot be made anew, so the copy goes without that component.
      if (!info.create) continue;
      std::unique_ptr<Component> c = info.create();
      c->setEnabled(original.enabled());
      Component& added = to->addComponent(std::move(c));
      map[&original] = &added;
      pairs.emplace_back(&added, &original);
    }
    // Children are built depth first into the same map and pairs, so one copyFields() call covers
    // the whole tree.
    for (std::size_t i = 0; i < from.childCount(); ++i) to->buildChild(copy(*from.child(i)));
    return to;
  }

  static void copyActive(GameObject& to, const GameObject& from) { to.setActive(from.activeSelf()); }

  void copyFields() {
    // Every value is copied before any reference is remapped. Right after this pass a copied
    // reference may still name an original; the second pass gives each field that has a remap
    // function the map to look it up in.
    for (auto [to, from] : pairs)
      for (const FieldInfo& f : from->typeInfo().fields) f.copy(*to, *from);
    for (auto [to, from] : pairs)
      for (const FieldInfo& f : from->typeInfo().fields)
        if (f.remap) f.remap(*to, map);
  }
};

}  // namespace

GameObject& World::instantiate(const GameObject& original, GameObject* parent) {
  CopyBuilder builder{*this, {}, {}};
  // The copy stays outside the tree until adoptCopy, so its fields are complete before its first
  // Awake.
  std::unique_ptr<GameObject> copy = builder.copy(original);
  builder.copyFields();
  return adoptCopy(std::move(copy), parent, original);
}

GameObject& World::instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                               GameObject* parent) {
  CopyBuilder builder{*this, {}, {}};
  std::unique_ptr<GameObject> copy = builder.copy(original);
  builder.copyFields();
  GameObject* raw = copy.get();
  // Placed before it wakes, so Awake and OnEnable see the final position.
  raw->parent_ = parent;
  // The parent pointer is lent for these two calls so that they work with the future parent in
  // place. It is cleared again because the copy is not yet in that parent's child list; attach
  // sets both together.
  raw->setPosition(position);
  raw->setRotation(rotation);
  raw->parent_ = nullptr;
  return adoptCopy(std::move(copy), parent, original);
}

GameObject& World::adoptCopy(std::unique_ptr<GameObject> copy, GameObject* parent,
                             const GameObject& original) {
  GameObject& ref = *copy;
  // A new name starts at 0 in the map, so its first copy gets 1 and the next 2. That leaves 0 for
  // objects that are not copies, which indexedPath writes without a number. The count never goes
  // down, so a destroyed copy's number does not come back.
  ref.copyNumber_ = ++copyCounts_[ref.name()];
  setLive(ref, true);
  attach(std::move(copy), parent);
  // Before it wakes: what its Awake and OnEnable do follows its creation in the trace.
  if (trace_) trace_->record(*this, "copy", &ref, {{"of", indexedPath(original)}, {"copy", ref.copyNumber_}});
  refreshActivity(ref);
  return ref;
}

void World::destroy(GameObject& object, double delaySeconds) {
  // Only an immediate destroy marks the object at once; a delayed one leaves it unmarked while it
  // waits. In both cases the object lives on until flushDestroys.
  if (delaySeconds <= 0) object.destroyPending_ = true;
  // Due times are in scaled game time: asked for at time 10 with a delay of 2, the destroy is due
  // at 12, and it does not come closer while the time scale is 0.
  pendingDestroys_.push_back({&object, {}, time_.time + std::max(0.0, delaySeconds)});
}

void World::destroy(Component& component, double delaySeconds) {
  pendingDestroys_.push_back({{}, &component, time_.time + std::max(0.0, delaySeconds)});
}

void World::keepAcrossScenes(GameObject& object) {
  GameObject* root = &object;
  while (root->parent_) root = root->parent_;
  // The mark goes on the root because unloadScene looks at roots only; the whole tree around the
  // object is therefore kept.
  root->persistent_ = true;
}

GameObject* World::find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (const auto& r : roots_) {
    if (r->name() != head) continue;
    if (slash == std::string_view::npos) return r.get();
    // When several roots share the name, one without the rest of the path is passed over and the
    // next is tried.
    if (GameObject* found = r->findChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

// --- Lifecycle ------------------------------------------------------------------------------

void World::refreshActivity(GameObject& object) {
  const bool parentActive = object.parent_ ? object.parent_->activeInHierarchy_ : true;
  // Active means live, not in a teardown, switched on itself and under an active parent. Hooks run
  // only when the outcome changes, so repeated calls cost no extra Awake, OnEnable or OnDisable.
  const bool want = object.live_ && !tearingDown_ && object.activeSelf_ && parentActive;
  if (want != object.activeInHierarchy_) {
    object.activeInHierarchy_ = want;
    // Hooks may change the object again; each component re-checks before its turn.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
      Component& c = *object.components_[i];
      // A hook has flipped the state, and the refresh that did so has dealt with the components
      // itself; going on here would give them the wrong notice.
      if (object.activeInHierarchy_ != want) break;
      if (want) {
        enableComponent(c);
      } else {
        // Sequences end when their object goes inactive, before OnDisable is heard, and they do
        // not resume when it is active again.
        scheduler_->stopAll(c);
        disableComponent(c);
      }
    }
  }
  // Children follow the state the object has now; copy the list, hooks may reparent.
  std::vector<Ref<GameObject>> children;
  children.reserve(object.children_.size());
  // Refs rather than pointers, because a child may be destroyed by the hooks of one refreshed
  // before it; it then reads as empty and is skipped.
  for (auto& c : object.children_) children.emplace_back(c.get());
  for (auto& c : children)
    if (c && c->parent_ == &object) refreshActivity(*c);
}

void World::enableComponent(Component& c) {
  if (c.destroyed_) return;
  if (!c.awoken_) {
    // Set before the call, so a refresh from inside Awake does not run it twice. Awake does not
    // depend on enabled_: a disabled component on an active object still gets it, but not
    // OnEnable.
    c.awoken_ = true;
    c.Awake();
    // Awake may have switched its own object off or destroyed the component, and then OnEnable
    // must not follow.
    if (!c.object_->activeInHierarchy_ || c.destroyed_) return;
  }
  if (c.enabled_ && !c.enableNotified_) {
    c.enableNotified_ = true;
    // On the first enable this is false and updates wait for Start; a component that has started
    // already ticks again at once.
    c.ticking_ = c.started_;
    c.OnEnable();
    queueStart(c);
  }
}

void World::disableComponent(Component& c) {
  // OnDisable is paired with OnEnable: a component that never heard the one does not hear the
  // other.
  if (!c.enableNotified_) return;
  c.enableNotified_ = false;
  c.ticking_ = false;
  c.OnDisable();
}

void World::queueStart(Component& c) {
  // Start runs once in a component's life, and switching it off and on before its turn does not
  // queue it twice.
  if (c.started_ || c.startQueued_) return;
  c.startQueued_ = true;
  pendingStarts_.emplace_back(&c);
}

void World::flushStarts() {
  // Starts may create objects whose Starts join the queue and run in this same pass.
  for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
    Component* c = pendingStarts_[i].get();
    if (!c) continue;
    // Cleared before the checks below, so a component that is disabled when its turn comes can
    // queue again at its next enable.
    c->startQueued_ = false;
    if (c->started_ || c->destroyed_ || !c->enableNotified_) continue;
    c->started_ = true;
    c->ticking_ = true;
    // A component joins the hook lists once, here, and stays while disabled; ticking_ decides
    // whether it is called. Update order is therefore the order in which components started.
    if (c->hooks_ & Component::kUpdateHook) hookLists_[0].push_back(c);
    if (c->hooks_ & Component::kFixedUpdateHook) hookLists_[1].push_back(c);
    if (c->hooks_ & Component::kLateUpdateHook) hookLists_[2].push_back(c);
    c->Start();
  }
  pendingStarts_.clear();
}

void World::runHook(Hook hook) {
  auto& list = hookLists_[static_cast<int>(hook)];
  const std::uint8_t bit = hook == Hook::Update        ? Component::kUpdateHook
                           : hook == Hook::FixedUpdate ? Component::kFixedUpdateHook
                                                       : Component::kLateUpdateHook;
  // Components added during the pass wait for the next one.
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (!c || !c->ticking_) continue;
    switch (hook) {
      case Hook::Update:
        c->Update();
        break;
      case Hook::FixedUpdate:
        c->FixedUpdate();
        break;
      case Hook::LateUpdate:
        c->LateUpdate();
        break;
    }
    // A component whose bit is gone after the call leaves the list for good. The slot is emptied
    // rather than erased so the indexes of this pass stay right; compactHookLists closes the gaps
    // later.
    if (!(c->hooks_ & bit)) {
      list[i] = nullptr;
      hookListsDirty_ = true;
    }
  }
}

void World::compactHookLists() {
  // Reads destroyed_ through bare pointers, so it must run after components are marked and before
  // their memory is freed.
  for (auto& list : hookLists_)
    list.erase(std::remove_if(list.begin(), list.end(), [](Component* c) { return !c || c->destroyed_; }),
               list.end());
  hookListsDirty_ = false;
}

// --- Destruction ----------------------------------------------------------------------------

void World::sendDestroy(GameObject& object) {
  for (auto& c : object.components_) {
    if (c->destroyed_) continue;
    // Marked before the hook runs, so OnDestroy is sent once. Only components that had their Awake
    // hear it.
    c->destroyed_ = true;
    // Catches sequences started after the deactivation, for example from an OnDisable.
    scheduler_->stopAll(*c);
    if (c->awoken_) c->OnDestroy();
  }
  for (auto& child : object.children_) sendDestroy(*child);
}

void World::deactivateForDestroy(GameObject& object) {
  // Seen from the hooks the object simply goes inactive first.
  setLive(object, false);
  refreshActivity(object);
}

void World::destroyNow(GameObject& object) {
  // Recorded first, while the object still has its place in the tree and so its full path.
  if (trace_) trace_->record(*this, "destroy", &object, {});
  deactivateForDestroy(object);
  sendDestroy(object);
  compactHookLists();
  detach(object);  // the returned owner frees the subtree here
}

void World::flushDestroys() {
  // Destroys may be asked for while destroying (OnDestroy); loop until none is due.
  bool again = true;
  while (again) {
    again = false;
    std::vector<PendingDestroy> due;
    // Splits off what is due and keeps both parts in the order of the requests. The due part moves
    // to a list of its own because hooks called below may add to pendingDestroys_.
    auto it = std::stable_partition(pendingDestroys_.begin(), pendingDestroys_.end(),
                                    [&](const PendingDestroy& d) { return d.dueTime > time_.time + 1e-9; });
    due.assign(std::make_move_iterator(it), std::make_move_iterator(pendingDestroys_.end()));
    pendingDestroys_.erase(it, pendingDestroys_.end());
    for (auto& d : due) {
      // An object or component that already went with an earlier destroy, such as a child after
      // its parent, reads as empty here and is passed over.
      if (GameObject* o = d.object.get()) {
        destroyNow(*o);
        again = true;
      } else if (Component* c = d.component.get()) {
        if (c->destroyed_) continue;
        scheduler_->stopAll(*c);
        disableComponent(*c);
        c->destroyed_ = true;
        if (c->awoken_) c->OnDestroy();
        // The hook lists hold bare pointers, so they let go of the component before the erase
        // below frees it.
        compactHookLists();
        auto& list = c->object_->components_;
        list.erase(std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; }));
        again = true;
      }
    }
  }
}

// --- Frame ----------------------------------------------------------------------------------

void World::fixedStep() {
  time_.inFixedStep = true;
  // Hooks in a fixed step see the fixed length as deltaTime; step() puts the frame's own length
  // back before Update.
  time_.deltaTime = FrameTime::kFixedDeltaTime;
  runHook(Hook::FixedUpdate);
  forEachService([&](WorldService& s) { s.onFixedStep(*this); });
  time_.inFixedStep = false;
}

void World::step(double deltaSeconds) {
  const double real = std::max(0.0, deltaSeconds);
  // One long frame is cut to the maximum before scaling, so a stall does not cause a flood of
  // fixed steps. Unscaled time keeps the full length.
  const double scaled = std::min(real, FrameTime::kMaxDeltaTime) * time_.timeScale;
  ++time_.frameCount;
  time_.unscaledDeltaTime = real;
  time_.unscaledTime += real;
  time_.time += scaled;

  forEachService([&](WorldService& s) { s.onFrameBegin(*this); });
  // Components woken since the last flush get Start before this frame's fixed steps and updates.
  flushStarts();

  // The remainder carries over: a frame worth two and a half fixed steps runs two and leaves half
  // a step for the next. With time scale 0 nothing is added.
  fixedAccumulator_ += scaled;
  // The small tolerance keeps 1/60 s frames from drifting a step late after rounding.
  while (fixedAccumulator_ >= FrameTime::kFixedDeltaTime - 1e-9) {
    fixedAccumulator_ -= FrameTime::kFixedDeltaTime;
    fixedStep();
    // What a fixed step created is started before the next fixed step or Update.
    flushStarts();
  }
  time_.deltaTime = scaled;

  runHook(Hook::Update);
  forEachService([&](WorldService& s) { s.onAfterUpdate(*this); });
  // Sequences and delayed calls run after Update and before LateUpdate, so LateUpdate sees what
  // they changed.
  scheduler_->advance();
  forEachService([&](WorldService& s) { s.onAnimate(*this); });
  runHook(Hook::LateUpdate);

  flushDestroys();
  if (hookListsDirty_) compactHookLists();
  if (pendingScene_ >= 0) {
    // Cleared before loading, so a scene asked for by a hook during the load is kept for the next
    // frame instead of being lost.
    const int index = std::exchange(pendingScene_, -1);
    loadSceneNow(index);
  }
  forEachService([&](WorldService& s) { s.onFrameEnd(*this); });
  if (!trace_) {
    // A fast headless run may batch commits by wall time (PrefStore::commitFrame).
    prefs().commitFrame();
    return;
  }
  // A traced run commits every frame, so its commit events are the frames' own whatever the
  // wall clock did.
  if (!prefs().dirty()) return;
  // Read before the commit, while the keys are still pending. The event is recorded whether or not
  // the write succeeded; "written" tells which.
  const std::vector<std::string> keys = prefs().pendingKeys();
  const bool written = prefs().commit();
  trace_->record(*this, "commit", nullptr, {{"keys", keys}, {"written", written}});
}

void World::setTimeScale(double scale) {
  // A negative scale becomes 0, which freezes time. Setting the present value again leaves no
  // event in the trace.
  const double next = scale < 0 ? 0 : scale;
  if (trace_ && next != time_.timeScale)
    trace_->record(*this, "timeScale", nullptr, {{"from", time_.timeScale}, {"to", next}});
  time_.timeScale = next;
}

// --- Scenes ---------------------------------------------------------------------------------

void World::unloadScene() {
  // Services are told first, while the scene's objects can still be reached.
  forEachService([&](WorldService& s) { s.onSceneUnload(*this); });
  // The roots to go are listed before any is destroyed, since each destroy changes roots_ and its
  // hooks may remove others; those then read as empty.
  std::vector<Ref<GameObject>> doomed;
  for (auto& r : roots_)
    if (!r->persistent_) doomed.emplace_back(r.get());
  for (auto& r : doomed)
    if (r) destroyNow(*r);
}

void World::loadSceneNow(int buildIndex) {
  if (!sceneLoader_) {
    logWarning("no scene loader: cannot load scene " + std::to_string(buildIndex));
    // The present scene stays loaded and its number unchanged.
    return;
  }
  unloadScene();
  // Set before the loader runs, so Awake hooks of the new scene already see its number.
  currentScene_ = buildIndex;
  sceneLoader_(*this, buildIndex);
  forEachService([&](WorldService& s) { s.onSceneLoaded(*this); });
  if (trace_) trace_->record(*this, "sceneLoad", nullptr, {{"buildIndex", buildIndex}});
}

PrefStore& World::prefs() {
  // A store set from outside comes first. Otherwise an in-memory one is made at the first call and
  // kept, so later calls see the same values.
  if (prefs_) return *prefs_;
  if (!ownPrefs_) ownPrefs_ = PrefStore::openInMemory();
  return *ownPrefs_;
}

}  // namespace tw
