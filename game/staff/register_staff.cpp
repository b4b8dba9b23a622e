/*
 * Registers the Worker and WorkerFlex component types through one call, so callers need neither
 * header.
 */
#include "game/staff/register_staff.h"

#include "engine/world/type_info.h"
#include "game/staff/worker.h"
#include "game/staff/worker_flex.h"

namespace tw {

void registerStaffComponents() {
  registerComponent<Worker>();
  registerComponent<WorkerFlex>();
}

}  // namespace tw
