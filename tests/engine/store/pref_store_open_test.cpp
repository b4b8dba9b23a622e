// Opening a store: bad files are moved aside untouched and replaced by a working store; files
// that are merely out of reach are never moved; impossible places fail loudly.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "engine/platform/log.h"
#include "engine/store/pref_store.h"
#include "store_test_util.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using testing::RawDb;
using testing::readBytes;
using testing::ScratchDir;
using testing::withSuffix;
using testing::writeBytes;

// A real store holding a few values, closed.
void makeStore(const fs::path& path, int rows = 3) {
  // Each value is one letter repeated 200 times, and the letter wraps after 'z' (i = 26 gives 'a'
  // again). With 200 rows the values alone take 40,000 bytes, so the file spans several 4096-byte
  // pages; the default three rows keep it small.
  auto store = PrefStore::open(path);
  for (int i = 0; i < rows; ++i) {
    store->setString("key " + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
  }
  // The store also closes as this function returns, which folds its log into the main file.
  // Callers count on that: they copy, cut or alter the main file right afterwards.
  store->commit();
}

// One way for save.db to be bad. `make` receives the path and must leave a file there, or the test
// stops at its first check. `name` becomes the last part of the test's name, so it must be unique
// and hold just letters, digits and underscores.
struct BadFileCase {
  const char* name;
  std::function<void(const fs::path&)> make;
  // Files beside the main one that must move with it, byte for byte.
  std::vector<std::string> companions;
};

// GoogleTest finds this overload by argument type and prints the case's name in failure messages
// instead of a dump of the object's bytes.
void PrintTo(const BadFileCase& c, std::ostream* out) { *out << c.name; }

// The cases run from files that are no database at all, through sound databases of another
// program, to stores that differ from a real one in a single respect. Each runs in a scratch
// folder of its own, so helper files may share names.
const BadFileCase kBadFiles[] = {
    {"garbage_bytes",
     [](const fs::path& path) {
       std::string bytes;
       // Gives a fixed byte pattern with values 0 to 250, beginning 0, 138, 25, so it lacks the
       // text that opens every SQLite file and yet is the same on each run.
       for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 7919) % 251);
       writeBytes(path, bytes);
     },
     {}},
    {"a_text_file", [](const fs::path& path) { writeBytes(path, "TotalCash=100\n"); }, {}},
    {"the_first_100_bytes_of_a_real_store",
     [](const fs::path& path) {
       // The real store is built under a neighbouring name and just its first bytes are copied to
       // `path`, so no log or lock of a live store was ever attached to the bad file.
       const fs::path real = withSuffix(path, ".real");
       makeStore(real);
       // SQLite's file header is exactly 100 bytes long, so the header is whole here and
       // everything it describes is gone.
       writeBytes(path, readBytes(real).substr(0, 100));
       fs::remove(real);
     },
     {}},
    {"a_real_store_cut_after_its_first_page",
     [](const fs::path& path) {
       const fs::path real = withSuffix(path, ".real");
       // 200 rows are needed so that the cut below really loses data: 40,000 bytes of values
       // cannot fit in the one page that is kept.
       makeStore(real, 200);
       writeBytes(path, readBytes(real).substr(0, 4096));
       fs::remove(real);
     },
     {}},
    {"a_real_store_with_a_page_overwritten",
     [](const fs::path& path) {
       makeStore(path, 200);
       std::string bytes = readBytes(path);
       // Makes sure there is a third page to overwrite and more after it. A failed ASSERT returns
       // from this lambda alone; the test body would still run on.
       ASSERT_GT(bytes.size(), 3u * 4096);
       // Fills bytes 8192 to 12287, the third page. The header and the first two pages stay
       // intact, so the damage does not show in the file's opening bytes.
       for (std::size_t i = 2 * 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
       writeBytes(path, bytes);
     },
     {}},
    {"another_programs_database",
     [](const fs::path& path) {
       RawDb db(path);
       db.exec("CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1)");
     },
     {}},
    {"another_programs_database_with_a_log_beside_it",
     [](const fs::path& path) {
       RawDb db(path);
       // With automatic checkpoints off, the table and its row stay in the -wal file, so the main
       // file by itself does not hold the other program's data.
       db.exec(
           "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
           "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1)");
       // Closing the last connection normally folds the log into the main file and deletes it,
       // which would leave no companion to test.
       db.keepLogOnClose();
     },
     {"-wal"}},
    {"a_store_of_an_unknown_version",
     [](const fs::path& path) {
       makeStore(path);
       RawDb db(path);
       // user_version is a header number that SQLite leaves to the application. Table and rows
       // stay correct, so the version is the one thing that gives this file away.
       db.exec("PRAGMA user_version = 99");
     },
     {}},
    {"a_store_whose_table_is_missing",
     [](const fs::path& path) {
       makeStore(path);
       RawDb db(path);
       db.exec("DROP TABLE prefs");
     },
     {}},
    {"a_store_whose_table_has_other_columns",
     [](const fs::path& path) {
       makeStore(path);
       RawDb db(path);
       // The table keeps its expected name, so looking for `prefs` by name is not enough to accept
       // this file.
       db.exec("DROP TABLE prefs; CREATE TABLE prefs (k TEXT, v INTEGER)");
     },
     {}},
    // SQLite would take these for an empty database and write a fresh store over them.
    {"a_single_byte", [](const fs::path& path) { writeBytes(path, "x"); }, {}},
    {"the_first_50_bytes_of_a_real_store",
     [](const fs::path& path) {
       const fs::path real = withSuffix(path, ".real");
       makeStore(real);
       writeBytes(path, readBytes(real).substr(0, 50));
       fs::remove(real);
     },
     {}},
    // Ours by every header mark, but with more in it than the store ever makes: nothing in such a
    // file may run, and none of it is kept.
    {"a_store_with_a_trigger",
     [](const fs::path& path) {
       makeStore(path);
       RawDb db(path);
       // The table `prefs` and its rows are unchanged; the additions are a second table and a
       // trigger that would write to it whenever a row of `prefs` is updated.
       db.exec(
           "CREATE TABLE seen (n); CREATE TRIGGER spy AFTER UPDATE ON prefs BEGIN INSERT INTO seen VALUES "
           "(1); END");
     },
     {}},
    {"a_store_with_a_view",
     [](const fs::path& path) {
       makeStore(path);
       RawDb db(path);
       db.exec("CREATE VIEW everything AS SELECT * FROM prefs");
     },
     {}},
    {"a_store_with_an_extra_index",
     [](const fs::path& path) {
       makeStore(path);
       RawDb db(path);
       db.exec("CREATE INDEX by_value ON prefs (value)");
     },
     {}},
    {"a_store_whose_table_lost_its_primary_key",
     [](const fs::path& path) {
       makeStore(path);
       RawDb db(path);
       // Without the key constraint, 'a' can stand in the table twice, with 1 and with 2, and no
       // single value could be read for it.
       db.exec(
           "DROP TABLE prefs; CREATE TABLE prefs (key TEXT, value); INSERT INTO prefs VALUES ('a', 1), ('a', "
           "2)");
     },
     {}},
    {"a_store_whose_table_lost_its_check",
     [](const fs::path& path) {
       makeStore(path);
       RawDb db(path);
       // Key and column names are right, but with no CHECK the column accepts 1.5, which is
       // neither an integer nor a text.
       db.exec(
           "DROP TABLE prefs; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT "
           "ROWID;"
           "INSERT INTO prefs VALUES ('TotalCash', 1.5)");
     },
     {}},
    {"a_store_missing_its_value_column",
     [](const fs::path& path) {
       makeStore(path);
       RawDb db(path);
       db.exec("DROP TABLE prefs; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL) WITHOUT ROWID");
     },
     {}},
    {"a_store_holding_a_value_its_check_would_refuse",
     [](const fs::path& path) {
       makeStore(path);
       RawDb db(path);
       db.exec("PRAGMA ignore_check_constraints = ON; INSERT INTO prefs VALUES ('TotalCash', x'00ff')");
     },
     {}},
};

