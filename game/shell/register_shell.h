// Makes the shell's component classes known to the scene loader.
#pragma once

namespace tw {
void registerShellComponents();
}
