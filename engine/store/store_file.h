// The save file on disk, apart from SQLite: preparing its folder and moving a bad file aside with
// the files SQLite keeps beside it. Internal to engine/store. Depends on <filesystem> only.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tw::store_file {

// The files SQLite may keep beside a database, named by appending these to its path. They belong
// to the database they sit beside, so they move with it.
inline constexpr std::string_view kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

std::filesystem::path withSuffix(const std::filesystem::path& path, std::string_view suffix);

// Makes sure the store can live at `path`: creates the missing folders, and rejects a path that
// names something other than a regular file. Throws std::runtime_error naming the path.
void prepareLocation(const std::filesystem::path& path);

// Why the file at `path` cannot be a database, judged by its first bytes alone; empty when it may
// be one. A missing or empty file may (it becomes the store), and so may any file with a log or
// journal beside it: SQLite may yet have to replay or roll that back, and has the last word.
std::string headerProblem(const std::filesystem::path& path);

// "YYYYMMDD-HHMMSS" of the current UTC time.
std::string utcStamp();

// The first free name "<path>.corrupt-<stamp>", then "...-2", "...-3"...: free means that neither
// it nor any of its companion names exists, so the moved files can never overwrite older ones.
std::filesystem::path asideName(const std::filesystem::path& path, std::string_view stamp);

// Renames `path` and its companions that exist to `aside` (+ the same suffixes). Throws
// std::runtime_error if any rename fails: a companion left behind would be taken for part of the
// fresh store, so a half-done move must not be followed by one.
void moveAside(const std::filesystem::path& path, const std::filesystem::path& aside);

}  // namespace tw::store_file
