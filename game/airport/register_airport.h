// Makes the airport's component classes known.
#pragma once

namespace tw {
void registerAirportComponents();
}
