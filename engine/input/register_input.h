// Makes the input components known by name to scenes and tools.
#pragma once

namespace tw {

void registerInputComponents();

}  // namespace tw
