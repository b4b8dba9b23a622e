// Names of the advertising outcomes, for the developer log.
#include "engine/device/rewarded_ad_service.h"

namespace tw {

// The returned view points at a string literal, so it stays valid for the whole run. The switch
// has no default, which lets a compiler that checks enum switches report an enumerator added
// without a name.
std::string_view toString(AdInitError error) {
  switch (error) {
    case AdInitError::Internal:
      return "internal error";
    case AdInitError::InvalidArgument:
      return "invalid argument";
    case AdInitError::NotSupported:
      return "not supported";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "unknown error";
}

std::string_view toString(AdLoadError error) {
  switch (error) {
    case AdLoadError::NoFill:
      return "no fill";
    case AdLoadError::NotInitialized:
      return "not initialized";
    case AdLoadError::InvalidArgument:
      return "invalid argument";
    case AdLoadError::Internal:
      return "internal error";
  }
  return "unknown error";
}

std::string_view toString(AdShowError error) {
  switch (error) {
    case AdShowError::NotReady:
      return "not ready";
    case AdShowError::AlreadyShowing:
      return "already showing";
    case AdShowError::VideoPlayerError:
      return "video player error";
    case AdShowError::Internal:
      return "internal error";
  }
  return "unknown error";
}

// Unknown is a real state here, and the fallback below gives the same text, so a log line cannot
// tell it from an out-of-range value.
std::string_view toString(AdCompletion state) {
  switch (state) {
    case AdCompletion::Skipped:
      return "skipped";
    case AdCompletion::Completed:
      return "completed";
    case AdCompletion::Unknown:
      return "unknown";
  }
  return "unknown";
}

}  // namespace tw
