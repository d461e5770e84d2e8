// The export through the main window's button, driven headlessly through a scripted desktop.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/window_set.h"
#include "store/price_history.h"
#include "support/folders.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"
#include "tables/definitions.h"
#include "tables/proposal_item.h"

namespace pregao {
namespace {

namespace fs = std::filesystem;
using Kind = ScriptedDesktop::Kind;
using Texts = std::vector<std::string>;
using Answer = ScriptedDesktop::DialogAnswer;
using Answers = std::deque<Answer>;

const char* const kPregoes =
    "012/2008|01/03/2008|CIDADE|46.643.466/0001-06\r\n"
    "013/2008|01/04/2008|CONCEI\xC7\xC3O|12.345.678/0001-95\r\n"
    "012/2008|02/03/2008|OUTRA|11.222.333/0001-81\r\n";

const char* const kPropostas =
    "012/2008|1|000123|CANETA|BIC|10,00|CX\n"
    "012/2008|2|000124|PAPEL A4|CHAMEX|2,5|PCT\n"
    "013/2008|1|000200|A\xC7\xDA"
    "CAR|UNI\xC3O| 7 |KG\n";

// What the export writes from those files, with no item priced and no supplier registered.
const char* const kReturnPregoes =
    "012/2008|02/03/2008|OUTRA|11.222.333/0001-81\r\n"
    "013/2008|01/04/2008|CONCEI\xC7\xC3O|12.345.678/0001-95\r\n"
    "012/2008|01/03/2008|CIDADE|46.643.466/0001-06\r\n";
const char* const kReturnPropostas =
    "013/2008|1|000200|A\xC7\xDA"
    "CAR|UNI\xC3O|7|KG|0|0|\r\n"
    "012/2008|2|000124|PAPEL A4|CHAMEX|2,5|PCT|0|0|\r\n"
    "012/2008|1|000123|CANETA|BIC|10|CX|0|0|\r\n";

// The program as the start-up leaves it: the windows created, the main one shown.
struct ProgramRun {
  ProgramRun() : app(desk) {
    CreateWindows(app, windows);
    windows.menuprincipal->Show();
  }
  ScriptedDesktop desk;
  Application app;
  Windows windows;
};

class Export : public ::testing::Test {
 protected:
  ~Export() override { SetTodayProvider(nullptr); }  // a test that fixes the day
  Tmenuprincipal& Menu() { return *session->windows.menuprincipal; }
  Table& IBFornecedor() { return session->windows.session.IBFornecedor; }
  ScriptedDesktop& Desk() { return session->desk; }
  // A new run of the program.
  void Restart() { session = std::make_unique<ProgramRun>(); }

  // Imports the two files through the dialogs, then forgets what the desktop saw.
  void Import(const char* pregoes = kPregoes) {
    Desk().dialogAnswers = {published.Write("pregao.for", pregoes),
                            published.Write("proposta.for", kPropostas)};
    ASSERT_TRUE(session->app.Run([&] { Menu().ImportarBtnClick(); }));
    Desk().events.clear();
  }
  // Runs the export with the save dialogs answered in turn (nullopt: cancelled).
  bool RunExport(Answers answers) {
    Desk().dialogAnswers = std::move(answers);
    return session->app.Run([&] { Menu().CopiarArquivosBtnClick(); });
  }
  Texts SavePresets() {
    Texts presets;
    for (const auto& e : Desk().events) {
      if (e.kind == Kind::SaveDialog) presets.push_back(e.caption);
    }
    return presets;
  }
  std::string Out(const char* name) const { return folder.File(name); }

