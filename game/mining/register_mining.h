// Registers the coin-mining room's component classes and the business player's stations there.
// Depends on engine_core.
#pragma once

namespace tw {

void registerMiningComponents();

}  // namespace tw
