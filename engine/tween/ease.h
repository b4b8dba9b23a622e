// Easing curves of the tween service: progress 0..1 in, eased progress out.
//
// Depends on nothing but the enum table used to name the curves in content.
#pragma once

#include "engine/reflect/enum_table.h"

namespace tw {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, OutBack };

// Every curve gives 0 at 0 and 1 at 1; OutBack passes above 1 on its way.
float applyEase(Ease ease, float t);

const EnumTable& describeEnum(Ease);

}  // namespace tw
