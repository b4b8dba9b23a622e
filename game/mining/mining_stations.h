// The business player's stations in the coin-mining room: how the cash, servers, coins, documents
// and bundles get from one station to the next.
//
// - "UnlockTrigger" (on a manufacture's or rack's sign): after 1.5 s of stay the player pays into
//   the station in steps, as into a lock; at 0 the station is bought.
// - "ServerTrigger" (at the manufacture's output): the waiting server is bought at SERVER_PRICE
//   and carried, up to the player's `maxObject` and only while a bought rack of the area has a
//   free slot for it; never with documents in hand.
// - "RackTrigger": carried servers fly one by one into the first empty slots until the rack is
//   full, then the coins lying there fly to the player, each adding the rack's `coinValue` to the
//   coin balance (saved at once).
// - "DocumentTrigger": at a producing desk the player picks documents up to `maxObject`; at an
//   officer desk it puts its documents down while the desk has room, then collects the cash
//   bundles, each paying the desk's `cashValue`.
// - "CoinPanelTrigger": opens the spot's coin panel after 1.5 s of stay.
// Leaving a station stops its work at the next step. Depends on the business player and the
// mining stations.
#pragma once

namespace tw {

void registerMiningStations();

}  // namespace tw
