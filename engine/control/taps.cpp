/*
 * Counts the tap in the world's input state first, then presses the shown full-screen button, if
 * any.
 */
#include "engine/control/taps.h"

#include "engine/input/input_state.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_service.h"
#include "engine/world/world.h"

namespace tw {

void deliverTap(World& world) {
  world.ensureService<InputState>().tap();
  if (UiButton* button = shownFullScreenButton(world)) button->press();
}

}  // namespace tw
