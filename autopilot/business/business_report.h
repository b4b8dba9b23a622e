// What every business level's run reports: the timeline and unlock times its observer kept,
// the cash figures, the staff and upgrades bought, and the unlocks as purchases. A level's
// strategy adds its own figures after it.
// Depends on business_observer.h, business_pilot.h (its stats) and run_record.h.
#pragma once

#include "autopilot/business/business_observer.h"
#include "autopilot/business/business_pilot.h"
#include "autopilot/run_record.h"

namespace tw {

class BusinessView;

void reportBusinessRun(const BusinessObserver& observer, BusinessView& view, const BusinessPilotStats& stats,
                       double runSeconds, RunRecord& run);

}  // namespace tw
