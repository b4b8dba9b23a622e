// Components: enabling, sequences and delayed calls, forwarded to the world.
#include "engine/world/component.h"

#include "engine/platform/log.h"
#include "engine/world/game_object.h"
#include "engine/world/world.h"

namespace tw {

// Passes a component's requests on to its world, reached through the owning object. That pointer
// is null until the component is added to an object, so the delayed-call methods need an attached
// component, while the sequence methods and setEnabled check for one first.
Component::~Component() = default;

World& Component::world() const { return object_->world(); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is already stored, so a change made before waking or under an inactive object is kept
  // without telling the world.
  if (!object_ || !object_->activeInHierarchy() || !awoken_) return;
  if (enabled)
    world().enableComponent(*this);
  else
    world().disableComponent(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

SequenceHandle Component::startSequence(Task task) {
  if (!object_ || !object_->activeInHierarchy() || destroyed_) {
    logWarning("a sequence cannot start on \"" + (object_ ? object_->path() : std::string("?")) +
               "\": the object is not active");
    // The task is dropped unstarted and the caller gets an empty handle.
    return {};
  }
  return world().scheduler().start(*this, std::move(task));
}

void Component::stopSequence(SequenceHandle handle) {
  if (object_) world().scheduler().stop(handle);
}

void Component::stopAllSequences() {
  if (object_) world().scheduler().stopAll(*this);
}

void Component::invoke(std::string_view method, double delaySeconds) {
  // A repeat of 0 marks a single call; invokeRepeating passes its period here.
  world().scheduler().invoke(*this, method, delaySeconds, 0);
}

void Component::invokeRepeating(std::string_view method, double delaySeconds, double repeatSeconds) {
  world().scheduler().invoke(*this, method, delaySeconds, repeatSeconds);
}

void Component::cancelInvoke(std::string_view method) { world().scheduler().cancelInvoke(*this, method); }

bool Component::isInvoking(std::string_view method) const {
  return world().scheduler().isInvoking(*this, method);
}

}  // namespace tw
