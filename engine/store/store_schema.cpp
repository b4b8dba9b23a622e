// Recognising, checking, reading and creating store files. Depends on SQLite.
#include "engine/store/store_schema.h"

#include <vector>

#include "engine/store/sqlite_util.h"

namespace tw::store_schema {
namespace {

// `value` has no declared type on purpose: a column without one keeps every value exactly as
// bound, so the text "12" stays text and 12 stays an integer (a typed or ANY column would convert).
constexpr const char* kCreateSql =
    "CREATE TABLE prefs ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  value NOT NULL CHECK (typeof(value) IN ('integer', 'text'))"
    ") WITHOUT ROWID";

Inspection foreign(std::string reason) {
  Inspection result;
  result.kind = FileKind::Foreign;
  result.reason = std::move(reason);
  return result;
}

std::string columnText(sqlite3_stmt* row, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, column)))
              : std::string();
}

Values readValues(sqlite3* db) {
  Values values;
  sqlite::Statement statement = sqlite::prepare(db, "SELECT key, value FROM prefs");
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    sqlite3_stmt* row = statement.get();
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
    if (sqlite3_column_type(row, 1) == SQLITE_INTEGER) {
      values.emplace(std::move(key), PrefValue(std::int64_t{sqlite3_column_int64(row, 1)}));
    } else {
      // The table's CHECK admits text only besides integers.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
      values.emplace(
          std::move(key),
          PrefValue(std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 1)))));
    }
  }
  sqlite::check(db, rc, "reading the store", SQLITE_DONE);
  return values;
}

Inspection inspectOrThrow(sqlite3* db) {
  const std::int64_t applicationId = sqlite::queryInt(db, "PRAGMA application_id");
  const std::int64_t version = sqlite::queryInt(db, "PRAGMA user_version");
  const std::int64_t objects = sqlite::queryInt(db, "SELECT count(*) FROM sqlite_schema");
  if (applicationId == 0 && version == 0 && objects == 0) return {};
  if (applicationId != kApplicationId) return foreign("an SQLite database of another program");
  if (version != kVersion) {
    return foreign("store version " + std::to_string(version) + ", this build reads version " +
                   std::to_string(kVersion));
  }
  const std::string check = sqlite::queryText(db, "PRAGMA quick_check");
  if (check != "ok") return foreign("integrity check failed: " + check);

  // A file is ours only if it holds exactly the table we create, as we create it: anything else
  // (a trigger, a view, an index, a table without its key or CHECK) came from somewhere else and
  // is not read, let alone written through.
  std::vector<std::string> others;
  std::string prefsSql;
  bool hasPrefs = false;
  sqlite::Statement schema = sqlite::prepare(db, "SELECT type, name, sql FROM sqlite_schema ORDER BY rowid");
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(schema.get())) == SQLITE_ROW) {
    const std::string type = columnText(schema.get(), 0);
    const std::string name = columnText(schema.get(), 1);
    if (type == "table" && name == "prefs") {
      hasPrefs = true;
      prefsSql = columnText(schema.get(), 2);
    } else {
      others.push_back(type + " " + name);
    }
  }
  sqlite::check(db, rc, "reading the table layout", SQLITE_DONE);
  if (!hasPrefs) return foreign("the prefs table is missing");
  if (prefsSql != kCreateSql) return foreign("the prefs table has other columns or constraints");
  if (!others.empty()) {
    std::string list;
    for (const std::string& other : others) list += (list.empty() ? "" : ", ") + other;
    return foreign("it holds more than the prefs table: " + list);
  }
  // The CHECK can be switched off by whoever wrote the file; the store reads integers and texts only.
  if (sqlite::queryInt(db,
                       "SELECT count(*) FROM prefs "
                       "WHERE typeof(key) <> 'text' OR typeof(value) NOT IN ('integer', 'text')") != 0) {
    return foreign("values of a kind the store never writes");
  }

  Inspection result;
  result.kind = FileKind::Store;
  result.values = readValues(db);
  return result;
}

}  // namespace

Inspection inspect(sqlite3* db) {
  try {
    return inspectOrThrow(db);
  } catch (const sqlite::Error& error) {
    if (!error.meansDamagedFile()) throw;
    return foreign("SQLite cannot read it: " + error.detail());
  }
}

void create(sqlite3* db) {
  sqlite::exec(db, "BEGIN IMMEDIATE");
  try {
    sqlite::exec(db, kCreateSql);
    sqlite::exec(db, ("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str());
    sqlite::exec(db, ("PRAGMA user_version = " + std::to_string(kVersion)).c_str());
    sqlite::exec(db, "COMMIT");
  } catch (...) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

}  // namespace tw::store_schema
