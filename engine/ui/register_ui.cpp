// The overlay's component classes, by name.
#include "engine/ui/register_ui.h"

#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"

namespace tw {

// Hands the six overlay component classes to registerComponent, one call per class, so a further
// class that scenes should name needs its own line here.
void registerUiComponents() {
  registerComponent<UiRect>();
  registerComponent<UiPanel>();
  registerComponent<UiText>();
  registerComponent<UiImage>();
  registerComponent<UiButton>();
  registerComponent<UiInputField>();
}

}  // namespace tw
