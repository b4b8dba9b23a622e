// Registration of the audio module's components by name.
#include "engine/audio/register_audio.h"

#include "engine/audio/audio_source.h"

namespace tw {

void registerAudioComponents() { registerComponent<AudioSource>(); }

}  // namespace tw
