// The platform's files kept between runs: the program's state and data folders from the
// environment, a file held by one opening alone, cut, flushed, renamed and removed, and folders
// made and listed.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/system.h"
#include "platform/user_settings.h"
#include "support/folders.h"
#include "support/temp_dir.h"

namespace pregao {
namespace {

// An environment variable set for as long as it lives, then as it was.
class Variable {
 public:
  Variable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value);
  }
  ~Variable() { Set(old_ ? old_->c_str() : nullptr); }
  Variable(const Variable&) = delete;
  Variable& operator=(const Variable&) = delete;

 private:
  void Set(const char* value) {
#if defined(_WIN32)
    _putenv_s(name_.c_str(), value != nullptr ? value : "");
#else
    if (value != nullptr) {
      setenv(name_.c_str(), value, 1);
    } else {
      unsetenv(name_.c_str());
    }
#endif
  }
  std::string name_;
  std::optional<std::string> old_;
};

TEST(Platform, TheStateFolderComesFromTheEnvironment) {
  if constexpr (platform::kWindows) {
    Variable profile("USERPROFILE", "C:\\Users\\ana");
    {
      Variable local("LOCALAPPDATA", "c:\\users\\ana\\Dados Locais");
      EXPECT_EQ(platform::ProgramStateFolder(), "c:\\users\\ana\\Dados Locais\\Pregao");
    }
    // Not under the profile: a folder that others may write is not followed.
    for (const char* elsewhere :
         {"D:\\Compartilhado", "C:\\Users\\anabela\\AppData", "C:\\Users\\ana\\..\\joao"}) {
      Variable local("LOCALAPPDATA", elsewhere);
      EXPECT_EQ(platform::ProgramStateFolder(), "C:\\Users\\ana\\AppData\\Local\\Pregao")
          << elsewhere;
    }
  } else {
    Variable home("HOME", "/home/ana");
    {
      Variable state("XDG_STATE_HOME", "/var/estado");
      EXPECT_EQ(platform::ProgramStateFolder(), "/var/estado/pregao");
    }
    {
      Variable state("XDG_STATE_HOME", "relativo/estado");  // not used: not absolute
      EXPECT_EQ(platform::ProgramStateFolder(), "/home/ana/.local/state/pregao");
    }
    Variable state("XDG_STATE_HOME", nullptr);
    EXPECT_EQ(platform::ProgramStateFolder(), "/home/ana/.local/state/pregao");
    Variable noHome("HOME", nullptr);
    EXPECT_EQ(platform::ProgramStateFolder(), "");
  }
}

