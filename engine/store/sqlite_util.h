// Thin RAII and error helpers over the SQLite C API, for the store's own files only: nothing
// outside engine/store includes this. Depends on SQLite.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace tw::sqlite {

// A failed SQLite call; `code` is the extended result code.
class Error : public std::runtime_error {
 public:
  Error(int code, const std::string& what, const std::string& detail)
      : std::runtime_error(what + ": " + detail), code_(code), detail_(detail) {}
  int code() const { return code_; }
  // SQLite's own words, without what was being done.
  const std::string& detail() const { return detail_; }
  int primaryCode() const { return code_ & 0xff; }
  // True when the file's content is at fault (not a database, damaged), as opposed to the
  // surroundings (locked, unreadable, disk full), which moving the file aside would not cure.
  bool meansDamagedFile() const;

 private:
  int code_;
  std::string detail_;
};

struct CloseDb {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;

struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Opens a read-write connection, creating the file if missing. The connection is used by one
// thread only, so SQLite's own mutexes are off. The file is not trusted: the schema may call no
// function with side effects (triggers, views) and defensive mode is on.
Db openConnection(const std::filesystem::path& path);

// Throws Error with the connection's message unless `rc` is `SQLITE_OK` (or one of `okA`/`okB`).
void check(sqlite3* db, int rc, const char* what, int okA = SQLITE_OK, int okB = SQLITE_OK);

Statement prepare(sqlite3* db, const char* sql);
// Runs statements that return nothing the caller needs.
void exec(sqlite3* db, const char* sql);
// The first column of the first row of a query, as integer / text (0 / "" when no row).
std::int64_t queryInt(sqlite3* db, const char* sql);
std::string queryText(sqlite3* db, const char* sql);

// Steps a statement that returns no row, then resets it for the next use.
void run(sqlite3* db, sqlite3_stmt* statement, const char* what);

}  // namespace tw::sqlite
