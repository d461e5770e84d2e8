// The recovery journal in the program, headless: the question at start-up after a run cut short,
// its two answers, a journal that cannot be trusted, the normal ends that remove it, and recovery
// turned off by a state folder that cannot be written.
#include "app/recovery.h"

#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "app/window_set.h"
#include "platform/system.h"
#include "regional/regional.h"
#include "support/folders.h"
#include "support/scripted_desktop.h"
#include "support/table_image.h"
#include "support/temp_dir.h"
#include "support/typing.h"

namespace pregao {
namespace {

using Kind = ScriptedDesktop::Kind;

// One run of the program: the windows, the journal in the given folder, the main window shown and
// the start-up's recovery, the question answered by a click on "&Sim" or "&Não" (none: its close
// box). Gone without a normal end, it leaves its journal as a run cut short does.
struct ProgramRun {
  explicit ProgramRun(const std::string& folder, std::optional<char> answer = std::nullopt)
      : app(desk) {
    CreateWindows(app, windows);
    journal.emplace(folder, JournalTables(windows));
    if (answer) {
      desk.modalScripts["TFormPergunta"] = [this, answer](Form& form) {
        TFormPergunta& q = static_cast<TFormPergunta&>(form);
        question = q.Frase.caption;
        form.UserClick(*answer == 'S' ? q.BtnSim : q.BtnNao);
      };
    }
    windows.menuprincipal->Show();
    app.Run([&] { StartRecovery(windows, *journal); });
  }
  Tmenuprincipal& Menu() { return *windows.menuprincipal; }
  std::string Image() {
    std::string image;
    for (const Table* t : JournalTables(windows)) image += TableImage(*t);
    return image;
  }
  bool Asked() const { return desk.Count(Kind::Modal) > 0; }
  void Import(const std::string& pregoes, const std::string& propostas) {
    desk.dialogAnswers = {pregoes, propostas};
    app.Run([&] { Menu().UserClick(Menu().ImportarBtn); });
  }
  void Export(const TempDir& dir, const std::string& tag) {
    desk.dialogAnswers = {dir.File(tag + "1"), dir.File(tag + "2"), dir.File(tag + "3")};
    app.Run([&] { Menu().CopiarArquivosBtnClick(); });
  }

  ScriptedDesktop desk;
  Application app;
  Windows windows;
  std::optional<RecoveryJournal> journal;
  std::string question;
};

class Recovery : public ::testing::Test {
 protected:
  Recovery() {
    SetTodayProvider([] { return MakeDate(2026, 6, 15); });
  }
  ~Recovery() override { SetTodayProvider(nullptr); }

  // A run that imports the road's files, registers a supplier, prices an item, exports, and is
  // cut short while an edit is still being typed: what its tables had kept.
  std::string CutRun(const std::string& folder) {
    ProgramRun run(folder);
    run.Import(Fixture("road_pregao.for"), Fixture("road_proposta.for"));
    pathShown = run.Menu().ArquivoEdit.Text();
    Table& fornecedor = run.windows.session.IBFornecedor;
    fornecedor.Insert();
    fornecedor.SetText(fornecedor.FieldIndex("RAZAO"), "PADARIA S\xC3O JO\xC3O");
    fornecedor.SetText(fornecedor.FieldIndex("CNPJ"), "11.222.333/0001-81");
    fornecedor.Post();
    Table& proposta = run.Menu().IBProposta;
    proposta.Last();
    proposta.Edit();
    proposta.SetText(proposta.FieldIndex("STATUS"), "COTOU");
    proposta.SetNumber(proposta.FieldIndex("PR_UNITA"), 1.2);
    proposta.Post();
    run.Export(dir, "antes");
    const std::string kept = run.Image();
    proposta.Edit();  // still being typed when the run stops
    proposta.SetText(proposta.FieldIndex("MARCA"), "NUNCA POSTADA");
    run.app.Run([&] { run.Menu().ArquivoEdit.SetText("C:\\OUTRO.FOR"); });  // typed, not imported
    return kept;
  }
  std::set<std::string> Files() { return FilesIn(dir.File("estado")); }
  std::string Folder() { return dir.File("estado"); }

