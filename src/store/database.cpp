// Opening the database (made, checked, migrated, or set aside) and the statements run on it; its
// copies are database_copies.cpp's.
#include "store/database.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "common/utf8.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/user_settings.h"
#include "store/database_files.h"

namespace pregao {

namespace {

// Version 1: the company's data, with its representatives for the sessions. Each step after it
// says what it adds.
constexpr std::string_view kMigrations[] = {
    R"sql(
CREATE TABLE company (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  razao_social TEXT NOT NULL,
  nome_fantasia TEXT NOT NULL,
  person_type TEXT NOT NULL CHECK (person_type IN ('F', 'J')),
  document TEXT NOT NULL,
  inscricao_estadual TEXT NOT NULL,
  inscricao_municipal TEXT NOT NULL,
  logradouro TEXT NOT NULL,
  numero TEXT NOT NULL,
  complemento TEXT NOT NULL,
  bairro TEXT NOT NULL,
  cidade TEXT NOT NULL,
  uf TEXT NOT NULL,
  cep TEXT NOT NULL,
  telefone TEXT NOT NULL,
  email TEXT NOT NULL,
  microempresa TEXT NOT NULL CHECK (microempresa IN ('S', 'N')),
  legal_name TEXT NOT NULL,
  legal_role TEXT NOT NULL,
  legal_cpf TEXT NOT NULL,
  legal_rg TEXT NOT NULL,
  legal_rg_issuer TEXT NOT NULL
);
CREATE TABLE representative (
  company_id INTEGER NOT NULL REFERENCES company (id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  name TEXT NOT NULL,
  cpf TEXT NOT NULL,
  rg TEXT NOT NULL,
  rg_issuer TEXT NOT NULL,
  usual INTEGER NOT NULL CHECK (usual IN (0, 1)),
  PRIMARY KEY (company_id, position)
);
)sql",
    // Version 2: the history of the prices, one row for each row of a proposal exported. The id
    // orders the rows newest first (see price_history.cpp); the keys are the code, the description
    // and the unit as they are matched, indexed for the bids with a price (the only ones looked
    // up by them); the codes under their municipality, so that one export's rows go into one part
    // of their index. The words of the descriptions are indexed for the search
    // as you type, accents and case aside, with the beginnings of one to three letters of every
    // word indexed on their own; the index is kept in step by the same transactions that write the
    // rows.
    R"sql(
CREATE TABLE bid (
  id INTEGER PRIMARY KEY,
  pregao TEXT NOT NULL,
  municipality TEXT NOT NULL,
  pregao_date TEXT NOT NULL,
  item TEXT NOT NULL,
  code TEXT NOT NULL,
  description TEXT NOT NULL,
  unit TEXT NOT NULL,
  quantity REAL NOT NULL,
  brand TEXT NOT NULL,
  status TEXT NOT NULL,
  unit_price REAL NOT NULL,
  total_price REAL NOT NULL,
  recorded_on TEXT NOT NULL,
  code_key TEXT NOT NULL,
  description_key TEXT NOT NULL,
  unit_key TEXT NOT NULL
);
CREATE INDEX bid_by_proposal ON bid (municipality, pregao);
CREATE INDEX bid_by_code ON bid (municipality, code_key) WHERE unit_price > 0;
CREATE INDEX bid_by_description ON bid (description_key, unit_key) WHERE unit_price > 0;
CREATE VIRTUAL TABLE bid_words USING fts5 (
  description, content = 'bid', content_rowid = 'id',
  tokenize = 'unicode61 remove_diacritics 2', prefix = '1 2 3'
);
)sql",
    // The bids of a session, item by item: the floor, the best offer of the others, the result and
    // the final price; the lances in their order, with their time. Money as exact decimal text
    // ("1234.5"), moments as "2026-12-18 10:37:05"; empty text for none.
    R"sql(
CREATE TABLE session_item (
  pregao TEXT NOT NULL,
  municipality TEXT NOT NULL,
  item TEXT NOT NULL,
  code TEXT NOT NULL,
  floor TEXT NOT NULL DEFAULT '',
  best_offer TEXT NOT NULL DEFAULT '',
  best_from_larger INTEGER NOT NULL DEFAULT 0 CHECK (best_from_larger IN (0, 1)),
  best_at TEXT NOT NULL DEFAULT '',
  result TEXT NOT NULL DEFAULT 'em disputa' CHECK (result IN ('em disputa', 'arrematado',
    'perdido', 'declinado', 'fracassado', 'deserto')),
  final_price TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (pregao, municipality, item, code)
);
CREATE TABLE session_lance (
  pregao TEXT NOT NULL,
  municipality TEXT NOT NULL,
  item TEXT NOT NULL,
  code TEXT NOT NULL,
  position INTEGER NOT NULL,
  price TEXT NOT NULL,
  at TEXT NOT NULL,
  PRIMARY KEY (pregao, municipality, item, code, position),
  FOREIGN KEY (pregao, municipality, item, code)
    REFERENCES session_item (pregao, municipality, item, code) ON DELETE CASCADE
);
)sql",
    // The texts of the envelope's documents as the user edited them, by the document's key; a
    // document without a row prints the program's own text.
    R"sql(
CREATE TABLE document_model (
  document_key TEXT PRIMARY KEY,
  text TEXT NOT NULL
);
)sql",
};

}  // namespace

