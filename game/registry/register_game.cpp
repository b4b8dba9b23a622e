/*
 * Calls one registration function per module and keeps no state of its own. The engine's modules
 * come first, then the shell, then the game's level modules, with the demo components last. A new
 * module's registration function has to be added to this list: nothing here discovers modules, so
 * without its call this function leaves that module's components unregistered.
 */
#include "game/registry/register_game.h"

#include "engine/anim/register_anim.h"
#include "engine/audio/register_audio.h"
#include "engine/control/character_mover.h"
#include "engine/input/register_input.h"
#include "engine/nav/nav.h"
#include "engine/physics/register_physics.h"
#include "engine/ui/register_ui.h"
#include "engine/visual/register_visual.h"
#include "game/airport/register_airport.h"
#include "game/business/register_business.h"
#include "game/demo/demo_components.h"
#include "game/eggfarm/register_eggfarm.h"
#include "game/lumber/register_lumber.h"
#include "game/mining/register_mining.h"
#include "game/shell/register_shell.h"
#include "game/staff/register_staff.h"

namespace tw {

void registerGameComponents() {
  registerPhysicsComponents();
  registerNavComponents();
  registerAnimComponents();
  registerInputComponents();
  registerControlComponents();
  registerUiComponents();
  registerVisualComponents();
  registerAudioComponents();
  registerShellComponents();
  registerEggfarmComponents();
  registerBusinessComponents();
  registerMiningComponents();
  registerStaffComponents();
  registerLumberComponents();
  registerAirportComponents();
  registerDemoComponents();
}

}  // namespace tw
