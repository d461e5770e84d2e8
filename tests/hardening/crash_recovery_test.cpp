// Programs killed with SIGKILL at seeded random points of random sessions (random_session.h), each
// in a process of its own with its own state folder, and started again: "&Sim" finds the tables as
// they were after the last post, the path box as the import left it, and an export writes the
// files the killed run would have written; "&Não" finds them empty and the journal set aside; a
// run killed with no import behind it leaves nothing to offer. And two programs at once: each
// keeps its own journal, offered only once its program has ended.
//
// PREGAO_CRASH_SESSIONS sets how many sessions are killed (each at a point within
// PREGAO_SESSION_STEPS steps); a failure names the PREGAO_CRASH_SEED that replays it alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "app/session_rules.h"
#include "app/session_window.h"
#include "platform/user_settings.h"
#include "random_session.h"
#include "support/kept_regional.h"
#include "support/table_image.h"

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

namespace pregao {
namespace {

#if !defined(_WIN32)

// The state folder of the programs this test starts, for as long as it lives.
class StateFolder {
 public:
  explicit StateFolder(const std::string& folder) {
    if (const char* old = std::getenv("XDG_STATE_HOME")) old_ = old;
    setenv("XDG_STATE_HOME", folder.c_str(), 1);
  }
  ~StateFolder() {
    if (old_.empty()) {
      unsetenv("XDG_STATE_HOME");
    } else {
      setenv("XDG_STATE_HOME", old_.c_str(), 1);
    }
  }
  StateFolder(const StateFolder&) = delete;
  StateFolder& operator=(const StateFolder&) = delete;

