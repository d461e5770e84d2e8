// The proposal in PDF through the main window's button, driven headlessly: the window of the
// conditions, the save dialog, the file, and the return files named on the paper.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/window_set.h"
#include "regional/regional.h"
#include "support/paths.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"

namespace pregao {
namespace {

using Answer = ScriptedDesktop::DialogAnswer;

const char* const kPregoes =
    "012/2008|01/03/2008|CIDADE|46.643.466/0001-06\r\n"
    "013/2008|01/04/2008|VILA|12.345.678/0001-95\r\n";
const char* const kPropostas =
    "012/2008|1|000123|CANETA|BIC|10,00|CX\n"
    "012/2008|2|000124|PAPEL A4|CHAMEX|2,5|PCT\n";

// A desktop that "draws" a document as the texts of its pages, and digests bytes by counting
// them.
class PrintingDesktop : public ScriptedDesktop {
 public:
  std::string PdfOf(const Document& document) override {
    std::string out = "%PDF-test\n";
    for (const DocumentPage& page : document.pages) {
      for (const PlacedText& t : page.texts) out += t.text + "\n";
      out += "\f";
    }
    return out;
  }
  class Counter : public Sha256 {
   public:
    void Add(std::string_view bytes) override { count_ += bytes.size(); }
    std::string Hex() override { return "digest of " + std::to_string(count_) + " bytes"; }

