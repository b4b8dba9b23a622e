// Registers the world's visual component classes so scenes can name them.
#pragma once

namespace tw {

void registerVisualComponents();

}  // namespace tw
