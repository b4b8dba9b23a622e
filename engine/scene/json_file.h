// Reading a JSON file that may come from anywhere: a scene edited by hand, a template copied
// from another project, a script or a prefs file a tester damaged on purpose.
//
// The file must be a regular file of at most `maxBytes`, nested at most `maxDepth` lists and
// objects deep, and every number must fit a double or a 64-bit integer. Anything else is one
// readable problem, never an exception or a stack that runs out: the parser itself does not
// recurse, but copying, comparing and walking a document does, so depth is cut off while
// parsing. Depends on nlohmann-json only.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/world/type_info.h"

namespace tw {

struct JsonLimits {
  std::size_t maxBytes = std::size_t{8} << 20;
  int maxDepth = 64;
};

// The parsed document, or nullopt with `error` saying what is wrong ("cannot be read",
// "is a folder, not a file", "is not valid JSON: ...", "is nested more than 64 deep" ...),
// without the file's name: the caller knows how it wants to show it.
std::optional<Json> readJsonFile(const std::filesystem::path& file, const JsonLimits& limits,
                                 std::string& error);
// The same for text already in memory.
std::optional<Json> parseJsonText(const std::string& text, const JsonLimits& limits, std::string& error);

}  // namespace tw
