// The main window and the import, driven headlessly through a scripted desktop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/window_set.h"
#include "common/cp1252.h"
#include "regional/regional.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"
#include "support/typing.h"

namespace pregao {
namespace {

using Kind = ScriptedDesktop::Kind;
using Texts = std::vector<std::string>;

const char* const kPregoes =
    "012/2008|01/03/2008|CIDADE|46.643.466/0001-06\r\n"
    "013/2008|1/4/08|CONCEI\xC7\xC3O|12.345.678/0001-95\r\n"
    "012/2008|02/03/2008|OUTRA|11.222.333/0001-81\r\n";

const char* const kPropostas =
    "012/2008|1|000123|CANETA|BIC|10,00|CX\n"
    "012/2008|2|000124|PAPEL A4|CHAMEX|2,5|PCT\n"
    "012/2008|3|000125|A\xC7\xDA"
    "CAR|UNI\xC3O| 7 |KG\n"
    "013/2008|1|000200|CLIPS||100|CX\n"
    "013/2008|2|000201|GRAMPO||1E2|CX\n";

class MainWindow : public ::testing::Test {
 protected:
  MainWindow() : app(desk) {
    SetTodayProvider([] { return MakeDate(2024, 6, 15); });
    desk.screen = {1024, 768};
  }
  ~MainWindow() override { SetTodayProvider(nullptr); }

  // Creates the windows and shows the main one, as the start-up does.
  Tmenuprincipal& Start() {
    CreateWindows(app, windows);
    windows.menuprincipal->Show();
    desk.events.clear();
    return *windows.menuprincipal;
  }
  Tmenuprincipal& Started() {
    Tmenuprincipal& m = Start();
    desk.dialogAnswers = {dir.Write("pregao.for", kPregoes), dir.Write("proposta.for", kPropostas)};
    User([&] {
      m.UserMouseDown(m.ImportarBtn);
      m.UserClick(m.ImportarBtn);
    });
    desk.events.clear();
    return m;
  }
  void User(const std::function<void()>& input) { app.Run(input); }
  static Texts Column(Table& t, const char* field) {
    Texts out;
    for (std::size_t i = 0; i < t.RowCount(); ++i) out.push_back(t.TextAt(i, t.FieldIndex(field)));
    return out;
  }
  std::string Focus() {
    Control* c = windows.menuprincipal->ActiveControl();
    return c ? c->Name() : "";
  }
  Texts Modals() const {
    Texts out;
    for (const auto& e : desk.events) {
      if (e.kind == Kind::Modal) out.push_back(e.caption);
    }
    return out;
  }

