// AudioSource: the component side; the work is done by the world's AudioService.
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_service.h"
#include "engine/world/game_object.h"
#include "engine/world/world.h"

namespace tw {

// Passes a source's calls on to the AudioService of its world, where the playing is done. play()
// and unPause() go through service() and so need an enabled source on an active object, while
// pause(), stop() and the queries need only a voice. The voice is taken when the source is
// enabled, kept while it is disabled and given back in OnDestroy().
AudioService* AudioSource::service() const {
  if (!isActiveAndEnabled()) return nullptr;
  return &world().ensureService<AudioService>();
}

void AudioSource::setClip(std::string name) {
  clip = std::move(name);
  // Without a voice only the field changes; attaching binds the clip later.
  if (voice_) world().ensureService<AudioService>().sync(*this);
}

void AudioSource::play() {
  if (AudioService* s = service()) s->play(*this);
}

void AudioSource::pause() {
  if (voice_) world().ensureService<AudioService>().pause(*this);
}

void AudioSource::unPause() {
  if (AudioService* s = service()) s->resume(*this);
}

void AudioSource::stop() {
  if (voice_) world().ensureService<AudioService>().stop(*this);
}

bool AudioSource::isPlaying() const {
  // Testing voice_ first keeps a mere query from creating the service.
  return voice_ && world().ensureService<AudioService>().state(*this) == VoiceState::Playing;
}

bool AudioSource::isPaused() const {
  return voice_ && world().ensureService<AudioService>().state(*this) == VoiceState::Paused;
}

double AudioSource::time() const {
  return voice_ ? world().ensureService<AudioService>().position(*this) : 0.0;
}

void AudioSource::OnEnable() {
  // Attaching comes first so that play() finds a voice with its clip bound.
  world().ensureService<AudioService>().attach(*this);
  if (playOnAwake) play();
}

void AudioSource::OnDisable() { stop(); }

void AudioSource::OnDestroy() {
  if (voice_) world().ensureService<AudioService>().detach(*this);
}

void AudioSource::checkContent(std::vector<std::string>& problems) const {
  if (!clip.empty() && !AudioLibrary::isValidName(clip))
    problems.push_back("clip \"" + clip + "\" is not a valid clip name (a file stem in the sound folder)");
}

}  // namespace tw
