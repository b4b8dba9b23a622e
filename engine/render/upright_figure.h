// Standing people up on the screen. Seen in perspective from above, an upright figure away from
// the middle of the picture leans out towards the edge (its vertical runs towards the point
// below the eye); the figures are drawn turned about their feet just enough that their vertical
// draws as a vertical of the screen. Only the drawing changes: the world keeps its transforms.
//
// Depends on camera_math.h (the view a figure is seen in) and glm.
#pragma once

#include <glm/glm.hpp>

#include "engine/render/camera_math.h"

namespace tw {

// The most a figure is turned: a view from nearly straight above would otherwise lay the figures
// at its edges half down, and a turn that large reads as falling over, not as standing.
inline constexpr float kMaxUprightTurnDegrees = 35;

// The turn in world space, about `feet`, that makes a vertical through `feet` draw as a vertical
// of the screen in `view`, at most kMaxUprightTurnDegrees. The identity for a figure in the
// picture's middle column or at the eye.
glm::mat4 uprightOnScreen(const glm::vec3& feet, const ViewSetup& view);

}  // namespace tw