  ScriptedDesktop desk;
  Application app;
  Windows windows;
  TempDir dir;
};

TEST_F(MainWindow, StartsWithTheSearchButtonAndClosedTables) {
  Tmenuprincipal& m = Start();
  Texts order;
  for (Form* f : app.Forms()) order.push_back(f->ClassName());
  // The five windows in their order; the price sheet's after them.
  EXPECT_EQ(order, (Texts{"Tmenuprincipal", "TCadastro01", "Tcadastro_fornecedor", "TFormPergunta",
                          "TFormMensagem", "TPlanilhaPrecos"}));
  EXPECT_EQ(Focus(), "dxButton2");
  EXPECT_FALSE(m.NumeroPregaoEdit.visible);
  EXPECT_FALSE(m.edcnpj.visible);
  EXPECT_FALSE(m.CopiarArquivosBtn.visible);
  EXPECT_FALSE(m.IBpregao.Active());
  EXPECT_EQ(m.clientWidth, 784);
  EXPECT_EQ(Regional().decimalSeparator, ',');
}

TEST_F(MainWindow, ScreenCheckWarnsAndShrinks) {
  struct Case {
    int w, h;
    bool warning;
    int clientWidth, clientHeight;
  } cases[] = {
      {640, 480, true, 627, 256},  {799, 600, false, 783, 320}, {640, 600, false, 627, 256},
      {800, 500, false, 784, 320}, {800, 600, false, 784, 320}, {1920, 1080, false, 784, 320},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    ScriptedDesktop d;
    d.screen = {c.w, c.h};
    Application a(d);
    Windows w;
    CreateWindows(a, w);
    Texts expected;
    if (c.warning) {
      expected.push_back(
          "Este programa foi Para Uma Resulu\xE7\xE3o M\xEDnima de 800 X 600.\r"
          "Aconselhamos que altere a resolu\xE7\xE3o de v\xED"
          "deo agora!");
    }
    EXPECT_EQ(d.Messages(), expected);
    if (c.warning) {
      EXPECT_EQ(d.events.front().caption, "Pregao");
    }
    EXPECT_EQ(w.menuprincipal->clientWidth, c.clientWidth);
    EXPECT_EQ(w.menuprincipal->clientHeight, c.clientHeight);
  }
}

TEST_F(MainWindow, ShrinkScalesControlsAndFonts) {
  desk.screen = {640, 480};
  Tmenuprincipal& m = Start();
  EXPECT_EQ(m.PrimeiroBtn.left, 226);  // 282 x 0.8, rounded
  EXPECT_EQ(m.PrimeiroBtn.width, 88);
  EXPECT_EQ(m.NumeroPregaoEdit.font.pixels, 19);  // 24 x 0.8
}

// A window that would leave the screen moves back onto it, no further than it must, and the shrunk
// main window holds every one of its scaled controls: on 640 x 480 its client area is the design
// scaled by 640 : 800, with "&Sair" and the status bar at their scaled places inside it.
TEST_F(MainWindow, OnASmallScreenEveryWindowAndControlIsWithinReach) {
  const struct {
    int w, h;
    int left, top;  // the main window's place
  } screens[] = {{640, 480, 13, 222}, {800, 600, 16, 222}, {1024, 768, 205, 222}};
  for (const auto& s : screens) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    ScriptedDesktop d;
    d.screen = {s.w, s.h};
    std::vector<Form*> shown;
    for (const char* name : {"Tcadastro_fornecedor", "TCadastro01"}) {
      d.modalScripts[name] = [&](Form& f) { shown.push_back(&f); };
    }
    Application a(d);
    Windows w;
    CreateWindows(a, w);
    Tmenuprincipal& m = *w.menuprincipal;
    m.Show();
    a.Run([&] { m.BuscarPregaoBtnClick(); });
    a.Run([&] { Type(m, "\r"); });
    shown.push_back(&m);
    ASSERT_EQ(shown.size(), 3u);
    for (const Form* f : shown) {
      SCOPED_TRACE(f->ClassName());
      EXPECT_GE(f->left, 0);
      EXPECT_GE(f->top, 0);
      // The proposal and supplier windows are wider than 640 pixels: they stand at the left edge.
      EXPECT_LE(f->left + f->OuterWidth(), std::max(s.w, f->OuterWidth()));
      EXPECT_LE(f->top + f->OuterHeight(), s.h);
    }
    EXPECT_EQ(m.left, s.left);
    EXPECT_EQ(m.top, s.top);
    for (const Control* c : m.TopLevelControls()) {
      SCOPED_TRACE(c->Name());
      EXPECT_GE(c->left, s.w < 800 ? 0 : -1);  // edcnpj is designed one pixel off the left edge
      EXPECT_GE(c->top, 0);
      EXPECT_LE(c->left + c->width, m.clientWidth);
      EXPECT_LE(c->top + c->height, m.clientHeight);
    }
  }
  // The designed sizes and the scaling stay: on 640 x 480 every place and size is 0.8 of its own.
  ScriptedDesktop d;
  d.screen = {640, 480};
  Application a(d);
  Windows w;
  CreateWindows(a, w);
  const Tmenuprincipal& m = *w.menuprincipal;
  EXPECT_EQ((std::vector<int>{m.SairBtn.left, m.SairBtn.top, m.SairBtn.width, m.SairBtn.height}),
            (std::vector<int>{2, 208, 106, 32}));
  EXPECT_EQ((std::vector<int>{m.StatusBar1.left, m.StatusBar1.top, m.StatusBar1.width,
                              m.StatusBar1.height}),
            (std::vector<int>{0, 240, 627, 16}));
}

TEST_F(MainWindow, ImportListsBothFilesBackwardsWithItsNotices) {
  Tmenuprincipal& m = Start();
  const std::string pregoes = dir.Write("pregao.for", kPregoes);
  const std::string propostas = dir.Write("proposta.for", kPropostas);
  desk.dialogAnswers = {pregoes, propostas};
  User([&] {
    m.UserMouseDown(m.ImportarBtn);
    m.UserClick(m.ImportarBtn);
  });
  EXPECT_EQ(desk.Boxes(), (Texts{"Arquivo de Preg\xE3o Importado com Sucesso!",
                                 "Agora Importe o Arquivo de Proposta!",
                                 "Arquivo de Proposta Importado com Sucesso!"}));
  EXPECT_EQ(Column(m.IBpregao, "NUM_PREGAO"), (Texts{"012/2008", "013/2008", "012/2008"}));
  EXPECT_EQ(Column(m.IBpregao, "PREFEITURA"), (Texts{"OUTRA", "CONCEI\xC7\xC3O", "CIDADE"}));
  EXPECT_EQ(Column(m.IBpregao, "DATA"), (Texts{"02/03/2008", "01/04/2008", "01/03/2008"}));
  EXPECT_EQ(Column(m.IBProposta, "QTD"), (Texts{"100", "100", "7", "2,5", "10"}));
  EXPECT_EQ(Column(m.IBProposta, "MARCA"), (Texts{"", "", "UNI\xC3O", "CHAMEX", "BIC"}));
  EXPECT_EQ(m.IBpregao.RecNo(), 0u);
  EXPECT_EQ(m.IBProposta.RecNo(), 0u);
  EXPECT_EQ(windows.session.IBFornecedor.State(), TableState::Browse);
  EXPECT_EQ(windows.session.IBFornecedor.RowCount(), 0u);
  EXPECT_EQ(Focus(), "dxButton2");
  // The second dialog opened on the first file's name; the path box shows the last path.
  ASSERT_EQ(desk.Count(Kind::OpenDialog), 2);
  EXPECT_EQ(desk.events[3].caption, pregoes);
  EXPECT_EQ(m.OpenDialog1.fileName, propostas);
  EXPECT_EQ(m.ArquivoEdit.Text(), UpperCase1252(propostas));
}

// A failure ends the import where it happens: the tables keep what came before, the path box
// keeps the path that failed and the focus stays. A file chosen whose name the program cannot
// spell fails as a file that cannot be opened; no other file is read in its place.
TEST_F(MainWindow, ImportFailuresKeepWhatCameBefore) {
  using Answer = ScriptedDesktop::DialogAnswer;
  const std::string unspellable = dir.File("?\?/proposta.for");  // as the dialog shows it
  struct Case {
    const char* what;
    // File contents, nullopt for a cancel, or a name the program cannot spell.
    std::vector<Answer> answers;
    Texts boxes;
    std::size_t pregoes, propostas;
  } cases[] = {
      {"first dialog cancelled before any choice", {std::nullopt}, {"File not found"}, 0, 0},
      {"pregao file ends with an empty line",
       {std::string("012/2008|01/03/2008|A|1\r\n013/2008|01/03/2008|B|2\r\n\r\n")},
       {"'' is not a valid date\nf0.for, linha 3"},
       2,
       0},
      {"bad quantity on line three",
       {std::string(kPregoes),
        std::string("1|1|1|A|B|1|U\n1|2|1|A|B|2|U\n1|3|1|A|B|2.5|U\n1|4|1|A|B|4|U\n")},
       {"Arquivo de Preg\xE3o Importado com Sucesso!", "Agora Importe o Arquivo de Proposta!",
        "'2.5' is not a valid floating point value\nf1.for, linha 3"},
       3,
       2},
      {"second dialog cancelled",
       {std::string(kPregoes), std::nullopt},
       {"Arquivo de Preg\xE3o Importado com Sucesso!", "Agora Importe o Arquivo de Proposta!",
        "'' is not a valid floating point value\nf0.for, linha 1"},
       3,
       0},
      {"empty proposal file",
       {std::string(kPregoes), std::string()},
       {"Arquivo de Preg\xE3o Importado com Sucesso!", "Agora Importe o Arquivo de Proposta!",
        "'' is not a valid floating point value\nf1.for, linha 1"},
       3,
       0},
      {"first dialog names a file the program cannot spell",
       {Answer::Unspellable(unspellable)},
       {"Invalid filename\nproposta.for"},
       0,
       0},
      {"second dialog names a file the program cannot spell",
       {std::string(kPregoes), Answer::Unspellable(unspellable)},
       {"Arquivo de Preg\xE3o Importado com Sucesso!", "Agora Importe o Arquivo de Proposta!",
        "Invalid filename\nproposta.for"},
       3,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedDesktop d;
    Application a(d);
    Windows w;
    CreateWindows(a, w);
    Tmenuprincipal& m = *w.menuprincipal;
    m.Show();
    int n = 0;
    std::string path;  // the path box shows the last one
    for (const Answer& answer : c.answers) {
      if (answer.name && !answer.unspellable) {
        d.dialogAnswers.push_back(dir.Write("f" + std::to_string(n++) + ".for", *answer.name));
      } else {
        d.dialogAnswers.push_back(answer);
      }
      if (answer.name) path = d.dialogAnswers.back().name.value();
    }
    a.Run([&] { m.ImportarBtnClick(); });
    EXPECT_EQ(m.ArquivoEdit.Text(), UpperCase1252(path));
    EXPECT_EQ(d.Boxes(), c.boxes);
    EXPECT_EQ(m.IBpregao.RowCount(), c.pregoes);
    EXPECT_EQ(m.IBProposta.RowCount(), c.propostas);
    for (Table* t : w.session.Tables()) {
      EXPECT_EQ(t->State(), TableState::Browse) << t->Name();
    }
    EXPECT_EQ(m.ActiveControl(), &m.BuscarPregaoBtn);  // where it was: the focus did not move
  }
}

TEST_F(MainWindow, MissingFileIsReportedAndThePathStays) {
  Tmenuprincipal& m = Start();
  const std::string missing = dir.File("nao_existe.for");
  desk.dialogAnswers = {missing};
  User([&] { m.ImportarBtnClick(); });
  EXPECT_EQ(desk.Errors(), Texts{"File not found\nnao_existe.for"});
  EXPECT_EQ(desk.events.back().caption, "Pregao");
  EXPECT_EQ(m.ArquivoEdit.Text(), UpperCase1252(missing));
  EXPECT_TRUE(m.IBpregao.Active());
}

// The error box names the offending text on its first line and where it stands on the second: the
// proposal file's fourth line, read after a lone CR and mixed line ends.
TEST_F(MainWindow, AFailingLineIsNamedByItsFileAndNumber) {
  Tmenuprincipal& m = Start();
  desk.dialogAnswers = {Fixture("pregao_crlf.for"), Fixture("proposta_virgula.for")};
  User([&] { m.ImportarBtnClick(); });
  EXPECT_EQ(desk.Errors(),
            Texts{"'10,' is not a valid floating point value\nproposta_virgula.for, linha 4"});
  EXPECT_EQ(m.IBpregao.RowCount(), 2u);
  EXPECT_EQ(Column(m.IBProposta, "Nitem"), (Texts{"3", "2", "1"}));
}

TEST_F(MainWindow, TypingANumberMovesTheGridWhenItMatches) {
  Tmenuprincipal& m = Started();
  m.IBpregao.Last();
  User([&] { Type(m, "\r"); });  // Enter on the search button presses it
  ASSERT_EQ(Focus(), "numpreg");
  EXPECT_TRUE(m.NumeroPregaoEdit.visible);
  const std::size_t last = m.IBpregao.RowCount() - 1;
  Texts seen;
  for (char ch : std::string("013/2008X")) {
    User([&] { Type(m, std::string(1, ch)); });
    seen.push_back(std::to_string(m.IBpregao.RecNo()));
  }
  // 013/2008 is the second row: the grid moves with the last character and stays after it.
  Texts expected(7, std::to_string(last));
  expected.push_back("1");
  expected.push_back("1");
  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(desk.Boxes().empty());
}

TEST_F(MainWindow, NumberRuleBeforeAnyImportShowsTheClosedTableError) {
  Tmenuprincipal& m = Start();
  User([&] { m.BuscarPregaoBtnClick(); });
  User([&] { Type(m, "1"); });
  EXPECT_EQ(desk.Errors(), Texts{"IBpregao: Cannot perform this operation on a closed dataset"});
  EXPECT_EQ(m.NumeroPregaoEdit.Text(), "1");
  User([&] { m.ProximoBtnClick(); });
  EXPECT_EQ(desk.Errors().size(), 2u);
}

TEST_F(MainWindow, DoubleClickChoosesTheFirstOfTwoEqualNumbers) {
  Tmenuprincipal& m = Started();
  // Rows: 012/2008 OUTRA, 013/2008, 012/2008 CIDADE. Double click on the last one.
  m.IBpregao.Last();
  User([&] { m.UserDoubleClick(m.DBGrid1); });
  EXPECT_EQ(m.NumeroPregaoEdit.Text(), "012/2008");
  EXPECT_EQ(m.IBpregao.RecNo(), 0u);
  EXPECT_EQ(m.edcnpj.Text(), "11.222.333/0001-81");
  EXPECT_EQ(Focus(), "numpreg");
  // With the same number in the box already, the clicked row stays current.
  m.IBpregao.Last();
  User([&] { m.UserDoubleClick(m.DBGrid1); });
  EXPECT_EQ(m.IBpregao.RecNo(), 2u);
  EXPECT_EQ(m.edcnpj.Text(), "46.643.466/0001-06");
}

TEST_F(MainWindow, DoubleClickOnTheEmptyGridBeforeAnyImport) {
  Tmenuprincipal& m = Start();
  User([&] { m.UserDoubleClick(m.DBGrid1); });
  EXPECT_TRUE(m.NumeroPregaoEdit.visible);
  EXPECT_EQ(m.NumeroPregaoEdit.Text(), "");
  EXPECT_EQ(Focus(), "numpreg");
  EXPECT_TRUE(desk.Errors().empty());
}

TEST_F(MainWindow, LeavingTheNumberOpensSupplierThenProposal) {
  Tmenuprincipal& m = Started();
  User([&] { m.BuscarPregaoBtnClick(); });
  User([&] { Type(m, "\r"); });  // empty number: both windows all the same
  EXPECT_EQ(Modals(), (Texts{"Tcadastro_fornecedor", "TCadastro01"}));
  // Closing the proposal window shows the export button and gives it the focus.
  EXPECT_TRUE(m.CopiarArquivosBtn.visible);
  EXPECT_EQ(Focus(), "JvXPButton1");
  // A press on a navigation button from the number box opens both windows first.
  desk.events.clear();
  User([&] { m.UserDoubleClick(m.DBGrid1); });
  desk.events.clear();
  User([&] { m.UserMouseDown(m.PrimeiroBtn); });
  EXPECT_EQ(Modals(), (Texts{"Tcadastro_fornecedor", "TCadastro01"}));
  EXPECT_EQ(Focus(), "JvXPButton1");
}

TEST_F(MainWindow, EscInTheNumberBoxEndsTheProgram) {
  Tmenuprincipal& m = Started();
  User([&] { Type(m, "\x1B"); });  // on the search button: nothing
  EXPECT_FALSE(app.Terminated());
  User([&] { m.BuscarPregaoBtnClick(); });
  User([&] { Type(m, "\x1B"); });
  EXPECT_TRUE(app.Terminated());
  EXPECT_FALSE(m.Visible());
  EXPECT_FALSE(m.IBpregao.Active());
  EXPECT_FALSE(m.IBProposta.Active());
  EXPECT_FALSE(windows.session.IBFornecedor.Active());
  EXPECT_EQ(Modals(), Texts{});
}

TEST_F(MainWindow, NavigationButtonsAnswerTheirAccessKeys) {
  Tmenuprincipal& m = Started();
  User([&] { m.UserAccessKey('l'); });
  EXPECT_EQ(m.IBpregao.RecNo(), 2u);
  User([&] { m.UserAccessKey('A'); });
  EXPECT_EQ(m.IBpregao.RecNo(), 1u);
  User([&] { m.UserAccessKey('P'); });
  EXPECT_EQ(m.IBpregao.RecNo(), 0u);
  User([&] { m.UserAccessKey('r'); });
  EXPECT_EQ(m.IBpregao.RecNo(), 1u);
  EXPECT_EQ(Focus(), "dxButton2");
  // The hidden export button does not answer.
  EXPECT_FALSE(m.UserAccessKey('C'));
}

// --- the message and question windows ---------------------------------------------------------

TEST_F(MainWindow, MessageWindowFitsItsText) {
  Start();
  TFormMensagem& w = *windows.FormMensagem;
  struct Case {
    std::size_t chars;
    int width, okLeft;
  } cases[] = {{0, 250, 85}, {25, 250, 85}, {26, 252, 86}, {30, 280, 100}, {40, 350, 135}};
  for (const Case& c : cases) {
    desk.events.clear();
    ShowMessageWindow(w, std::string(c.chars, 'x'));
    EXPECT_EQ(w.OuterWidth(), c.width) << c.chars;
    EXPECT_EQ(w.BtnOk.left, c.okLeft) << c.chars;
    EXPECT_EQ(w.Frase.caption.size(), c.chars);
    ASSERT_EQ(desk.events.size(), 4u);  // beep, shown, modal, hidden
    EXPECT_EQ(desk.events[0].kind, Kind::Beep);
    EXPECT_EQ(desk.events[2].kind, Kind::Modal);
  }
  EXPECT_EQ(w.caption, "Mensagem");
}

TEST_F(MainWindow, QuestionWindowLeavesItsAnswerInResposta) {
  Start();
  TFormPergunta& q = *windows.FormPergunta;
  EXPECT_EQ(q.Resposta.caption, "Resposta");
  desk.modalScripts["TFormPergunta"] = [&](Form& f) {
    EXPECT_EQ(f.ActiveControl(), &q.BtnSim);
    f.UserKeyPress(27);  // Esc presses "Não"
  };
  q.ShowModal();
  EXPECT_EQ(q.Resposta.caption, "N");
  desk.modalScripts["TFormPergunta"] = [&](Form& f) { f.UserKeyPress(13); };
  q.ShowModal();
  EXPECT_EQ(q.Resposta.caption, "S");
  desk.modalScripts["TFormPergunta"] = [&](Form& f) { f.Close(); };  // the close box
  q.ShowModal();
  EXPECT_EQ(q.Resposta.caption, "S");
}

}  // namespace
}  // namespace pregao
