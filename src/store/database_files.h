#pragma once

// What the opening of the database and its copies share: a file's name in its folder, SQLite's
// words for a failure, the program's own SQL run, a pragma's answer, what a result code says of
// the file, how a connection is set up, and a file set aside under a name with its date. For the
// store's own files; no window sees them.
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "store/database.h"

namespace pregao::database_files {

// The folder's file of that name, with the system's separator between them.
std::string Join(const std::string& folder, std::string_view name);
// "Erro no banco de dados <file>: <SQLite's words>" (Windows-1252); the connection's last error,
// or the code's text without a connection.
std::string ErrorText(const std::string& fileName, sqlite3* db, int code);
// Runs SQL text of the program's own (no value in it) and answers SQLite's result code.
int Exec(sqlite3* db, const char* sql);
// The integer a pragma answers; the result code in code.
std::int64_t PragmaValue(sqlite3* db, const char* sql, int& code);
// What a result code says of the file: locked, damaged, or failed.
StoreCondition ConditionOf(int code);
// What every connection is set to (result codes, waiting time, foreign keys, page cache).
void Configure(sqlite3* db, int busyTimeoutMs);
// Renames the file with its write-ahead log and shared memory to pregao.<date-time>[-n].db in its
// folder; answers the new name, empty when the file itself could not be renamed.
std::string SetAside(const std::string& folder, const std::string& fileName);

}  // namespace pregao::database_files
