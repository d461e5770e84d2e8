// Copies of the database: one saved while it is in use (SQLite's online backup), one checked and
// restored in its place, the database it replaces set aside.
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>

#include "common/utf8.h"
#include "platform/files.h"
#include "platform/system.h"
#include "store/database.h"
#include "store/database_files.h"

namespace pregao {

using namespace database_files;

namespace {

// The name SQLite opens a file by to read it as it lies, changing nothing beside it (no log, no
// lock): a URI with the path's bytes escaped, "immutable".
std::string ReadOnlyUri(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  if (!path.empty() && path.front() == '/') {
    uri += "//";  // an empty authority before the absolute path
  } else if (path.size() > 1 && path[1] == ':') {
    uri += "///";  // a Windows drive, which SQLite takes after a slash
  }
  for (const char c : path) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~' || c == '/' || c == ':') {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[b >> 4];
      uri += kHex[b & 0xF];
    }
  }
  return uri + "?immutable=1";
}

// Opens a copy chosen by the user to read it only; null, with the result code, when it cannot be.
sqlite3* OpenCopy(const std::string& path, int& code) {
  sqlite3* db = nullptr;
  code = sqlite3_open_v2(ReadOnlyUri(path).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                         nullptr);
  if (code != SQLITE_OK) {
    sqlite3_close_v2(db);
    return nullptr;
  }
  sqlite3_extended_result_codes(db, 1);
  return db;
}

// Why an open copy cannot take the database's place; empty when it can.
std::string CopyRefusalOf(sqlite3* copy, const std::string& path, std::int64_t current) {
  const std::string file = "O arquivo " + Utf8ShownIn1252(path);
  // A database in use, or copied by hand with its log: read without the log, it would be what it
  // was some time ago.
  const platform::FileHandle log = platform::OpenForReading(path + "-wal");
  if (log != platform::kNoFile) {
    const bool written = platform::FileSize(log) > 0;
    platform::Close(log);
    if (written) {
      return file + " est\xE1 em uso ou tem ao lado o seu registro (" + Utf8ShownIn1252(path) +
             "-wal): use uma c\xF3pia feita por Salvar C\xF3pia.";
    }
  }
  int code = SQLITE_OK;
  const std::int64_t id = PragmaValue(copy, "PRAGMA application_id", code);
  std::int64_t version = 0;
  if (code == SQLITE_OK) version = PragmaValue(copy, "PRAGMA user_version", code);
  if (code != SQLITE_OK) {
    return ConditionOf(code) == StoreCondition::Damaged
               ? file + " n\xE3o \xE9 um banco de dados ou est\xE1 danificado."
               : ErrorText(path, copy, code);
  }
  if (id != Database::kApplicationId) {
    return file + " n\xE3o \xE9 uma c\xF3pia do banco de dados deste programa.";
  }
  if (version > current) {
    return file + " \xE9 de uma vers\xE3o mais nova do programa.";
  }
  // Every page read: the first fault the check finds is named.
  sqlite3_stmt* stmt = nullptr;
  code = sqlite3_prepare_v2(copy, "PRAGMA integrity_check(1)", -1, &stmt, nullptr);
  std::string found;
  if (code == SQLITE_OK) code = sqlite3_step(stmt);
  if (code == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    found = text != nullptr ? text : "";
    code = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  if (code != SQLITE_OK) {
    return ConditionOf(code) == StoreCondition::Damaged ? file + " est\xE1 danificado."
                                                        : ErrorText(path, copy, code);
  }
  if (found != "ok") return file + " est\xE1 danificado: " + Utf8ShownIn1252(found);
  return {};
}

// The full name SQLite gives a file it opens (links followed); empty when it cannot be opened.
std::string FullName(const std::string& path) {
  sqlite3* db = nullptr;
  std::string name;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    const char* full = sqlite3_db_filename(db, "main");
    name = full != nullptr ? full : "";
  }
  sqlite3_close_v2(db);
  return name;
}

// Whether path names the file of the database itself, which a copy must never take the place of.
bool IsTheDatabase(const std::string& path, const std::string& fileName) {
  const std::string full = FullName(path);
  return !full.empty() && full == FullName(fileName);
}

