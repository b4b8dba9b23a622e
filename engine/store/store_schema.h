// The layout of a store file: one table of keys and typed values, recognised by SQLite's
// application id and user version in the file header. Internal to engine/store. Depends on SQLite.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include <sqlite3.h>

#include "engine/store/pref_store.h"

namespace tw::store_schema {

// "twPS" in the file header tells our files from every other SQLite database.
inline constexpr std::int32_t kApplicationId = 0x74775053;
// Raised whenever the layout changes; a file with another number is not read as a store.
inline constexpr std::int32_t kVersion = 1;

using Values = std::map<std::string, PrefValue, std::less<>>;

enum class FileKind {
  Empty,   // no tables and no header marks: a new file, or one whose creation never committed
  Store,   // one of ours, checked and read into `values`
  Foreign  // anything else; `reason` says what is wrong
};

struct Inspection {
  FileKind kind = FileKind::Empty;
  std::string reason;
  Values values;
};

// Reads the file without writing to it. SQLite errors that mean a damaged file come back as
// Foreign; any other SQLite error (locked, unreadable) is thrown as sqlite::Error.
Inspection inspect(sqlite3* db);

// Creates the table and the header marks in one transaction, so a kill leaves either a complete
// empty store or a file that still reads as Empty.
void create(sqlite3* db);

}  // namespace tw::store_schema
