// The save file's session lock. Depends on POSIX (open, flock).
#include "engine/store/store_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

namespace tw {

namespace {

std::runtime_error lockFailure(const std::filesystem::path& path, const std::string& why) {
  return std::runtime_error("preference store: cannot open " + path.string() + ": " + why);
}

// The files this process holds locked. A second store on one of them in the same process must be
// refused before it opens a descriptor: closing that descriptor would drop the first store's
// SQLite locks (POSIX locks belong to the process and go with any of its descriptors).
using FileId = std::pair<dev_t, ino_t>;
std::mutex heldMutex;
std::set<FileId> held;

}  // namespace

StoreLock StoreLock::acquire(const std::filesystem::path& path) {
  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0) {
    std::lock_guard guard(heldMutex);
    if (held.count({existing.st_dev, existing.st_ino}) != 0) {
      throw lockFailure(path, "this process has it open already");
    }
  }
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A file we may only read still takes the lock; SQLite then reports it read-only by name.
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (fd < 0) throw lockFailure(path, std::strerror(errno));
  StoreLock lock(fd);
  // flock, not fcntl: SQLite's own locks on the file are fcntl locks, and the two kinds never
  // interfere on a local file system.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) {
      throw lockFailure(path, "another game is running on this save (it holds the file's lock)");
    }
    throw lockFailure(path, std::string("cannot lock it: ") + std::strerror(errno));
  }
  struct stat locked {};
  if (::fstat(fd, &locked) == 0) {
    lock.id_ = {locked.st_dev, locked.st_ino};
    std::lock_guard guard(heldMutex);
    held.insert(*lock.id_);
  }
  return lock;
}

StoreLock::~StoreLock() { release(); }

StoreLock::StoreLock(StoreLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), id_(std::exchange(other.id_, std::nullopt)) {}

StoreLock& StoreLock::operator=(StoreLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = std::exchange(other.fd_, -1);
    id_ = std::exchange(other.id_, std::nullopt);
  }
  return *this;
}

void StoreLock::release() {
  if (fd_ < 0) return;
  if (id_) {
    std::lock_guard guard(heldMutex);
    held.erase(*id_);
    id_.reset();
  }
  ::close(fd_);
  fd_ = -1;
}

}  // namespace tw