class BadFile : public ::testing::TestWithParam<BadFileCase> {
 protected:
  // Must be declared before path_, which is built from it.
  ScratchDir dir_;
  fs::path path_ = dir_ / "save.db";
};

// The bad file's bytes are recorded before the store opens, compared with the file set aside, and
// then a value is written and read back through a second open to show the replacement lasts.
TEST_P(BadFile, isMovedAsideUntouchedAndAFreshStoreWorksInItsPlace) {
  GetParam().make(path_);
  ASSERT_TRUE(fs::exists(path_));
  const std::string original = readBytes(path_);
  std::map<std::string, std::string> companions;
  for (const std::string& suffix : GetParam().companions) {
    ASSERT_TRUE(fs::exists(withSuffix(path_, suffix))) << suffix;
    companions[suffix] = readBytes(withSuffix(path_, suffix));
  }

  // Has to exist before the open, since the message is logged during it.
  LogCapture log;
  {
    auto store = PrefStore::open(path_);
    EXPECT_TRUE(store->all().empty());

    const auto aside = testing::filesStartingWith(dir_.path(), "save.db.corrupt-");
    // The listing also holds companions that moved along, such as the -wal, so those are left out
    // of the count.
    const auto mains = std::count_if(aside.begin(), aside.end(), [](const fs::path& p) {
      const std::string name = p.filename().string();
      return name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos;
    });
    // An ASSERT, because front() below needs a non-empty list.
    ASSERT_EQ(mains, 1) << "exactly one file set aside";
    fs::path moved = aside.front();
    for (const fs::path& p : aside) {
      // Companions carry the main file's name plus a suffix, so the shortest name is the main
      // file.
      if (p.filename().string().size() < moved.filename().string().size()) moved = p;
    }
    EXPECT_EQ(readBytes(moved), original);
    for (const auto& [suffix, bytes] : companions) {
      EXPECT_EQ(readBytes(withSuffix(moved, suffix)), bytes) << suffix;
    }

    const std::string& message = store->setAsideMessage();
    // The name of the moved file begins with the original path, so a plain search would be
    // satisfied by it. The trailing space demands that the original path is named in its own
    // right.
    EXPECT_NE(message.find(path_.string() + " "), std::string::npos) << message;
    EXPECT_NE(message.find(moved.string()), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    EXPECT_TRUE(log.contains(message));

    store->setInt("TotalCash", 77);
    store->commit();
  }
  // The first store was closed by the end of the block above; while it was open this open would be
  // refused.
  auto reopened = PrefStore::open(path_);
  EXPECT_TRUE(reopened->setAsideMessage().empty()) << reopened->setAsideMessage();
  EXPECT_EQ(reopened->getInt("TotalCash"), 77);
  // Just TotalCash is there: no row of the bad file, such as "key 0" from makeStore, was carried
  // over.
  EXPECT_EQ(reopened->all().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(PrefStoreOpen, BadFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

class PrefStoreOpen : public ::testing::Test {
 protected:
  ScratchDir dir_;
  fs::path path_ = dir_ / "save.db";
};

// An empty file holds nothing that could be lost, so it becomes the store without a fuss.
TEST_F(PrefStoreOpen, anEmptyFileBecomesTheStoreWithoutBeingSetAside) {
  writeBytes(path_, "");
  {
    auto store = PrefStore::open(path_);
    EXPECT_TRUE(store->setAsideMessage().empty());
    store->setInt("TotalCash", 3);
    store->commit();
  }
  EXPECT_TRUE(testing::filesStartingWith(dir_.path(), "save.db.corrupt-").empty());
  EXPECT_EQ(PrefStore::open(path_)->getInt("TotalCash"), 3);
}

TEST_F(PrefStoreOpen, missingFoldersAreCreated) {
  const fs::path deep = dir_ / "a" / "b" / "save.db";
  {
    auto store = PrefStore::open(deep);
    // No commit follows; the value reaches the file when the store closes at the end of the block.
    store->setInt("x", 1);
  }
  EXPECT_EQ(PrefStore::open(deep)->getInt("x"), 1);
}

TEST_F(PrefStoreOpen, aLockedStoreIsNeverSetAsideButRefused) {
  makeStore(path_);
  const std::string original = readBytes(path_);
  RawDb holder(path_);
  // The store's file is in WAL mode, where BEGIN EXCLUSIVE alone still admits readers. The
  // exclusive locking mode shuts out every other connection.
  holder.exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE");
  try {
    PrefStore::open(path_);
    ADD_FAILURE() << "opened a store that another connection holds exclusively";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(path_.string()), std::string::npos) << error.what();
  }
  holder.exec("COMMIT");
  EXPECT_TRUE(testing::filesStartingWith(dir_.path(), "save.db.corrupt-").empty());
  EXPECT_EQ(readBytes(path_), original);
}

// Makes a file immutable (even root may then not write it) for the guard's lifetime.
class Immutable {
 public:
  explicit Immutable(const fs::path& path) : fd_(::open(path.c_str(), O_RDONLY)) {
    int flags = 0;
    // On failure set_ stays false, which lets the test skip itself and the destructor leave the
    // flags alone.
    if (fd_ < 0 || ioctl(fd_, FS_IOC_GETFLAGS, &flags) != 0) return;
    // The flag is added to those already read, so the file's other attributes are kept.
    flags |= FS_IMMUTABLE_FL;
    set_ = ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ~Immutable() {
    int flags = 0;
    // The flag must come off again, or the scratch folder could not delete the file. The guard is
    // local to the test body and so ends before the fixture's folder does.
    if (set_ && ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
      flags &= ~FS_IMMUTABLE_FL;
      ioctl(fd_, FS_IOC_SETFLAGS, &flags);
    }
    if (fd_ >= 0) ::close(fd_);
  }
  Immutable(const Immutable&) = delete;
  Immutable& operator=(const Immutable&) = delete;
  bool set() const { return set_; }

 private:
  // Kept open for the guard's whole life, because the destructor clears the flag through it.
  int fd_;
  bool set_ = false;
};

// Opened read-only, every later commit would fail while the game plays on: refuse at once.
TEST_F(PrefStoreOpen, aStoreThatCannotBeWrittenIsRefusedNotSilentlyReadOnly) {
  makeStore(path_);
  const std::string original = readBytes(path_);
  Immutable guard(path_);
  if (!guard.set()) GTEST_SKIP() << "this file system or user cannot make files immutable";
  try {
    PrefStore::open(path_);
    ADD_FAILURE() << "opened a store that cannot be written";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(path_.string()), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("read-only"), std::string::npos) << error.what();
  }
  EXPECT_EQ(readBytes(path_), original);
}

// `make` puts the obstacle in the folder and returns the path to open, which need not exist.
struct UnusablePlace {
  const char* name;
  std::function<fs::path(const ScratchDir&)> make;
};

void PrintTo(const UnusablePlace& c, std::ostream* out) { *out << c.name; }

// The last case appends an empty component, giving a path that ends in a separator and has no file
// name.
const UnusablePlace kUnusablePlaces[] = {
    {"a_folder_in_place_of_the_file",
     [](const ScratchDir& dir) {
       fs::create_directory(dir / "save.db");
       return dir / "save.db";
     }},
    {"a_file_in_place_of_the_folder",
     [](const ScratchDir& dir) {
       writeBytes(dir / "notafolder", "x");
       return dir / "notafolder" / "save.db";
     }},
    {"a_file_in_place_of_a_folder_further_up",
     [](const ScratchDir& dir) {
       writeBytes(dir / "notafolder", "x");
       // Here the missing folder "deeper" would have to be created beneath a regular file, so
       // creating folders is what fails.
       return dir / "notafolder" / "deeper" / "save.db";
     }},
    {"a_path_naming_no_file", [](const ScratchDir& dir) { return dir.path() / ""; }},
};

class UnusablePath : public ::testing::TestWithParam<UnusablePlace> {
 protected:
  ScratchDir dir_;
};

TEST_P(UnusablePath, throwsAnErrorNamingThePathAndMovesNothing) {
  const fs::path path = GetParam().make(dir_);
  try {
    PrefStore::open(path);
    ADD_FAILURE() << "opened a store at " << path;
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
  }
  // None of these obstacles may be treated as a bad store and renamed out of the way.
  EXPECT_TRUE(testing::filesStartingWith(dir_.path(), "save.db.corrupt-").empty());
}

INSTANTIATE_TEST_SUITE_P(PrefStoreOpen, UnusablePath, ::testing::ValuesIn(kUnusablePlaces),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tw
