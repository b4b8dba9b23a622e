// What a finished service pays: a random amount from `minPay` to `maxPay` (both included), counted
// into the business player's cash one unit every 0.05 s through its GetCash. The money sounds play
// only when no staff agent did the service. Nothing is paid in a scene without the player.
// Depends on the business player.
#pragma once

namespace tw {

class World;

// The amount drawn, whether or not a player took it.
int payForService(World& world, int minPay, int maxPay, bool playSound);

}  // namespace tw
