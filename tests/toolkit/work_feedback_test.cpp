// The feedback of long work on a test clock: the wait cursor from the beginning, the progress
// window only once the work has run for about a second, its texts, and that the user can do
// nothing with it.
#include "toolkit/work_feedback.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "regional/regional.h"
#include "support/kept_regional.h"
#include "support/scripted_desktop.h"
#include "support/typing.h"

namespace pregao {
namespace {

using namespace std::chrono_literals;
using Kind = ScriptedDesktop::Kind;
using Event = ScriptedDesktop::Event;

class WorkFeedbackTest : public ::testing::Test {
 protected:
  void SetUp() override { desk.work = &work; }

  // A report of progress at a time after the beginning.
  void At(std::chrono::milliseconds when, std::uint64_t bytes, std::uint64_t total,
          double fraction) {
    now = std::chrono::steady_clock::time_point{} + when;
    desk.Progress(WorkProgress{bytes, total, fraction});
  }
  std::vector<std::string> Texts() {
    TFormProgresso& w = work.Window();
    return {w.Acao.caption, w.Arquivo.caption, w.Quantidade.caption,
            std::to_string(w.Andamento.width)};
  }

  ScriptedDesktop desk;
  Application app{desk};
  std::chrono::steady_clock::time_point now{};
  WorkFeedback work{app, [this] { return now; }};
  ProgramRegional regional_{'.'};
};

TEST_F(WorkFeedbackTest, ShortWorkShowsOnlyTheWaitCursor) {
  desk.BeginWork({WorkInfo::Kind::Reading, "pregao.for"});
  At(300ms, 100, 400, 0.25);
  At(999ms, 400, 400, 1);
  desk.EndWork();
  EXPECT_EQ(desk.events,
            (std::vector<Event>{{Kind::WaitCursor, "", "on"}, {Kind::WaitCursor, "", "off"}}));
  EXPECT_FALSE(work.Window().Visible());
}

TEST_F(WorkFeedbackTest, LongWorkShowsTheWindowAfterASecondUntilItEnds) {
  desk.BeginWork({WorkInfo::Kind::Reading, "proposta.for"});
  At(500ms, 1048576, 4194304, 0.25);
  EXPECT_FALSE(work.Window().Visible());
  At(1000ms, 2097152, 4194304, 0.5);
  ASSERT_TRUE(work.Window().Visible());
  EXPECT_TRUE(work.Window().Modal());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Lendo o arquivo:", "proposta.for",
                                               "2.097.152 de 4.194.304 bytes (50%)", "192"}));
  // At most every tenth of a second the window is brought up to date and the windows paint.
  At(1050ms, 3145728, 4194304, 0.75);
  EXPECT_EQ(Texts()[2], "2.097.152 de 4.194.304 bytes (50%)");
  At(1100ms, 3145728, 4194304, 0.75);
  EXPECT_EQ(Texts()[2], "3.145.728 de 4.194.304 bytes (75%)");
  EXPECT_EQ(desk.Count(Kind::ProcessEvents), 2);

  // Keys, access keys and a close do nothing: the window closes itself when the work ends.
  TFormProgresso& w = work.Window();
  Type(w, "\x1B\r a");
  EXPECT_FALSE(w.UserAccessKey('L'));
  w.Close();
  EXPECT_TRUE(w.Visible());
  EXPECT_EQ(w.ActiveControl(), nullptr);

  desk.EndWork();
  EXPECT_FALSE(w.Visible());
  EXPECT_FALSE(w.Modal());
  EXPECT_EQ(desk.events.front(), (Event{Kind::WaitCursor, "", "on"}));
  EXPECT_EQ(desk.events.back(), (Event{Kind::WaitCursor, "", "off"}));
  EXPECT_EQ(desk.Count(Kind::Shown), 1);
  EXPECT_EQ(desk.Count(Kind::Hidden), 1);
}

// Writing tells the bytes written (the file's size is not known) and the share of the rows; work
// begun while work runs is part of it, and the next work starts its second anew.
TEST_F(WorkFeedbackTest, WritingAndWorkWithinWork) {
  desk.BeginWork({WorkInfo::Kind::Writing, "2_Ret_Proposta_012_2008CIDADE"});
  desk.BeginWork({WorkInfo::Kind::Writing, "3_Ret_Fornecedor_012_2008CIDADE"});
  desk.EndWork();
  At(1500ms, 1000, 0, 0.3);
  EXPECT_EQ(Texts(),
            (std::vector<std::string>{"Gravando o arquivo:", "3_Ret_Fornecedor_012_2008CIDADE",
                                      "1.000 bytes gravados (30%)", "115"}));
  desk.EndWork();
  EXPECT_FALSE(work.Working());
  EXPECT_FALSE(work.Window().Visible());
  EXPECT_EQ(desk.Count(Kind::WaitCursor), 2);

  desk.BeginWork({WorkInfo::Kind::Reading, "pregao.for"});
  At(2000ms, 10, 0, 0);
  EXPECT_FALSE(work.Window().Visible());  // half a second into this work
  desk.EndWork();
}

// The scope of a handler's work ends it, by an error too.
TEST_F(WorkFeedbackTest, WorkingEndsByAnError) {
  try {
    const Working working(desk, {WorkInfo::Kind::Reading, "pregao.for"});
    At(1200ms, 1, 2, 0.5);
    EXPECT_TRUE(work.Window().Visible());
    throw std::runtime_error("File not found");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(work.Working());
  EXPECT_FALSE(work.Window().Visible());
  EXPECT_EQ(desk.events.back(), (Event{Kind::WaitCursor, "", "off"}));
}

}  // namespace
}  // namespace pregao
