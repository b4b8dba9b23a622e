// The tween service: advances every tween of a world once per frame, in onAnimate, on the frame's
// scaled delta (time scale 0 freezes them), and runs completion callbacks.
//
// Rules:
// - A tween started during frame F first advances in frame F + 1 (from the world's point of view
//   it started at the time of frame F, exactly as a wait started then). Started outside a frame
//   (set-up, tests), it first advances in the next step.
// - Tweens advance in the order they were started, so of two tweens on the same property the
//   later one writes last.
// - A tween belongs to an object: destroying the object drops it silently. It keeps running while
//   its object is inactive.
// - Callbacks may start, kill and destroy anything; a tween killed earlier in the same frame does
//   not run its callback, a tween started there waits for the next frame.
//
// Game code uses the starters of engine/tween/tweens.h; this class is their back end. Depends on
// engine/world (World, GameObject, WorldService, Ref).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_track.h"
#include "engine/world/lifetime.h"
#include "engine/world/world_service.h"

namespace tw {

class TweenService : public WorldService, public Lifetime {
 public:
  // Durations and delays this close below their end count as reached: durations often arrive as
  // floats (0.1f is a little above 0.1) and frame times add up with rounding.
  static constexpr double kEndTolerance = 1e-5;

  TweenService() = default;
  TweenService(const TweenService&) = delete;
  TweenService& operator=(const TweenService&) = delete;
  ~TweenService() override;

  // Starts animating `object` with `track` over `duration` seconds (0 or less: it ends in its
  // first frame). Out-quad, no delay, no callback until the handle says otherwise.
  Tween start(GameObject& object, std::unique_ptr<TweenTrack> track, float duration);
  // Kills every tween of `object`, without their callbacks.
  void killAll(const GameObject& object);
  bool isTweening(const GameObject& object) const;
  // Tweens still to end (delayed ones included).
  std::size_t playingCount() const;

  void onAnimate(World& world) override;

 private:
  friend class Tween;

  struct Entry {
    std::uint64_t id;
    Ref<GameObject> object;
    std::unique_ptr<TweenTrack> track;
    std::function<void()> onComplete;
    Ease ease = Ease::OutQuad;
    double duration = 0;
    double delay = 0;
    double elapsed = 0;
    std::int64_t firstFrame = 0;
    bool begun = false;
    bool over = false;  // ended, killed or dropped; removed at the end of the pass
  };

  // The live entry with that id, or null.
  Entry* find(std::uint64_t id);
  void advance(Entry& entry, GameObject& object, double deltaSeconds);

  // Sorted by id, which is the order of starting.
  std::vector<Entry> entries_;
  std::uint64_t nextId_ = 1;
};

}  // namespace tw