   private:
    std::size_t count_ = 0;
  };
  std::unique_ptr<Sha256> NewSha256() override { return std::make_unique<Counter>(); }
};

std::string Read(const std::string& path) {
  std::ifstream in(PathOf(path), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ProposalPdf : public ::testing::Test {
 protected:
  ProposalPdf() : app(desk) {
    SetTodayProvider([] { return MakeDate(2026, 12, 17); });
    CreateWindows(app, windows);
    windows.menuprincipal->Show();
  }
  ~ProposalPdf() override { SetTodayProvider(nullptr); }

  Tmenuprincipal& Menu() { return *windows.menuprincipal; }
  void Import(const char* propostas = kPropostas) {
    desk.dialogAnswers = {dir.Write("pregao.for", kPregoes), dir.Write("proposta.for", propostas)};
    ASSERT_TRUE(app.Run([&] { Menu().Button1Click(); }));
    Menu().ShowExportButton();
    desk.events.clear();
  }
  // The window answered by script (its boxes as it opens them, then whatever the script does).
  void Answer(std::function<void(TFormDadosProposta&)> script) {
    desk.modalScripts["TFormDadosProposta"] = [this, script](Form& f) {
      auto& w = static_cast<TFormDadosProposta&>(f);
      shownPlace = w.EdLocal.Text();
      shownDate = w.EdData.Text();
      shownValidity = w.EdValidade.Text();
      script(w);
    };
  }
  bool Press() {
    return app.Run([&] { Menu().PropostaPdfBtn.Click(); });
  }
  void ClickOk(TFormDadosProposta& w) {
    app.Run([&] { w.OkBtn.Click(); });
  }

  PrintingDesktop desk;
  Application app;
  Windows windows;
  TempDir dir;
  std::string shownPlace, shownDate, shownValidity;
};

TEST_F(ProposalPdf, AnsweredAndSaved) {
  Import();
  Answer([this](TFormDadosProposta& w) {
    w.EdLocal.SetText("Curitiba/PR");
    ClickOk(w);
  });
  const std::string path = dir.File("proposta.pdf");
  desk.dialogAnswers = {path};
  ASSERT_TRUE(Press());
  EXPECT_EQ(shownDate, "17/12/2026");
  EXPECT_EQ(shownValidity, "60");
  // Named after the first row of IBpregao, the pregão file's last line, which has no items.
  ASSERT_FALSE(desk.events.empty());
  std::vector<std::string> presets;
  for (const auto& e : desk.events) {
    if (e.kind == ScriptedDesktop::Kind::SaveDialog) presets.push_back(e.caption);
  }
  EXPECT_EQ(presets, std::vector<std::string>{"Proposta_013_2008.pdf"});
  const std::string pdf = Read(path);
  EXPECT_TRUE(pdf.starts_with("%PDF-"));
  EXPECT_NE(pdf.find("Curitiba/PR, 17 de dezembro de 2026\n"), std::string::npos);
  EXPECT_NE(pdf.find("Item 1: sem status.\n"), std::string::npos);
  EXPECT_EQ(pdf.find("VILA"), std::string::npos);  // 013/2008 has no items
  EXPECT_TRUE(desk.Errors().empty());
}

TEST_F(ProposalPdf, GivingUpWritesNothingAndFailuresAreShown) {
  // Before any import (the workflow's windows closed all the same): the closed table's error, and
  // no window.
  Menu().ShowExportButton();
  ASSERT_FALSE(Press());
  EXPECT_EQ(desk.Errors(), std::vector<std::string>{
                               "IBpregao: Cannot perform this operation on a closed dataset"});
  EXPECT_EQ(desk.Count(ScriptedDesktop::Kind::Modal), 0);

  Import();
  const std::string path = dir.File("proposta.pdf");
  // Cancelled in the window: no dialog.
  Answer([](TFormDadosProposta& w) { w.CancelaBtn.Click(); });
  ASSERT_TRUE(Press());
  EXPECT_EQ(desk.Count(ScriptedDesktop::Kind::SaveDialog), 0);
  // A date that does not exist: its conversion error, the focus on the box and the window open;
  // mended, the proposal goes on. The dialog cancelled: nothing written.
  desk.events.clear();
  Answer([this](TFormDadosProposta& w) {
    w.EdData.SetText("31/02/2026");
    ClickOk(w);
    EXPECT_TRUE(w.Visible());
    EXPECT_EQ(w.ActiveControl(), &w.EdData);
    w.EdData.SetText("");  // dated by hand
    w.EdValidade.SetText("sessenta");
    ClickOk(w);
    EXPECT_EQ(w.ActiveControl(), &w.EdValidade);
    w.EdValidade.SetText("");
    ClickOk(w);
    EXPECT_FALSE(w.Visible());
  });
  desk.dialogAnswers = {std::nullopt};
  ASSERT_TRUE(Press());
  EXPECT_EQ(desk.Errors(), (std::vector<std::string>{"'31/02/2026' is not a valid date",
                                                     "'sessenta' is not a valid integer value"}));
  EXPECT_EQ(desk.Count(ScriptedDesktop::Kind::SaveDialog), 1);
  EXPECT_FALSE(std::filesystem::exists(PathOf(path)));
  // A name the program cannot spell.
  desk.events.clear();
  Answer([this](TFormDadosProposta& w) { ClickOk(w); });
  desk.dialogAnswers = {Answer::Unspellable("/tmp/\xE6\x97\xA5.pdf")};
  ASSERT_FALSE(Press());
  EXPECT_EQ(desk.Errors(), std::vector<std::string>{"Invalid filename"});
}

TEST_F(ProposalPdf, NoItemsOfAnyPregao) {
  Import("999/2008|1|000123|CANETA|BIC|10,00|CX\n");
  Answer([this](TFormDadosProposta& w) { ClickOk(w); });
  ASSERT_TRUE(Press());
  EXPECT_EQ(desk.Messages(), std::vector<std::string>{"Nenhum item na proposta."});
  EXPECT_EQ(desk.Count(ScriptedDesktop::Kind::SaveDialog), 0);
}

// The return files of this run's export go on the paper while the tables stay as they were.
TEST_F(ProposalPdf, NamesTheReturnFilesOfThisRun) {
  Import();
  desk.dialogAnswers = {dir.File("1.for"), dir.File("2.for"), dir.File("3.for")};
  ASSERT_TRUE(app.Run([&] { Menu().JvXPButton1Click(); }));
  Answer([this](TFormDadosProposta& w) { ClickOk(w); });
  desk.dialogAnswers = {dir.File("a.pdf")};
  ASSERT_TRUE(Press());
  const std::string pdf = Read(dir.File("a.pdf"));
  EXPECT_NE(
      pdf.find("1.for\ndigest of " + std::to_string(Read(dir.File("1.for")).size()) + " bytes\n"),
      std::string::npos)
      << pdf;
  EXPECT_NE(pdf.find("3.for\n"), std::string::npos);

  Table& items = windows.session.IBProposta;
  items.Edit();
  items.SetText(items.FieldIndex("MARCA"), "FABER");
  items.Post();
  desk.dialogAnswers = {dir.File("b.pdf")};
  ASSERT_TRUE(Press());
  EXPECT_EQ(Read(dir.File("b.pdf")).find("1.for"), std::string::npos);
}

}  // namespace
}  // namespace pregao
