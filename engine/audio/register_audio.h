// Makes the audio module's component classes known to the scene loader.
#pragma once

namespace tw {
void registerAudioComponents();
}
