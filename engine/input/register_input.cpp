// Registration of input's component classes.
#include "engine/input/register_input.h"

#include "engine/input/virtual_joystick.h"

namespace tw {

void registerInputComponents() { registerComponent<VirtualJoystick>(); }

}  // namespace tw
