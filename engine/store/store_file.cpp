// Preparing the save file's folder and moving a bad save file aside. Depends on <filesystem>.
#include "engine/store/store_file.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace tw::store_file {

namespace fs = std::filesystem;

// Handles the save file by path alone: readies its folder, judges its header, picks a free aside
// name and renames a rejected file. The functions share no state; `asideName` and `moveAside` walk
// the same suffix list, so a name found free is free for each file moved. Failed folder creation
// and renames throw, while `headerProblem` returns empty when it cannot tell.
fs::path withSuffix(const fs::path& path, std::string_view suffix) {
  fs::path result = path;
  // Appends without a separator: "save.db" and "-wal" give "save.db-wal", where `/=` would name a
  // child.
  result += std::string(suffix);
  return result;
}

void prepareLocation(const fs::path& path) {
  if (path.empty() || !path.has_filename()) {
    throw std::runtime_error("preference store: \"" + path.string() + "\" does not name a file");
  }
  const fs::path folder = path.parent_path();
  std::error_code error;
  // A bare "save.db" has an empty parent, and there is no folder to create.
  if (!folder.empty()) {
    fs::create_directories(folder, error);
    if (error) {
      throw std::runtime_error("preference store: cannot create the folder " + folder.string() + " for " +
                               path.string() + ": " + error.message());
    }
  }
  // Follows symlinks, so a link to a regular file passes; so does a missing file.
  const fs::file_status status = fs::status(path, error);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    throw std::runtime_error("preference store: " + path.string() + " exists and is not a regular file");
  }
}

std::string headerProblem(const fs::path& path) {
  // Every SQLite database starts with these 16 bytes, in a header of 100.
  static constexpr std::string_view kMagic{"SQLite format 3\0", 16};
  static constexpr std::uintmax_t kHeaderBytes = 100;
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  if (error || size == 0) return {};
  for (std::string_view suffix : kCompanionSuffixes) {
    if (fs::exists(fs::symlink_status(withSuffix(path, suffix), error))) return {};
  }
  // SQLite itself takes a file shorter than a page for an empty database and would write over it.
  if (size < kHeaderBytes) return "only " + std::to_string(size) + " bytes, too short to be a database";
  std::ifstream in(path, std::ios::binary);
  std::string head(kMagic.size(), '\0');
  // A failed read proves nothing about the content, so it is not reported as a bad header.
  if (!in.read(head.data(), static_cast<std::streamsize>(head.size()))) return {};
  if (head != kMagic) return "not an SQLite database";
  return {};
}

std::string utcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

fs::path asideName(const fs::path& path, std::string_view stamp) {
  const fs::path base = withSuffix(path, ".corrupt-" + std::string(stamp));
  for (int counter = 1;; ++counter) {
    const fs::path candidate = counter == 1 ? base : withSuffix(base, "-" + std::to_string(counter));
    std::error_code error;
    // `symlink_status` does not follow links, so even a dangling link counts as taken.
    bool taken = fs::exists(fs::symlink_status(candidate, error));
    for (std::string_view suffix : kCompanionSuffixes) {
      // A leftover "<candidate>-wal" alone is enough to move on to "-2".
      taken = taken || fs::exists(fs::symlink_status(withSuffix(candidate, suffix), error));
    }
    if (!taken) return candidate;
  }
}

void moveAside(const fs::path& path, const fs::path& aside) {
  auto move = [](const fs::path& from, const fs::path& to) {
    std::error_code error;
    // On POSIX a rename replaces an existing target file, hence the need for a free `aside`.
    fs::rename(from, to, error);
    if (error) {
      throw std::runtime_error("preference store: cannot move " + from.string() + " to " + to.string() +
                               ": " + error.message());
    }
  };
  // The database goes first: if this throws, its companions are still beside it.
  move(path, aside);
  for (std::string_view suffix : kCompanionSuffixes) {
    const fs::path companion = withSuffix(path, suffix);
    std::error_code error;
    if (fs::exists(fs::symlink_status(companion, error))) {
      // The suffix goes after the whole aside name, where SQLite looks for the renamed database's
      // log.
      move(companion, withSuffix(aside, suffix));
    }
  }
}

}  // namespace tw::store_file
