// The business player's work in a lumber yard, as rows of the player's station table:
//   "TreeTrigger"         a stay of more than 1 s pays cash into a plot for sale (steps of 10
//                         over 1000, 5 from 101 to 1000, then 1); paid off, the plot is planted
//   "CutDownTreeTrigger"  entered empty-handed at a standing tree: the player fells it, 3.5 s
//                         with the axe shown and the joystick off
//   "WoodTrigger"         standing at a felled tree picks its logs up to the player's capacity
//                         (3 per "PlayerCapacity" level); leaving with logs left lists the tree
//                         for the lumberjacks again
//   "StoreTrigger"        entered with logs: they are stored while there is room; entered
//                         empty-handed: logs are taken out. Decided on entering, so the player
//                         never unloads and reloads in turn
//   "ExchangeTrigger"     entered with logs: each is sold at the day's price
// Each routine is a timed sequence of the player's, stopped by leaving its volume.
// Depends on the business player, the trees and the store house.
#pragma once

#include "engine/world/lifetime.h"
#include "engine/world/sequence.h"

namespace tw {

class GameObject;
class PlayerController;
class StoreHouse;
class Tree;

struct PlayerLogRoutines {
  static constexpr double kTreeStayToPay = 1.0;
  static constexpr double kPaymentInterval = 0.01;
  static constexpr double kPickInterval = 0.11;
  static constexpr double kDeliverInterval = 0.11;
  static constexpr double kSaleWait = 0.1;
  static constexpr double kSaleInterval = 0.05;
  static constexpr double kCutSeconds = 3.5;

  static Task UnlockTree(Ref<PlayerController> player, Ref<Tree> tree);
  static Task GetWood(Ref<PlayerController> player, Ref<Tree> tree);
  static Task GetWood(Ref<PlayerController> player, Ref<StoreHouse> storeHouse);
  static Task DeliverWood(Ref<PlayerController> player, Ref<StoreHouse> storeHouse);
  static Task SellWood(Ref<PlayerController> player);
  static Task WaitForFinishCuttingDownTree(Ref<PlayerController> player, Ref<Tree> tree);

  // The logs the player may carry: 3 per "PlayerCapacity" level.
  static int Capacity(const PlayerController& player);
  // Adds the player's rows to the station table.
  static void registerStations();
};

}  // namespace tw
