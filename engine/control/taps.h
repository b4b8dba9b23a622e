// A tap as the player makes it: counted by the input service and pressing the button of the
// full-screen panel on top, if one is shown ("tap to start"). The desktop and scripted runs
// both deliver taps through here.
#pragma once

namespace tw {
class World;
void deliverTap(World& world);
}  // namespace tw
