/*
 * Turns per-frame looks at the airport into running totals by comparing each look with the one
 * before, kept per station and desk index. Counts therefore grow on a change of state, not with
 * the frames a state lasts.
 */
#include "autopilot/airport/airport_observer.h"

#include <algorithm>

#include "autopilot/airport/airport_view.h"
#include "game/business/clean.h"
#include "game/business/police.h"
#include "game/business/spawn_manager.h"

namespace tw {

void AirportObserver::afterFrame(AirportView& view, double runSeconds) {
  rooms_.resize(view.cleaning.size());
  for (std::size_t i = 0; i < view.cleaning.size(); ++i) {
    RoomWatch& room = rooms_[i];
    const Clean* clean = view.cleaning[i].clean.get();
    const bool waits = AirportView::roomWaits(view.cleaning[i]);
    if (waits && room.waitingSince < 0) room.waitingSince = runSeconds;
    // A cleaning is complete from the pay until the station hides, 3 s later.
    const bool cleaned = clean && clean->isMedicated;
    // Counts the change to clean alone, as the state lasts many frames. A room waiting since
    // second 12 and clean at 20 adds 8 to the sum.
    if (cleaned && !room.cleaned) {
      ++roomsCleaned_;
      if (room.waitingSince >= 0) {
        waitSum_ += runSeconds - room.waitingSince;
        longestWait_ = std::max(longestWait_, runSeconds - room.waitingSince);
      }
    }
    // Cleared after the wait has been summed, since a room may leave the waiting list in the very
    // frame it comes clean.
    if (!waits) room.waitingSince = -1;
    room.cleaned = cleaned;
  }
  holding_.resize(view.desks.size(), false);
  for (std::size_t i = 0; i < view.desks.size(); ++i) {
    const Police* desk = view.desks[i].desk.get();
    const bool holds = desk && desk->holdsSecurityCase();
    if (holds && !holding_[i]) ++casesFlagged_;
    if (!holds && holding_[i]) ++casesResolved_;
    holding_[i] = holds;
  }
  // The whole span since the last look goes to the sign shown now; the first look has no span to
  // add.
  if (lastLook_ >= 0 && view.sign() == SpawnManager::kHotel) hotelSignSeconds_ += runSeconds - lastLook_;
  lastLook_ = runSeconds;
}

double AirportObserver::longestRoomWait(double runSeconds) const {
  double longest = longestWait_;
  for (const RoomWatch& room : rooms_)
    if (room.waitingSince >= 0) longest = std::max(longest, runSeconds - room.waitingSince);
  return longest;
}

}  // namespace tw
