// The export through the main window's button, driven headlessly through a scripted desktop.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/window_set.h"
#include "support/folders.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"
#include "tables/definitions.h"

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

}  // namespace
}  // namespace pregao