  std::unique_ptr<ProgramRun> session = std::make_unique<ProgramRun>();
  TempDir published;  // the files imported
  TempDir folder;     // where the export writes
};

TEST_F(Export, WritesTheThreeFilesThenSaysSo) {
  Import();
  Tmenuprincipal& m = Menu();
  // One item priced and bid, one supplier registered.
  m.IBProposta.Last();
  m.IBProposta.Edit();
  m.IBProposta.SetNumber(m.IBProposta.FieldIndex(PropostaField::PR_UNITA), 1.5);
  m.IBProposta.SetNumber(m.IBProposta.FieldIndex(PropostaField::PR_TOTAL), 15);
  m.IBProposta.SetText(m.IBProposta.FieldIndex(PropostaField::STATUS), "COTOU");
  m.IBProposta.Post();
  Table& f = IBFornecedor();
  f.Insert();
  for (const auto& [field, text] : {std::pair{FornecedorField::Num_pregao, "012/2008"},
                                    {FornecedorField::Pessoa, "J"},
                                    {FornecedorField::CPF, "   .   .   -  "},
                                    {FornecedorField::CNPJ, "11.222.333/0001-81"},
                                    {FornecedorField::RAZAO, "A\xC7O LTDA"},
                                    {FornecedorField::REPRESENTANTE, "FULANO"},
                                    {FornecedorField::CPF_RPR, "123.456.789-09"},
                                    {FornecedorField::RG, "1234567"},
                                    {FornecedorField::Empresa, "N\xC3O"}}) {
    f.SetText(f.FieldIndex(field), text);
  }
  f.Post();
  m.IBpregao.Last();  // the grid elsewhere: the names still come from the first row

  m.CopiarArquivosBtn.visible = true;
  Desk().dialogAnswers = {Out("1.for"), Out("2.for"), Out("3.for")};
  session->app.Run([&] {
    m.UserMouseDown(m.CopiarArquivosBtn);
    m.UserClick(m.CopiarArquivosBtn);
  });

  EXPECT_EQ(SavePresets(), (Texts{"1_Ret_Pregao_012_2008OUTRA", "2_Ret_Proposta_012_2008OUTRA",
                                  "3_Ret_Fornecedor_012_2008OUTRA"}));
  EXPECT_EQ(ReadBytes(Out("1.for")), kReturnPregoes);
  std::string propostas = kReturnPropostas;  // the last row priced
  propostas.replace(propostas.rfind("0|0|"), 4, "1,5|15|COTOU");
  EXPECT_EQ(ReadBytes(Out("2.for")), propostas);
  EXPECT_EQ(ReadBytes(Out("3.for")),
            "012/2008|J|   .   .   -  |11.222.333/0001-81|A\xC7O LTDA|FULANO|123.456.789-09|"
            "1234567|N\xC3O\r\n");
  ASSERT_EQ(Desk().events.size(), 4u);
  EXPECT_EQ(Desk().events.back(),
            (ScriptedDesktop::Event{Kind::Message, "Pregao", "Preg\xE3o Transferido."}));
  for (Table* t : {&m.IBpregao, &m.IBProposta, &f}) {
    EXPECT_EQ(t->RecNo(), t->RowCount() - 1) << t->Name();
    EXPECT_TRUE(t->Eof()) << t->Name();
  }

  // Again with the same names, after the supplier's row is gone: the files are replaced.
  f.Delete();
  Desk().events.clear();
  EXPECT_TRUE(RunExport({Out("1.for"), Out("2.for"), Out("3.for")}));
  EXPECT_EQ(Desk().Boxes(), Texts{"Preg\xE3o Transferido."});
  EXPECT_EQ(ReadBytes(Out("1.for")), kReturnPregoes);
  EXPECT_EQ(ReadBytes(Out("3.for")), "");
  EXPECT_TRUE(fs::exists(Out("3.for")));
}

TEST_F(Export, CancelledDialogsWriteTheProposedNamesIntoTheCurrentFolder) {
  // The last line names the files, accented letters and blanks included. Windows drops a blank
  // at the end of a name, so there the blank stands inside it.
#if defined(_WIN32)
  const std::string city = "S\xC3O JOS\xC9 DO PAR\xC1",
                    cityUtf8 = "S\xC3\x83O JOS\xC3\x89 DO PAR\xC3\x81";
#else
  const std::string city = "S\xC3O JOS\xC9 ", cityUtf8 = "S\xC3\x83O JOS\xC3\x89 ";
#endif
  const std::string pregoes =
      "012/2008|01/03/2008|CIDADE|46.643.466/0001-06\r\n7/2009|01/04/2009|" + city +
      "|12.345.678/0001-95\r\n";
  Import(pregoes.c_str());
  {
    InFolder here(folder.File(""));
    EXPECT_TRUE(RunExport({std::nullopt, std::nullopt, std::nullopt}));
  }
  EXPECT_EQ(Desk().Boxes(), Texts{"Preg\xE3o Transferido."});
  EXPECT_EQ(
      FilesIn(folder.File("")),
      (std::set<std::string>{"1_Ret_Pregao_7_2009" + cityUtf8, "2_Ret_Proposta_7_2009" + cityUtf8,
                             "3_Ret_Fornecedor_7_2009" + cityUtf8}));
  EXPECT_EQ(ReadBytes(folder.File("2_Ret_Proposta_7_2009" + cityUtf8)), kReturnPropostas);
  EXPECT_EQ(ReadBytes(folder.File("3_Ret_Fornecedor_7_2009" + cityUtf8)), "");
}

// A failure ends the export at its step: the files before it are whole, none after it is written
// (a bare name in the current folder neither), no notice follows, and the error goes to the error
// box.
TEST_F(Export, FailuresLeaveTheEarlierFilesWhole) {
  const std::string plain = published.Write("plain", "x");
  // A proposal row pending, its unit price box holding what is no number.
  const auto pendingPrice = [this] {
    TCadastro01& w = *session->windows.Cadastro01;
    Menu().IBProposta.Edit();
    w.PrecoUnitarioEdit.UserEdited("-");
  };
  const struct {
    const char* what;
    bool imported;
    std::function<void()> before;
    Answers answers;
    const char* error;
    int dialogs;
    std::set<std::string> written;  // in the output folder, each one whole
  } cases[] = {
    {"no import yet",
     false,
     nullptr,
     {Out("1.for")},
     "IBpregao: Cannot perform this operation on a closed dataset",
     0,
     {}},
    {"a missing folder", true, nullptr, {Out("missing/1.for")}, "File not found", 1, {}},
    {"a folder's name", true, nullptr, {Out("1.for"), Out(".")}, "Invalid filename", 2, {"1.for"}},
    {"a name the program cannot spell",
     true,
     nullptr,
     {Out("1.for"), Answer::Unspellable(Out("?\?/2.for")), Out("3.for")},
     "Invalid filename",
     2,
     {"1.for"}},
#if !defined(_WIN32)  // a device that is always full
    {"a full device",
     true,
     nullptr,
     {Out("1.for"), "/dev/full", Out("3.for")},
     "Disk full",
     2,
     {"1.for"}},
#endif
    {"a file taken for a folder",
     true,
     nullptr,
     {Out("1.for"), Out("2.for"), plain + "/3.for"},
     "Path not found",
     3,
     {"1.for", "2.for"}},
    // The proposal table is settled after its dialog and before its file is created.
    {"a pending price that is no number",
     true,
     pendingPrice,
     {Out("1.for"), Out("2.for"), Out("3.for")},
     "'-' is not a valid floating point value for field 'PR_UNITA'",
     2,
     {"1.for"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& name : FilesIn(folder.File(""))) fs::remove(folder.File(name));
    Restart();
    if (c.imported) Import();
    if (c.before) c.before();
    {
      InFolder here(folder.File(""));
      EXPECT_FALSE(RunExport(c.answers));
    }
    EXPECT_EQ(Desk().Boxes(), Texts{c.error});
    EXPECT_EQ(Desk().Count(Kind::SaveDialog), c.dialogs);
    EXPECT_EQ(FilesIn(folder.File("")), c.written);
    if (c.written.count("1.for")) {
      EXPECT_EQ(ReadBytes(Out("1.for")), kReturnPregoes);
    }
    if (c.written.count("2.for")) {
      EXPECT_EQ(ReadBytes(Out("2.for")), kReturnPropostas);
    }
  }
}

// The number and the municipality come from the published file. A proposed name that would lead
// out of the folder is refused when used as it stands; a name chosen in the dialog is the user's.
TEST_F(Export, ProposedNamesThatLeaveTheFolderAreRefused) {
  // Here the escape is real: the folder that the name goes through exists, and its "../.." leads
  // to "outside", beside the current folder.
  const fs::path current = fs::path(folder.File("current"));
  fs::create_directories(current / "1_Ret_Pregao_012_2008");
  const fs::path outside = fs::path(folder.File("x"));
  const struct {
    const char* number;
    const char* municipality;
    Answers answers;
    std::set<std::string> written;  // in the output folder
  } cases[] = {
    {"012/2008", "/../../x", {std::nullopt}, {}},
    {"012/2008", "/../../x", {"1_Ret_Pregao_012_2008/../../x"}, {}},
    // The preset confirmed as a dialog gives it back: in the folder it shows, with ".for".
    {"012/2008", "/../../x", {(current / "1_Ret_Pregao_012_2008/../../x.for").string()}, {}},
    {"012/2008", "/../../x", {Out("chosen.for"), std::nullopt}, {"chosen.for"}},
    {"012/2008", "A\\B", {std::nullopt}, {}},
    {"012/2008", "A\tB", {std::nullopt}, {}},
    {"1/2/3", "X", {std::nullopt}, {}},
#if defined(_WIN32)
    // A name Windows would not write as it stands: a stream of another file, a trailing blank.
    {"012/2008", "S\xC3O JOS\xC9: CENTRO", {std::nullopt}, {}},
    {"012/2008", "CENTRO ", {std::nullopt}, {}},
    {"012/2008", "X?", {std::nullopt}, {}},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.number) + " " + c.municipality);
    fs::remove(Out("chosen.for"));
    Import();
    Table& p = Menu().IBpregao;
    p.First();
    p.Edit();
    p.SetText(p.FieldIndex(PregaoField::NUM_PREGAO), c.number);
    p.SetText(p.FieldIndex(PregaoField::PREFEITURA), c.municipality);
    p.Post();
    {
      InFolder here(current);
      EXPECT_FALSE(RunExport(c.answers));
    }
    EXPECT_EQ(Desk().Boxes(), Texts{"Invalid filename"});
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_EQ(FilesIn(current), std::set<std::string>{"1_Ret_Pregao_012_2008"});
    EXPECT_TRUE(fs::is_empty(current / "1_Ret_Pregao_012_2008"));
    std::set<std::string> written = FilesIn(folder.File(""));
    written.erase("current");
    EXPECT_EQ(written, c.written);
  }
}

// Each export that ends with its notice records the proposal's rows with a status or a price in the
// price history; the return files are those of an export without a database, and an export of the
// same pregão again takes the place of its rows.
TEST_F(Export, RecordsThePricedRowsInTheHistoryAfterTheNotice) {
  SetTodayProvider([] { return MakeDate(2026, 12, 18); });
  const auto price = [this](std::size_t line, double unit, const char* status) {
    Table& p = Menu().IBProposta;
    p.MoveTo(RowOfFileLine(p, line));
    p.Edit();
    p.SetNumber(p.FieldIndex(PropostaField::PR_UNITA), unit);
    p.SetNumber(p.FieldIndex(PropostaField::PR_TOTAL), unit * 10);
    p.SetText(p.FieldIndex(PropostaField::STATUS), status);
    p.Post();
  };
  // The files an export writes without a database.
  Import();
  price(0, 1.5, "COTOU");
  price(2, 0, "N\xC3O COTOU");
  ASSERT_TRUE(RunExport({Out("a1"), Out("a2"), Out("a3")}));

  TempDir data;
  Restart();
  session->windows.database = Database::Open(data.File("pregao")).database;
  Database& db = *session->windows.database;
  Import();
  price(0, 1.5, "COTOU");
  price(2, 0, "N\xC3O COTOU");
  ASSERT_TRUE(RunExport({Out("b1"), Out("b2"), Out("b3")}));
  EXPECT_EQ(Desk().Boxes(), Texts{"Preg\xE3o Transferido."});
  for (const char* n : {"1", "2", "3"}) {
    EXPECT_EQ(ReadBytes(Out((std::string("b") + n).c_str())),
              ReadBytes(Out((std::string("a") + n).c_str())))
        << n;
  }
  // The row left without a status or a price is not kept.
  EXPECT_EQ(HistorySize(db), 2u);
  const std::vector<PastBid> caneta = SearchHistory(db, "caneta", 10);
  ASSERT_EQ(caneta.size(), 1u);
  PastBid expected;
  expected.pregao = "012/2008";
  expected.municipality = "OUTRA";  // the pregão's first row in the table
  expected.pregaoDate = MakeDate(2008, 3, 2);
  expected.item = "1";
  expected.code = "000123";
  expected.description = "CANETA";
  expected.unit = "CX";
  expected.quantity = 10;
  expected.brand = "BIC";
  expected.status = "COTOU";
  expected.unitPrice = 1.5;
  expected.totalPrice = 15;
  expected.recordedOn = MakeDate(2026, 12, 18);
  EXPECT_EQ(caneta[0], expected);
  const std::vector<PastBid> acucar = SearchHistory(db, "acucar", 10);
  ASSERT_EQ(acucar.size(), 1u);
  EXPECT_EQ(acucar[0].municipality, "CONCEI\xC7\xC3O");
  EXPECT_EQ(acucar[0].status, "N\xC3O COTOU");

  // Priced again and exported again: the rows of each pregão exported take the earlier ones' place.
  SetTodayProvider([] { return MakeDate(2026, 12, 19); });
  price(0, 1.75, "COTOU");
  price(1, 3, "COTOU");
  ASSERT_TRUE(RunExport({Out("c1"), Out("c2"), Out("c3")}));
  EXPECT_EQ(HistorySize(db), 3u);
  const std::vector<PastBid> again = SearchHistory(db, "caneta", 10);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].unitPrice, 1.75);
  EXPECT_EQ(again[0].recordedOn, MakeDate(2026, 12, 19));
}

// A database that fails does not fail the export: the files are written, the notice given, and
// the failure said once after it.
TEST_F(Export, HistoryThatCannotBeWrittenIsSaidOnceAfterTheNotice) {
  TempDir data;
  session->windows.database = Database::Open(data.File("pregao")).database;
  // Another program took the history's tables away.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(data.File("pregao/pregao.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "DROP TABLE bid_words; DROP TABLE bid", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other);
  Import();
  Table& p = Menu().IBProposta;
  p.Edit();
  p.SetText(p.FieldIndex(PropostaField::STATUS), "COTOU");
  p.Post();
  ASSERT_TRUE(RunExport({Out("1.for"), Out("2.for"), Out("3.for")}));
  const Texts boxes = Desk().Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], "Preg\xE3o Transferido.");
  EXPECT_TRUE(
      boxes[1].starts_with("O hist\xF3rico de pre\xE7os n\xE3o foi gravado.\r"
                           "Erro no banco de dados "))
      << boxes[1];
  EXPECT_NE(boxes[1].find("no such table"), std::string::npos) << boxes[1];
  EXPECT_FALSE(ReadBytes(Out("2.for")).empty());
}

}  // namespace
}  // namespace pregao
