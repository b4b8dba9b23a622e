// The font search path.
#include "engine/render/font_files.h"

#include <system_error>

namespace tw {

// Turns a weight or a file name into the first regular file of that name along one ordered folder
// list; the lookup by weight goes through the lookup by name, so both search alike.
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
  return findFontFileNamed(contentRoot,
                           weight == FontWeight::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}

std::optional<std::filesystem::path> findFontFileNamed(const std::filesystem::path& contentRoot,
                                                       const std::string& name) {
  // A name is a file name, never a path that could lead out of the folders searched.
  const std::filesystem::path plain(name);
  // A name with a folder in it, such as "a/b.ttf", differs from its own filename() "b.ttf" and is
  // turned down; "." and ".." equal theirs, so they are tested apart.
  if (name.empty() || plain.filename() != plain || name == "." || name == "..") return std::nullopt;
  std::vector<std::filesystem::path> folders = fontFolders(contentRoot);
  folders.push_back(std::filesystem::path("/usr/share/fonts/truetype") / plain.stem());
  std::error_code ec;
  for (const auto& folder : folders) {
    const auto file = folder / plain;
    // Given an error code, a folder that is missing or cannot be read counts as no match instead
    // of throwing.
    if (std::filesystem::is_regular_file(file, ec)) return file;
  }
  return std::nullopt;
}

}  // namespace tw
