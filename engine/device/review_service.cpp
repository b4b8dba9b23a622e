// Names of the review errors, for messages and the developer log.
#include "engine/device/review_service.h"

namespace tw {

std::string_view toString(ReviewError error) {
  switch (error) {
    case ReviewError::None:
      return "none";
    case ReviewError::NoClient:
      return "no client";
    case ReviewError::InvalidInfo:
      return "invalid review info";
    case ReviewError::StoreUnavailable:
      return "store unavailable";
    case ReviewError::Internal:
      return "internal error";
  }
  return "unknown error";
}

}  // namespace tw