TEST(Platform, TheDataFolderComesFromTheEnvironment) {
  if constexpr (platform::kWindows) {
    Variable profile("USERPROFILE", "C:\\Users\\ana");
    {
      Variable roaming("APPDATA", "c:\\users\\ana\\Dados");
      EXPECT_EQ(platform::UserDataFolder(), "c:\\users\\ana\\Dados\\Pregao");
    }
    Variable roaming("APPDATA", "D:\\Compartilhado");  // not under the profile: not followed
    EXPECT_EQ(platform::UserDataFolder(), "C:\\Users\\ana\\AppData\\Roaming\\Pregao");
  } else {
    Variable home("HOME", "/home/ana");
    {
      Variable data("XDG_DATA_HOME", "/var/dados");
      EXPECT_EQ(platform::UserDataFolder(), "/var/dados/pregao");
    }
    {
      Variable data("XDG_DATA_HOME", "relativo/dados");  // not used: not absolute
      EXPECT_EQ(platform::UserDataFolder(), "/home/ana/.local/share/pregao");
    }
    Variable data("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(platform::UserDataFolder(), "/home/ana/.local/share/pregao");
    Variable noHome("HOME", nullptr);
    EXPECT_EQ(platform::UserDataFolder(), "");
  }
}

TEST(Platform, AHeldFileIsHeldByOneOpeningUntilItCloses) {
  TempDir dir;
  const std::string name = dir.File("diario.journal");
  const platform::FileHandle held = platform::OpenHeld(name, platform::Opening::New);
  ASSERT_NE(held, platform::kNoFile);
  EXPECT_EQ(platform::OpenHeld(name, platform::Opening::New), platform::kNoFile);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(platform::OpenHeld(name, platform::Opening::Existing), platform::kNoFile);
  EXPECT_EQ(errno, EWOULDBLOCK);

  // Written, cut back, written on from the cut, flushed; read from the start.
  ASSERT_EQ(platform::Write(held, "abcdef", 6), 6);
  ASSERT_EQ(platform::SetLength(held, 2), 0);
  ASSERT_EQ(platform::Write(held, "XY", 2), 2);
  ASSERT_EQ(platform::FlushToDisk(held), 0);
  ASSERT_EQ(platform::SeekTo(held, 0), 0);
  char bytes[8] = {};
  EXPECT_EQ(platform::Read(held, bytes, sizeof bytes), 4);
  EXPECT_EQ(std::string(bytes, 4), "abXY");

  // Renamed while held, then let go of: another opening gets it.
  const std::string renamed = dir.File("posto.journal");
  ASSERT_EQ(platform::RenameFile(name, renamed), 0);
  EXPECT_EQ(platform::OpenHeld(renamed, platform::Opening::Existing), platform::kNoFile);
  ASSERT_EQ(platform::Close(held), 0);
  const platform::FileHandle again = platform::OpenHeld(renamed, platform::Opening::Existing);
  ASSERT_NE(again, platform::kNoFile);
  // Removed while held: the name is gone at once or once it is closed.
  EXPECT_EQ(platform::RemoveFile(renamed), 0);
  platform::Close(again);
  EXPECT_EQ(FilesIn(dir.File("")), std::set<std::string>{});

  EXPECT_EQ(platform::OpenHeld(dir.File(""), platform::Opening::Existing), platform::kNoFile);
  EXPECT_EQ(errno, EISDIR);
}

TEST(Platform, FoldersAreMadeAndListed) {
  TempDir dir;
  const std::string folder = dir.File("a/b/c");
  ASSERT_EQ(platform::MakeFolders(folder), 0);
  EXPECT_EQ(platform::MakeFolders(folder), 0);  // already there
  dir.Write("a/b/c/um", "1");
  dir.Write("a/b/c/dois", "2");
  std::optional<std::vector<std::string>> names = platform::NamesInFolder(folder);
  ASSERT_TRUE(names);
  EXPECT_EQ(std::set<std::string>(names->begin(), names->end()),
            (std::set<std::string>{"um", "dois"}));
  EXPECT_EQ(platform::FlushFolder(folder), 0);
  EXPECT_NE(platform::MakeFolders(dir.File("a/b/c/um/d")), 0);
  EXPECT_EQ(platform::NamesInFolder(dir.File("nada")), std::nullopt);
}

// The form of a long path is plain text, tested on every system; only Windows opens it.
TEST(Platform, ALongPathTakesTheFormWindowsOpensWhateverItsLength) {
  const std::wstring deep(260, L'p');
  const struct {
    std::wstring full, opened;
  } cases[] = {
      {L"C:\\Users\\ana\\1_Ret_Pregao", L"C:\\Users\\ana\\1_Ret_Pregao"},  // short: as it is
      {L"C:\\" + deep, L"\\\\?\\C:\\" + deep},
      {L"d:/pasta/" + deep, L"\\\\?\\d:\\pasta\\" + deep},
      {L"\\\\servidor\\compras\\" + deep, L"\\\\?\\UNC\\servidor\\compras\\" + deep},
      {L"\\\\?\\C:\\" + deep, L"\\\\?\\C:\\" + deep},  // already in that form
      {L"\\\\.\\COM1\\" + deep, L"\\\\.\\COM1\\" + deep},
      {L"pasta\\" + deep, L"pasta\\" + deep},  // not full: left to the system
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(platform::LongPathForm(c.full) == c.opened) << c.full.size();
  }
}

// A file some 300 characters deep is made, written, read, renamed, listed and removed.
TEST(Platform, AFileDeeperThanTheOldLimitOfAPathWorksAsAnyOther) {
  TempDir dir;
  std::string folder = dir.File("raiz");
  while (folder.size() < 300)
    folder += "/" + std::string(40, static_cast<char>('a' + folder.size() % 26));
  ASSERT_EQ(platform::MakeFolders(folder), 0);
  const std::string name = folder + "/2_Ret_Proposta_012_2008CIDADE";
  ASSERT_GT(name.size(), 300u);

  platform::FileHandle file = platform::CreateForWriting(name);
  ASSERT_NE(file, platform::kNoFile) << errno;
  ASSERT_EQ(platform::Write(file, "linha\r\n", 7), 7);
  ASSERT_EQ(platform::FlushToDisk(file), 0);
  ASSERT_EQ(platform::Close(file), 0);
  EXPECT_EQ(platform::FlushFolder(platform::FolderOfFile(name)), 0);

  file = platform::OpenForReading(name);
  ASSERT_NE(file, platform::kNoFile) << errno;
  char bytes[16] = {};
  EXPECT_EQ(platform::Read(file, bytes, sizeof bytes), 7);
  EXPECT_EQ(std::string(bytes, 7), "linha\r\n");
  platform::Close(file);

  const std::string renamed = folder + "/outro";
  ASSERT_EQ(platform::RenameFile(name, renamed), 0);
  const auto names = platform::NamesInFolder(folder);
  ASSERT_TRUE(names);
  EXPECT_EQ(*names, std::vector<std::string>{"outro"});
  const platform::FileHandle held = platform::OpenHeld(renamed, platform::Opening::Existing);
  ASSERT_NE(held, platform::kNoFile) << errno;
  platform::Close(held);
  EXPECT_EQ(platform::RemoveFile(renamed), 0);
  EXPECT_EQ(platform::NamesInFolder(folder)->size(), 0u);
}

TEST(Platform, TheFolderOfAFile) {
  EXPECT_EQ(platform::FolderOfFile("1_Ret_Pregao_012"), ".");
  EXPECT_EQ(platform::FolderOfFile("/1_Ret_Pregao_012"), "/");
  EXPECT_EQ(platform::FolderOfFile("/media/pen/1_Ret_Pregao_012"), "/media/pen");
  if constexpr (platform::kWindows) {
    EXPECT_EQ(platform::FolderOfFile("E:\\1_Ret"), "E:\\");
    EXPECT_EQ(platform::FolderOfFile("E:\\pen\\1_Ret"), "E:\\pen");
  }
}

}  // namespace
}  // namespace pregao
