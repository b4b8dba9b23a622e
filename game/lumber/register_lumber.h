#pragma once

namespace tw {

// The lumber yard's component classes and the business player's lumber-yard stations.
void registerLumberComponents();

}  // namespace tw
