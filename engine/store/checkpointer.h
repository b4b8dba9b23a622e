// The background WAL checkpointer: a thread with its own SQLite connection that copies committed
// pages from the write-ahead log into the main file about once a second, so the game thread never
// pays for a checkpoint inside a frame.
//
// A checkpoint syncs the log and the main file (a few milliseconds), and the first write after a
// complete one syncs the restarted log's header. Both stay off the game thread: once the second
// is up, the thread waits for the next commit and works right after it, in the gap before the
// next frame's commit, and it makes that first write itself (see rollLogOver). An idle game (no
// commit within another interval) is checkpointed anyway.
// Internal to engine/store. Depends on SQLite, engine/platform.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/store/sqlite_util.h"

namespace tw {

class Checkpointer {
 public:
  static constexpr std::chrono::milliseconds kInterval{1000};

  // Opens the connection and starts the thread; nullptr (after logging why) when the connection
  // cannot be made, so the caller can fall back to SQLite's own checkpoints.
  static std::unique_ptr<Checkpointer> start(const std::filesystem::path& path);

  // Stops and joins the thread; a checkpoint under way finishes first.
  ~Checkpointer();
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  // Tells the thread there is something new to copy. Called by the game thread after a commit;
  // takes a lock only once per interval, when the thread is waiting for exactly this commit.
  void noteCommit();

 private:
  Checkpointer(sqlite::Db db, std::int64_t version);
  void run();
  // One passive checkpoint; true when every committed page reached the main file.
  bool checkpointOnce();
  void rollLogOver();

  sqlite::Db db_;
  const std::int64_t versionToKeep_;
  std::atomic<std::uint64_t> commits_{0};
  // Set by the thread when a checkpoint is due; the next commit clears it and wakes the thread.
  std::atomic<bool> waitingForCommit_{false};
  std::uint64_t copied_ = 0;
  bool reportedFailure_ = false;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool committed_ = false;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace tw
