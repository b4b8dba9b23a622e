// Finding the TrueType fonts at run time: the content's own fonts folder first, then the places
// systems keep DejaVu. Nothing found is not an error: the HUD falls back to the widget library's
// built-in font and labels in the world are left out, with one warning.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tw {

enum class FontWeight { Regular, Bold };

// The folders searched, in order, for `contentRoot` (which may be empty).
std::vector<std::filesystem::path> fontFolders(const std::filesystem::path& contentRoot);
std::optional<std::filesystem::path> findFontFile(const std::filesystem::path& contentRoot,
                                                  FontWeight weight);
// A font file by its name: in the folders above, then in the system's folder named after the
// file (where a system's font packages put one font each, "<stem>/<name>").
std::optional<std::filesystem::path> findFontFileNamed(const std::filesystem::path& contentRoot,
                                                       const std::string& name);

}  // namespace tw
