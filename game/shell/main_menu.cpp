#include "game/shell/main_menu.h"

#include "engine/world/world.h"

namespace tw {

void MainMenu::Start() { world().loadScene(kGameScene); }

}  // namespace tw
