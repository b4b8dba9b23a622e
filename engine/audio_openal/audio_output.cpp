// Device backend or the silent fallback.
#include "engine/audio_openal/audio_output.h"

#include <string>

#include "engine/audio/silent_audio_backend.h"
#include "engine/audio_openal/openal_backend.h"
#include "engine/platform/log.h"

namespace tw {

// The result is never null: when the device cannot be opened, the caller still gets a backend to
// call.
std::unique_ptr<AudioBackend> openAudioOutput(const char* deviceName) {
  if (auto device = OpenAlBackend::openDevice(deviceName)) return device;
  // Null selects the default device and must be tested first, since a std::string cannot be built
  // from it.
  const std::string which = deviceName ? "\"" + std::string(deviceName) + "\"" : "the default sound device";
  logWarning("audio: cannot open " + which + "; the game runs without sound");
  return std::make_unique<SilentAudioBackend>();
}

}  // namespace tw