namespace database_files {

std::string Join(const std::string& folder, std::string_view name) {
  std::string path = folder;
  if (!path.empty() && !platform::IsFolderSeparator(path.back())) {
    path += platform::kWindows ? '\\' : '/';
  }
  path += name;
  return path;
}

std::string ErrorText(const std::string& fileName, sqlite3* db, int code) {
  std::string text = "Erro no banco de dados " + Utf8ShownIn1252(fileName) + ": ";
  text += Utf8ShownIn1252(db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code));
  return text;
}

// Runs SQL text of the program's own (no value in it) and answers SQLite's result code.
int Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// The integer a pragma answers; the result code in code.
std::int64_t PragmaValue(sqlite3* db, const char* sql, int& code) {
  sqlite3_stmt* stmt = nullptr;
  std::int64_t value = 0;
  code = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (code == SQLITE_OK) {
    code = sqlite3_step(stmt);
    if (code == SQLITE_ROW) {
      value = sqlite3_column_int64(stmt, 0);
      code = SQLITE_OK;
    } else if (code == SQLITE_DONE) {
      code = SQLITE_OK;
    }
  }
  sqlite3_finalize(stmt);
  return value;
}

StoreCondition ConditionOf(int code) {
  switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return StoreCondition::Locked;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return StoreCondition::Damaged;
    default:
      return StoreCondition::Failed;
  }
}

// What every connection to the database is set to: SQLite's extended result codes, the waiting time
// for a file held by another program, foreign keys, and room for the pages a big write of the
// history goes through (32 MB at most, taken as needed).
void Configure(sqlite3* db, int busyTimeoutMs) {
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, busyTimeoutMs);
  Exec(db, "PRAGMA foreign_keys = ON");
  Exec(db, "PRAGMA cache_size = -32768");
}

// A name for the set-aside file that no file in the folder holds: pregao.<date-time>[-n].db.
std::string SetAsideName(const std::string& folder) {
  const platform::LocalTime now = platform::LocalNow();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d-%02u-%02u-%02u%02u%02u", now.day.year, now.day.month,
                now.day.day, now.hour, now.minute, now.second);
  const std::optional<std::vector<std::string>> names = platform::NamesInFolder(folder);
  for (int n = 1;; ++n) {
    std::string name = std::string("pregao.") + stamp;
    if (n > 1) name += "-" + std::to_string(n);
    name += ".db";
    bool taken = false;
    if (names) {
      for (const std::string& other : *names) taken = taken || other.rfind(name, 0) == 0;
    }
    if (!taken) return Join(folder, name);
  }
}

