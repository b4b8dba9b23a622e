// The kinds of service a business customer comes for. The values are the content's: a spawner's
// or a station's editor value names one of them.
// Depends on engine/reflect (the names of the values).
#pragma once

#include "engine/reflect/enum_table.h"

namespace tw {

enum class CustomerType {
  None = -1,
  Restaurant = 0,
  FirstAid = 1,
  FastFood = 2,
  Security = 3,
  TicketCounter = 4,
  Bedroom = 5,
  HairCut = 6,
};

inline const EnumTable& describeEnum(CustomerType) {
  static const EnumTable table{{"None", -1},    {"Restaurant", 0},    {"FirstAid", 1}, {"FastFood", 2},
                               {"Security", 3}, {"TicketCounter", 4}, {"Bedroom", 5},  {"HairCut", 6}};
  return table;
}

}  // namespace tw
