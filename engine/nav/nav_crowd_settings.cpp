// NavCrowdSettings: hands the scene's steering quality to the navigation service.
#include "engine/nav/nav_crowd_settings.h"

#include <string>

#include "engine/nav/nav_service.h"
#include "engine/world/world.h"

namespace tw {
namespace {

void checkRange(const char* field, int value, int most, std::vector<std::string>& problems) {
  if (value >= 1 && value <= most) return;
  problems.push_back(std::string("NavCrowdSettings.") + field + " must be 1 to " + std::to_string(most) +
                     ", got " + std::to_string(value));
}

}  // namespace

NavCrowdQuality NavCrowdSettings::quality() const {
  return {avoidanceDivisions,    avoidanceRings, avoidanceDepth, collisionQueryRadii,
          pathOptimizationRadii, stepInterval,   denseCrowdFrom, keepWalkToSameDestination};
}

void NavCrowdSettings::OnEnable() { world().ensureService<NavService>().setCrowdQuality(quality()); }

void NavCrowdSettings::OnDisable() {
  if (auto* nav = world().service<NavService>()) nav->setCrowdQuality({});
}

void NavCrowdSettings::checkContent(std::vector<std::string>& problems) const {
  checkRange("avoidanceDivisions", avoidanceDivisions, kMaxDivisions, problems);
  checkRange("avoidanceRings", avoidanceRings, kMaxRings, problems);
  checkRange("avoidanceDepth", avoidanceDepth, kMaxDepth, problems);
  checkRange("denseCrowdFrom", denseCrowdFrom, kMaxDenseCrowdFrom, problems);
  // Below one radius an agent would not even see the neighbour it touches.
  if (!(collisionQueryRadii >= 1))
    problems.push_back("NavCrowdSettings.collisionQueryRadii must be at least 1");
  if (!(pathOptimizationRadii >= 0))
    problems.push_back("NavCrowdSettings.pathOptimizationRadii must not be negative");
  // Longer gaps let walkers coast visibly through each other and past their destinations.
  if (!(stepInterval >= 0 && stepInterval <= kMaxStepInterval))
    problems.push_back("NavCrowdSettings.stepInterval must be 0 to " +
                       std::to_string(kMaxStepInterval).substr(0, 3));
}

}  // namespace tw
