// Makes the staff agents' component classes known.
#pragma once

namespace tw {
void registerStaffComponents();
}
