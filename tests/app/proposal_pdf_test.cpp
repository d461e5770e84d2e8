// The proposal in PDF through the main window's button, driven headlessly: the window of the
// conditions, the save dialog, the file, and the return files named on the paper.
#include "app/proposal_pdf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/window_set.h"
#include "common/sha256.h"
#include "regional/regional.h"
#include "support/paths.h"
#include "support/printing_desktop.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"

namespace pregao {
namespace {

using Answer = ScriptedDesktop::DialogAnswer;

const std::string kOutOfDate =
    "Arquivos de retorno n\xE3o conferem com esta proposta: gere-os de novo.\n";

const char* const kPregoes =
    "012/2008|01/03/2008|CIDADE|46.643.466/0001-06\r\n"
    "013/2008|01/04/2008|VILA|12.345.678/0001-95\r\n";
const char* const kPropostas =
    "012/2008|1|000123|CANETA|BIC|10,00|CX\n"
    "012/2008|2|000124|PAPEL A4|CHAMEX|2,5|PCT\n";

std::string Read(const std::string& path) {
  std::ifstream in(PathOf(path), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ProposalPdf : public ::testing::Test {
 protected:
  ProposalPdf() : app(desk) {
    app.SetPrinter(desk);
    SetTodayProvider([] { return MakeDate(2026, 12, 17); });
    CreateWindows(app, windows);
    windows.menuprincipal->Show();
  }
  ~ProposalPdf() override { SetTodayProvider(nullptr); }

  Tmenuprincipal& Menu() { return *windows.menuprincipal; }
  void Import(const char* propostas = kPropostas) {
    desk.dialogAnswers = {dir.Write("pregao.for", kPregoes), dir.Write("proposta.for", propostas)};
    ASSERT_TRUE(app.Run([&] { Menu().ImportarBtnClick(); }));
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
  std::vector<std::string> SavePresets() const {
    std::vector<std::string> presets;
    for (const auto& e : desk.events) {
      if (e.kind == ScriptedDesktop::Kind::SaveDialog) presets.push_back(e.caption);
    }
    return presets;
  }
  // Gives the items of the proposal file this status, as the proposal window would.
  void SetStatus(const std::string& status) {
    Table& items = windows.session.IBProposta;
    for (std::size_t r = 0; r < items.RowCount(); ++r) {
      items.MoveTo(r);
      items.Edit();
      items.SetText(items.FieldIndex("STATUS"), status);
      items.Post();
    }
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
    EXPECT_FALSE(w.CkNaoCotados.checked);
    w.CkNaoCotados.Click();  // no item of the file is quoted yet
    ClickOk(w);
  });
  const std::string path = dir.File("proposta.pdf");
  desk.dialogAnswers = {path};
  ASSERT_TRUE(Press());
  EXPECT_EQ(shownDate, "17/12/2026");
  EXPECT_EQ(shownValidity, "60");
  // Named after the pregão the document holds, not the current row of IBpregao (the pregão file's
  // last line, which has no items).
  EXPECT_EQ(SavePresets(), std::vector<std::string>{"Proposta_012_2008.pdf"});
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
  SetStatus("COTOU");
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
  Answer([this](TFormDadosProposta& w) {
    w.CkNaoCotados.checked = true;
    ClickOk(w);
  });
  ASSERT_TRUE(Press());
  EXPECT_EQ(desk.Messages(), std::vector<std::string>{"Nenhum item na proposta."});
  EXPECT_EQ(desk.Count(ScriptedDesktop::Kind::SaveDialog), 0);
}

// No item quoted and the option off: the message says so and no file is asked for; ticked, the
// option is remembered for the next time.
TEST_F(ProposalPdf, NoQuotedItemIsSaid) {
  Import();
  Answer([this](TFormDadosProposta& w) { ClickOk(w); });
  ASSERT_TRUE(Press());
  EXPECT_EQ(desk.Messages(), std::vector<std::string>{kNoQuotedItem});
  EXPECT_EQ(desk.Count(ScriptedDesktop::Kind::SaveDialog), 0);

  desk.events.clear();
  Answer([this](TFormDadosProposta& w) {
    w.CkNaoCotados.Click();
    ClickOk(w);
  });
  desk.dialogAnswers = {std::nullopt};
  ASSERT_TRUE(Press());
  EXPECT_EQ(desk.Count(ScriptedDesktop::Kind::SaveDialog), 1);
  bool shownTicked = false;
  Answer([&](TFormDadosProposta& w) {
    shownTicked = w.CkNaoCotados.checked;
    w.CancelaBtn.Click();
  });
  ASSERT_TRUE(Press());
  EXPECT_TRUE(shownTicked);
}

// The check box from the keyboard: Enter moves on to it from the last box and from it to OK, the
// space bar turns it over, Alt+I gives it the focus and turns it over.
TEST_F(ProposalPdf, TheCheckBoxFromTheKeyboard) {
  Import();
  std::vector<std::pair<const Control*, bool>> seen;
  Answer([&](TFormDadosProposta& w) {
    app.Run([&] {
      w.EdConta.SetFocus();
      w.UserKeyPress(13);
      seen.emplace_back(w.ActiveControl(), w.CkNaoCotados.checked);
      w.UserKeyPress(' ');
      seen.emplace_back(w.ActiveControl(), w.CkNaoCotados.checked);
      w.UserKeyPress(13);
      seen.emplace_back(w.ActiveControl(), w.CkNaoCotados.checked);
      w.UserAccessKey('i');
      seen.emplace_back(w.ActiveControl(), w.CkNaoCotados.checked);
    });
    w.CancelaBtn.Click();
  });
  ASSERT_TRUE(Press());
  TFormDadosProposta& w = ProposalDataWindow(app, windows);
  const std::vector<std::pair<const Control*, bool>> expected = {{&w.CkNaoCotados, false},
                                                                 {&w.CkNaoCotados, true},
                                                                 {&w.OkBtn, true},
                                                                 {&w.CkNaoCotados, false}};
  EXPECT_EQ(seen, expected);
}

// With several pregões in the document, the file is named after the current one, as the return
// files are; with one, after that one wherever the cursor stands.
TEST_F(ProposalPdf, NamedAfterThePregaoItHolds) {
  Import(
      "012/2008|1|000123|CANETA|BIC|10,00|CX\n"
      "013/2008|1|000124|PAPEL|CHAMEX|2,5|PCT\n");
  SetStatus("COTOU");
  Table& pregoes = windows.session.IBpregao;
  for (const std::size_t row : {0u, 1u}) {
    pregoes.MoveTo(row);
    const std::string current(pregoes.StringAt(row, pregoes.FieldIndex("NUM_PREGAO")));
    desk.events.clear();
    Answer([this](TFormDadosProposta& w) { ClickOk(w); });
    desk.dialogAnswers = {std::nullopt};
    ASSERT_TRUE(Press());
    EXPECT_EQ(SavePresets(),
              std::vector<std::string>{"Proposta_" + current.substr(0, 3) + "_2008.pdf"});
  }
  // Only 013/2008 quoted: named after it with the cursor on 012/2008.
  Table& items = windows.session.IBProposta;
  for (std::size_t r = 0; r < items.RowCount(); ++r) {
    if (items.StringAt(r, items.FieldIndex("NUM_PREGAO")) != "012/2008") continue;
    items.MoveTo(r);
    items.Edit();
    items.SetText(items.FieldIndex("STATUS"), "N\xC3O COTOU");
    items.Post();
  }
  pregoes.Locate("NUM_PREGAO", "012/2008");
  desk.events.clear();
  Answer([this](TFormDadosProposta& w) { ClickOk(w); });
  desk.dialogAnswers = {std::nullopt};
  ASSERT_TRUE(Press());
  EXPECT_EQ(SavePresets(), std::vector<std::string>{"Proposta_013_2008.pdf"});
}

// The return files of this run's export go on the paper while the tables stay as they were.
TEST_F(ProposalPdf, NamesTheReturnFilesOfThisRun) {
  Import();
  SetStatus("COTOU");
  desk.dialogAnswers = {dir.File("1.for"), dir.File("2.for"), dir.File("3.for")};
  ASSERT_TRUE(app.Run([&] { Menu().CopiarArquivosBtnClick(); }));
  Answer([this](TFormDadosProposta& w) { ClickOk(w); });
  desk.dialogAnswers = {dir.File("a.pdf")};
  ASSERT_TRUE(Press());
  const std::string pdf = Read(dir.File("a.pdf"));
  Sha256Digest digest;
  digest.Add(Read(dir.File("1.for")));
  EXPECT_NE(pdf.find("1.for\n" + digest.FinishHex() + "\n"), std::string::npos) << pdf;
  EXPECT_NE(pdf.find("3.for\n"), std::string::npos);

  Table& items = windows.session.IBProposta;
  items.Edit();
  items.SetText(items.FieldIndex("MARCA"), "FABER");
  items.Post();
  desk.dialogAnswers = {dir.File("b.pdf")};
  ASSERT_TRUE(Press());
  const std::string changed = Read(dir.File("b.pdf"));
  EXPECT_EQ(changed.find("1.for"), std::string::npos);
  EXPECT_NE(changed.find(kOutOfDate), std::string::npos);
}

// A row still being edited after the export (typed in the proposal window, then the window left
// with the table editing): the paper prints the row as edited, so the digests of the files, which
// hold it as stored, are not printed, and the paper says why.
TEST_F(ProposalPdf, ARowInEditIsNotWhatTheFilesHold) {
  Import();
  SetStatus("COTOU");
  desk.dialogAnswers = {dir.File("1.for"), dir.File("2.for"), dir.File("3.for")};
  ASSERT_TRUE(app.Run([&] { Menu().CopiarArquivosBtnClick(); }));
  Table& items = windows.session.IBProposta;
  items.First();
  items.Edit();
  items.SetText(items.FieldIndex("MARCA"), "FABER");
  Answer([this](TFormDadosProposta& w) { ClickOk(w); });
  desk.dialogAnswers = {dir.File("a.pdf")};
  ASSERT_TRUE(Press());
  std::string pdf = Read(dir.File("a.pdf"));
  EXPECT_NE(pdf.find("FABER\n"), std::string::npos);
  EXPECT_EQ(pdf.find("SHA-256"), std::string::npos) << pdf;
  EXPECT_NE(pdf.find(kOutOfDate), std::string::npos);

  // Given up, the row is as the files hold it again: the digests come back.
  items.Cancel();
  desk.dialogAnswers = {dir.File("b.pdf")};
  ASSERT_TRUE(Press());
  pdf = Read(dir.File("b.pdf"));
  EXPECT_NE(pdf.find("SHA-256"), std::string::npos);
  EXPECT_EQ(pdf.find(kOutOfDate), std::string::npos);
  // Items left off the paper: one line says the files hold them all.
  items.First();
  items.Edit();
  items.SetText(items.FieldIndex("STATUS"), "N\xC3O COTOU");
  items.Post();
  desk.dialogAnswers = {dir.File("1.for"), dir.File("2.for"), dir.File("3.for")};
  ASSERT_TRUE(app.Run([&] { Menu().CopiarArquivosBtnClick(); }));
  desk.dialogAnswers = {dir.File("c.pdf")};
  ASSERT_TRUE(Press());
  pdf = Read(dir.File("c.pdf"));
  EXPECT_NE(pdf.find("SHA-256"), std::string::npos);
  EXPECT_NE(pdf.find("Os arquivos de retorno cont\xEAm todos os itens do preg\xE3o.\n"),
            std::string::npos);
}

}  // namespace
}  // namespace pregao
