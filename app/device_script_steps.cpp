/*
 * Changes the settings of the simulated ad and review services from a script's JSON steps. A value
 * goes through two stages: the problem functions check its keys and kinds, then the apply
 * functions write it into the service found in the world. The second stage does not check again,
 * so deviceStepProblem must have returned an empty text before runDeviceStep gets the same value.
 * Nothing is kept here between steps; the settings live in the services.
 */
#include "app/device_script_steps.h"

#include <optional>
#include <string_view>

#include "engine/device/device_services.h"
#include "engine/device/simulated_ad_service.h"
#include "engine/device/simulated_review_service.h"

namespace tw {

namespace {

// Pairs a script's spelling with its error. A name added to the table also belongs in the text of
// reviewProblem.
struct ReviewErrorName {
  std::string_view name;
  ReviewError error;
};
constexpr ReviewErrorName kReviewErrors[] = {{"none", ReviewError::None},
                                             {"noClient", ReviewError::NoClient},
                                             {"invalidInfo", ReviewError::InvalidInfo},
                                             {"storeUnavailable", ReviewError::StoreUnavailable},
                                             {"internal", ReviewError::Internal}};

// Gives no value for anything but a string from the table, matched with its case. "none" does give
// a value, ReviewError::None, so a later step can switch an error off again.
std::optional<ReviewError> parseReviewError(const Json& v) {
  if (!v.is_string()) return std::nullopt;
  for (const auto& n : kReviewErrors)
    if (n.name == v.get<std::string>()) return n.error;
  return std::nullopt;
}

// The accepted keys, grouped by the kind of value they take. A new key also needs a line in the
// apply function and a place in the message; listed here alone it would pass the check and change
// nothing.
const char* const kAdFlags[] = {"supported", "initFails", "loadNeedsInitialization", "showFailsAfterStart"};
const char* const kAdSeconds[] = {"initSeconds",           "loadSeconds",         "videoSeconds",
                                  "skippableAfterSeconds", "scriptedSkipSeconds", "showFailSeconds"};
const char* const kReviewSeconds[] = {"requestSeconds", "launchSeconds"};
const char* const kReviewErrorKeys[] = {"requestError", "launchError"};

// N is deduced from the array, so tables of different lengths share this. `key` is a std::string,
// so the comparison is of text and not of pointers.
template <std::size_t N>
bool among(const char* const (&names)[N], const std::string& key) {
  for (const char* n : names)
    if (key == n) return true;
  return false;
}

// Stops at the first bad entry and names its key after the full description of the shape.
std::string adProblem(const Json& v) {
  const std::string shape =
      "\"ads\" takes an object of supported, initFails, loadNeedsInitialization, showFailsAfterStart "
      "(true or false), initSeconds, loadSeconds, videoSeconds, skippableAfterSeconds, "
      "scriptedSkipSeconds, showFailSeconds (seconds >= 0) and defaultOutcome";
  // An empty object is refused too, as such a step would set nothing.
  if (!v.is_object() || v.empty()) return shape;
  for (const auto& [key, value] : v.items()) {
    if (among(kAdFlags, key) && value.is_boolean()) continue;
    // The kind is tested before `get`, which would throw on a wrong one. A known key with a bad
    // value falls through to the message: {"initSeconds": -1} is a number but fails >= 0, while 0
    // passes.
    if (among(kAdSeconds, key) && value.is_number() && value.get<double>() >= 0) continue;
    if (key == "defaultOutcome" && value.is_string() && parseAdOutcome(value.get<std::string>())) continue;
    return shape + " (\"" + key + "\" is not one of them or has the wrong kind of value)";
  }
  return "";
}

std::string reviewProblem(const Json& v) {
  const std::string shape =
      "\"review\" takes an object of requestSeconds, launchSeconds (seconds >= 0), requestError and "
      "launchError (none, noClient, invalidInfo, storeUnavailable or internal)";
  if (!v.is_object() || v.empty()) return shape;
  for (const auto& [key, value] : v.items()) {
    if (among(kReviewSeconds, key) && value.is_number() && value.get<double>() >= 0) continue;
    // parseReviewError tests for a string itself, so no kind test is needed before it.
    if (among(kReviewErrorKeys, key) && parseReviewError(value)) continue;
    return shape + " (\"" + key + "\" is not one of them or has the wrong kind of value)";
  }
  return "";
}

// Writes only the keys present, so steps add up: {"videoSeconds": 3} followed by {"supported":
// false} leaves the video at 3 seconds.
void applyAds(const Json& v, SimulatedAdSettings& s) {
  for (const auto& [key, value] : v.items()) {
    if (key == "supported") s.supported = value.get<bool>();
    if (key == "initFails") s.initFails = value.get<bool>();
    if (key == "loadNeedsInitialization") s.loadNeedsInitialization = value.get<bool>();
    if (key == "showFailsAfterStart") s.showFailsAfterStart = value.get<bool>();
    if (key == "initSeconds") s.initSeconds = value.get<double>();
    if (key == "loadSeconds") s.loadSeconds = value.get<double>();
    if (key == "videoSeconds") s.videoSeconds = value.get<double>();
    if (key == "skippableAfterSeconds") s.skippableAfterSeconds = value.get<double>();
    if (key == "scriptedSkipSeconds") s.scriptedSkipSeconds = value.get<double>();
    if (key == "showFailSeconds") s.showFailSeconds = value.get<double>();
    // Dereferenced without a test: adProblem has refused names that parseAdOutcome does not know.
    if (key == "defaultOutcome") s.defaultOutcome = *parseAdOutcome(value.get<std::string>());
  }
}

void applyReview(const Json& v, SimulatedReviewSettings& s) {
  for (const auto& [key, value] : v.items()) {
    if (key == "requestSeconds") s.requestSeconds = value.get<double>();
    if (key == "launchSeconds") s.launchSeconds = value.get<double>();
    if (key == "requestError") s.requestError = *parseReviewError(value);
    if (key == "launchError") s.launchError = *parseReviewError(value);
  }
}

}  // namespace

bool isDeviceStep(const std::string& action) { return action == "ads" || action == "review"; }

// Anything but "ads" is taken for a review step, so ask isDeviceStep first.
std::string deviceStepProblem(const std::string& action, const Json& value) {
  return action == "ads" ? adProblem(value) : reviewProblem(value);
}

bool runDeviceStep(const std::string& action, const Json& value, World& world, std::string& error) {
  DeviceServices& device = DeviceServices::of(world);
  if (action == "ads") {
    // Null when the world's ad service is not the simulated one; the step then fails with nothing
    // changed.
    auto* ads = device.as<SimulatedAdService>();
    if (!ads) {
      error = "the rewarded videos are not simulated in this run";
      return false;
    }
    applyAds(value, ads->settings());
    return true;
  }
  auto* review = device.as<SimulatedReviewService>();
  if (!review) {
    error = "the review service is not simulated in this run";
    return false;
  }
  applyReview(value, review->settings());
  return true;
}

}  // namespace tw
