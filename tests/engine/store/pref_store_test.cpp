// The store's contract with the game: values and kinds survive a restart, writes are seen at
// once, a frame's writes reach the file together, failed commits lose nothing.
#include "engine/store/pref_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <thread>

#include "engine/platform/log.h"
#include "store_test_util.h"

namespace tw {
namespace {

using namespace std::string_literals;
using testing::RawDb;
using testing::ScratchDir;
using Values = std::map<std::string, PrefValue, std::less<>>;

class PrefStoreFile : public ::testing::Test {
 protected:
  // Opens the same file on every call. An earlier store must be closed first, by leaving its block
  // or by reset(), because a second store on the file is refused.
  std::unique_ptr<PrefStore> open() { return PrefStore::open(path_); }

  // Must be declared before path_, which is built from it.
  ScratchDir dir_;
  std::filesystem::path path_ = dir_ / "save.db";
};

// Values of every shape the game writes, and keys that would break SQL if spliced into it.
const Values kAwkwardValues = {
    {"TotalCash", std::int64_t{0}},
    {"int64 max", std::numeric_limits<std::int64_t>::max()},
    {"int64 min", std::numeric_limits<std::int64_t>::min()},
    {"negative", std::int64_t{-42}},
    {"empty text", ""s},
    {"unicode", "Ä€ 日本 🙂"s},
    {"digits as text", "12"s},
    {"zero as text", "0"s},
    {"text with a NUL", "a\0b"s},
    {"", std::int64_t{7}},
    {"Lobby Bed2_count", std::int64_t{3}},
    {"'; DROP TABLE prefs; --", "x'y\"z"s},
    {"key with a NUL \0 inside"s, std::int64_t{1}},
};

// Picks the setter by the kind each value holds. It does not commit, so the caller decides when
// the writes reach the file. A value of some third kind would throw from std::get.
void writeAll(PrefStore& store, const Values& values) {
  for (const auto& [key, value] : values) {
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
      store.setInt(key, *number);
    } else {
      store.setString(key, std::get<std::string>(value));
    }
  }
}

TEST_F(PrefStoreFile, everyValueAndItsKindSurviveCloseAndReopen) {
  {
    auto store = open();
    writeAll(*store, kAwkwardValues);
    EXPECT_TRUE(store->commit());
  }
  auto store = open();
  // Compares whole maps, so a lost key, an extra key or a changed kind fails alike: the text "12"
  // is not equal to the integer 12, and "a\0b" cut at its NUL would not match.
  EXPECT_EQ(store->all(), kAwkwardValues);
  EXPECT_TRUE(store->setAsideMessage().empty());
  // Loading the rows must not count as writing them.
  EXPECT_FALSE(store->dirty());
}

TEST_F(PrefStoreFile, deletesAndKindChangesSurviveReopenToo) {
  {
    auto store = open();
    writeAll(*store, kAwkwardValues);
    store->commit();
  }
  // Follows by hand what the second session does to the store, so that the third open can be
  // compared with it in full.
  Values expected = kAwkwardValues;
  {
    auto store = open();
    store->deleteKey("negative");
    store->deleteKey("");
    // This and the next line swap kinds in both directions, integer to text and text to integer,
    // under keys that already have a row in the file.
    store->setString("TotalCash", "now a text");
    store->setInt("digits as text", 12);
    store->setInt("new", 5);
    store->deleteKey("new");  // written and deleted within one frame
    store->commit();
    expected.erase("negative");
    expected.erase("");
    expected["TotalCash"] = "now a text"s;
    expected["digits as text"] = std::int64_t{12};
  }
  EXPECT_EQ(open()->all(), expected);
}

TEST_F(PrefStoreFile, aKeyOfTheOtherKindReadsAsTheDefault) {
  {
    auto store = open();
    store->setString("digits", "12");
    store->setInt("number", 12);
    store->commit();
  }
  auto store = open();
  // The text "12" is not parsed into a number, nor is the integer 12 turned into text below; the
  // caller's default comes back although hasKey is true.
  EXPECT_EQ(store->getInt("digits", -1), -1);
  EXPECT_EQ(store->getString("number", "none"), "none");
  EXPECT_EQ(store->getString("digits"), "12");
  EXPECT_EQ(store->getInt("number"), 12);
  EXPECT_TRUE(store->hasKey("digits"));
  EXPECT_TRUE(store->hasKey("number"));
  // With no default given, a missing key reads as 0 or as an empty text.
  EXPECT_EQ(store->getInt("missing"), 0);
  EXPECT_EQ(store->getString("missing"), "");
  EXPECT_FALSE(store->hasKey("missing"));
}

TEST_F(PrefStoreFile, aWriteIsVisibleAtOnceBeforeAnyCommit) {
  auto store = open();
  store->setInt("TotalCash", 150);
  store->setString("name", "Ada");
  EXPECT_TRUE(store->dirty());
  EXPECT_EQ(store->getInt("TotalCash"), 150);
  EXPECT_EQ(store->getString("name"), "Ada");
  store->deleteKey("name");
  // A delete is visible at once as well, even for a key that was never committed.
  EXPECT_FALSE(store->hasKey("name"));
  EXPECT_TRUE(store->commit());
  EXPECT_FALSE(store->dirty());
}

TEST_F(PrefStoreFile, rewritingTheHeldValueOrDeletingAMissingKeyWritesNothing) {
  auto store = open();
  store->setInt("a", 1);
  store->setString("b", "x");
  store->commit();
  store->setInt("a", 1);
  store->setString("b", "x");
  store->deleteKey("never there");
  // All three calls above leave the contents as they were, so there is nothing to commit.
  EXPECT_FALSE(store->dirty());
  // The same digits in the other kind are a change.
  store->setString("a", "1");
  EXPECT_TRUE(store->dirty());
}

TEST_F(PrefStoreFile, closingTheStoreCommitsTheLastFramesWrites) {
  {
    auto store = open();
    store->setInt("TotalCash", 10);
    store->commit();
    // These two writes are left uncommitted on purpose. The block's end closes the store, and that
    // has to save both the changed key and the new one.
    store->setInt("TotalCash", 11);
    store->setString("left", "pending");
  }
  auto store = open();
  EXPECT_EQ(store->getInt("TotalCash"), 11);
  EXPECT_EQ(store->getString("left"), "pending");
}

TEST_F(PrefStoreFile, closingFoldsTheLogIntoTheMainFileAndRemovesIt) {
  {
    auto store = open();
    store->setInt("TotalCash", 99);
    store->commit();
    // Shows that a log really existed while the store was open; otherwise its absence after
    // closing would prove nothing.
    EXPECT_TRUE(std::filesystem::exists(testing::withSuffix(path_, "-wal")));
  }
  EXPECT_FALSE(std::filesystem::exists(testing::withSuffix(path_, "-wal")));
  // A reader that sees the main file alone still finds the value.
  const std::string uri = "file:" + path_.string() + "?immutable=1";
  sqlite3* raw = nullptr;
  // immutable=1 makes SQLite ignore any log and take no locks, so the value can come from the main
  // file alone. SQLITE_OPEN_URI is needed for the "file:" form and its parameter to be understood.
  ASSERT_EQ(sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(
      sqlite3_prepare_v2(raw, "SELECT value FROM prefs WHERE key = 'TotalCash'", -1, &statement, nullptr),
      SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int64(statement, 0), 99);
  // The statement goes first, because sqlite3_close_v2 puts off the real close while one is still
  // open.
  sqlite3_finalize(statement);
  sqlite3_close_v2(raw);
}

// Waits in real time for the background thread; nothing here depends on game time.
TEST_F(PrefStoreFile, theBackgroundCheckpointCopiesCommitsIntoTheMainFileWhileOpen) {
  auto store = open();
  // 262,144 characters, far more than a nearly empty store takes, so the main file's size alone
  // tells whether the commit was copied out of the log.
  const std::string big(256 * 1024, 'x');
  store->setString("big", big);
  store->commit();
  // The checkpoint runs on its own thread, so the test polls every 20 ms and gives up after ten
  // seconds. The steady clock is unaffected by changes to the system time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::filesystem::file_size(path_) < big.size() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The loop also ends at the deadline, so the size is checked once more here.
  EXPECT_GE(std::filesystem::file_size(path_), big.size());
}

TEST_F(PrefStoreFile, aFailedCommitKeepsTheWritesAndALaterCommitWritesThem) {
  auto store = open();
  store->setInt("TotalCash", 1);
  store->commit();

  LogCapture log;
  {
    // Another process (here: another connection) holds the write lock.
    RawDb blocker(path_);
    // Takes SQLite's single write lock at once while readers may go on, so the store's commits
    // fail until the ROLLBACK.
    blocker.exec("BEGIN IMMEDIATE");
    store->setInt("TotalCash", 2);
    store->setString("unlocked", "Farm_Box1");
    EXPECT_FALSE(store->commit());
    // A second failure in the same spell, needed for the check below that it adds no second log
    // line.
    EXPECT_FALSE(store->commit());
    EXPECT_TRUE(store->dirty());
    EXPECT_EQ(store->getInt("TotalCash"), 2);
    blocker.exec("ROLLBACK");
  }
  // One successful commit writes everything held back during the spell, both the changed TotalCash
  // and the new "unlocked".
  EXPECT_TRUE(store->commit());
  EXPECT_FALSE(store->dirty());

  // One line for the failing spell, not one per frame.
  const std::string& text = log.text();
  EXPECT_EQ(text.find("error: preference store: commit to"), 0u) << text;
  // In the expected first line "commit to" begins at position 25, so a search from 30 passes over
  // it and finds just a repeat.
  EXPECT_EQ(text.find("commit to", 30), std::string::npos) << text;
  EXPECT_TRUE(log.contains("succeed again"));

  // The store has to close before the file can be opened again.
  store.reset();
  auto reopened = open();
  EXPECT_EQ(reopened->getInt("TotalCash"), 2);
  EXPECT_EQ(reopened->getString("unlocked"), "Farm_Box1");
}

// Commits back to back (a headless run) outrun the background checkpoint, which comes once a
// second; the log must still not grow with the number of commits.
TEST_F(PrefStoreFile, theLogStaysBoundedWhenCommitsOutrunTheBackgroundCheckpoint) {
  auto store = open();
  const auto log = testing::withSuffix(path_, "-wal");
  std::uintmax_t largest = 0;
  for (int frame = 1; frame <= 5000; ++frame) {
    store->setInt("TotalCash", frame);
    ASSERT_TRUE(store->commit());
    // Sampled every 100 commits, 50 times in all, and the largest size is kept, since the log may
    // shrink between samples.
    if (frame % 100 == 0) largest = std::max(largest, std::filesystem::file_size(log));
  }
  // The limit is 2 MiB. With 4096-byte pages each commit adds at least one 4120-byte frame, so
  // 5000 commits with no bound would leave over 20 million bytes.
  EXPECT_LE(largest, 2u * 1024 * 1024);
  store.reset();
  EXPECT_EQ(open()->getInt("TotalCash"), 5000);
}

TEST_F(PrefStoreFile, aCleanCommitDoesNotTouchTheFile) {
  auto store = open();
  store->setInt("a", 1);
  store->commit();
  RawDb blocker(path_);
  // Holds the write lock to make any attempted write show itself as a failed commit.
  blocker.exec("BEGIN IMMEDIATE");
  // Had it begun a transaction it would have failed against the lock.
  EXPECT_TRUE(store->commit());
  blocker.exec("ROLLBACK");
}

// What another reader of the file sees for `key`: the store's durable state, not its map.
std::optional<std::int64_t> committedInt(const std::filesystem::path& path, const std::string& key) {
  // A fresh connection for each call sees what has been committed, including what is still in the
  // log, and none of the writes the store is holding back.
  RawDb reader(path);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(reader.get(), "SELECT value FROM prefs WHERE key = ?", -1, &statement, nullptr);
  // Length -1 reads the key up to its first NUL, so keys with a NUL inside cannot be looked up
  // here.
  sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  std::optional<std::int64_t> value;
  // Without a row the result stays empty, which compares unequal to every number. SQLite converts
  // a text to an integer here, so this does not check the kind.
  if (sqlite3_step(statement) == SQLITE_ROW) value = sqlite3_column_int64(statement, 0);
  // Done before `reader` goes out of scope, so no statement is left on its connection.
  sqlite3_finalize(statement);
  return value;
}

TEST_F(PrefStoreFile, pacedFrameCommitsWriteTheFirstFrameAndHoldLaterOnesUntilTheirTimeOrACommit) {
  auto store = open();
  // An hour is far longer than the test runs, so the interval cannot elapse and release the second
  // frame by itself.
  store->setFrameCommitInterval(std::chrono::hours(1));
  store->setInt("TotalCash", 1);
  EXPECT_TRUE(store->commitFrame());
  EXPECT_EQ(committedInt(path_, "TotalCash"), 1) << "the first frame waits for no interval";
  store->setInt("TotalCash", 2);
  // True although nothing was written: a frame that is merely held back is no failure. dirty() is
  // what tells the two apart.
  EXPECT_TRUE(store->commitFrame());
  EXPECT_EQ(store->getInt("TotalCash"), 2) << "pacing batches durability, never visibility";
  EXPECT_TRUE(store->dirty());
  EXPECT_EQ(committedInt(path_, "TotalCash"), 1);
  // An explicit commit does not wait for the interval.
  EXPECT_TRUE(store->commit());
  EXPECT_EQ(committedInt(path_, "TotalCash"), 2);
}

TEST_F(PrefStoreFile, withoutAnIntervalEveryFrameCommitReachesTheFile) {
  auto store = open();
  for (std::int64_t cash = 1; cash <= 3; ++cash) {
    store->setInt("TotalCash", cash);
    EXPECT_TRUE(store->commitFrame());
    EXPECT_FALSE(store->dirty());
    EXPECT_EQ(committedInt(path_, "TotalCash"), cash);
  }
}

// `name` serves as the key too, `expected` is what the clamped read returns, and `logged` says
// whether that read must leave a line in the log.
struct ClampCase {
  const char* name;
  PrefValue stored;
  std::int64_t expected;
  bool logged;
};

TEST(PrefStoreClampedRead, aValueOutsideTheRangeIsClampedAndLoggedOncePerKey) {
  // Held as 64-bit numbers so that kIntMax + 1 is 2147483648 and kIntMin - 1 is -2147483649, with
  // no overflow in the table below.
  constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t kIntMin = std::numeric_limits<std::int32_t>::min();
  const ClampCase cases[] = {
      {"inside", std::int64_t{167}, 167, false},
      {"at the top", kIntMax, kIntMax, false},
      {"one above", kIntMax + 1, kIntMax, true},
      {"far above", std::numeric_limits<std::int64_t>::max(), kIntMax, true},
      {"one below", kIntMin - 1, kIntMin, true},
      {"far below", std::numeric_limits<std::int64_t>::min(), kIntMin, true},
      {"a text", "5000000000"s, -1, false},
  };
  auto store = PrefStore::openInMemory();
  for (const ClampCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (const auto* number = std::get_if<std::int64_t>(&c.stored)) {
      store->setInt(c.name, *number);
    } else {
      store->setString(c.name, std::get<std::string>(c.stored));
    }
    // A new capture for each case, begun after the write, so the text holds what the two reads of
    // this key log.
    LogCapture log;
    // For "one above", 2147483648 is stored and 2147483647 is read. For the text, the default -1
    // comes back and nothing is logged, since there is no number to clamp.
    EXPECT_EQ(store->getIntIn(c.name, kIntMin, kIntMax, -1), c.expected);
    EXPECT_EQ(store->getIntIn(c.name, kIntMin, kIntMax, -1), c.expected);
    // For a key that was not logged, the repeat check below still works: npos + 1 wraps to 0, so
    // it searches from the start and again finds nothing.
    EXPECT_EQ(log.contains(std::string("\"") + c.name + "\""), c.logged) << log.text();
    // Once per key, not once per read.
    EXPECT_EQ(log.text().find(c.name, log.text().find(c.name) + 1), std::string::npos) << log.text();
  }
  // The stored value is left as it is; only the read is clamped.
  EXPECT_EQ(store->getInt("far above"), std::numeric_limits<std::int64_t>::max());
  // The default is returned as given: 42 lies outside 0 to 10 and is not clamped.
  EXPECT_EQ(store->getIntIn("missing", 0, 10, 42), 42);
}

TEST(PrefStoreMemory, keepsValuesWithoutAFile) {
  auto store = PrefStore::openInMemory();
  EXPECT_TRUE(store->path().empty());
  store->setInt("TotalCash", 5);
  store->setString("name", "Ada");
  EXPECT_TRUE(store->dirty());
  // Commit succeeds and clears the dirty state even with no file behind the store, so callers can
  // treat both sorts alike.
  EXPECT_TRUE(store->commit());
  EXPECT_FALSE(store->dirty());
  EXPECT_EQ(store->getInt("TotalCash"), 5);
  EXPECT_EQ(store->getString("name"), "Ada");
  EXPECT_TRUE(store->setAsideMessage().empty());
}

// Sets or clears an environment variable for the scope of one test.
class ScopedEnv {
 public:
  // A null `value` unsets the variable, while "" sets it to an empty text. The name is kept as a
  // pointer and must outlive the guard, as a literal does.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before the change, because setenv or unsetenv may invalidate the
    // pointer that getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  // Empty when the variable was not set, which is different from set to an empty text; the
  // destructor restores either state.
  std::optional<std::string> old_;
};

TEST(PrefStoreDefaultPath, followsXdgDataHomeElseHome) {
  // Stays in force through all the blocks below, while each of them changes XDG_DATA_HOME for
  // itself and restores it at its end.
  ScopedEnv home("HOME", "/home/ada");
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/data/ada");
    EXPECT_EQ(PrefStore::defaultPath(), "/data/ada/thumbworks/save.db");
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(PrefStore::defaultPath(), "/home/ada/.local/share/thumbworks/save.db");
  }
  {
    // Set but empty counts as unset; joining it blindly would give a path without the data folder.
    ScopedEnv xdg("XDG_DATA_HOME", "");
    EXPECT_EQ(PrefStore::defaultPath(), "/home/ada/.local/share/thumbworks/save.db");
  }
  {
    // A relative XDG_DATA_HOME is invalid and ignored.
    ScopedEnv xdg("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(PrefStore::defaultPath(), "/home/ada/.local/share/thumbworks/save.db");
  }
}

}  // namespace
}  // namespace tw
