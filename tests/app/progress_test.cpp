// The feedback of long work through the handlers, headless, on a clock that a quarter of a second
// passes on each time it is read (once when a file's work begins, once for each chunk): a big
// file shows the progress window, a small one only the wait cursor, and neither changes the
// handlers' messages, dialogs or order.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/window_set.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"

namespace pregao {
namespace {

using Kind = ScriptedDesktop::Kind;
using Event = ScriptedDesktop::Event;

// A proposal file of so many lines that it is read in some chunks; the line given as `last`
// replaces its last line.
std::string BigProposals(int lines, const std::string& last = {}) {
  std::string text;
  for (int i = 1; i <= lines; ++i) {
    if (i == lines && !last.empty()) {
      text += last;
    } else {
      text += "012/2008|" + std::to_string(i) +
              "|000123|CANETA ESFEROGR\xC1"
              "FICA AZUL PONTA M\xC9"
              "DIA CAIXA COM 50|BIC|10,00|CX\r\n";
    }
  }
  return text;
}

class Progress : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateWindows(app, windows);
    windows.menuprincipal->Show();
    desk.work = &work;
    desk.events.clear();
    pregao = dir.Write("pregao.for", "012/2008|01/03/2008|CIDADE|46.643.466/0001-06\r\n");
  }
  Tmenuprincipal& Menu() { return *windows.menuprincipal; }
  bool Import(const std::string& proposals) {
    desk.dialogAnswers = {pregao, proposals};
    return app.Run([&] { Menu().ImportarBtnClick(); });
  }
  // The events but the event processing, in order, as "kind caption text".
  std::vector<std::string> Trace() const {
    std::vector<std::string> out;
    for (const Event& e : desk.events) {
      switch (e.kind) {
        case Kind::Message:
          out.push_back("message " + e.text);
          break;
        case Kind::Error:
          out.push_back("error " + e.text.substr(0, e.text.find('\n')));
          break;
        case Kind::OpenDialog:
        case Kind::SaveDialog:
          out.push_back("dialog");
          break;
        case Kind::Shown:
        case Kind::Hidden:
          if (e.caption != "TFormProgresso") break;
          out.push_back(e.kind == Kind::Shown ? "progress shown" : "progress hidden");
          break;
        case Kind::WaitCursor:
          out.push_back("wait cursor " + e.text);
          break;
        default:
          break;
      }
    }
    return out;
  }

  TempDir dir;
  std::string pregao;
  ScriptedDesktop desk;
  Application app{desk};
  Windows windows;
  std::chrono::steady_clock::time_point now{};
  WorkFeedback work{app, [this] { return now += std::chrono::milliseconds(250); }};
};

const std::vector<std::string> kPregaoRead = {"dialog",
                                              "wait cursor on",
                                              "wait cursor off",
                                              "message Arquivo de Preg\xE3o Importado com Sucesso!",
                                              "message Agora Importe o Arquivo de Proposta!",
                                              "dialog"};

TEST_F(Progress, ABigImportShowsTheWindowASmallOneDoesNot) {
  ASSERT_TRUE(Import(dir.Write("proposta.for", BigProposals(3))));
  std::vector<std::string> expected = kPregaoRead;
  expected.insert(expected.end(), {"wait cursor on", "wait cursor off",
                                   "message Arquivo de Proposta Importado com Sucesso!"});
  EXPECT_EQ(Trace(), expected);

  desk.events.clear();
  ASSERT_TRUE(Import(dir.Write("grande.for", BigProposals(20000))));
  expected = kPregaoRead;
  expected.insert(expected.end(),
                  {"wait cursor on", "progress shown", "progress hidden", "wait cursor off",
                   "message Arquivo de Proposta Importado com Sucesso!"});
  EXPECT_EQ(Trace(), expected);
  EXPECT_EQ(work.Window().Arquivo.caption, "grande.for");
  EXPECT_EQ(Menu().IBProposta.RowCount(), 20000u);
  EXPECT_EQ(Menu().ActiveControl(), &Menu().BuscarPregaoBtn);
}

// A big file that fails at its last line: the window is gone before the error box, which says
// what it always says.
TEST_F(Progress, ABigImportThatFailsClosesTheWindowFirst) {
  EXPECT_FALSE(Import(dir.Write("grande.for", BigProposals(20000, "012/2008|9|1|X|Y|2.5|CX"))));
  std::vector<std::string> expected = kPregaoRead;
  expected.insert(expected.end(),
                  {"wait cursor on", "progress shown", "progress hidden", "wait cursor off",
                   "error '2.5' is not a valid floating point value"});
  EXPECT_EQ(Trace(), expected);
  EXPECT_EQ(desk.Errors().back(),
            "'2.5' is not a valid floating point value\ngrande.for, linha 20000");
}

// The export shows it for the file whose rows take long to write, the others only the cursor.
TEST_F(Progress, ABigExportShowsTheWindowForItsBigFile) {
  ASSERT_TRUE(Import(dir.Write("grande.for", BigProposals(20000))));
  desk.events.clear();
  desk.dialogAnswers = {dir.File("1.for"), dir.File("2.for"), dir.File("3.for")};
  ASSERT_TRUE(app.Run([&] { Menu().CopiarArquivosBtnClick(); }));
  EXPECT_EQ(Trace(), (std::vector<std::string>{
                         "dialog", "wait cursor on", "wait cursor off", "dialog", "wait cursor on",
                         "progress shown", "progress hidden", "wait cursor off", "dialog",
                         "wait cursor on", "wait cursor off", "message Preg\xE3o Transferido."}));
  EXPECT_EQ(work.Window().Acao.caption, "Gravando o arquivo:");
  EXPECT_EQ(work.Window().Arquivo.caption, "2.for");
  const std::string written = ReadBytes(dir.File("2.for"));
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 20000);
}

}  // namespace
}  // namespace pregao
