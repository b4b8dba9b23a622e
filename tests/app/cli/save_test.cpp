// `thumbworks sim --save`: what the binary does when the save cannot be had or cannot be written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "run_command.h"

namespace tw::testing {
namespace {

using Json = nlohmann::json;

// Writes `text` under `key` straight into a closed save file, bytes as they are.
void putText(const std::filesystem::path& save, const std::string& key, const std::string& text) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(save.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", -1,
                               &statement, nullptr),
            SQLITE_OK);
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(statement, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(db);
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

// The save is input from outside; a text that is not UTF-8 (another tool, a flipped bit) must not
// fail a run that has already been played and saved.
TEST(SimSave, textsThatAreNotUtf8ArePrintedWithReplacementsAndValidOnesExactly) {
  const auto dir = freshDir("utf8");
  const auto save = dir / "save.db";
  ASSERT_EQ(runThumbworks("sim --level demo --seconds 1 --save " + quote(save.string())).exitCode, 0);
  putText(save, "Broken", "ok \xff\xfe end");
  putText(save, "Name", "\xc3\x84\xe2\x82\xac \xf0\x9f\x99\x82");

  CommandResult r = runThumbworks("sim --level demo --seconds 1 --save " + quote(save.string()));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Json out = Json::parse(r.out);
  EXPECT_EQ(out["prefs"]["Broken"], "ok \xef\xbf\xbd\xef\xbf\xbd end");
  EXPECT_EQ(out["prefs"]["Name"], "\xc3\x84\xe2\x82\xac \xf0\x9f\x99\x82");
  std::filesystem::remove_all(dir);
}

// Another game on the same save, as the store sees it: the file locked by another process (this
// test), so the binary started below meets the lock.
TEST(SimSave, aSaveAnotherGameHoldsIsRefusedNamingItAndLeftAsItWas) {
  const auto dir = freshDir("held");
  const auto save = dir / "save.db";
  ASSERT_EQ(runThumbworks("sim --level demo --seconds 1 --save " + quote(save.string())).exitCode, 0);
  const int fd = ::open(save.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  const auto before = std::filesystem::file_size(save);

  CommandResult r = runThumbworks("sim --level demo --seconds 1 --save " + quote(save.string()));
  ::close(fd);
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find(save.string()), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty()) << r.out;
  EXPECT_EQ(std::filesystem::file_size(save), before);
  std::filesystem::remove_all(dir);
}

// A disk too full for the run's progress: the shell lets no file grow past 64 KiB (writes beyond
// fail instead of killing the game), and the prefs hold a value larger than that.
TEST(SimSave, progressThatCannotBeStoredFailsTheRunWithoutASummary) {
  const auto dir = freshDir("full");
  const auto save = dir / "save.db";
  const auto prefs = dir / "prefs.json";
  std::ofstream(prefs) << R"({"Big": ")" << std::string(100 * 1024, 'b') << R"("})";
  CommandResult r = runCommand("trap '' XFSZ; ulimit -f 64; " + quote(TW_THUMBWORKS) +
                               " sim --level demo --seconds 1 --save " + quote(save.string()) + " --prefs " +
                               quote(prefs.string()));
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_TRUE(r.out.empty()) << r.out.substr(0, 200);
  EXPECT_NE(r.err.find("could not be written to " + save.string()), std::string::npos) << r.err;
  std::filesystem::remove_all(dir);
}

// An empty name would run on a store in memory (sim) or on the player's own save (play).
TEST(SimSave, anEmptySaveNameIsRefusedBeforeAnythingRuns) {
  for (const char* command : {"sim --level demo --seconds 1 --save ''", "play --seconds 1 --save ''"}) {
    CommandResult r = runThumbworks(command);
    EXPECT_EQ(r.exitCode, 2) << command << "\n" << r.err;
    EXPECT_NE(r.err.find("--save needs a file name"), std::string::npos) << command << "\n" << r.err;
    EXPECT_TRUE(r.out.empty()) << command;
  }
}

}  // namespace
}  // namespace tw::testing