// Copies the whole database of source into the file target through SQLite's online backup: a
// file made here for the user alone (one left there from an earlier attempt goes first), left as
// one file that needs no log beside it. Answers SQLite's result code; on a failure the target is
// removed.
int BackUp(sqlite3* source, const std::string& target, std::string& why) {
  const auto fail = [&](sqlite3* db, int code) {
    why = Utf8ShownIn1252(db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    sqlite3_close_v2(db);
    for (const char* end : {"", "-journal", "-wal", "-shm"}) platform::RemoveFile(target + end);
    return code;
  };
  for (const char* end : {"", "-journal", "-wal", "-shm"}) platform::RemoveFile(target + end);
  const platform::FileHandle file = platform::OpenHeld(target, platform::Opening::New);
  if (file == platform::kNoFile) return fail(nullptr, SQLITE_CANTOPEN);
  platform::Close(file);
  sqlite3* copy = nullptr;
  int code = sqlite3_open_v2(target.c_str(), &copy, SQLITE_OPEN_READWRITE, nullptr);
  if (code != SQLITE_OK) return fail(copy, code);
  sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
  if (backup == nullptr) return fail(copy, sqlite3_errcode(copy));
  code = sqlite3_backup_step(backup, -1);
  const int finished = sqlite3_backup_finish(backup);
  if (code == SQLITE_DONE) code = finished;
  if (code != SQLITE_OK) return fail(copy, code);
  // The header says what the source's log is; the copy keeps none (the opening sets it again).
  code = sqlite3_close(copy);
  copy = nullptr;
  if (code == SQLITE_OK)
    code = sqlite3_open_v2(target.c_str(), &copy, SQLITE_OPEN_READWRITE, nullptr);
  if (code == SQLITE_OK) code = Exec(copy, "PRAGMA journal_mode = DELETE");
  if (code != SQLITE_OK) return fail(copy, code);
  code = sqlite3_close(copy);
  if (code != SQLITE_OK) return fail(nullptr, code);
  // On the disk before it takes another name. Opened for writing: Windows flushes only a file
  // opened so.
  const platform::FileHandle written = platform::OpenHeld(target, platform::Opening::Existing);
  const bool flushed = written != platform::kNoFile && platform::FlushToDisk(written) == 0;
  if (written != platform::kNoFile) platform::Close(written);
  if (!flushed) return fail(nullptr, SQLITE_IOERR_FSYNC);
  return SQLITE_OK;
}

}  // namespace

void Database::SaveCopy(const std::string& path) {
  // Written beside the target, and put in its place once whole.
  const std::string part = path + ".tmp";
  std::string why;
  if (IsTheDatabase(path, fileName_)) {
    throw StoreError("Erro no banco de dados " + Utf8ShownIn1252(path) +
                     ": a c\xF3pia n\xE3o pode ser gravada sobre o pr\xF3prio banco de dados.");
  }
  if (BackUp(db_, part, why) != SQLITE_OK) {
    throw StoreError("Erro no banco de dados " + Utf8ShownIn1252(path) + ": " + why);
  }
  if (platform::RenameFile(part, path) != 0) {
    platform::RemoveFile(part);
    throw StoreError(ErrorText(path, nullptr, SQLITE_CANTOPEN));
  }
  platform::FlushFolder(platform::FolderOfFile(path));
}

std::string CopyRefusal(const std::string& copyPath) {
  int code = SQLITE_OK;
  sqlite3* copy = OpenCopy(copyPath, code);
  if (copy == nullptr) return ErrorText(copyPath, nullptr, code);
  std::string refusal =
      CopyRefusalOf(copy, copyPath, static_cast<std::int64_t>(StoreMigrations().size()));
  sqlite3_close_v2(copy);
  return refusal;
}

StoreOpening RestoreCopy(std::unique_ptr<Database>& current, const std::string& folder,
                         const std::string& copyPath, std::string& refusal) {
  StoreOpening restored;
  int code = SQLITE_OK;
  sqlite3* copy = OpenCopy(copyPath, code);
  if (copy == nullptr) {
    refusal = ErrorText(copyPath, nullptr, code);
    return restored;
  }
  // Copied into the database's folder first, under a name of its own: the database is touched
  // only once the copy is whole there.
  const std::string fileName = Join(folder, Database::kFileName);
  if (IsTheDatabase(copyPath, fileName)) {
    refusal =
        "O arquivo " + Utf8ShownIn1252(copyPath) + " \xE9 o pr\xF3prio banco de dados em uso.";
  } else {
    refusal = CopyRefusalOf(copy, copyPath, static_cast<std::int64_t>(StoreMigrations().size()));
  }
  const std::string part = fileName + ".tmp";
  if (refusal.empty()) {
    std::string why;
    if (platform::MakeFolders(folder) != 0 || platform::CheckOwnFolder(folder) != 0) {
      refusal = ErrorText(fileName, nullptr, SQLITE_CANTOPEN);
    } else if (BackUp(copy, part, why) != SQLITE_OK) {
      refusal = "Erro no banco de dados " + Utf8ShownIn1252(fileName) + ": " + why;
    }
  }
  sqlite3_close_v2(copy);
  if (!refusal.empty()) return restored;

  current.reset();  // closed before its file is set aside
  std::string setAside;
  const platform::FileHandle old = platform::OpenForReading(fileName);
  const bool exists = old != platform::kNoFile;
  if (exists) {
    platform::Close(old);
    setAside = SetAside(folder, fileName);
  }
  const bool moved = !exists || !setAside.empty();
  if (!moved || platform::RenameFile(part, fileName) != 0) {
    // The database stays as it was, opened again.
    platform::RemoveFile(part);
    refusal = ErrorText(fileName, nullptr, SQLITE_CANTOPEN);
    current = Database::Open(folder).database;
    return restored;
  }
  platform::FlushFolder(folder);
  restored = Database::Open(folder);
  if (restored.setAsideAs.empty()) restored.setAsideAs = setAside;
  return restored;
}

}  // namespace pregao
