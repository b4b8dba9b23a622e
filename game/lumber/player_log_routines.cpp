// The business player's lumber-yard routines and the station rows that start them.
#include "game/lumber/player_log_routines.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/store/pref_store.h"
#include "engine/tween/tweens.h"
#include "engine/world/world.h"
#include "game/business/block.h"
#include "game/business/player_controller.h"
#include "game/business/registry.h"
#include "game/lumber/store_house.h"
#include "game/lumber/tree.h"
#include "game/shell/payment_steps.h"
#include "game/shell/ui_manager.h"

namespace tw {

namespace {
using Wood = PlayerController::CarryObjType;
constexpr PaymentSteps kTreePaymentSteps{10, 5, 1};
constexpr float kPlotSwell = 1.2f;
constexpr float kSwellTime = 0.25f;

// Empty hands or logs already on the stack allow picking; any other kind in carryType blocks it,
// so logs are not mixed with other goods.
bool handsFreeForWood(const PlayerController& player) {
  return player.carryType == Wood::None || player.carryType == Wood::Wood;
}

// The stack is tested as well as the type, so DeliverWood and SellWood start with at least one log
// to hand over.
bool carriesLogs(const PlayerController& player) {
  return !player.listCarry.empty() && player.carryType == Wood::Wood;
}

// One log from the carry holder's "Wood" template on top of the stack.
bool pushLog(PlayerController& player) {
  // Without the template nothing changes, and the false result ends the caller's loop before a log
  // leaves the tree or the store.
  GameObject* woodTemplate = player.carryTemplate(PlayerController::kWoodTemplate);
  if (!woodTemplate) return false;
  GameObject& log = player.carryStack().push(player.carryHolder.get(), *woodTemplate);
  player.carryType = Wood::Wood;
  log.setActive(true);
  return true;
}

// The trigger volume stands beside the store house, not under it, so the search goes up to the
// area and from there to its store; null when the volume is in no area or the area has no store.
StoreHouse* storeOf(const GameObject& volume) {
  Block* area = volume.getComponentInParent<Block>();
  return area ? area->storeHouse.get() : nullptr;
}

void setJoystick(bool on) {
  if (UiManager::instance) UiManager::instance->SetJoystickVisible(on);
}
}  // namespace

// The product is taken in 64 bits and clamped, so a huge level cannot wrap negative: 3 per level
// gives 12 at level 4, while 3 x 800,000,000 would pass the int range and stops at INT_MAX.
int PlayerLogRoutines::Capacity(const PlayerController& player) {
  const std::int64_t capacity =
      static_cast<std::int64_t>(player.maxObject) * player.GetUpgradeLevel(Block::kPlayerCapacity);
  return static_cast<int>(std::clamp<std::int64_t>(capacity, 0, INT_MAX));
}

// Each pass tests the price before paying, so the last payment is followed by one wait and only
// the next pass plants. With 3 left and enough cash, steps of 1 save 2, 1 and 0, and the fourth
// pass finds 0 and plants.
Task PlayerLogRoutines::UnlockTree(Ref<PlayerController> player, Ref<Tree> tree) {
  player->isUnlockObj = true;
  // Both references are tested again on each pass, because the player or the tree may be gone
  // after the wait.
  while (player && tree) {
    if (tree->unlockPrice <= 0) {
      player->isUnlockObj = false;
      // This must be stored before LoadTreeStatus, which reads it through IsPlanted and would
      // otherwise set the plot up as still for sale.
      player->world().prefs().setInt(tree->dataKey, 1);
      tree->LoadTreeStatus(true);
      player->vibrate();
      break;
    }
    // Running out of cash or a cleared isUnlockObj stops the payment; what was paid stays deducted
    // in unlockPrice, and a later stay goes on from there.
    if (player->cashAmount <= 0 || !player->isUnlockObj) break;
    const int step = paymentStep(tree->unlockPrice, player->cashAmount, kTreePaymentSteps);
    tree->unlockPrice -= step;
    player->cashAmount -= step;
    // Saved at each step, so a game closed halfway through keeps the cash already paid in.
    player->world().prefs().setInt(tree->remainPriceKey(), tree->unlockPrice);
    if (tree->unlockText) tree->unlockText->setText("$" + UiManager::FormatNumber(tree->unlockPrice));
    player->vibrate();
    co_await wait(kPaymentInterval);
  }
  if (!player) co_return;
  player->isUnlockObj = false;
  // The next payment needs a full stay again.
  player->unlockObjTriggerStayTime = 0;
}

Task PlayerLogRoutines::GetWood(Ref<PlayerController> player, Ref<Tree> tree) {
  // Unlisted before the first log is taken, so that no lumberjack is sent to a tree the player is
  // emptying. The exit handler lists it again if logs remain.
  if (tree && tree->block) registry::remove(tree->block->waitingWoods, tree.get());
  // Read once per pick-up: an upgrade bought meanwhile counts from the next one. With capacity 6,
  // 4 logs carried and 5 at the tree, the loop takes 2 and leaves 3.
  const int capacity = Capacity(*player);
  player->isGetObjects = true;
  while (player && tree && static_cast<int>(player->listCarry.size()) < capacity && tree->treeLogRemain > 0 &&
         player->isGetObjects) {
    // The push comes before TakeLog, so a failed push costs the tree no log.
    if (!pushLog(*player)) break;
    tree->TakeLog();
    player->vibrate();
    co_await wait(kPickInterval);
  }
  if (player) player->isGetObjects = false;
}

Task PlayerLogRoutines::GetWood(Ref<PlayerController> player, Ref<StoreHouse> storeHouse) {
  const int capacity = Capacity(*player);
  player->isGetObjects = true;
  // logCount holds landed logs only, so a log still jumping into the store cannot be taken out
  // yet.
  while (player && storeHouse && static_cast<int>(player->listCarry.size()) < capacity &&
         storeHouse->logCount > 0 && player->isGetObjects) {
    if (!pushLog(*player)) break;
    storeHouse->RemoveLast();
    player->vibrate();
    co_await wait(kPickInterval);
  }
  if (player) player->isGetObjects = false;
}

Task PlayerLogRoutines::DeliverWood(Ref<PlayerController> player, Ref<StoreHouse> storeHouse) {
  player->isDeliverObjects = true;
  // Room is tested before the pop, since a log refused by ReceiveLog would already be off the
  // stack. With 13 of 15 stored, two logs go in, the third stays carried and the loop ends, even
  // if the two are still in the air.
  while (player && storeHouse && !player->listCarry.empty() && !storeHouse->IsFull() &&
         player->isDeliverObjects) {
    if (GameObject* log = player->carryStack().pop()) storeHouse->ReceiveLog(*log);
    player->vibrate();
    co_await wait(kDeliverInterval);
  }
  if (player) player->isDeliverObjects = false;
}

// Each log takes 0.1 s before its sale and 0.05 s after it, so 20 logs need about 3 s. The flag is
// read only at the top of a pass: a log whose first wait has begun is still sold.
Task PlayerLogRoutines::SellWood(Ref<PlayerController> player) {
  player->isDeliverObjects = true;
  while (player && !player->listCarry.empty() && player->isDeliverObjects) {
    co_await wait(kSaleWait);
    if (!player) co_return;
    GameObject* log = player->carryStack().pop();
    // The stack may have changed during the wait, so a pop without a log earns nothing.
    if (log) {
      log->world().destroy(*log);
      // The price is read for each log, so a change during the sale applies to the logs that
      // follow; with no UI manager the price is 0.
      const int price = UiManager::instance ? UiManager::instance->priceToday : 0;
      // Cash is a 32-bit total: a sale at the top stops there instead of wrapping negative.
      const std::int64_t total = static_cast<std::int64_t>(player->cashAmount) + std::max(price, 0);
      player->cashAmount = static_cast<int>(std::min<std::int64_t>(total, INT_MAX));
    }
    player->vibrate();
    co_await wait(kSaleInterval);
  }
  if (player) player->isDeliverObjects = false;
}

Task PlayerLogRoutines::WaitForFinishCuttingDownTree(Ref<PlayerController> player, Ref<Tree> tree) {
  player->running = false;
  if (player->axie) player->axie->setActive(true);
  // Delisting the tree and clearing isAvailable before the wait keep lumberjacks from choosing it
  // and the felling station from accepting it again.
  if (tree->block) registry::remove(tree->block->waitingTrees, tree.get());
  tree->isAvailable = false;
  co_await wait(kCutSeconds);
  if (!player) co_return;
  if (player->anim) player->anim->setTrigger("Idle");
  if (player->axie) player->axie->setActive(false);
  player->cutting = false;
  setJoystick(true);
  if (tree) tree->FinishCutting();
}

void PlayerLogRoutines::registerStations() {
  constexpr std::string_view kModule = "lumber";
  using Self = PlayerController;
  StationTable& table = CarryingPlayer::stations();

  table.add<Self>(Tree::kTreeTrigger, kModule,
                  {.enter =
                       [](Self&, GameObject& volume) {
                         if (volume.parent()) scaleTo(*volume.parent(), kPlotSwell, kSwellTime);
                       },
                   .stay =
                       [](Self& player, GameObject& volume) {
                         // Once UnlockTree runs, the stay timer stands still and no second payment
                         // starts beside it.
                         if (player.isUnlockObj) return;
                         player.unlockObjTriggerStayTime += player.frameTime();
                         if (!CarryingPlayer::stayExceeds(player.unlockObjTriggerStayTime, kTreeStayToPay))
                           return;
                         Tree* tree = volume.getComponentInParent<Tree>();
                         // A planted plot takes no more cash, whatever its sign still says.
                         if (!tree || tree->IsPlanted() || tree->unlockPrice <= 0 || player.cashAmount <= 0)
                           return;
                         player.startSequence(UnlockTree(&player, tree));
                       },
                   .exit = [](Self& player, GameObject& volume) { player.leaveLock(volume); }});

  table.add<Self>(Tree::kCutDownTreeTrigger, kModule, {.enter = [](Self& player, GameObject& volume) {
                    Tree* tree = volume.getComponentInParent<Tree>();
                    // A tree that is growing or already felled is not available, and one being
                    // felled has cutting set; player.cutting limits the player to one tree at a
                    // time.
                    if (!tree || !tree->isAvailable || tree->cutting || player.cutting) return;
                    if (!player.listCarry.empty() || player.carryType != Wood::None) return;
                    // Set before the sequence starts, so that a second felling volume entered
                    // during the 3.5 s is refused; the routine clears it at the end.
                    player.cutting = true;
                    setJoystick(false);
                    if (player.anim && player.anim->hasParameter("Cut", AnimParamKind::Trigger))
                      player.anim->setTrigger("Cut");
                    tree->PlayCuttingEffect(true);
                    player.startSequence(WaitForFinishCuttingDownTree(&player, tree));
                  }});

  table.add<Self>(Tree::kWoodTrigger, kModule,
                  {.stay =
                       [](Self& player, GameObject& volume) {
                         // Checked on stay, not on entry, so a player already standing here when
                         // the tree falls gets its logs. isGetObjects keeps later frames from
                         // starting a second GetWood.
                         if (player.isGetObjects || !handsFreeForWood(player)) return;
                         Tree* tree = volume.getComponentInParent<Tree>();
                         if (!tree || tree->treeLogRemain <= 0) return;
                         // Tested here too, because GetWood would take the tree off the
                         // lumberjacks' list even with no room for a log.
                         if (static_cast<int>(player.listCarry.size()) >= Capacity(player)) return;
                         player.startSequence(GetWood(&player, tree));
                       },
                   .exit =
                       [](Self& player, GameObject& volume) {
                         player.isGetObjects = false;
                         Tree* tree = volume.getComponentInParent<Tree>();
                         // Logs left behind are listed once more, so that a lumberjack fetches them.
                         if (tree && tree->block && tree->treeLogRemain > 0)
                           registry::append(tree->block->waitingWoods, Ref<Tree>(tree));
                       }});

  table.add<Self>(PlayerController::kStoreTrigger, kModule,
                  {.enter =
                       [](Self& player, GameObject& volume) {
                         StoreHouse* store = storeOf(volume);
                         if (!store) return;
                         if (carriesLogs(player)) {
                           if (!player.isDeliverObjects) player.startSequence(DeliverWood(&player, store));
                         } else if (player.listCarry.empty() && !player.isGetObjects && !store->IsEmpty()) {
                           // Only truly empty hands take logs out; a player carrying other goods
                           // neither unloads nor loads.
                           player.startSequence(GetWood(&player, store));
                         }
                       },
                   .exit =
                       [](Self& player, GameObject&) {
                         // Either routine may be running, so both flags are cleared; each loop
                         // reads its own before the next log.
                         player.isDeliverObjects = false;
                         player.isGetObjects = false;
                       }});

  table.add<Self>(PlayerController::kExchangeTrigger, kModule,
                  {.enter =
                       [](Self& player, GameObject&) {
                         if (carriesLogs(player) && !player.isDeliverObjects)
                           player.startSequence(SellWood(&player));
                       },
                   .exit = [](Self& player, GameObject&) { player.isDeliverObjects = false; }});
}

}  // namespace tw
