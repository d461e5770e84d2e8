// The database opened over a real SQLite file in a test's own folder: made, migrated, and set
// aside or refused when it cannot be trusted.
#include "store/database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/system.h"
#include "store/company_profile.h"
#include "store/price_history.h"
#include "support/temp_dir.h"

namespace pregao {
namespace {

namespace fs = std::filesystem;

// Runs SQL on a file through a connection of its own, as another program would.
void WithOtherProgram(const std::string& file, const char* sql) {
  // sqlite3_open makes the file when there is none, so a case can build a database from nothing.
  // None of the checks of Database::Open run here, which lets a test plant marks and versions it
  // would refuse.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

std::vector<std::string> Names(const TempDir& dir, const std::string& folder) {
  std::vector<std::string> names;
  // The iterator gives entries in no fixed order, hence the sort before names are compared.
  for (const auto& entry : fs::directory_iterator(PathOf(dir.File(folder)))) {
    names.push_back(Utf8Of(entry.path().filename()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Database, FreshFileIsMadeAtTheCurrentVersionForTheUserAlone) {
  TempDir dir;
  // Two levels, neither of them there yet: Open has to make both.
  const std::string folder = dir.File("data/pregao");
  StoreOpening opening = Database::Open(folder);
  ASSERT_EQ(opening.condition, StoreCondition::Opened);
  ASSERT_NE(opening.database, nullptr);
  // The version is the number of migrations applied, so a fresh file has gone through the whole
  // list.
  EXPECT_EQ(opening.database->Version(), static_cast<int>(StoreMigrations().size()));
  EXPECT_TRUE(opening.database->HasFullTextSearch());
  EXPECT_EQ(opening.fileName, folder + (platform::kWindows ? "\\" : "/") + "pregao.db");
  if constexpr (!platform::kWindows) {
    // The mask leaves out bits such as set-group-id, which a folder can inherit from its parent.
    EXPECT_EQ(fs::status(PathOf(folder)).permissions() & fs::perms::all, fs::perms::owner_all);
    // The log holds the same data as the database and needs the same protection. It is looked at
    // while the database is open, since SQLite removes it when the last connection closes.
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
  // The known steps and one more stand for a later program. Options only views the vector, so it
  // must live until Open is done.
  std::vector<std::string_view> steps(StoreMigrations().begin(), StoreMigrations().end());
  // SQLite adds a NOT NULL column only with a default that is not null, which the rows already
  // there then take.
  steps.push_back("ALTER TABLE company ADD COLUMN site TEXT NOT NULL DEFAULT ''");
  Database::Options options;
  options.migrations = steps;
  StoreOpening v2 = Database::Open(folder, options);
  ASSERT_EQ(v2.condition, StoreCondition::Opened);
  EXPECT_EQ(v2.database->Version(), static_cast<int>(steps.size()));
  // The extra column is unknown to the reading code and must not disturb it.
  EXPECT_EQ(ReadCompanyProfile(*v2.database), profile);
  v2.database.reset();
  // The older program meets a newer file: set aside, not read.
  StoreOpening older = Database::Open(folder);
  // The file now stands one version above the last this program knows how to make.
  EXPECT_EQ(older.condition, StoreCondition::Newer);
}

// A file that cannot be used is set aside as it is, under a name with its date, and a new empty
// database takes its place.
TEST(Database, UnusableFileIsSetAsideAndANewOneMade) {
  // One way to spoil the file: make leaves pregao/pregao.db as the case wants it, before Database
  // has opened anything there, and condition is what Open must then report.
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
         // The length 16 keeps the NUL that ends SQLite's signature, which a plain literal would
         // lose. The signature is right, but the file stops far short of the 100-byte header.
         dir.Write("pregao/pregao.db", std::string("SQLite format 3\0", 16) + "\x10\x00\x01");
       }},
      {"newer version", StoreCondition::Newer,
       [](const TempDir&, const std::string& file) {
         // The application id is the one the program accepts, so the version alone decides: Newer,
         // not NotOurs.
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
         // Without an application id SQLite reports 0, as it does for a blank file; it is the
         // table that shows the file belongs to someone.
         WithOtherProgram(file, "CREATE TABLE theirs (x); INSERT INTO theirs VALUES (1)");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    fs::create_directory(PathOf(dir.File("pregao")));
    // Folder and file are both narrowed to the owner, or Open would answer NotOwn before reaching
    // the fault under test. The file's turn comes after make, which creates it with default
    // permissions.
    fs::permissions(PathOf(dir.File("pregao")), fs::perms::owner_all);
    const std::string file = dir.File("pregao/pregao.db");
    c.make(dir, file);
    fs::permissions(PathOf(file), fs::perms::owner_read | fs::perms::owner_write);
    // Kept to show that setting aside renames the file without changing a byte.
    const std::string before = ReadBytes(file);

    StoreOpening opening = Database::Open(dir.File("pregao"));
    EXPECT_EQ(opening.condition, c.condition);
    ASSERT_NE(opening.database, nullptr);
    EXPECT_EQ(opening.database->Version(), static_cast<int>(StoreMigrations().size()));
    EXPECT_FALSE(ReadCompanyProfile(*opening.database).has_value());
    ASSERT_FALSE(opening.setAsideAs.empty());
    const std::string name = Utf8Of(PathOf(opening.setAsideAs).filename());
    // The date begins with the year, so "20" holds for any day of this century.
    EXPECT_TRUE(name.starts_with("pregao.20") && name.ends_with(".db")) << name;
    EXPECT_EQ(ReadBytes(opening.setAsideAs), before);
  }
}

TEST(Database, FileHeldByAnotherProgramIsLeftAsItIs) {
  TempDir dir;
  const std::string folder = dir.File("pregao");
  // The result is dropped at once, which closes the database and leaves a sound file for the other
  // connection.
  Database::Open(folder);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dir.File("pregao/pregao.db").c_str(), &other), SQLITE_OK);
  // In WAL mode BEGIN EXCLUSIVE keeps out only writers; the exclusive locking mode keeps readers
  // out as well.
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  Database::Options options;
  // The lock is never released during the call, so a short wait only keeps the test quick.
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
    // Read and search rights for others are enough for a refusal; nobody else needs to be able to
    // write.
    fs::permissions(PathOf(dir.File("pregao")),
                    fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    StoreOpening opening = Database::Open(dir.File("pregao"));
    EXPECT_EQ(opening.condition, StoreCondition::NotOwn);
    EXPECT_EQ(opening.database, nullptr);
    // The refusal comes before any file is made in the folder.
    EXPECT_TRUE(Names(dir, "pregao").empty());
  }
  {
    TempDir dir;
    Database::Open(dir.File("pregao"));
    // Added to the bits already there: 0600 becomes 0640, and the folder itself stays the owner's
    // alone.
    fs::permissions(PathOf(dir.File("pregao/pregao.db")), fs::perms::group_read,
                    fs::perm_options::add);
    StoreOpening opening = Database::Open(dir.File("pregao"));
    EXPECT_EQ(opening.condition, StoreCondition::NotOwn);
    EXPECT_EQ(opening.database, nullptr);
    // A file others may read is refused where it lies, neither set aside nor replaced.
    EXPECT_TRUE(opening.setAsideAs.empty());
  }
}

TEST(Database, FileOfTheFirstVersionComesThroughWithItsCompany) {
  TempDir dir;
  const std::string folder = dir.File("pregao");
  CompanyProfile profile;
  profile.razaoSocial = "ACME LTDA";
  {
    Database::Options first;
    // Only the first step is run, which makes a file as it stood at version 1; the later steps are
    // left for the second Open.
    first.migrations = StoreMigrations().first(1);
    StoreOpening v1 = Database::Open(folder, first);
    ASSERT_EQ(v1.database->Version(), 1);
    StoreCompanyProfile(*v1.database, profile);
  }
  StoreOpening now = Database::Open(folder);
  ASSERT_EQ(now.condition, StoreCondition::Opened);
  EXPECT_EQ(now.database->Version(), static_cast<int>(StoreMigrations().size()));
  EXPECT_EQ(ReadCompanyProfile(*now.database), profile);
  // Recording a bid shows that the history works too in a file that began at version 1.
  PastBid bid;
  bid.pregao = "1";
  bid.municipality = "CIDADE";
  bid.description = "CANETA";
  RecordProposal(*now.database, {bid});
  EXPECT_EQ(HistorySize(*now.database), 1u);
}

// A copy saved while the database is in use holds it as it stood; restored in another folder's
// place, it takes the place of that database, which is set aside.
TEST(Database, CopySavedWhileInUseIsRestoredInPlaceOfAnother) {
  TempDir dir;
  CompanyProfile ours;
  ours.razaoSocial = "ACME LTDA";
  StoreOpening kept = Database::Open(dir.File("old"));
  StoreCompanyProfile(*kept.database, ours);
  PastBid bid;
  bid.pregao = "1";
  bid.municipality = "CIDADE";
  bid.description = "CANETA";
  RecordProposal(*kept.database, {bid});
  // Another program reads it meanwhile; the copy does not wait for it.
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open(dir.File("old/pregao.db").c_str(), &reader), SQLITE_OK);
  // The SELECT runs to its end, but the open transaction keeps its read snapshot until the COMMIT
  // below.
  ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM bid", nullptr, nullptr, nullptr),
            SQLITE_OK);
  // In an SQLite URI a # would start a fragment and a % an escape, so this name, with its space
  // and accent, shows that the path is taken literally.
  const std::string copy = dir.File("pendrive/c\xC3\xB3pia #1%.db");
  fs::create_directory(PathOf(dir.File("pendrive")));
  // A file already under that name must be replaced whole.
  dir.Write("pendrive/c\xC3\xB3pia #1%.db", "what was there before");
  kept.database->SaveCopy(copy);
  sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(reader);
  // Recorded after the copy: not in it.
  bid.pregao = "2";
  RecordProposal(*kept.database, {bid});
  // The copy is one complete file, with no log or temporary file left beside it.
  EXPECT_EQ(Names(dir, "pendrive"), std::vector<std::string>{"c\xC3\xB3pia #1%.db"});
  if constexpr (!platform::kWindows) {
    EXPECT_EQ(fs::status(PathOf(copy)).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
  }
  // An empty refusal means that the copy can be used.
  EXPECT_EQ(CopyRefusal(copy), "");

  // The other computer's database, with data of its own.
  const std::string folder = dir.File("new");
  StoreOpening current = Database::Open(folder);
  CompanyProfile theirs;
  theirs.razaoSocial = "OUTRA LTDA";
  StoreCompanyProfile(*current.database, theirs);
  std::string refusal;
  // The current database is passed by reference: on success it is closed and its pointer emptied,
  // and the restored one comes back in the result. On a refusal the pointer is left alone.
  StoreOpening restored = RestoreCopy(current.database, folder, copy, refusal);
  EXPECT_EQ(refusal, "");
  EXPECT_EQ(current.database, nullptr);
  ASSERT_EQ(restored.condition, StoreCondition::Opened);
  ASSERT_NE(restored.database, nullptr);
  EXPECT_EQ(ReadCompanyProfile(*restored.database), ours);
  // One bid, not two: the second was recorded after the copy was saved.
  EXPECT_EQ(HistorySize(*restored.database), 1u);
  EXPECT_EQ(restored.database->Version(), static_cast<int>(StoreMigrations().size()));
  // The database it replaced is set aside as it was, as an unusable one is.
  const std::string name = Utf8Of(PathOf(restored.setAsideAs).filename());
  EXPECT_TRUE(name.starts_with("pregao.20") && name.ends_with(".db")) << name;
  // Open looks only for pregao.db in a folder of the user's own. Opening "aside" once makes such a
  // folder; its file is then swapped for the one set aside, which can so be read in the usual way.
  StoreOpening aside = Database::Open(dir.File("aside"));
  aside.database.reset();
  // Removed first: MinGW's copy_file does not overwrite.
  fs::remove(PathOf(dir.File("aside/pregao.db")));
  fs::copy_file(PathOf(restored.setAsideAs), PathOf(dir.File("aside/pregao.db")));
  EXPECT_EQ(ReadCompanyProfile(*Database::Open(dir.File("aside")).database), theirs);
  if constexpr (!platform::kWindows) {
    EXPECT_EQ(fs::status(PathOf(dir.File("new/pregao.db"))).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
  }
}

TEST(Database, CopyThatCannotBeUsedIsRefusedAndTheDatabaseStays) {
  TempDir dir;
  StoreOpening good = Database::Open(dir.File("good"));
  CompanyProfile ours;
  ours.razaoSocial = "ACME LTDA";
  StoreCompanyProfile(*good.database, ours);
  good.database->SaveCopy(dir.File("good.db"));
  // The bytes of a good copy, from which several cases start so that a single thing is wrong in
  // each.
  const std::string whole = ReadBytes(dir.File("good.db"));
  struct Case {
    const char* what;
    std::function<void(const std::string& file)> make;
    // A part of the refusal, enough to tell the cases apart. For the missing file it is SQLite's
    // own English text.
    const char* says;
  };
  const Case cases[] = {
      {"missing", [](const std::string&) {}, "unable to open"},
      {"garbage", [&dir](const std::string&) { dir.Write("copy.db", std::string(4096, 'x')); },
       "n\xE3o \xE9 um banco de dados"},
      {"empty", [&dir](const std::string&) { dir.Write("copy.db", ""); },
       "n\xE3o \xE9 uma c\xF3pia"},
      {"another program's",
       [](const std::string& file) {
         WithOtherProgram(file, "PRAGMA application_id = 42; CREATE TABLE theirs (x)");
       },
       "n\xE3o \xE9 uma c\xF3pia"},
      {"newer",
       [&](const std::string& file) {
         dir.Write("copy.db", whole);
         WithOtherProgram(file, "PRAGMA user_version = 999");
       },
       "vers\xE3o mais nova"},
      {"damaged",
       [&](const std::string&) {
         // A page of the tables overwritten: the header still says it is ours.
         std::string bytes = whole;
         // The loop below writes up to the end of the third page, so the copy must be longer than
         // that.
         ASSERT_GT(bytes.size(), 3 * 4096u);
         // With pages of 4096 bytes, this spares the first page and the 8 bytes that open the
         // second, then overwrites bytes 4104 to 12287: the rest of page two and all of page
         // three.
         for (std::size_t i = 4096 + 8; i < 3 * 4096; ++i) bytes[i] = '\x5A';
         dir.Write("copy.db", bytes);
       },
       "danificad"},
      {"copied by hand beside its log",
       [&](const std::string&) {
         dir.Write("copy.db", whole);
         // A log beside the file means that the file alone may not hold everything. This case
         // stays last: the loop removes copy.db only, and the log left behind would make a later
         // case fail for the wrong reason.
         dir.Write("copy.db-wal", std::string(32, 'w'));
       },
       "em uso ou tem ao lado o seu registro"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string copy = dir.File("copy.db");
    fs::remove(PathOf(copy));
    c.make(copy);
    const std::string refusal = CopyRefusal(copy);
    EXPECT_NE(refusal.find(c.says), std::string::npos) << refusal;
    std::string again;
    // The address is kept to show that a refused restore leaves the very same object open, not one
    // closed and opened again.
    Database* before = good.database.get();
    const StoreOpening restored = RestoreCopy(good.database, dir.File("good"), copy, again);
    // Asking beforehand and trying the restore must give the user the same words.
    EXPECT_EQ(again, refusal);
    EXPECT_EQ(restored.database, nullptr);
    ASSERT_EQ(good.database.get(), before);
    EXPECT_EQ(ReadCompanyProfile(*good.database), ours);
    // The two log files are there because the database is still open; a fourth name would be a
    // database set aside for nothing.
    EXPECT_EQ(Names(dir, "good"),
              (std::vector<std::string>{"pregao.db", "pregao.db-shm", "pregao.db-wal"}));
  }
}

TEST(Database, CopyIsNeverTheDatabaseItself) {
  TempDir dir;
  StoreOpening opening = Database::Open(dir.File("pregao"));
  CompanyProfile ours;
  ours.razaoSocial = "ACME LTDA";
  StoreCompanyProfile(*opening.database, ours);
  // Named another way: through the folder's parent and back.
  const std::string itself = dir.File("pregao/../pregao/pregao.db");
  EXPECT_THROW(opening.database->SaveCopy(itself), StoreError);
  std::string refusal;
  Database* before = opening.database.get();
  // Here the copy is a sound database of the program's own; it is refused only for being the one
  // in use, which the restore would have to move away.
  RestoreCopy(opening.database, dir.File("pregao"), itself, refusal);
  EXPECT_NE(refusal.find("pr\xF3prio banco de dados em uso"), std::string::npos) << refusal;
  ASSERT_EQ(opening.database.get(), before);
  EXPECT_EQ(ReadCompanyProfile(*opening.database), ours);
}

TEST(Database, CopyThatCannotBeWrittenSaysSoAndLeavesNothing) {
  TempDir dir;
  StoreOpening opening = Database::Open(dir.File("pregao"));
  const std::string copy = dir.File("no such folder/copia.db");
  // Caught by hand, not with EXPECT_THROW, so that the message can be read: it must name the file
  // that could not be written.
  try {
    opening.database->SaveCopy(copy);
    ADD_FAILURE() << "no error";
  } catch (const StoreError& e) {
    EXPECT_NE(std::string(e.what()).find("copia.db"), std::string::npos) << e.what();
  }
  // SaveCopy does not make the missing folder.
  EXPECT_FALSE(fs::exists(PathOf(dir.File("no such folder"))));
}

TEST(Database, NoFolderMeansNoDatabase) {
  // An empty name has a condition of its own, apart from a folder that is refused (NotOwn) or a
  // file that is busy (Locked); all three leave the database null.
  const StoreOpening opening = Database::Open("");
  EXPECT_EQ(opening.condition, StoreCondition::NoFolder);
  EXPECT_EQ(opening.database, nullptr);
}

}  // namespace
}  // namespace pregao
