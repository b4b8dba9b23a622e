// A particle effect (a money burst, bubbles, falling leaves, cloud puffs) as far as the game
// sees it: playing or not, and how many particles are alive. The renderer draws the particles
// of `kind`; the model only counts them, which is all a headless run needs.
//
// Playing emits `burst` particles at once and `rate` per second of scaled time, each living
// `lifetime` seconds. A looping effect emits until stopped; another one stops emitting after
// `duration` seconds and is then no longer playing, while its last particles live out their
// lifetime. Play while playing changes nothing (showing an object with `playOnAwake` and calling
// play in the same step gives one burst, not two); restart starts the timeline over. Stop ends
// the emission at once and lets the live particles fade; clear removes them. An effect with
// `playOnAwake` plays each time its object is shown; hiding the object stops and clears it, and
// an effect on a hidden object does not play. Time scale 0 freezes it. Depends on engine/world.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/reflect/reflect.h"

namespace tw {

class ParticleEffect : public Component {
  TW_COMPONENT(ParticleEffect)
 public:
  std::string kind;    // what the renderer draws: "money", "bubbles", "leaves", "clouds"...
  float rate = 10;     // particles per second while emitting
  int burst = 0;       // particles emitted at once when it starts playing
  float lifetime = 1;  // seconds each particle lives
  float duration = 1;  // seconds of emission, when not looping
  Color color{1, 1, 1, 1};
  bool playOnAwake = true;
  bool loop = false;

  void play();
  void restart();
  void stop();
  void clear();
  bool isPlaying() const { return playing_; }
  int liveCount() const { return live_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.field("kind", &ParticleEffect::kind)
        .field("rate", &ParticleEffect::rate)
        .field("burst", &ParticleEffect::burst)
        .field("lifetime", &ParticleEffect::lifetime)
        .field("duration", &ParticleEffect::duration)
        .field("color", &ParticleEffect::color)
        .field("playOnAwake", &ParticleEffect::playOnAwake)
        .field("loop", &ParticleEffect::loop)
        .method("Play", &ParticleEffect::play)
        .method("Restart", &ParticleEffect::restart)
        .method("Stop", &ParticleEffect::stop)
        .method("Clear", &ParticleEffect::clear);
  }

 private:
  struct Batch {
    double born;
    int count;
  };

  // Ages the particles and emits by `seconds` of scaled time; once per frame from Update.
  void advance(double seconds);
  void emit(int count);

  bool playing_ = false;
  double clock_ = 0;    // the effect's own scaled seconds
  double elapsed_ = 0;  // seconds since play
  double carry_ = 0;    // fraction of a particle owed by the rate
  int live_ = 0;
  std::deque<Batch> batches_;  // one per emitting frame, oldest first
};

}  // namespace tw
