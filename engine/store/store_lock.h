// The save file's session lock: an exclusive flock on the database file, held from open to close,
// so that a second game on the same save is refused instead of silently overwriting the first
// one's progress when both commit. The kernel drops the lock with the process, so a killed game
// leaves nothing behind that could refuse the next start. Internal to engine/store. Depends on
// POSIX file locks.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <utility>

namespace tw {

class StoreLock {
 public:
  StoreLock() = default;
  // Opens `path` (creating it, empty, when missing) and locks it without waiting. Throws
  // std::runtime_error naming the path when another process (or another store of this one)
  // holds it, or it cannot be opened.
  static StoreLock acquire(const std::filesystem::path& path);

  ~StoreLock();
  StoreLock(StoreLock&& other) noexcept;
  StoreLock& operator=(StoreLock&& other) noexcept;
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

  // Closing the descriptor also drops every POSIX lock this process holds on the file, SQLite's
  // included: release only after every connection to the file is closed.
  void release();

 private:
  explicit StoreLock(int fd) : fd_(fd) {}
  int fd_ = -1;
  // The locked file's device and inode, while held.
  std::optional<std::pair<dev_t, ino_t>> id_;
};

}  // namespace tw
