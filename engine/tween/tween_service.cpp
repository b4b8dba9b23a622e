// The tween service: the per-frame pass and the bookkeeping that keeps callbacks re-entrant.
#include "engine/tween/tween_service.h"

#include <algorithm>

#include "engine/world/world.h"

namespace tw {

TweenService::~TweenService() = default;

Tween TweenService::start(GameObject& object, std::unique_ptr<TweenTrack> track, float duration) {
  Entry e;
  e.id = nextId_++;
  e.object = &object;
  e.track = std::move(track);
  e.duration = std::max(0.0f, duration);
  e.firstFrame = object.world().time().frameCount + 1;
  World& world = object.world();
  if (EventTrace* trace = world.trace())
    trace->record(world, "tweenStart", &object,
                  {{"tween", e.id}, {"type", e.track->kind()}, {"duration", e.duration}});
  entries_.push_back(std::move(e));
  return Tween(*this, entries_.back().id);
}

TweenService::Entry* TweenService::find(std::uint64_t id) {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                             [](const Entry& e, std::uint64_t key) { return e.id < key; });
  if (it == entries_.end() || it->id != id || it->over || !it->object) return nullptr;
  return &*it;
}

void TweenService::killAll(const GameObject& object) {
  for (Entry& e : entries_)
    if (e.object.get() == &object) e.over = true;
}

bool TweenService::isTweening(const GameObject& object) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return !e.over && e.object.get() == &object; });
}

std::size_t TweenService::playingCount() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.over && e.object; }));
}

void TweenService::onAnimate(World& world) {
  const FrameTime& time = world.time();
  const bool frozen = time.timeScale <= 0;
  // Callbacks may append entries (reallocating the vector) and mark others over: index, never
  // hold a reference across a callback, and leave what was appended for the next frame.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& e = entries_[i];
    if (e.over) continue;
    GameObject* object = e.object.get();
    if (!object) {
      e.over = true;
      continue;
    }
    if (frozen || time.frameCount < e.firstFrame) continue;
    advance(e, *object, time.deltaTime);
  }
  std::erase_if(entries_, [](const Entry& e) { return e.over; });
}

void TweenService::advance(Entry& e, GameObject& object, double deltaSeconds) {
  e.elapsed += deltaSeconds;
  const double local = e.elapsed - e.delay;
  if (local + kEndTolerance < 0) return;
  if (!e.begun) {
    e.begun = true;
    e.track->begin(object);
  }
  if (local + kEndTolerance >= e.duration) {
    e.track->finish(object);
    e.over = true;
    // Before the callback, which may destroy the object or start the next tween.
    if (EventTrace* trace = object.world().trace())
      trace->record(object.world(), "tweenComplete", &object, {{"tween", e.id}, {"type", e.track->kind()}});
    // Moved out first: the callback may grow `entries_` and so move `e`.
    std::function<void()> callback = std::move(e.onComplete);
    if (callback) callback();
    return;
  }
  const double t = std::max(0.0, local) / e.duration;
  e.track->apply(object, applyEase(e.ease, static_cast<float>(t)));
}

}  // namespace tw
