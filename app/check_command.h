// `thumbworks check [FILE...]`: the content checker.
#pragma once

#include <string>
#include <vector>

namespace tw {
// Returns the exit code: 0 when every scene is sound, 1 otherwise.
int runCheck(const std::vector<std::string>& files);
}  // namespace tw
