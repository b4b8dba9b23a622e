#include "game/shell/register_shell.h"

#include "game/shell/main_menu.h"

namespace tw {

void registerShellComponents() { registerComponent<MainMenu>(); }

}  // namespace tw
