// Makes the business levels' component classes and stations known.
#pragma once

namespace tw {
void registerBusinessComponents();
}
