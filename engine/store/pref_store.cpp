// The preference store: an in-memory map that reads are served from, and an SQLite file (WAL,
// synchronous=NORMAL) that each frame's changes are committed to in one transaction. Depends on
// SQLite, the checkpoint thread and the developer log.
#include "engine/store/pref_store.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>
#include <utility>

#include <pwd.h>
#include <unistd.h>

#include "engine/platform/log.h"
#include "engine/store/checkpointer.h"
#include "engine/store/sqlite_util.h"
#include "engine/store/store_file.h"
#include "engine/store/store_lock.h"
#include "engine/store/store_schema.h"

namespace tw {

namespace fs = std::filesystem;

namespace {

// Opening may wait for another process that holds the file briefly; a frame's commit may not.
constexpr int kOpenBusyMs = 2000;
constexpr auto kCommitPatience = std::chrono::milliseconds(50);
// After a checkpoint SQLite reuses the log from its start; this caps what the file keeps.
constexpr const char* kJournalSizeLimit = "PRAGMA journal_size_limit = 1048576";
// About as many bytes of log as the limit above (pages of 4 KiB): a player's sixty commits a
// second, a page or two each, stay well below it between two background checkpoints.
constexpr const char* kLogPagesBeforeCheckpoint = "PRAGMA wal_autocheckpoint = 256";

std::runtime_error openFailure(const fs::path& path, const std::string& why) {
  return std::runtime_error("preference store: cannot open " + path.string() + ": " + why);
}

void setCheckpointOnClose(sqlite3* db, bool enabled) {
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, enabled ? 0 : 1, nullptr);
}

// The write lock is normally held only by the checkpoint thread, and for well under a
// millisecond. SQLite's own busy timeout would sleep a whole millisecond or more at the first
// conflict; polling every few microseconds gets the frame's commit through as soon as the lock
// is free, and gives up after kCommitPatience (the commit then fails and is retried next frame).
int retryCommitSoon(void* context, int attempt) {
  auto& firstConflict = *static_cast<std::chrono::steady_clock::time_point*>(context);
  const auto now = std::chrono::steady_clock::now();
  if (attempt == 0) firstConflict = now;
  if (now - firstConflict > kCommitPatience) return 0;
  std::this_thread::sleep_for(std::chrono::microseconds(20));
  return 1;
}

}  // namespace

struct PrefStore::Impl {
  fs::path path;
  std::string setAsideMessage;
  store_schema::Values values;
  // Keys changed since the last commit; their current state (value or absence) is in `values`.
  std::set<std::string, std::less<>> pending;
  // Keys getIntIn has clamped and said so.
  std::set<std::string, std::less<>> clampedKeys;
  bool commitFailing = false;
  std::chrono::steady_clock::time_point firstBusy;
  std::chrono::nanoseconds frameCommitInterval{0};
  // The first frame's writes are due at once, however soon after opening they come.
  std::optional<std::chrono::steady_clock::time_point> lastFrameCommit;

  // Declared before the connections: it must outlive them (see StoreLock::release).
  StoreLock lock;
  // Declared before the statements so that they are finalized before it closes.
  sqlite::Db db;
  sqlite::Statement begin, upsert, remove, end, rollback;
  std::unique_ptr<Checkpointer> checkpointer;

  ~Impl();
  void openFile();
  // Moves the file (and its companions) aside and opens a fresh one in its place.
  void setAside(std::string reason);
  // True when the file uses a write-ahead log (it always should).
  bool configure();
  bool commit();
  bool flush();
  void writePending();
  void markPending(std::string_view key) {
    if (pending.find(key) == pending.end()) pending.emplace(key);
  }
};

