// The font search path.
#include "engine/render/font_files.h"

#include <system_error>

namespace tw {

std::vector<std::filesystem::path> fontFolders(const std::filesystem::path& contentRoot) {
  std::vector<std::filesystem::path> folders;
  if (!contentRoot.empty()) folders.push_back(contentRoot / "fonts");
  for (const char* dir : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF",
                          "/usr/share/fonts/dejavu", "/usr/local/share/fonts"})
    folders.emplace_back(dir);
  return folders;
}

std::optional<std::filesystem::path> findFontFile(const std::filesystem::path& contentRoot,
                                                  FontWeight weight) {
  const char* name = weight == FontWeight::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  std::error_code ec;
  for (const auto& folder : fontFolders(contentRoot)) {
    const auto file = folder / name;
    if (std::filesystem::is_regular_file(file, ec)) return file;
  }
  return std::nullopt;
}

}  // namespace tw
