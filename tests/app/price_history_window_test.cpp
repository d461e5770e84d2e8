// The window "Histórico de Preços" driven headlessly: the list found as words are typed, the list
// saved as CSV and read back as a spreadsheet's, the history erased after a question, and the
// database saved to a copy and restored from it, every window going on with the one restored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/window_set.h"
#include "common/utf8.h"
#include "proposal/price_file.h"
#include "regional/regional.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"
#include "support/typing.h"
#include "tables/proposal_item.h"

namespace pregao {
namespace {

using Texts = std::vector<std::string>;

PastBid Bid(const char* pregao, const char* town, Date day, const char* item, const char* code,
            const char* description, const char* brand, double price) {
  PastBid b;
  b.pregao = pregao;
  b.municipality = town;
  b.pregaoDate = day;
  b.item = item;
  b.code = code;
  b.description = description;
  b.unit = "UN";
  b.quantity = 2;
  b.brand = brand;
  b.status = std::string(kStatusCotou);
  b.unitPrice = price;
  b.totalPrice = 2 * price;
  b.recordedOn = day;
  return b;
}

class HistoryWindow : public ::testing::Test {
 protected:
  HistoryWindow() {
    SetTodayProvider([] { return MakeDate(2026, 6, 15); });
    menu.Show();
  }
  ~HistoryWindow() override { SetTodayProvider(nullptr); }

  // The database of the data folder, with two pregões of bids.
  void OpenWithBids() {
    OpenKeptData(app, windows, data.File("pregao"));
    ASSERT_NE(windows.database, nullptr);
    RecordProposal(*windows.database,
                   {Bid("001/2026", "CONCEI\xC7\xC3O DO PAR\xC1", MakeDate(2026, 3, 10), "1",
                        "000123", "CAF\xC9 TORRADO 500 G", "PIL\xC3O", 12.5),
                    Bid("001/2026", "CONCEI\xC7\xC3O DO PAR\xC1", MakeDate(2026, 3, 10), "2",
                        "000124", "A\xC7\xDA\x43\x41R CRISTAL", "UNI\xC3O", 4.35)});
    RecordProposal(
        *windows.database,
        {Bid("002/2026", "BELO HORIZONTE", MakeDate(2026, 4, 1), "7", "123",
             "Caf\xE9 em p\xF3; \"extra forte\"\nembalagem a v\xE1\x63uo", "=1+1", 1234.56)});
  }
  // The company's data kept beside the bids.
  CompanyProfile KeepCompany() {
    CompanyProfile company;
    company.razaoSocial = "ACME";
    company.document = "11.222.333/0001-81";
    StoreCompanyProfile(*windows.database, company);
    return company;
  }
  void User(const std::function<void()>& input) { app.Run(input); }
  // The history window opened from the main window (Alt+H), the script run while it shows.
  void OpenHistory(const std::function<void(TFormHistorico&)>& script) {
    desk.modalScripts["TFormHistorico"] = [this, script](Form&) { script(*windows.FormHistorico); };
    User([&] { menu.UserAccessKey('H'); });
  }
  Texts ListColumn(TFormHistorico& w, int column) {
    Texts texts;
    for (std::size_t r = 0; r < w.Lances.RowCount(); ++r) {
      texts.push_back(w.Lances.CellText(r, column));
    }
    return texts;
  }
  // The question window answers "Sim" or "Não" in turn, and keeps the questions asked.
  void Answer(std::vector<bool> answers) {
    desk.modalScripts["TFormPergunta"] = [this, answers](Form&) mutable {
      TFormPergunta& q = *windows.FormPergunta;
      questions.push_back(q.Frase.caption);
      const bool yes = !answers.empty() && answers.front();
      if (!answers.empty()) answers.erase(answers.begin());
      (yes ? q.BtnSim : q.BtnNao).Click();
    };
  }

