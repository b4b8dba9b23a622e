// Where the simulated rewarded video's parts sit on the screen: the full-screen frame, its title,
// the progress bar and the skip button. The HUD draws from it and the pointer is tested against
// it, so what is drawn is what can be pressed. Depends on engine/ui (screen rects and scale).
#pragma once

#include <glm/glm.hpp>

#include "engine/ui/ui_rect.h"

namespace tw {

struct AdVideoLayout {
  ScreenRect frame;
  ScreenRect title;
  ScreenRect progressBar;
  ScreenRect skipButton;
};

// Every button at least 48 pixels each way, whatever the screen.
AdVideoLayout adVideoLayout(glm::vec2 screenSize);

}  // namespace tw
