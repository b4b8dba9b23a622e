// Makes the animation components known by name to scenes and tools.
#pragma once

namespace tw {

void registerAnimComponents();

}  // namespace tw
