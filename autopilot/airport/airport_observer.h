// Watches what the airport's sign calls for during an autopilot run: the rooms cleaned and how
// long each room waited for it, the security cases the desks flagged and those resolved (by the
// player or a passport runner), and how long the sign pictured the hotel. It only reads the game.
// Depends on airport_view.h.
#pragma once

#include <vector>

namespace tw {

class AirportView;

class AirportObserver {
 public:
  void afterFrame(AirportView& view, double runSeconds);

  int roomsCleaned() const { return roomsCleaned_; }
  // Seconds from a room's bed waiting for cleaning to the room being clean; a room still
  // waiting at `runSeconds` counts with its wait so far.
  double longestRoomWait(double runSeconds) const;
  double meanRoomWait() const { return roomsCleaned_ > 0 ? waitSum_ / roomsCleaned_ : 0.0; }
  int casesFlagged() const { return casesFlagged_; }
  int casesResolved() const { return casesResolved_; }
  double hotelSignSeconds() const { return hotelSignSeconds_; }

 private:
  struct RoomWatch {
    bool cleaned = false;      // the station's cleaning was complete at the last look
    double waitingSince = -1;  // negative while the room does not wait
  };
  std::vector<RoomWatch> rooms_;  // per cleaning station of the view
  std::vector<bool> holding_;     // per desk: it held a case at the last look
  int roomsCleaned_ = 0;
  double waitSum_ = 0;
  double longestWait_ = 0;
  int casesFlagged_ = 0;
  int casesResolved_ = 0;
  double hotelSignSeconds_ = 0;
  double lastLook_ = -1;
};

}  // namespace tw
