// Names of the tracking statuses, for the developer log.
#include "engine/device/tracking_prompt.h"

namespace tw {

std::string_view toString(TrackingStatus status) {
  switch (status) {
    case TrackingStatus::NotDetermined:
      return "not determined";
    case TrackingStatus::Restricted:
      return "restricted";
    case TrackingStatus::Denied:
      return "denied";
    case TrackingStatus::Authorized:
      return "authorized";
  }
  return "unknown";
}

}  // namespace tw
