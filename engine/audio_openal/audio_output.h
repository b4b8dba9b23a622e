// The app's one call for sound output: the OpenAL device when there is one, otherwise the
// silent backend and a single log line saying so. Depends on engine_audio and OpenAL.
#pragma once

#include <memory>

#include "engine/audio/audio_backend.h"

namespace tw {

std::unique_ptr<AudioBackend> openAudioOutput(const char* deviceName = nullptr);

}  // namespace tw
