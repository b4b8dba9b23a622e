// The airport as the autopilot sees it: the business levels' view (player, locks, area panel
// spots, cash piles) plus the hotel rooms' cleaning stations, the immigration desks with the
// spot where the player hands over a passport, and the alert sign.
// Read, never written.
// Depends on business_view.h and the cleaning station, police desk and sign whose state it reads.
#pragma once

#include <string>
#include <vector>

#include "autopilot/business/business_view.h"
#include "autopilot/station_spot.h"
#include "engine/world/lifetime.h"

namespace tw {

class Block;
class Clean;
class ObjectLock;
class Police;
class RedLight;

struct CleaningStation {
  Ref<Clean> clean;
  Spot spot;  // "CleanTrigger", shown while the room's bed waits for cleaning
};

struct PoliceDesk {
  Ref<Police> desk;
  Spot spot;  // "OfficerTrigger": a flagged case is resolved by standing there
};

class AirportView {
 public:
  // Finds everything, shown or hidden; call once the scene's first frame has run.
  static AirportView find(World& world);

  // What the alert sign shows: "Hotel" for rooms to clean, else the name of the area it
  // pictures; empty while it is hidden. A level without a sign reads the spawner's report, as
  // the sign would show it.
  std::string sign() const;
  // The area a name on the sign stands for, among the areas with a panel spot; null for the
  // hotel, an empty sign, or an area without a panel.
  Block* areaNamed(const std::string& name) const;
  // Whether the station's room waits for cleaning.
  static bool roomWaits(const CleaningStation& station);
  // The locks of hotel rooms for sale, while a hotel room has a free bed: another room would
  // stand empty too. Empty while every room is taken or waits for cleaning.
  std::vector<const ObjectLock*> roomsNotNeeded() const;

  BusinessView business;
  std::vector<CleaningStation> cleaning;
  std::vector<PoliceDesk> desks;
  Ref<RedLight> redLight;
};

}  // namespace tw
