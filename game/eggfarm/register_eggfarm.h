// Makes the egg farm's component classes known to the scene loader.
#pragma once

namespace tw {
void registerEggfarmComponents();
}
