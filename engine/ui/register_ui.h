// Registers the overlay's component classes so scenes can name them.
#pragma once

namespace tw {

void registerUiComponents();

}  // namespace tw
