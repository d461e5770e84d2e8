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

#include <cstdlib>
#include <random>
#include <string>

#include "killed_program.h"
#include "platform/user_settings.h"
#include "random_session.h"
#include "support/kept_regional.h"

namespace pregao {
namespace {

#if !defined(_WIN32)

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

#else

TEST(CrashRecovery, ProgramsKilledAtRandomPointsComeBackAsAfterTheirLastPost) {
  GTEST_SKIP() << "a child process is forked, which Windows does not do";
}

#endif

}  // namespace
}  // namespace pregao
