#pragma once

// The database the program keeps between runs: one SQLite file, pregao.db, in the user's data
// folder. Opening it makes it on first use, checks it is this program's and of a version this
// program reads, and brings it to the current version; every write runs in one transaction. A file
// that cannot be used is set aside under a name with its date (never deleted) and a new empty one
// takes its place; a folder or file that is not the user's alone is not used at all.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "regional/run_time_errors.h"

struct sqlite3;
struct sqlite3_stmt;

namespace pregao {

// A failure of the database once open (a full disk, a file damaged under the program): its text
// in the program's code page, naming the file and SQLite's own words.
class StoreError : public Error {
 public:
  using Error::Error;
};

// What the opening found.
enum class StoreCondition {
  Opened,    // in use (made anew on first use, or brought to the current version)
  NoFolder,  // the system names no data folder for the user: no database this run
  NotOwn,    // the folder or the file is someone else's or open to others: not used this run
  Damaged,   // not a database, or damaged: set aside, a new one in its place
  Newer,     // of a newer version of the program: set aside, a new one in its place
  NotOurs,   // another program's database: set aside, a new one in its place
  Locked,    // held by another program past the waiting time: not used this run
  Failed,    // the folder or file could not be made or opened: not used this run
};

class Database;

struct StoreOpening {
  std::unique_ptr<Database> database;  // null when none is in use this run
  StoreCondition condition = StoreCondition::Failed;
  std::string fileName;    // UTF-8: the database's path
  std::string setAsideAs;  // UTF-8: the name the unusable file was given, when it was set aside
  int error = 0;           // errno for NotOwn and Failed
};

// The schema's steps: migrations[i] brings a file of version i to version i + 1, in one
// transaction. The current version is the number of steps.
std::span<const std::string_view> StoreMigrations();

class Database {
 public:
  static constexpr std::string_view kFileName = "pregao.db";
  // The mark in the file's header that says it is this program's (PRAGMA application_id): "PREG".
  static constexpr std::int32_t kApplicationId = 0x50524547;

  struct Options {
    // How long a file another program holds is waited for.
    std::chrono::milliseconds busyTimeout{5000};
    // The schema's steps (a test gives more to see a file migrated).
    std::span<const std::string_view> migrations = StoreMigrations();
  };

  // Opens folder/pregao.db, making the folder (the user's alone) and the file (0600) when missing.
  static StoreOpening Open(const std::string& folder);
  static StoreOpening Open(const std::string& folder, const Options& options);

  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  const std::string& FileName() const { return fileName_; }
  int Version();
  // Whether SQLite was built with its full-text search (FTS5).
  bool HasFullTextSearch();

  // Runs work in one transaction: committed when it returns, rolled back when it throws (the
  // exception goes on).
  void InTransaction(const std::function<void()>& work);

  // "Salvar Cópia": the whole database as it stands, written to the file path (UTF-8) through
  // SQLite's online backup, consistent while the program goes on using it. The copy is one file
  // (no write-ahead log beside it), the user's alone; it is written under a temporary name beside
  // path and renamed over path only once whole, so a failure leaves what path held. Throws
  // StoreError naming the file and SQLite's words.
  void SaveCopy(const std::string& path);

  // Another connection to the same file, for another thread (a connection serves one thread at a
  // time): the same waiting time for a file held, foreign keys on. Throws StoreError when it cannot
  // be opened.
  std::unique_ptr<Database> Connect();

  sqlite3* Handle() { return db_; }
  // Throws StoreError for a result code that is not success, naming the file.
  void Check(int code);

 private:
  Database(sqlite3* db, std::string fileName) : db_(db), fileName_(std::move(fileName)) {}
  static StoreOpening TryOpen(const std::string& folder, const Options& options, bool again);

  sqlite3* db_;
  std::string fileName_;
  int busyTimeoutMs_ = 0;
};

// Why a file cannot take the database's place (Windows-1252, naming the file): not a database or
// damaged, another program's, of a newer version of the program, or failing its integrity check;
// empty when it can. The file is only read.
std::string CopyRefusal(const std::string& copyPath);

// "Restaurar Cópia": the copy (UTF-8 path) takes the place of the database of folder. The copy
// is checked first, as CopyRefusal does; when it is refused, refusal says why and current stays as
// it is (the answer holds no database). Else current is closed (null after), the database file is
// set aside as an unusable one is (setAsideAs, never deleted), the copy takes its name (the user's
// alone) and is opened as Open opens it, brought to the current version: the answer is that
// opening, its database the one to use from then on.
StoreOpening RestoreCopy(std::unique_ptr<Database>& current, const std::string& folder,
                         const std::string& copyPath, std::string& refusal);

// One prepared statement. Texts are bound and read as Windows-1252 and kept as UTF-8.
class Statement {
 public:
  Statement(Database& db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int index, std::string_view text);
  Statement& Bind(int index, std::int64_t value);
  Statement& BindReal(int index, double value);
  // The next row: true when there is one, false at the end.
  bool Step();
  // Runs a statement that answers no row.
  void Run();
  // Ready to run again, with new values.
  void Reset();
  std::string Text(int column);
  std::int64_t Integer(int column);
  double Real(int column);

 private:
  Database& db_;
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace pregao