  TempDir data;
  ScriptedDesktop desk;
  Application app{desk};
  Windows windows;
  Tmenuprincipal& menu = [this]() -> Tmenuprincipal& {
    CreateWindows(app, windows);
    return *windows.menuprincipal;
  }();
  Texts questions;
};

TEST_F(HistoryWindow, TheButtonOfTheMainWindowWithoutADatabaseSaysSo) {
  EXPECT_EQ(menu.HistoricoBtn.AccessKey(), 'H');
  EXPECT_FALSE(menu.HistoricoBtn.tabStop);
  User([&] { menu.UserAccessKey('H'); });
  EXPECT_EQ(desk.Messages(), Texts{std::string(kKeptDataUnavailable)});
  EXPECT_EQ(windows.FormHistorico, nullptr);
}

TEST_F(HistoryWindow, BidsFoundAsWordsAreTypedNewestFirst) {
  OpenWithBids();
  bool shown = false;
  OpenHistory([&](TFormHistorico& w) {
    shown = true;
    EXPECT_EQ(w.ActiveControl(), &w.BuscaEdit);
    EXPECT_EQ(w.Lances.RowCount(), 0u);
    EXPECT_EQ(w.Quantos.caption,
              "3 lances no hist\xF3rico: digite palavras da descri\xE7\xE3o para encontr\xE1-los.");
    Type(w, "caf");  // a prefix, without its accent
    EXPECT_EQ(ListColumn(w, PastBidList::kPregao), (Texts{"002/2026", "001/2026"}));
    EXPECT_EQ(ListColumn(w, PastBidList::kDate), (Texts{"01/04/2026", "10/03/2026"}));
    EXPECT_EQ(ListColumn(w, PastBidList::kUnitPrice), (Texts{"1.234,56", "12,50"}));
    EXPECT_EQ(ListColumn(w, PastBidList::kMunicipality),
              (Texts{"BELO HORIZONTE", "CONCEI\xC7\xC3O DO PAR\xC1"}));
    EXPECT_EQ(w.Quantos.caption, "2 lances encontrados.");
    Type(w, " TORR");
    EXPECT_EQ(ListColumn(w, PastBidList::kBrand), Texts{"PIL\xC3O"});
    EXPECT_EQ(w.Quantos.caption, "1 lance encontrado.");
    Type(w, "x");
    EXPECT_EQ(w.Lances.RowCount(), 0u);
    EXPECT_EQ(w.Quantos.caption, "Nenhum lance encontrado.");
    // Enter moves on to the list; the list takes no typing; Esc closes the window.
    Type(w, "\b\r");
    EXPECT_EQ(w.ActiveControl(), &w.Lista);
    User([&] { w.Lista.UserChar('a'); });
    EXPECT_EQ(desk.Count(ScriptedDesktop::Kind::Beep), 1);
    Type(w, "\x1B");
    EXPECT_FALSE(w.Visible());
  });
  EXPECT_TRUE(shown);
  EXPECT_EQ(desk.Errors(), Texts{});
}

TEST_F(HistoryWindow, TheListSavedAsCsvReadsBackAsASpreadsheetWritesIt) {
  OpenWithBids();
  const std::string file = data.File("lista.csv");
  OpenHistory([&](TFormHistorico& w) {
    User([&] { w.SalvarCsvBtn.Click(); });  // an empty list is not saved
    Type(w, "caf");
    desk.dialogAnswers = {file};
    User([&] { w.UserAccessKey('C'); });
  });
  EXPECT_EQ(desk.Messages(),
            (Texts{"A lista est\xE1 vazia: digite palavras da descri\xE7\xE3o para encontrar os "
                   "lances.",
                   "Lista salva em " + file + " (2 lances)."}));
  // UTF-8 with its mark, ";" and CR LF; a cell with ";", a quote or a line break quoted; a text a
  // spreadsheet would take for a formula after a "'"; numbers and dates in the Brazilian form.
  EXPECT_EQ(ReadBytes(file),
            "\xEF\xBB\xBF"
            "Data;Munic\xC3\xADpio;N\xC2\xBA Preg\xC3\xA3o;Item;C\xC3\xB3\x64igo;"
            "Descri\xC3\xA7\xC3\xA3o;Unid.;Marca;Pre\xC3\xA7o Unit\xC3\xA1rio;Status;Resultado;"
            "Pre\xC3\xA7o Vencedor\r\n"
            "01/04/2026;BELO HORIZONTE;002/2026;7;123;\"Caf\xC3\xA9 em p\xC3\xB3; \"\"extra "
            "forte\"\"\nembalagem a v\xC3\xA1\x63uo\";UN;'=1+1;1.234,56;COTOU;;\r\n"
            "10/03/2026;CONCEI\xC3\x87\xC3\x83O DO PAR\xC3\x81;001/2026;1;000123;CAF\xC3\x89 "
            "TORRADO 500 G;UN;PIL\xC3\x83O;12,50;COTOU;;\r\n");
  // Read back as the price import reads a spreadsheet's CSV: every cell in its place.
  const PriceList list = ReadPriceFile(file);
  ASSERT_EQ(list.error, "");
  ASSERT_EQ(list.items.size(), 2u);
  EXPECT_EQ(list.items[0].line, 2u);
  EXPECT_EQ(list.items[0].pregao, "002/2026");
  EXPECT_EQ(list.items[0].item, "7");
  EXPECT_EQ(list.items[0].code, "123");
  EXPECT_EQ(list.items[0].brand, "'=1+1");
  EXPECT_EQ(list.items[0].unitPrice, 1234.56);
  EXPECT_EQ(list.items[0].status, "COTOU");
  EXPECT_EQ(list.items[1].line, 4u);  // the description took two lines
  EXPECT_EQ(list.items[1].code, "000123");
  EXPECT_EQ(list.items[1].brand, "PIL\xC3O");
  EXPECT_EQ(list.items[1].unitPrice, 12.5);
}

TEST_F(HistoryWindow, TheHistoryIsErasedAfterAQuestionAndTheCompanyStays) {
  OpenWithBids();
  const CompanyProfile company = KeepCompany();
  Answer({false, true});
  OpenHistory([&](TFormHistorico& w) {
    Type(w, "caf");
    User([&] { w.UserAccessKey('A'); });  // "Não"
    EXPECT_EQ(w.Lances.RowCount(), 2u);
    User([&] { w.UserAccessKey('A'); });  // "Sim"
    EXPECT_EQ(w.Lances.RowCount(), 0u);
    EXPECT_EQ(w.Quantos.caption, "Nenhum lance encontrado.");
    User([&] { w.UserAccessKey('A'); });  // nothing left to erase
  });
  EXPECT_EQ(questions,
            Texts(2,
                  "Apagar todo o hist\xF3rico de pre\xE7os (3 lances)?\rOs dados da empresa "
                  "continuam guardados."));
  EXPECT_EQ(HistorySize(*windows.database), 0u);
  EXPECT_EQ(ReadCompanyProfile(*windows.database), company);
  EXPECT_EQ(desk.Messages(), (Texts{"Hist\xF3rico de pre\xE7os apagado.",
                                    "O hist\xF3rico de pre\xE7os est\xE1 vazio."}));
}

TEST_F(HistoryWindow, ACopySavedIsRestoredInPlaceOfTheDatabaseAndEveryWindowUsesIt) {
  OpenWithBids();
  const CompanyProfile kept = KeepCompany();
  TempDir elsewhere;
  const std::string copy = elsewhere.File("pregao-copia-2026-06-15.db");
  const std::string notOurs = elsewhere.Write("outro.db", "not a database at all");
  OpenHistory([&](TFormHistorico& w) {
    // The name proposed carries today's date.
    desk.dialogAnswers = {copy};
    User([&] { w.UserAccessKey('S'); });
    EXPECT_EQ(w.SaveCopia.fileName, copy);
  });
  for (const ScriptedDesktop::Event& e : desk.events) {
    if (e.kind == ScriptedDesktop::Kind::SaveDialog) {
      EXPECT_EQ(e.caption, "pregao-copia-2026-06-15.db");
    }
  }
  EXPECT_EQ(desk.Count(ScriptedDesktop::Kind::SaveDialog), 1);
  EXPECT_FALSE(ReadBytes(copy).empty());

  // What changes after the copy is lost when it is restored.
  CompanyProfile changed = kept;
  changed.razaoSocial = "OUTRA";
  StoreCompanyProfile(*windows.database, changed);
  EraseHistory(*windows.database);
  const Database* before = windows.database.get();
  desk.events.clear();
  Answer({false, true});
  OpenHistory([&](TFormHistorico& w) {
    desk.dialogAnswers = {notOurs, copy, copy};
    User([&] { w.UserAccessKey('R'); });  // refused: not a copy of ours
    User([&] { w.UserAccessKey('R'); });  // "Não"
    EXPECT_EQ(windows.database.get(), before);
    User([&] { w.UserAccessKey('R'); });  // "Sim"
    Type(w, "caf");
    EXPECT_EQ(w.Lances.RowCount(), 2u);  // the list is the copy's
  });
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_NE(questions[0].find("ser\xE1 substitu\xED\x64o"), std::string::npos);
  const Texts said = desk.Messages();
  ASSERT_EQ(said.size(), 2u);
  EXPECT_EQ(said[0], CopyRefusal(notOurs));
  EXPECT_EQ(said[1].rfind("C\xF3pia restaurada", 0), 0u) << said[1];
  EXPECT_NE(said[1].find("O banco de dados anterior foi guardado como "), std::string::npos);
  ASSERT_NE(windows.database, nullptr);
  EXPECT_EQ(HistorySize(*windows.database), 3u);
  EXPECT_EQ(ReadCompanyProfile(*windows.database), kept);

  // Minha Empresa reads the database restored.
  TFormMinhaEmpresa& company = CompanyWindow(app, windows);
  std::string razao;
  desk.modalScripts["TFormMinhaEmpresa"] = [&](Form&) { razao = company.EdRazao.Text(); };
  User([&] { menu.UserAccessKey('E'); });
  EXPECT_EQ(razao, "ACME");
  EXPECT_EQ(desk.Errors(), Texts{});
}

}  // namespace
}  // namespace pregao
