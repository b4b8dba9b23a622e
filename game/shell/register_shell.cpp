/*
 * Registers the shell's components in one function, class by class, and leaves the carrying
 * stations to CarryingPlayer, which registers them itself. The function takes nothing and returns
 * nothing; its whole effect is on the registry behind registerComponent.
 */
#include "game/shell/register_shell.h"

#include "game/shell/ad_manager.h"
#include "game/shell/att.h"
#include "game/shell/base_block.h"
#include "game/shell/carry_holder.h"
#include "game/shell/carrying_player.h"
#include "game/shell/character_look.h"
#include "game/shell/item_button.h"
#include "game/shell/level_menu.h"
#include "game/shell/look_at.h"
#include "game/shell/main_menu.h"
#include "game/shell/money_group.h"
#include "game/shell/object_lock.h"
#include "game/shell/player_camera_follow.h"
#include "game/shell/player_shop.h"
#include "game/shell/random_rotate.h"
#include "game/shell/setting_menu.h"
#include "game/shell/sound_haptic_manager.h"
#include "game/shell/sprite_progress.h"
#include "game/shell/ui_manager.h"
#include "game/shell/water_property_block_setter.h"

namespace tw {

// The class is passed as a template argument, so its full definition must be visible here: a new
// component needs both its header in the list above and a line below.
void registerShellComponents() {
  registerComponent<MainMenu>();
  registerComponent<CharacterLook>();
  registerComponent<LevelMenu>();
  registerComponent<BaseBlock>();
  registerComponent<CarryHolder>();
  registerComponent<MoneyGroup>();
  registerComponent<ObjectLock>();
  registerComponent<SpriteProgress>();
  registerComponent<ATT>();
  registerComponent<ATTConsentView>();
  registerComponent<AdManager>();
  registerComponent<ItemButton>();
  registerComponent<PlayerShop>();
  registerComponent<SettingMenu>();
  registerComponent<SoundHapticManager>();
  registerComponent<UiManager>();
  registerComponent<PlayerCameraFollow>();
  registerComponent<LookAt>();
  registerComponent<RandomRotate>();
  registerComponent<WaterPropertyBlockSetter>();
  // The stations are not listed one by one here; a change to their set belongs in
  // registerStations.
  CarryingPlayer::registerStations();
}

}  // namespace tw