  TempDir dir;
  std::string pathShown;  // the path box after the import
};

TEST_F(Recovery, SimPutsBackTheTablesAsTheyWereAfterTheLastPost) {
  const std::string before = CutRun(Folder());
  ProgramRun run(Folder(), 'S');
  EXPECT_EQ(run.question,
            "O programa n\xE3o foi encerrado normalmente.\rRecuperar os dados da sess\xE3o "
            "anterior?");
  EXPECT_EQ(run.Image(), before);
  EXPECT_EQ(run.Menu().ArquivoEdit.Text(), pathShown);
  EXPECT_EQ(run.desk.Boxes(), std::vector<std::string>{});
  for (const Table* t : JournalTables(run.windows)) {
    EXPECT_EQ(t->State(), TableState::Browse) << t->Name();
    EXPECT_EQ(t->RecNo(), 0u) << t->Name();
  }
  // The export writes what the run that was cut would have written.
  run.Export(dir, "depois");
  for (const char* n : {"1", "2", "3"}) {
    EXPECT_EQ(ReadBytes(dir.File(std::string("depois") + n)),
              ReadBytes(dir.File(std::string("antes") + n)));
  }
}

TEST_F(Recovery, ARecoveredJournalGoesOnAsTheRunsOwn) {
  CutRun(Folder());
  std::string after;
  {
    ProgramRun run(Folder(), 'S');
    Table& fornecedor = run.windows.session.IBFornecedor;
    fornecedor.Insert();
    fornecedor.SetText(fornecedor.FieldIndex("RAZAO"), "SEGUNDA");
    fornecedor.Post();
    after = run.Image();
  }  // cut short again
  ProgramRun again(Folder(), 'S');
  EXPECT_TRUE(again.Asked());
  EXPECT_EQ(again.Image(), after);
  EXPECT_EQ(Files().size(), 1u);
}

TEST_F(Recovery, NaoStartsEmptyAndSetsTheJournalAside) {
  CutRun(Folder());
  {
    ProgramRun run(Folder(), 'N');
    EXPECT_TRUE(run.Asked());
    for (const Table* t : JournalTables(run.windows)) EXPECT_FALSE(t->Active()) << t->Name();
    EXPECT_EQ(run.Menu().ArquivoEdit.Text(), "");
    ASSERT_EQ(Files().size(), 1u);
    EXPECT_TRUE(RecoveryJournal::IsSetAsideName(*Files().begin()));
  }
  ProgramRun next(Folder(), 'S');
  EXPECT_FALSE(next.Asked());
}

TEST_F(Recovery, AQuestionClosedUnansweredLeavesTheJournalForTheNextStart) {
  const std::string before = CutRun(Folder());
  {
    ProgramRun run(Folder());  // no script: the window is closed by its close box
    EXPECT_TRUE(run.Asked());
    EXPECT_FALSE(run.Menu().IBpregao.Active());
  }
  ProgramRun next(Folder(), 'S');
  EXPECT_EQ(next.Image(), before);
}

// "&Sair", Esc in the number box and closing the main window end the run as before and remove
// its journal; a run that never imported writes none.
TEST_F(Recovery, ANormalEndLeavesNoJournal) {
  const struct {
    const char* how;
    std::function<void(Tmenuprincipal&)> end;
  } ways[] = {
      {"Sair", [](Tmenuprincipal& m) { m.UserClick(m.SairBtn); }},
      {"Esc in the number box",
       [](Tmenuprincipal& m) {
         m.UserClick(m.BuscarPregaoBtn);
         Type(m, "\x1B");
       }},
      {"the window closed", [](Tmenuprincipal& m) { m.Close(); }},
  };
  for (const auto& way : ways) {
    {
      ProgramRun run(Folder());
      run.Import(Fixture("road_pregao.for"), Fixture("road_proposta.for"));
      ASSERT_EQ(Files().size(), 1u) << way.how;
      run.app.Run([&] { way.end(run.Menu()); });
      EXPECT_FALSE(run.Menu().Visible()) << way.how;
      EXPECT_EQ(Files(), std::set<std::string>{}) << way.how;
    }
    ProgramRun next(Folder());
    EXPECT_FALSE(next.Asked()) << way.how;
  }
  {
    ProgramRun run(Folder());
    run.app.Run([&] { run.Menu().UserClick(run.Menu().BuscarPregaoBtn); });
  }
  EXPECT_EQ(Files(), std::set<std::string>{});
}

TEST_F(Recovery, AJournalThatCannotBeTrustedIsToldOfAndSetAside) {
  CutRun(Folder());
  const std::string name = *Files().begin();
  std::string bytes = ReadBytes(dir.File("estado/" + name));
  bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 1);
  dir.Write("estado/" + name, bytes);
  const std::string setAsideName = name.substr(0, name.size() - 8) + ".set-aside";
  const std::string setAside = Folder() + (platform::kWindows ? "\\" : "/") + setAsideName;
  {
    ProgramRun run(Folder(), 'S');
    EXPECT_FALSE(run.Asked());
    EXPECT_EQ(run.desk.Messages(),
              std::vector<std::string>{
                  "O arquivo de recupera\xE7\xE3o da sess\xE3o anterior est\xE1 danificado e "
                  "n\xE3o foi usado.\rEle foi guardado como " +
                  setAside + "."});
    EXPECT_FALSE(run.Menu().IBpregao.Active());
  }
  EXPECT_EQ(Files(), std::set<std::string>{setAsideName});
}

TEST_F(Recovery, AFolderThatCannotBeWrittenTurnsRecoveryOffOnce) {
  dir.Write("arquivo", "");
  ProgramRun run(dir.File("arquivo/pregao"));
  run.Import(Fixture("road_pregao.for"), Fixture("road_proposta.for"));
  run.Import(Fixture("road_pregao.for"), Fixture("road_proposta.for"));
  const std::vector<std::string> off = {
      "N\xE3o foi poss\xEDvel gravar o arquivo de recupera\xE7\xE3o em " +
      dir.File("arquivo/pregao") +
      " (Path not found).\rA recupera\xE7\xE3o dos dados est\xE1 desligada nesta sess\xE3o."};
  std::vector<std::string> told;
  for (const std::string& box : run.desk.Messages()) {
    if (box.rfind("N\xE3o foi poss\xEDvel", 0) == 0) told.push_back(box);
  }
  EXPECT_EQ(told, off);
  EXPECT_EQ(run.Menu().IBProposta.RowCount(), 5u);  // the run goes on
}

// On POSIX only the user's own state folder and journals are trusted: a folder that others may
// write (or reached through a link) and a journal open to others or someone else's are not
// offered; recovery is said to be off, once, and the run goes on without it.
TEST_F(Recovery, OnlyTheUsersOwnFilesAreTrusted) {
  if constexpr (platform::kWindows) GTEST_SKIP() << "the folder lies under the user's profile";
  namespace fs = std::filesystem;
  const struct {
    const char* what;
    std::function<std::string(const std::string& journal)> make;  // the folder the run uses
  } ways[] = {
      {"a folder open to others",
       [&](const std::string&) {
         fs::permissions(PathOf(Folder()), fs::perms::all);
         return Folder();
       }},
      {"a folder reached through a link",
       [&](const std::string&) {
         fs::create_directory_symlink(PathOf(Folder()), PathOf(dir.File("atalho")));
         return dir.File("atalho");
       }},
      {"a journal others may read",
       [&](const std::string& journal) {
         fs::permissions(PathOf(journal), fs::perms::others_read, fs::perm_options::add);
         return Folder();
       }},
      {"someone else's journal",
       [&](const std::string& journal) {
  // Only the system's administrator can give a file away; other users skip this way.
#if !defined(_WIN32)
         if (::geteuid() == 0 && ::chown(journal.c_str(), 65534, 65534) == 0) return Folder();
#endif
         (void)journal;
         return std::string();
       }},
  };
  for (const auto& way : ways) {
    fs::remove_all(PathOf(Folder()));
    fs::remove(PathOf(dir.File("atalho")));
    CutRun(Folder());
    const std::string journal = Folder() + "/" + *Files().begin();
    const std::string folder = way.make(journal);
    if (folder.empty()) continue;
    const std::set<std::string> before = Files();
    ProgramRun run(folder, 'S');
    run.Import(Fixture("road_pregao.for"), Fixture("road_proposta.for"));
    EXPECT_FALSE(run.Asked()) << way.what;
    const std::vector<std::string> told = run.desk.Messages();
    ASSERT_FALSE(told.empty()) << way.what;
    EXPECT_EQ(told.front(), RecoveryOffText(folder, EACCES)) << way.what;
    EXPECT_EQ(std::count_if(told.begin(), told.end(),
                            [](const std::string& m) { return m.find("recupera") != m.npos; }),
              1)
        << way.what;
    EXPECT_FALSE(run.journal->On()) << way.what;
    EXPECT_EQ(Files(), before) << way.what;
    EXPECT_EQ(run.Menu().IBProposta.RowCount(), 5u) << way.what;
  }
}

}  // namespace
}  // namespace pregao
