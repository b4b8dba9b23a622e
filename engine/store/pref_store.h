// The persistent preference store: integers and texts by key, kept in an SQLite file (WAL).
//
// Every value lives in memory too: reads never touch the file. A write is visible to reads at once
// and is committed, together with every other write of the frame, when the frame ends (`commit`).
// A killed process therefore loses at most the writes of its current frame, and the file is never
// left half-written. WAL checkpoints run on a background connection so they never stall a frame.
// A file that cannot be opened as a store is moved aside, never deleted.
//
// One thread (the game's) uses a store. Depends on engine/platform (log); SQLite stays inside.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tw {

using PrefValue = std::variant<std::int64_t, std::string>;

class PrefStore {
 public:
  // Opens (or creates) the store at `path`, creating missing folders, and holds the file locked
  // until the store is destroyed: a second store on it, in any process, is refused. A file that
  // is not exactly a store (garbage, too short, damaged, another program's database, another
  // store version, any schema but the store's own) is renamed to "<path>.corrupt-YYYYMMDD-HHMMSS"
  // (UTC; "-2", "-3"... if taken), together with the "-wal"/"-shm"/"-journal" files beside it,
  // and a fresh store is created; `setAsideMessage()` then says so, naming both paths, and the
  // message is logged as a warning. An empty (0-byte) file holds nothing to lose and simply
  // becomes the fresh store. Throws std::runtime_error, naming the path, when no store can be
  // made there: the folder cannot be created or written, the path is a folder, the file is
  // read-only, locked (by SQLite, or by another game on the same save) or unreadable (a file
  // that is only out of reach is never moved aside), or a bad file cannot be moved.
  static std::unique_ptr<PrefStore> open(const std::filesystem::path& path);
  // A store that lives in memory only (headless runs without a save file, tests); `commit` just
  // forgets what is pending.
  static std::unique_ptr<PrefStore> openInMemory();

  // Flushes what is still pending (a clean shutdown keeps the last frame), stops the checkpoint
  // thread and folds the log into the main file.
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  // A key holds either an integer or a text and keeps its kind across restarts: getInt of a key
  // holding a text (even "12") returns the default, and getString of an integer key likewise.
  std::int64_t getInt(std::string_view key, std::int64_t defaultValue = 0) const;
  std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
  // getInt for a field narrower than 64 bits: the value clamped into [lo, hi], so a save holding
  // more than the field can take (edited, or from a build with wider fields) never wraps. The
  // first clamp of each key is logged (one developer line per key); `fallback` is returned, as it
  // is, for a missing key or one holding a text. Requires lo <= hi.
  std::int64_t getIntIn(std::string_view key, std::int64_t lo, std::int64_t hi, std::int64_t fallback) const;
  // True for a key of either kind.
  bool hasKey(std::string_view key) const;

  // A write replaces the key's value and kind. Writing the value a key already holds changes
  // nothing: no write is made for it.
  void setInt(std::string_view key, std::int64_t value);
  void setString(std::string_view key, std::string_view value);
  void deleteKey(std::string_view key);

  // Writes the pending changes in one transaction; does nothing when the store is clean. Called
  // at the end of every frame. Returns false when the file could not be written (disk full,
  // locked by another process): the changes stay pending, reads still see them, the failure is
  // logged once, and the next commit tries again.
  bool commit();
  // For the end of a session, where no later commit will retry: commits what is pending and, if
  // that fails, folds the log into the main file (which frees the room the log held on a full
  // disk) and tries once more. False, after logging an error, when the writes still could not be
  // stored; the caller must then not claim them as saved. The destructor does the same.
  bool flush();
  // The commit at the end of a frame (`World::step`). With an interval of zero (the default, and
  // what `play` keeps) it is `commit()`. A headless run many times faster than real time would
  // otherwise spend much of its wall time writing frames no one could ever resume from; with an
  // interval it commits only when the last commit is at least that much wall time old, so a crash
  // loses at most that much real time of play. Values are visible at once either way: only
  // durability is batched. Scene changes, snapshots and the end of the run call `commit()` or
  // `flush()` themselves.
  bool commitFrame();
  void setFrameCommitInterval(std::chrono::nanoseconds interval);
  // True when there are writes not yet committed.
  bool dirty() const;
  // The keys of those writes, in key order (a deleted key among them).
  std::vector<std::string> pendingKeys() const;

  // Every key and its value, in key order.
  const std::map<std::string, PrefValue, std::less<>>& all() const;

  // Empty unless opening moved a bad file aside; then a one-line message naming both paths.
  const std::string& setAsideMessage() const;
  // The file's path as given to `open`; empty for a store in memory.
  const std::filesystem::path& path() const;

  // Default save location: $XDG_DATA_HOME/thumbworks/save.db when that variable is an absolute
  // path, else $HOME/.local/share/thumbworks/save.db (the password entry's home without $HOME).
  static std::filesystem::path defaultPath();

 private:
  struct Impl;
  explicit PrefStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace tw
