// Depth-limited, size-limited JSON reading.
#include "engine/scene/json_file.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace tw {

namespace fs = std::filesystem;

namespace {

// Thrown out of the parser callback to stop at the first list or object that is too deep.
struct TooDeep {};

}  // namespace

std::optional<Json> parseJsonText(const std::string& text, const JsonLimits& limits, std::string& error) {
  const int maxDepth = limits.maxDepth;
  // The callback sees the depth of the list or object being opened, the outermost at 0.
  auto guard = [maxDepth](int depth, Json::parse_event_t event, Json&) {
    if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
        depth >= maxDepth)
      throw TooDeep{};
    return true;
  };
  try {
    return Json::parse(text, guard);
  } catch (const TooDeep&) {
    error = "is nested more than " + std::to_string(maxDepth) + " lists and objects deep";
  } catch (const Json::out_of_range& e) {
    // A number literal beyond a double (1e400) or a 64-bit integer.
    error = std::string("holds a number out of range: ") + e.what();
  } catch (const Json::exception& e) {
    error = std::string("is not valid JSON: ") + e.what();
  }
  return std::nullopt;
}

std::optional<Json> readJsonFile(const fs::path& file, const JsonLimits& limits, std::string& error) {
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (ec || !fs::exists(status)) {
    error = "cannot be read";
    return std::nullopt;
  }
  if (fs::is_directory(status)) {
    error = "is a folder, not a file";
    return std::nullopt;
  }
  if (!fs::is_regular_file(status)) {
    error = "is not a regular file";
    return std::nullopt;
  }
  const auto size = fs::file_size(file, ec);
  if (ec) {
    error = "cannot be read";
    return std::nullopt;
  }
  if (size > limits.maxBytes) {
    error = "is larger than " + std::to_string(limits.maxBytes) + " bytes";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot be read";
    return std::nullopt;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) {
    error = "cannot be read";
    return std::nullopt;
  }
  return parseJsonText(text, limits, error);
}

}  // namespace tw