void PrefStore::Impl::openFile() {
  store_file::prepareLocation(path);
  lock = StoreLock::acquire(path);
  if (std::string problem = store_file::headerProblem(path); !problem.empty()) {
    setAside(std::move(problem));
  }
  store_schema::Inspection inspection;
  try {
    if (!db) db = sqlite::openConnection(path);
    // SQLite quietly falls back to reading a file it may not write; every commit would then fail.
    if (sqlite3_db_readonly(db.get(), "main") == 1) throw openFailure(path, "the file is read-only");
    sqlite3_busy_timeout(db.get(), kOpenBusyMs);
    // Until the file is known to be ours, closing must not fold a log into it: a file that is
    // moved aside keeps exactly the bytes it had.
    setCheckpointOnClose(db.get(), false);
    inspection = store_schema::inspect(db.get());
  } catch (const sqlite::Error& error) {
    throw openFailure(path, error.what());
  }

  if (inspection.kind == store_schema::FileKind::Foreign) {
    setAside(std::move(inspection.reason));
    inspection = {};
  }

  try {
    setCheckpointOnClose(db.get(), true);
    const bool wal = configure();
    if (inspection.kind == store_schema::FileKind::Empty) store_schema::create(db.get());
    values = std::move(inspection.values);
    begin = sqlite::prepare(db.get(), "BEGIN IMMEDIATE");
    upsert = sqlite::prepare(db.get(),
                             "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                             "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    remove = sqlite::prepare(db.get(), "DELETE FROM prefs WHERE key = ?1");
    end = sqlite::prepare(db.get(), "COMMIT");
    rollback = sqlite::prepare(db.get(), "ROLLBACK");
    if (wal) {
      checkpointer = Checkpointer::start(path);
      // At a player's pace the background thread keeps the log far shorter than this. A headless
      // run commits thousands of frames a second, faster than a checkpoint a second can copy them
      // and restart the log, which then grew to tens of megabytes; past this many pages SQLite
      // checkpoints on the game thread after a commit, and the next commit restarts the log
      // (trimmed to the journal size limit).
      sqlite::exec(db.get(), kLogPagesBeforeCheckpoint);
    }
  } catch (const sqlite::Error& error) {
    throw openFailure(path, error.what());
  }
  sqlite3_busy_handler(db.get(), retryCommitSoon, &firstBusy);
}

void PrefStore::Impl::setAside(std::string reason) {
  db.reset();
  // SQLite's integrity report runs over several lines; the message stays on one.
  std::replace(reason.begin(), reason.end(), '\n', ' ');
  const fs::path aside = store_file::asideName(path, store_file::utcStamp());
  store_file::moveAside(path, aside);
  setAsideMessage = "preference store: " + path.string() + " was not a usable store (" + reason +
                    "); moved it to " + aside.string() + " and started a fresh store";
  logWarning(setAsideMessage);
  // The lock went with the moved file; the fresh one needs its own before anything is written.
  lock = StoreLock::acquire(path);
  try {
    db = sqlite::openConnection(path);
    sqlite3_busy_timeout(db.get(), kOpenBusyMs);
  } catch (const sqlite::Error& error) {
    throw openFailure(path, error.what());
  }
}

bool PrefStore::Impl::configure() {
  const std::string mode = sqlite::queryText(db.get(), "PRAGMA journal_mode = WAL");
  if (mode != "wal") {
    // Still durable, only slower: a rollback journal with full syncs.
    logWarning("preference store: " + path.string() + " cannot use a write-ahead log (journal " + mode +
               "); commits will be slower");
    sqlite::exec(db.get(), "PRAGMA synchronous = FULL");
    return false;
  }
  // In WAL mode NORMAL keeps every commit through a process crash; only a power cut can lose
  // the last commits, and never leaves the file inconsistent.
  sqlite::exec(db.get(), "PRAGMA synchronous = NORMAL");
  sqlite::exec(db.get(), kJournalSizeLimit);
  return true;
}

void PrefStore::Impl::writePending() {
  sqlite3* connection = db.get();
  sqlite::run(connection, begin.get(), "beginning the commit");
  for (const std::string& key : pending) {
    const auto found = values.find(key);
    sqlite3_stmt* statement = found == values.end() ? remove.get() : upsert.get();
    // SQLITE_STATIC: the key and the text outlive the step, which `run` resets at once.
    sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (found != values.end()) {
      if (const auto* number = std::get_if<std::int64_t>(&found->second)) {
        sqlite3_bind_int64(statement, 2, *number);
      } else {
        const std::string& text = std::get<std::string>(found->second);
        sqlite3_bind_text64(statement, 2, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
      }
    }
    sqlite::run(connection, statement, "writing a value");
  }
  sqlite::run(connection, end.get(), "committing");
}

bool PrefStore::Impl::commit() {
  if (pending.empty()) return true;
  if (!db) {
    pending.clear();
    return true;
  }
  try {
    writePending();
  } catch (const sqlite::Error& error) {
    if (!sqlite3_get_autocommit(db.get())) sqlite3_step(rollback.get());
    sqlite3_reset(rollback.get());
    // Logged once per failing spell, not once per frame; the writes stay pending and every
    // following commit tries them again.
    if (!commitFailing) {
      logError("preference store: commit to " + path.string() + " failed (" + error.what() +
               "); the changes are kept and written by a later commit");
    }
    commitFailing = true;
    return false;
  }
  pending.clear();
  if (commitFailing) {
    logInfo("preference store: commits to " + path.string() + " succeed again");
    commitFailing = false;
  }
  if (checkpointer) checkpointer->noteCommit();
  return true;
}

bool PrefStore::Impl::flush() {
  if (commit()) return true;
  // A full disk: the log holds the room the commit needs. Folding it into the main file lets it
  // be cut to nothing. The background thread is stopped first so that the checkpoint meets no
  // one; SQLite's own checkpoints keep the log bounded from here on.
  checkpointer.reset();
  sqlite3_wal_checkpoint_v2(db.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (commit()) return true;
  logError("preference store: the last changes (" + std::to_string(pending.size()) +
           " keys) could not be written to " + path.string() + " and are lost when the game ends");
  return false;
}

PrefStore::Impl::~Impl() {
  if (!db) return;
  // A clean shutdown keeps the last frame's writes; a crash loses only those.
  flush();
  checkpointer.reset();
  begin.reset();
  upsert.reset();
  remove.reset();
  end.reset();
  rollback.reset();
  // The last connection to close folds the log into the main file and deletes it.
  sqlite3_wal_checkpoint_v2(db.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  db.reset();
}

std::unique_ptr<PrefStore> PrefStore::open(const fs::path& path) {
  auto impl = std::make_unique<Impl>();
  impl->path = path;
  impl->openFile();
  return std::unique_ptr<PrefStore>(new PrefStore(std::move(impl)));
}

std::unique_ptr<PrefStore> PrefStore::openInMemory() {
  return std::unique_ptr<PrefStore>(new PrefStore(std::make_unique<Impl>()));
}

PrefStore::PrefStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PrefStore::~PrefStore() = default;

std::int64_t PrefStore::getInt(std::string_view key, std::int64_t defaultValue) const {
  const auto found = impl_->values.find(key);
  if (found == impl_->values.end()) return defaultValue;
  const auto* number = std::get_if<std::int64_t>(&found->second);
  return number ? *number : defaultValue;
}

std::int64_t PrefStore::getIntIn(std::string_view key, std::int64_t lo, std::int64_t hi,
                                 std::int64_t fallback) const {
  const auto found = impl_->values.find(key);
  if (found == impl_->values.end()) return fallback;
  const auto* number = std::get_if<std::int64_t>(&found->second);
  if (!number) return fallback;
  const std::int64_t clamped = std::clamp(*number, lo, hi);
  if (clamped != *number && impl_->clampedKeys.emplace(key).second) {
    logWarning("preference store: \"" + std::string(key) + "\" holds " + std::to_string(*number) +
               ", outside [" + std::to_string(lo) + ", " + std::to_string(hi) + "]; read as " +
               std::to_string(clamped));
  }
  return clamped;
}

std::string PrefStore::getString(std::string_view key, std::string_view defaultValue) const {
  const auto found = impl_->values.find(key);
  if (found == impl_->values.end()) return std::string(defaultValue);
  const auto* text = std::get_if<std::string>(&found->second);
  return text ? *text : std::string(defaultValue);
}

bool PrefStore::hasKey(std::string_view key) const { return impl_->values.find(key) != impl_->values.end(); }

void PrefStore::setInt(std::string_view key, std::int64_t value) {
  const auto found = impl_->values.find(key);
  if (found == impl_->values.end()) {
    impl_->values.emplace(std::string(key), value);
  } else {
    // The same value of the same kind changes nothing on disk: no write for it.
    const auto* number = std::get_if<std::int64_t>(&found->second);
    if (number && *number == value) return;
    found->second = value;
  }
  impl_->markPending(key);
}

void PrefStore::setString(std::string_view key, std::string_view value) {
  const auto found = impl_->values.find(key);
  if (found == impl_->values.end()) {
    impl_->values.emplace(std::string(key), std::string(value));
  } else {
    const auto* text = std::get_if<std::string>(&found->second);
    if (text && *text == value) return;
    found->second = std::string(value);
  }
  impl_->markPending(key);
}

void PrefStore::deleteKey(std::string_view key) {
  const auto found = impl_->values.find(key);
  if (found == impl_->values.end()) return;
  impl_->values.erase(found);
  impl_->markPending(key);
}

bool PrefStore::commit() { return impl_->commit(); }
bool PrefStore::flush() { return impl_->flush(); }
bool PrefStore::commitFrame() {
  if (impl_->frameCommitInterval.count() == 0) return impl_->commit();
  if (impl_->pending.empty()) return true;
  const auto now = std::chrono::steady_clock::now();
  if (impl_->lastFrameCommit && now - *impl_->lastFrameCommit < impl_->frameCommitInterval) return true;
  impl_->lastFrameCommit = now;
  return impl_->commit();
}
void PrefStore::setFrameCommitInterval(std::chrono::nanoseconds interval) {
  impl_->frameCommitInterval = std::max(interval, std::chrono::nanoseconds(0));
}
bool PrefStore::dirty() const { return !impl_->pending.empty(); }
std::vector<std::string> PrefStore::pendingKeys() const {
  return {impl_->pending.begin(), impl_->pending.end()};
}

const std::map<std::string, PrefValue, std::less<>>& PrefStore::all() const { return impl_->values; }

const std::string& PrefStore::setAsideMessage() const { return impl_->setAsideMessage; }
const fs::path& PrefStore::path() const { return impl_->path; }

fs::path PrefStore::defaultPath() {
  const fs::path relative = fs::path("thumbworks") / "save.db";
  // The XDG rules ignore a relative XDG_DATA_HOME.
  if (const char* dataHome = std::getenv("XDG_DATA_HOME");
      dataHome && *dataHome && fs::path(dataHome).is_absolute()) {
    return fs::path(dataHome) / relative;
  }
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* entry = getpwuid(getuid());
    home = entry ? entry->pw_dir : nullptr;
  }
  if (!home || !*home) {
    throw std::runtime_error("preference store: no home folder to keep the save file in");
  }
  return fs::path(home) / ".local" / "share" / relative;
}

}  // namespace tw
