// RAII and error helpers over the SQLite C API. Depends on SQLite.
#include "engine/store/sqlite_util.h"

namespace tw::sqlite {

bool Error::meansDamagedFile() const {
  switch (primaryCode()) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      return true;
    default:
      return false;
  }
}

Db openConnection(const std::filesystem::path& path) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(
      path.c_str(), &raw,
      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK) {
    throw Error(rc, "opening", raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
  }
  // A save file is input from outside: nothing in its schema (a trigger, a view, a default) may
  // call functions with side effects, and no statement may write the schema or pages behind
  // SQLite's back.
  check(raw, sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr), "distrusting the schema");
  check(raw, sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr), "turning on defensive mode");
  return db;
}

void check(sqlite3* db, int rc, const char* what, int okA, int okB) {
  if (rc == SQLITE_OK || rc == okA || rc == okB) return;
  throw Error(sqlite3_extended_errcode(db), what, sqlite3_errmsg(db));
}

Statement prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  Statement statement(raw);
  check(db, rc, sql);
  return statement;
}

void exec(sqlite3* db, const char* sql) { check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr), sql); }

std::int64_t queryInt(sqlite3* db, const char* sql) {
  Statement statement = prepare(db, sql);
  const int rc = sqlite3_step(statement.get());
  check(db, rc, sql, SQLITE_ROW, SQLITE_DONE);
  return rc == SQLITE_ROW ? sqlite3_column_int64(statement.get(), 0) : 0;
}

std::string queryText(sqlite3* db, const char* sql) {
  Statement statement = prepare(db, sql);
  const int rc = sqlite3_step(statement.get());
  check(db, rc, sql, SQLITE_ROW, SQLITE_DONE);
  if (rc != SQLITE_ROW) return {};
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement.get(), 0)))
              : std::string();
}

void run(sqlite3* db, sqlite3_stmt* statement, const char* what) {
  const int rc = sqlite3_step(statement);
  // Reset at once: it releases the statement's hold on the transaction and on bound memory.
  sqlite3_reset(statement);
  check(db, rc, what, SQLITE_DONE);
}

}  // namespace tw::sqlite
