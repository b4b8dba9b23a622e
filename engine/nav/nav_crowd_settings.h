// How carefully a scene's walkers steer around each other. A level with many agents at once (hired
// staff walking between seats, beds and stations) picks cheaper avoidance so that its crowd fits a
// frame; a scene without the component keeps the defaults, which every level had before.
//
// One enabled NavCrowdSettings in the scene sets the quality for the whole crowd (the last one
// enabled wins); disabling it brings the defaults back. Depends on engine_core.
#pragma once

#include "engine/reflect/reflect.h"

namespace tw {

struct NavCrowdQuality {
  int avoidanceDivisions = 7;           // directions sampled on each ring of the avoidance
  int avoidanceRings = 2;               // rings of samples around the desired velocity
  int avoidanceDepth = 3;               // refinements around the best sample
  float collisionQueryRadii = 12.0f;    // neighbours and walls are weighed within this many radii
  float pathOptimizationRadii = 30.0f;  // shortcuts along the path are looked for this far (radii)
  // Seconds between the crowd's steps; 0 steps it every frame. Between steps the walkers go on
  // along their last velocity, so they still move every frame.
  float stepInterval = 0.0f;
  // From this many walkers on, a walker pressed close by two neighbours or more weighs only those
  // nearest it and samples its avoidance in one pass: in a throng every walker has a full set of
  // neighbours, and without this a big crowd costs twice as much per walker as a small one.
  int denseCrowdFrom = 48;
  // Asking a walker again for the destination it is already walking to (game code that repeats
  // its errand's target every pass) keeps its path instead of planning it anew; off, every ask
  // plans again from where the walker stands.
  bool keepWalkToSameDestination = false;
  bool operator==(const NavCrowdQuality&) const = default;
};

class NavCrowdSettings : public Component {
  TW_COMPONENT(NavCrowdSettings)
  static constexpr int kMaxDivisions = 32;
  static constexpr int kMaxRings = 4;
  static constexpr int kMaxDepth = 8;
  static constexpr float kMaxStepInterval = 0.1f;
  static constexpr int kMaxDenseCrowdFrom = 100000;

  int avoidanceDivisions = NavCrowdQuality{}.avoidanceDivisions;
  int avoidanceRings = NavCrowdQuality{}.avoidanceRings;
  int avoidanceDepth = NavCrowdQuality{}.avoidanceDepth;
  float collisionQueryRadii = NavCrowdQuality{}.collisionQueryRadii;
  float pathOptimizationRadii = NavCrowdQuality{}.pathOptimizationRadii;
  float stepInterval = NavCrowdQuality{}.stepInterval;
  int denseCrowdFrom = NavCrowdQuality{}.denseCrowdFrom;
  bool keepWalkToSameDestination = NavCrowdQuality{}.keepWalkToSameDestination;

  NavCrowdQuality quality() const;

  void OnEnable() override;
  void OnDisable() override;
  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.field("avoidanceDivisions", &NavCrowdSettings::avoidanceDivisions)
        .field("avoidanceRings", &NavCrowdSettings::avoidanceRings)
        .field("avoidanceDepth", &NavCrowdSettings::avoidanceDepth)
        .field("collisionQueryRadii", &NavCrowdSettings::collisionQueryRadii)
        .field("pathOptimizationRadii", &NavCrowdSettings::pathOptimizationRadii)
        .field("stepInterval", &NavCrowdSettings::stepInterval)
        .field("denseCrowdFrom", &NavCrowdSettings::denseCrowdFrom)
        .field("keepWalkToSameDestination", &NavCrowdSettings::keepWalkToSameDestination);
  }
};

}  // namespace tw
