/*
 * Registers the airport's two component classes, WorkerSimple and RedLight, through the engine's
 * registerComponent.
 */
#include "game/airport/register_airport.h"

#include "engine/world/type_info.h"
#include "game/airport/red_light.h"
#include "game/airport/worker_simple.h"

namespace tw {

void registerAirportComponents() {
  registerComponent<WorkerSimple>();
  registerComponent<RedLight>();
}

}  // namespace tw
