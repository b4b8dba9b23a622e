// The background WAL checkpointer. Depends on SQLite and the developer log.
#include "engine/store/checkpointer.h"

#include <string>

#include "engine/platform/log.h"

namespace tw {

std::unique_ptr<Checkpointer> Checkpointer::start(const std::filesystem::path& path) {
  try {
    sqlite::Db db = sqlite::openConnection(path);
    // Never wait for the game's write lock: a roll-over that would have to wait is skipped.
    sqlite3_busy_timeout(db.get(), 0);
    // A connection attaches to the write-ahead log only when it first reads; until then a
    // checkpoint through it silently does nothing.
    const std::int64_t version = sqlite::queryInt(db.get(), "PRAGMA user_version");
    return std::unique_ptr<Checkpointer>(new Checkpointer(std::move(db), version));
  } catch (const sqlite::Error& error) {
    logWarning("preference store: no background checkpoints for " + path.string() + " (" + error.what() +
               "); SQLite checkpoints on commit instead");
    return nullptr;
  }
}

Checkpointer::Checkpointer(sqlite::Db db, std::int64_t version)
    : db_(std::move(db)), versionToKeep_(version), thread_([this] { run(); }) {}

Checkpointer::~Checkpointer() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void Checkpointer::noteCommit() {
  commits_.fetch_add(1, std::memory_order_relaxed);
  if (!waitingForCommit_.exchange(false)) return;
  {
    std::lock_guard lock(mutex_);
    committed_ = true;
  }
  wake_.notify_one();
}

void Checkpointer::run() {
  std::unique_lock lock(mutex_);
  while (!wake_.wait_for(lock, kInterval, [this] { return stop_; })) {
    if (commits_.load(std::memory_order_relaxed) == copied_) continue;
    committed_ = false;
    waitingForCommit_.store(true);
    wake_.wait_for(lock, kInterval, [this] { return stop_ || committed_; });
    waitingForCommit_.store(false);
    if (stop_) break;
    const std::uint64_t seen = commits_.load(std::memory_order_relaxed);
    lock.unlock();
    const bool complete = checkpointOnce();
    lock.lock();
    // A partial copy (a reader held old pages) is simply tried again at the next tick.
    if (complete) copied_ = seen;
  }
}

bool Checkpointer::checkpointOnce() {
  int logFrames = 0;
  int copiedFrames = 0;
  const int rc =
      sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
  if (rc == SQLITE_OK) {
    reportedFailure_ = false;
    const bool complete = copiedFrames >= logFrames;
    if (complete && logFrames > 0) rollLogOver();
    return complete;
  }
  // Busy means another checkpoint is running; anything else is worth one line, not one per second.
  if (rc != SQLITE_BUSY && !reportedFailure_) {
    reportedFailure_ = true;
    logWarning(std::string("preference store: background checkpoint failed: ") + sqlite3_errmsg(db_.get()));
  }
  return false;
}

// Once every logged page is copied, the next write starts the log again from its beginning and,
// even with synchronous=NORMAL, syncs the log's new header (a few hundred microseconds). A write of
// our own right away (the version number, rewritten unchanged) takes that sync off the game
// thread. If the game holds the write lock the roll-over is skipped; the game then pays the sync.
void Checkpointer::rollLogOver() {
  if (sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
  const std::string rewrite = "PRAGMA user_version = " + std::to_string(versionToKeep_);
  if (sqlite3_exec(db_.get(), rewrite.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

}  // namespace tw