 private:
  std::string old_;
};

std::string ImageOf(Program& p) {
  std::string image;
  for (const Table* t : JournalTables(p.windows)) image += TableImage(*t);
  return image;
}

// A program in a process of its own, killed when the test is done with it at the latest.
class Child {
 public:
  // The child runs body with a function that tells the parent it is ready to be killed and waits
  // for it; the parent goes on once it is ready (or gone).
  template <class Body>
  explicit Child(Body body) {
    int ready[2];
    if (pipe(ready) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      const auto waitForTheKill = [&] {
        const char byte = '1';
        if (write(ready[1], &byte, 1) != 1) _exit(3);
        for (;;) pause();
      };
      try {
        body(waitForTheKill);
      } catch (...) {
      }
      _exit(2);  // the body is to wait for its kill
    }
    close(ready[1]);
    char byte = 0;
    ready_ = pid_ > 0 && read(ready[0], &byte, 1) == 1;
    close(ready[0]);
  }
  ~Child() { Kill(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool Ready() const { return ready_; }
  // SIGKILL, and whether that is what ended it.
  bool Kill() {
    if (pid_ <= 0) return false;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

 private:
  pid_t pid_ = -1;
  bool ready_ = false;
};

void Answer(Program& p, char answer) {
  p.desk.modalScripts["TFormPergunta"] = [answer](Form& form) {
    auto& q = static_cast<TFormPergunta&>(form);
    form.UserClick(answer == 'S' ? q.BtnSim : q.BtnNao);
  };
}

TEST(CrashRecovery, ProgramsKilledAtRandomPointsComeBackAsAfterTheirLastPost) {
  const long only = EnvNumber("PREGAO_CRASH_SEED", -1);
  const long sessions = only >= 0 ? 1 : EnvNumber("PREGAO_CRASH_SESSIONS", 24);
  const int steps = static_cast<int>(EnvNumber("PREGAO_SESSION_STEPS", 120));
  int recovered = 0;
  for (long i = 0; i < sessions; ++i) {
    KeptRegional regional;
    const auto seed = static_cast<unsigned>(only >= 0 ? only : 3000 + i);
    SCOPED_TRACE("replay with PREGAO_CRASH_SEED=" + std::to_string(seed));
    TempDir dir;
    StateFolder state(dir.File("estado"));
    InFolder here(dir.File(""));
    const int killAt = 1 + static_cast<int>(std::mt19937(seed ^ 0x6b696c6cu)() % steps);
    const char answer = seed % 4 == 0 ? 'N' : 'S';

    // The killed run writes down, when it is about to die, what its tables had kept, the path box
    // as its last import left it, and the return files an export would write.
    Child child([&](const std::function<void()>& waitForTheKill) {
      RandomSession session(seed, dir);
      session.fillPercent = 30;
      Program& p = session.GetProgram();
      p.KeepJournal(platform::ProgramStateFolder());
      bool imported = false;
      std::string path;
      Tmenuprincipal& m = p.Menu();
      m.OnImported = [&, keep = m.OnImported] {
        keep();
        imported = true;
        path = m.ArquivoEdit.Text();
      };
      m.OnEnded = [&, keep = m.OnEnded] {
        keep();
        imported = false;
      };
      int taken = 0;
      const auto die = [&] {
        // A row being typed is not kept: put it aside to read what is.
        for (Table* t : JournalTables(p.windows)) t->Cancel();
        dir.Write("kept", imported ? ImageOf(p) : "");
        dir.Write("path", path);
        if (imported) p.Export(dir.File("kept1"), dir.File("kept2"), dir.File("kept3"));
        waitForTheKill();
      };
      session.afterStep = [&] {
        if (++taken == killAt) die();
      };
      session.Run(steps);
      die();
    });
    ASSERT_TRUE(child.Ready());
    ASSERT_TRUE(child.Kill());

    Program p;
    Answer(p, answer);
    p.KeepJournal(platform::ProgramStateFolder());
    const std::string kept = ReadBytes(dir.File("kept"));
    const bool asked = p.desk.Count(ScriptedDesktop::Kind::Modal) > 0;
    ASSERT_EQ(asked, !kept.empty()) << "killed after step " << killAt;
    if (kept.empty() || answer == 'N') {
      for (const Table* t : JournalTables(p.windows)) EXPECT_FALSE(t->Active()) << t->Name();
      std::size_t setAside = 0;
      const std::string folder = dir.File("estado/pregao");
      for (const std::string& name :
           std::filesystem::exists(PathOf(folder)) ? FilesIn(folder) : std::set<std::string>{}) {
        EXPECT_FALSE(RecoveryJournal::IsJournalName(name)) << name;
        setAside += RecoveryJournal::IsSetAsideName(name) ? 1 : 0;
      }
      EXPECT_EQ(setAside, asked ? 1u : 0u);
      continue;
    }
    ++recovered;
    EXPECT_EQ(ImageOf(p), kept) << "killed after step " << killAt;
    EXPECT_EQ(p.Menu().ArquivoEdit.Text(), ReadBytes(dir.File("path")));
    for (const Table* t : JournalTables(p.windows)) EXPECT_EQ(t->RecNo(), 0u) << t->Name();
    p.Export(dir.File("again1"), dir.File("again2"), dir.File("again3"));
    for (const char* n : {"1", "2", "3"}) {
      EXPECT_EQ(ReadBytes(dir.File(std::string("again") + n)),
                ReadBytes(dir.File(std::string("kept") + n)))
          << "return file " << n;
    }
  }
  if (only < 0) {
    EXPECT_GT(recovered, 0) << "no session was recovered";
  }
}

TEST(CrashRecovery, TwoProgramsAtOnceKeepAJournalEach) {
  TempDir dir;
  StateFolder state(dir.File("estado"));
  Child first([&](const std::function<void()>& waitForTheKill) {
    Program p;
    p.KeepJournal(platform::ProgramStateFolder());
    p.Import(Fixture("road_pregao.for"), Fixture("road_proposta.for"));
    waitForTheKill();
  });
  ASSERT_TRUE(first.Ready());
  std::string firstJournal;
  for (const std::string& name : FilesIn(dir.File("estado/pregao"))) firstJournal = name;
  ASSERT_TRUE(RecoveryJournal::IsJournalName(firstJournal));

  Program second;
  Answer(second, 'S');
  second.KeepJournal(platform::ProgramStateFolder());
  EXPECT_EQ(second.desk.Count(ScriptedDesktop::Kind::Modal), 0);  // the first still runs
  second.Import(Fixture("road_pregao.for"), Fixture("road_proposta.for"));
  EXPECT_EQ(FilesIn(dir.File("estado/pregao")).size(), 2u);

  ASSERT_TRUE(first.Kill());
  Program third;
  Answer(third, 'S');
  third.KeepJournal(platform::ProgramStateFolder());
  EXPECT_EQ(third.desk.Count(ScriptedDesktop::Kind::Modal), 1);
  EXPECT_EQ(third.journal->FileName(), dir.File("estado/pregao/" + firstJournal));
  EXPECT_EQ(ImageOf(third), ImageOf(second));  // the same files imported
}

// A price in centavos as typed: "18,05".
std::string Typed(int cents) {
  char text[32];
  std::snprintf(text, sizeof text, "%d,%02d", cents / 100, cents % 100);
  return text;
}

// The session's lances as the database keeps them: item, code, price and moment of each.
std::string LancesImage(Database& db, Program& p) {
  SessionBook book(db, [] { return platform::LocalTime{}; });
  if (!book.Open(p.IBpregao(), p.IBProposta(), "012/2008")) return "no pregão\n";
  std::string image;
  for (const SessionItem& item : book.Items()) {
    image += item.key.item + " " + item.key.code + ":";
    for (const SessionLance& l : item.bids.lances) {
      image += " " + BrazilianNumber(l.price, 2) + "@" + std::to_string(l.at.minute) + ":" +
               std::to_string(l.at.second);
    }
    image += "\n";
  }
  return image;
}

// A session typed into the window "Sessão do Pregão", killed with SIGKILL after a seeded number of
// lances: started again, the database holds every lance recorded before the kill, with its time,
// and the window shows the last of each item.
TEST(CrashRecovery, SessionKilledBetweenLancesKeepsEveryLance) {
  const char* const pregoes = "012/2008|01/03/2008|CIDADE|46.643.466/0001-06\r\n";
  const char* const propostas =
      "012/2008|1|000123|CANETA||10|CX\n"
      "012/2008|2|000124|PAPEL||3|PCT\n"
      "012/2008|3|000125|GRAMPEADOR||7|UN\n";
  const auto start = [&](Program& p, TempDir& dir) {
    p.windows.database = Database::Open(dir.File("dados")).database;
    EXPECT_TRUE(p.Import(dir.Write("pregao.for", pregoes), dir.Write("proposta.for", propostas)));
    Table& items = p.IBProposta();
    for (std::size_t r = 0; r < items.RowCount(); ++r) {
      items.MoveTo(r);
      items.Edit();
      items.SetNumber(items.FieldIndex("PR_UNITA"), 20);
      items.SetText(items.FieldIndex("STATUS"), "COTOU");
      items.Post();
    }
    p.Menu().NumeroPregaoEdit.SetText("012/2008");
  };
  for (unsigned seed = 0; seed < 4; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TempDir dir;
    const int killAfter = 1 + static_cast<int>(std::mt19937(seed)() % 12);
    Child child([&](const std::function<void()>& waitForTheKill) {
      Program p;
      start(p, dir);
      unsigned second = 0;
      TFormSessaoPregao& w = SessionWindow(p.app, p.windows);
      w.clock = [&second] { return platform::LocalTime{{2026, 12, 18}, 10, 0, ++second % 60}; };
      p.desk.modalScripts["TFormSessaoPregao"] = [&](Form&) {
        const auto type = [&](const std::string& keys) {
          for (const char c : keys) {
            p.app.Run([&] {
              if (c == '\r') {
                w.Planilha.UserKey(SheetKey::Enter);
              } else {
                w.Planilha.UserChar(c);
              }
            });
          }
        };
        // Round after round over the three items: the others' best offer, then a lance below it.
        for (int lance = 1;; ++lance) {
          const int cents = 1900 - 20 * lance;
          w.Planilha.SetCell(static_cast<std::size_t>(lance % 3), SessionSheet::kBest);
          type(Typed(cents) + "\r");
          type(Typed(cents - 5) + "\r");
          if (lance == killAfter) {
            dir.Write("kept", LancesImage(*p.windows.database, p));
            waitForTheKill();
          }
        }
      };
      p.app.Run([&] { p.Menu().SessaoBtn.Click(); });
    });
    ASSERT_TRUE(child.Ready());
    ASSERT_TRUE(child.Kill());

    Program p;
    start(p, dir);
    const std::string kept = ReadBytes(dir.File("kept"));
    EXPECT_EQ(std::count(kept.begin(), kept.end(), '@'), killAfter);
    EXPECT_EQ(LancesImage(*p.windows.database, p), kept);
    // The window opens on them.
    p.desk.modalScripts["TFormSessaoPregao"] = [&](Form& f) {
      auto& w = static_cast<TFormSessaoPregao&>(f);
      const std::size_t item = static_cast<std::size_t>(killAfter % 3);
      const int cents = 1900 - 20 * killAfter - 5;
      EXPECT_EQ(w.Itens.CellText(item, SessionSheet::kLance), Typed(cents) + " \xE0s 10:00");
      w.Close();
    };
    EXPECT_TRUE(p.app.Run([&] { p.Menu().SessaoBtn.Click(); }));
    EXPECT_EQ(p.desk.Count(ScriptedDesktop::Kind::Modal), 1);
  }
}

#else

TEST(CrashRecovery, ProgramsKilledAtRandomPointsComeBackAsAfterTheirLastPost) {
  GTEST_SKIP() << "a child process is forked, which Windows does not do";
}

TEST(CrashRecovery, SessionKilledBetweenLancesKeepsEveryLance) {
  GTEST_SKIP() << "a child process is forked, which Windows does not do";
}

#endif

}  // namespace
}  // namespace pregao
