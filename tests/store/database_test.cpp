// The database opened over a real SQLite file in a test's own folder: made, migrated, and set
// aside or refused when it cannot be trusted.
#include "store/database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/system.h"
#include "store/company_profile.h"
#include "support/temp_dir.h"

namespace pregao {
namespace {

namespace fs = std::filesystem;

// Runs SQL on a file through a connection of its own, as another program would.
void WithOtherProgram(const std::string& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

std::vector<std::string> Names(const TempDir& dir, const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(PathOf(dir.File(folder)))) {
    names.push_back(Utf8Of(entry.path().filename()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Database, FreshFileIsMadeAtTheCurrentVersionForTheUserAlone) {
  TempDir dir;
  const std::string folder = dir.File("data/pregao");
  StoreOpening opening = Database::Open(folder);
  ASSERT_EQ(opening.condition, StoreCondition::Opened);
  ASSERT_NE(opening.database, nullptr);
  EXPECT_EQ(opening.database->Version(), static_cast<int>(StoreMigrations().size()));
  EXPECT_TRUE(opening.database->HasFullTextSearch());
  EXPECT_EQ(opening.fileName, folder + (platform::kWindows ? "\\" : "/") + "pregao.db");
  if constexpr (!platform::kWindows) {
    EXPECT_EQ(fs::status(PathOf(folder)).permissions() & fs::perms::all, fs::perms::owner_all);
    for (const char* name : {"pregao.db", "pregao.db-wal"}) {
      EXPECT_EQ(fs::status(PathOf(folder + "/" + name)).permissions() & fs::perms::all,
                fs::perms::owner_read | fs::perms::owner_write)
          << name;
    }
  }
  opening.database.reset();
  // Opened again, it is the same file, kept as it is.
  StoreOpening again = Database::Open(folder);
  EXPECT_EQ(again.condition, StoreCondition::Opened);
  EXPECT_TRUE(again.setAsideAs.empty());
}

TEST(Database, FileOfAnEarlierVersionIsMigratedKeepingItsData) {
  TempDir dir;
  const std::string folder = dir.File("pregao");
  CompanyProfile profile;
  profile.razaoSocial = "ACME LTDA";
  profile.document = "11.222.333/0001-81";
  {
    StoreOpening v1 = Database::Open(folder);
    ASSERT_NE(v1.database, nullptr);
    StoreCompanyProfile(*v1.database, profile);
  }
  std::vector<std::string_view> steps(StoreMigrations().begin(), StoreMigrations().end());
  steps.push_back("ALTER TABLE company ADD COLUMN site TEXT NOT NULL DEFAULT ''");
  Database::Options options;
  options.migrations = steps;
  StoreOpening v2 = Database::Open(folder, options);
  ASSERT_EQ(v2.condition, StoreCondition::Opened);
  EXPECT_EQ(v2.database->Version(), static_cast<int>(steps.size()));
  EXPECT_EQ(ReadCompanyProfile(*v2.database), profile);
  v2.database.reset();
  // The older program meets a newer file: set aside, not read.
  StoreOpening older = Database::Open(folder);
  EXPECT_EQ(older.condition, StoreCondition::Newer);
}

// A file that cannot be used is set aside as it is, under a name with its date, and a new empty
// database takes its place.
TEST(Database, UnusableFileIsSetAsideAndANewOneMade) {
  struct Case {
    const char* what;
    StoreCondition condition;
    std::function<void(const TempDir&, const std::string& file)> make;
  };
  const Case cases[] = {
      {"garbage", StoreCondition::Damaged,
       [](const TempDir& dir, const std::string&) {
         dir.Write("pregao/pregao.db", std::string(4096, 'x') + "not a database");
       }},
      {"header cut", StoreCondition::Damaged,
       [](const TempDir& dir, const std::string&) {
         dir.Write("pregao/pregao.db", std::string("SQLite format 3\0", 16) + "\x10\x00\x01");
       }},
      {"newer version", StoreCondition::Newer,
       [](const TempDir&, const std::string& file) {
         WithOtherProgram(file,
                          "PRAGMA application_id = 1347568967; PRAGMA user_version = 99;"
                          "CREATE TABLE future (x)");
       }},
      {"another program's", StoreCondition::NotOurs,
       [](const TempDir&, const std::string& file) {
         WithOtherProgram(file, "PRAGMA application_id = 42; CREATE TABLE theirs (x)");
       }},
      {"no mark but tables", StoreCondition::NotOurs,
       [](const TempDir&, const std::string& file) {
         WithOtherProgram(file, "CREATE TABLE theirs (x); INSERT INTO theirs VALUES (1)");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    fs::create_directory(PathOf(dir.File("pregao")));
    fs::permissions(PathOf(dir.File("pregao")), fs::perms::owner_all);
    const std::string file = dir.File("pregao/pregao.db");
    c.make(dir, file);
    fs::permissions(PathOf(file), fs::perms::owner_read | fs::perms::owner_write);
    const std::string before = ReadBytes(file);

    StoreOpening opening = Database::Open(dir.File("pregao"));
    EXPECT_EQ(opening.condition, c.condition);
    ASSERT_NE(opening.database, nullptr);
    EXPECT_EQ(opening.database->Version(), static_cast<int>(StoreMigrations().size()));
    EXPECT_FALSE(ReadCompanyProfile(*opening.database).has_value());
    ASSERT_FALSE(opening.setAsideAs.empty());
    const std::string name = Utf8Of(PathOf(opening.setAsideAs).filename());
    EXPECT_TRUE(name.starts_with("pregao.20") && name.ends_with(".db")) << name;
    EXPECT_EQ(ReadBytes(opening.setAsideAs), before);
  }
}

TEST(Database, FileHeldByAnotherProgramIsLeftAsItIs) {
  TempDir dir;
  const std::string folder = dir.File("pregao");
  Database::Open(folder);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dir.File("pregao/pregao.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  Database::Options options;
  options.busyTimeout = std::chrono::milliseconds(20);
  StoreOpening opening = Database::Open(folder, options);
  EXPECT_EQ(opening.condition, StoreCondition::Locked);
  EXPECT_EQ(opening.database, nullptr);
  EXPECT_TRUE(opening.setAsideAs.empty());
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // Nothing set aside: the file is where it was.
  EXPECT_EQ(Names(dir, "pregao"), std::vector<std::string>{"pregao.db"});
}

TEST(Database, FolderOrFileOpenToOthersIsNotUsed) {
  if constexpr (platform::kWindows) GTEST_SKIP() << "the folder is the user's by where it lies";
  {
    TempDir dir;
    fs::create_directory(PathOf(dir.File("pregao")));
    fs::permissions(PathOf(dir.File("pregao")),
                    fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    StoreOpening opening = Database::Open(dir.File("pregao"));
    EXPECT_EQ(opening.condition, StoreCondition::NotOwn);
    EXPECT_EQ(opening.database, nullptr);
    EXPECT_TRUE(Names(dir, "pregao").empty());
  }
  {
    TempDir dir;
    Database::Open(dir.File("pregao"));
    fs::permissions(PathOf(dir.File("pregao/pregao.db")), fs::perms::group_read,
                    fs::perm_options::add);
    StoreOpening opening = Database::Open(dir.File("pregao"));
    EXPECT_EQ(opening.condition, StoreCondition::NotOwn);
    EXPECT_EQ(opening.database, nullptr);
    EXPECT_TRUE(opening.setAsideAs.empty());
  }
}

TEST(Database, NoFolderMeansNoDatabase) {
  const StoreOpening opening = Database::Open("");
  EXPECT_EQ(opening.condition, StoreCondition::NoFolder);
  EXPECT_EQ(opening.database, nullptr);
}

}  // namespace
}  // namespace pregao
