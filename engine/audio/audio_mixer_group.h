// A mixer group: a named channel that sources play through, with one volume for all of them
// (the game routes every effect through one group, so effects can be turned down together).
// Groups live in the audio service and come into being when first named, at volume 1.
#pragma once

#include <string>

namespace tw {

struct AudioMixerGroup {
  std::string name;
  float volume = 1;  // 0..1
};

}  // namespace tw