// Renames the file with its write-ahead log and shared memory; answers the new name, empty when the
// file itself could not be renamed.
std::string SetAside(const std::string& folder, const std::string& fileName) {
  const std::string target = SetAsideName(folder);
  if (platform::RenameFile(fileName, target) != 0) return {};
  for (const char* end : {"-wal", "-shm"}) {
    platform::RenameFile(fileName + end, target + end);  // when there is one
  }
  platform::FlushFolder(folder);
  return target;
}

}  // namespace database_files

using namespace database_files;

std::span<const std::string_view> StoreMigrations() {
  return kMigrations;
}

StoreOpening Database::Open(const std::string& folder) {
  return Open(folder, Options{});
}

StoreOpening Database::Open(const std::string& folder, const Options& options) {
  return TryOpen(folder, options, false);
}

StoreOpening Database::TryOpen(const std::string& folder, const Options& options, bool again) {
  StoreOpening opening;
  if (folder.empty()) {
    opening.condition = StoreCondition::NoFolder;
    return opening;
  }
  opening.fileName = Join(folder, kFileName);
  const auto failed = [&opening](StoreCondition condition, int error) {
    opening.condition = condition;
    opening.error = error;
    return std::move(opening);
  };
  // The user's alone: CPF and RG are kept there.
  if (platform::MakeFolders(folder) != 0) return failed(StoreCondition::Failed, errno);
  if (platform::CheckOwnFolder(folder) != 0) {
    return failed(errno == EACCES ? StoreCondition::NotOwn : StoreCondition::Failed, errno);
  }
  // Made here, for the user alone, before SQLite opens it (SQLite gives its log the same rights).
  platform::FileHandle file = platform::OpenHeld(opening.fileName, platform::Opening::New);
  if (file == platform::kNoFile) {
    if (errno != EEXIST) return failed(StoreCondition::Failed, errno);
    file = platform::OpenForReading(opening.fileName);
    if (file == platform::kNoFile) return failed(StoreCondition::Failed, errno);
    if (platform::CheckOwnFile(file) != 0) {
      const int error = errno;
      platform::Close(file);
      return failed(error == EACCES ? StoreCondition::NotOwn : StoreCondition::Failed, error);
    }
  }
  platform::Close(file);

  sqlite3* db = nullptr;
  int code = sqlite3_open_v2(opening.fileName.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
  std::unique_ptr<Database> database(new Database(db, opening.fileName));
  if (code != SQLITE_OK) return failed(ConditionOf(code), 0);
  database->busyTimeoutMs_ = static_cast<int>(options.busyTimeout.count());
  Configure(db, database->busyTimeoutMs_);

  // What the header says: whose it is, and its version.
  StoreCondition condition = StoreCondition::Opened;
  const std::int64_t id = PragmaValue(db, "PRAGMA application_id", code);
  std::int64_t version = 0;
  std::int64_t objects = 0;
  if (code == SQLITE_OK) version = PragmaValue(db, "PRAGMA user_version", code);
  if (code == SQLITE_OK) objects = PragmaValue(db, "SELECT count(*) FROM sqlite_schema", code);
  const auto current = static_cast<std::int64_t>(options.migrations.size());
  if (code != SQLITE_OK) {
    condition = ConditionOf(code);
  } else if (id != kApplicationId && !(id == 0 && version == 0 && objects == 0)) {
    condition = StoreCondition::NotOurs;
  } else if (version > current) {
    condition = StoreCondition::Newer;
  } else {
    code = Exec(db, "PRAGMA journal_mode = WAL");
    // Each step of the schema in a transaction of its own, with the version it brings.
    for (std::int64_t v = version; code == SQLITE_OK && v < current; ++v) {
      code = Exec(db, "BEGIN IMMEDIATE");
      if (code != SQLITE_OK) break;
      const std::string step = std::string(options.migrations[static_cast<std::size_t>(v)]) +
                               ";PRAGMA application_id = " + std::to_string(kApplicationId) +
                               ";PRAGMA user_version = " + std::to_string(v + 1) + ";";
      code = Exec(db, step.c_str());
      if (code == SQLITE_OK) code = Exec(db, "COMMIT");
      if (code != SQLITE_OK) Exec(db, "ROLLBACK");
    }
    if (code != SQLITE_OK) condition = ConditionOf(code);
  }
  if (condition == StoreCondition::Opened) {
    opening.condition = condition;
    opening.database = std::move(database);
    return opening;
  }
  database.reset();  // closed before it is renamed
  opening.condition = condition;
  if (condition == StoreCondition::Locked || condition == StoreCondition::Failed) return opening;
  // Damaged, newer or another program's: set aside, and a new one in its place.
  opening.setAsideAs = SetAside(folder, opening.fileName);
  if (opening.setAsideAs.empty() || again) {
    opening.condition = condition;
    return opening;
  }
  StoreOpening fresh = TryOpen(folder, options, true);
  if (!fresh.database) return opening;
  opening.database = std::move(fresh.database);
  return opening;
}

Database::~Database() {
  if (db_ != nullptr) sqlite3_close_v2(db_);
}

int Database::Version() {
  int code = SQLITE_OK;
  const std::int64_t version = PragmaValue(db_, "PRAGMA user_version", code);
  Check(code);
  return static_cast<int>(version);
}

bool Database::HasFullTextSearch() {
  return sqlite3_compileoption_used("ENABLE_FTS5") != 0;
}

void Database::Check(int code) {
  if (code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE) {
    throw StoreError(ErrorText(fileName_, db_, code));
  }
}

void Database::InTransaction(const std::function<void()>& work) {
  Check(Exec(db_, "BEGIN IMMEDIATE"));
  try {
    work();
    Check(Exec(db_, "COMMIT"));
  } catch (...) {
    Exec(db_, "ROLLBACK");
    throw;
  }
}

std::unique_ptr<Database> Database::Connect() {
  sqlite3* db = nullptr;
  const int code = sqlite3_open_v2(fileName_.c_str(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
  std::unique_ptr<Database> other(new Database(db, fileName_));
  other->busyTimeoutMs_ = busyTimeoutMs_;
  if (code != SQLITE_OK) throw StoreError(ErrorText(fileName_, db, code));
  Configure(db, busyTimeoutMs_);
  return other;
}

Statement::Statement(Database& db, std::string_view sql) : db_(db) {
  db_.Check(
      sqlite3_prepare_v2(db.Handle(), sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr));
}

Statement::~Statement() {
  sqlite3_finalize(stmt_);
}

Statement& Statement::Bind(int index, std::string_view text) {
  const std::string utf8 = Cp1252ToUtf8(text);
  db_.Check(sqlite3_bind_text(stmt_, index, utf8.data(), static_cast<int>(utf8.size()),
                              SQLITE_TRANSIENT));
  return *this;
}

Statement& Statement::Bind(int index, std::int64_t value) {
  db_.Check(sqlite3_bind_int64(stmt_, index, value));
  return *this;
}

Statement& Statement::BindReal(int index, double value) {
  db_.Check(sqlite3_bind_double(stmt_, index, value));
  return *this;
}

bool Statement::Step() {
  const int code = sqlite3_step(stmt_);
  db_.Check(code);
  return code == SQLITE_ROW;
}

void Statement::Run() {
  while (Step()) {
  }
}

void Statement::Reset() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

std::string Statement::Text(int column) {
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  const std::string utf8(bytes != nullptr ? bytes : "",
                         static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
  // Text written by another tool may hold characters the code page has none for: shown as "?".
  return Utf8ShownIn1252(utf8);
}

std::int64_t Statement::Integer(int column) {
  return sqlite3_column_int64(stmt_, column);
}

double Statement::Real(int column) {
  return sqlite3_column_double(stmt_, column);
}

}  // namespace pregao
