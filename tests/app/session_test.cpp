// The session's rules (lances checked, the empate ficto's margin, the item's situation), the book
// kept in the database, and the window "Sessão do Pregão" driven from the keyboard, headless: the
// readjusted proposal it makes, and the return files it leaves as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/session_window.h"
#include "app/window_set.h"
#include "regional/regional.h"
#include "support/paths.h"
#include "support/printing_desktop.h"
#include "support/proposal_rows.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"

namespace pregao {
namespace {

Decimal D(const char* text) {
  return Decimal::FromChars(text);
}

platform::LocalTime At(unsigned hour, unsigned minute, unsigned second = 0) {
  return {{2026, 12, 18}, hour, minute, second};
}

// An item in dispute: proposal at 10,00, floor 9,00, the others' best offer 9,50.
SessionItem Item() {
  SessionItem item;
  item.key = {"012/2008", "CIDADE", "1", "C1"};
  item.description = "CANETA";
  item.quantity = D("10");
  item.proposalPrice = D("10");
  item.bids.floor = D("9");
  item.bids.bestOffer = D("9.5");
  return item;
}

TEST(SessionRules, LancesAreRefusedAskedAboutOrAccepted) {
  const auto withLance = [](const char* last) {
    SessionItem item = Item();
    item.bids.lances.push_back({D(last), At(10, 30)});
    return item;
  };
  SessionItem noBest = Item();
  noBest.bids.bestOffer.reset();
  SessionItem noFloor = Item();
  noFloor.bids.floor.reset();
  SessionItem won = Item();
  won.bids.result = SessionResult::Arrematado;
  const struct {
    const char* name;
    SessionItem item;
    const char* lance;
    LanceVerdict verdict;
    const char* message;
  } cases[] = {
      {"equal to the best offer", Item(), "9.5", LanceVerdict::Refused,
       "O lance de R$ 9,50 n\xE3o \xE9 menor que a melhor oferta, R$ 9,50: n\xE3o foi "
       "registrado."},
      {"above the best offer", Item(), "9.6", LanceVerdict::Refused,
       "O lance de R$ 9,60 n\xE3o \xE9 menor que a melhor oferta, R$ 9,50: n\xE3o foi "
       "registrado."},
      {"a tenth of a centavo below", Item(), "9.499", LanceVerdict::Accepted, ""},
      {"at the floor", Item(), "9", LanceVerdict::Accepted, ""},
      {"below the floor", Item(), "8.99", LanceVerdict::AskFirst,
       "O lance de R$ 8,99 est\xE1 R$ 0,01 abaixo do seu piso, R$ 9,00. Registrar o lance?"},
      {"no floor", noFloor, "1", LanceVerdict::Accepted, ""},
      {"not below the own last lance", withLance("9.4"), "9.4", LanceVerdict::Refused,
       "O lance de R$ 9,40 n\xE3o \xE9 menor que o seu \xFAltimo lance, R$ 9,40: n\xE3o foi "
       "registrado."},
      {"below the own last lance", withLance("9.4"), "9.39", LanceVerdict::Accepted, ""},
      {"no best offer: the proposal", noBest, "10", LanceVerdict::Refused,
       "O lance de R$ 10,00 n\xE3o \xE9 menor que o pre\xE7o da sua proposta, R$ 10,00: n\xE3o "
       "foi registrado."},
      {"zero", noFloor, "0", LanceVerdict::Refused,
       "O lance de R$ 0,00 n\xE3o \xE9 maior que zero: n\xE3o foi registrado."},
      {"an item decided", won, "9", LanceVerdict::Refused,
       "O item 1 est\xE1 arrematado: o lance n\xE3o foi registrado."},
  };
  for (const auto& c : cases) {
    const LanceCheck check = CheckLance(c.item, D(c.lance));
    EXPECT_EQ(check.verdict, c.verdict) << c.name;
    EXPECT_EQ(check.message, c.message) << c.name;
  }
}

// Covered when the ME's offer is equal to the larger company's best or at most the margin above
// it, the margin itself included, in exact decimals (0,1995 against 0,19 x 1,05 is a tie, which
// doubles put a hair above).
TEST(SessionRules, EmpateFictoWithinTheMarginExactly) {
  const struct {
    const char* best;
    const char* own;  // the last lance
    bool micro;
    bool larger;
    const char* margin;
    bool mayCover;
  } cases[] = {
      {"100", "105", true, true, "5", true},         // exactly 5%
      {"100", "105.01", true, true, "5", false},     // a centavo beyond
      {"100", "104.99", true, true, "5", true},      //
      {"100", "100", true, true, "5", true},         // equal offers
      {"100", "99.99", true, true, "5", false},      // already the best
      {"0.19", "0.1995", true, true, "5", true},     // a tie that doubles miss
      {"33.33", "34.9965", true, true, "5", true},   //
      {"33.33", "34.9966", true, true, "5", false},  //
      {"100", "103", true, true, "3", true},         // the edital's own margin
      {"100", "103.01", true, true, "3", false},     //
      {"100", "102", false, true, "5", false},       // not an ME or EPP
      {"100", "102", true, false, "5", false},       // the best offer is an ME's too
  };
  for (const auto& c : cases) {
    SessionItem item = Item();
    item.bids.floor.reset();
    item.bids.bestOffer = D(c.best);
    item.bids.bestFromLarger = c.larger;
    item.bids.lances = {{D(c.own), At(10, 30)}};
    SessionSettings settings;
    settings.marginPercent = D(c.margin);
    EXPECT_EQ(MayCover(item, c.micro, settings), c.mayCover)
        << c.own << " against " << c.best << " within " << c.margin << "%";
  }
  EXPECT_GT(0.1995 * 100, 0.19 * 105);  // what doubles would have made of the tie
}

TEST(SessionRules, TheSituationIsSaidInFigures) {
  SessionItem item = Item();
  item.bids.bestOffer = D("12.5");
  item.bids.bestFromLarger = true;
  item.bids.bestAt = At(10, 37, 30);
  item.bids.floor = D("12");
  item.bids.lances = {{D("12.9"), At(10, 36)}};
  SessionSettings settings;
  EXPECT_EQ(ItemSituation(item, false, settings),
            "Item 1: Seu \xFAltimo lance est\xE1 3,2% (R$ 0,40) acima da melhor oferta. A melhor "
            "oferta est\xE1 R$ 0,50 acima do seu piso.");
  EXPECT_EQ(ItemSituation(item, true, settings),
            "Item 1: Seu \xFAltimo lance est\xE1 3,2% (R$ 0,40) acima da melhor oferta. A melhor "
            "oferta est\xE1 R$ 0,50 acima do seu piso.\rEmpate ficto: como ME/EPP, pode cobrir a "
            "oferta da empresa maior at\xE9 10:42.");
  item.bids.lances.clear();
  item.proposalPrice = D("15");
  item.bids.floor = D("12.6");
  EXPECT_EQ(ItemSituation(item, false, settings),
            "Item 1: Sua proposta est\xE1 20,0% (R$ 2,50) acima da melhor oferta. A melhor oferta "
            "est\xE1 R$ 0,10 abaixo do seu piso.");
  item.bids.lances = {{D("12.25"), At(10, 38)}};
  EXPECT_TRUE(ItemSituation(item, false, settings)
                  .starts_with("Item 1: Seu \xFAltimo lance est\xE1 2,0% (R$ 0,25) abaixo da "
                               "melhor oferta."));
  item.bids.bestOffer.reset();
  EXPECT_EQ(ItemSituation(item, false, settings), "Item 1: digite a melhor oferta anunciada.");
  item.bids.result = SessionResult::Arrematado;
  item.bids.finalPrice = D("12.25");
  EXPECT_EQ(ItemSituation(item, false, settings), "Item 1: arrematado, pre\xE7o final R$ 12,25.");
  // The deadline past midnight: the next day.
  item.bids.bestAt = platform::LocalTime{{2026, 12, 31}, 23, 58, 10};
  const auto until = CoverDeadline(item, settings);
  ASSERT_TRUE(until.has_value());
  EXPECT_EQ(until->day.year, 2027);
  EXPECT_EQ(until->day.month, 1u);
  EXPECT_EQ(ClockText(*until), "00:03");
}

const char* const kPregoes = "012/2008|01/03/2008|CIDADE|46.643.466/0001-06\r\n";
const char* const kPropostas =
    "012/2008|1|000123|CANETA AZUL||10,00|CX\n"
    "012/2008|2|000124|PAPEL A4||3|PCT\n"
    "012/2008|3|000125|GRAMPEADOR||7|UN\n";

class Sessao : public ::testing::Test {
 protected:
  Sessao() : app(desk) {
    app.SetPrinter(desk);
    SetTodayProvider([] { return MakeDate(2026, 12, 18); });
    CreateWindows(app, windows);
    windows.menuprincipal->Show();
    windows.database = Database::Open(dir.File("dados")).database;
    desk.dialogAnswers = {dir.Write("pregao.for", kPregoes), dir.Write("proposta.for", kPropostas)};
    EXPECT_TRUE(app.Run([&] { Menu().ImportarBtnClick(); }));
    // Priced as the proposal window leaves it: every item quoted.
    Table& items = windows.session.IBProposta;
    for (std::size_t r = 0; r < items.RowCount(); ++r) {
      items.MoveTo(r);
      items.Edit();
      const double quantity = items.NumberAt(r, items.FieldIndex("QTD"));
      items.SetText(items.FieldIndex("MARCA"), "BIC");
      items.SetNumber(items.FieldIndex("PR_UNITA"), 2.5);
      items.SetNumber(items.FieldIndex("PR_TOTAL"), 2.5 * quantity);
      items.SetText(items.FieldIndex("STATUS"), "COTOU");
      items.Post();
    }
    Menu().NumeroPregaoEdit.SetText("012/2008");
    desk.events.clear();
  }
  ~Sessao() override { SetTodayProvider(nullptr); }

  Tmenuprincipal& Menu() { return *windows.menuprincipal; }
  TFormSessaoPregao& Window() {
    TFormSessaoPregao& w = SessionWindow(app, windows);
    w.clock = [this] { return now; };
    return w;
  }
  // Opens the window with the main window's button and runs the script in it.
  bool Run(std::function<void(TFormSessaoPregao&)> script) {
    Window();
    desk.modalScripts["TFormSessaoPregao"] = [script](Form& f) {
      script(static_cast<TFormSessaoPregao&>(f));
    };
    return app.Run([&] { Menu().SessaoBtn.Click(); });
  }
  // Typed into the window's focus, each character as a key; "\r" is Enter on the sheet.
  void Type(TFormSessaoPregao& w, std::string_view keys) {
    for (const char c : keys) {
      app.Run([&] {
        if (c == '\r') {
          w.Planilha.UserKey(SheetKey::Enter);
        } else {
          w.Planilha.UserChar(c);
        }
      });
    }
  }
  std::string Export(const std::string& folder) {
    std::filesystem::create_directories(PathOf(dir.File(folder)));
    const std::string a = dir.File(folder + "/1.for");
    const std::string b = dir.File(folder + "/2.for");
    const std::string c = dir.File(folder + "/3.for");
    desk.dialogAnswers = {a, b, c};
    EXPECT_TRUE(app.Run([&] { Menu().CopiarArquivosBtnClick(); }));
    return ReadBytes(a) + ReadBytes(b) + ReadBytes(c);
  }

  PrintingDesktop desk;
  Application app;
  TempDir dir;
  Windows windows;
  platform::LocalTime now = At(10, 30);
};

TEST_F(Sessao, ASessionFromTheKeyboardIsKeptAndMakesTheReadjustedProposal) {
  const std::string before = Export("antes");
  desk.settings["proposta/local"] = "Curitiba/PR";
  desk.settings["proposta/entrega"] = "10 dias";
  std::vector<std::string> questions;
  ASSERT_TRUE(Run([&](TFormSessaoPregao& w) {
    w.ask = [&](const std::string& q) {
      questions.push_back(q);
      return questions.size() > 1;  // the first one refused, the second confirmed
    };
    EXPECT_EQ(w.ActiveControl(), &w.Planilha);
    EXPECT_EQ(w.Planilha.Row(), 0u);
    EXPECT_EQ(w.Planilha.Column(), SessionSheet::kBest);
    EXPECT_EQ(w.Titulo.caption, "Preg\xE3o n\xBA 012/2008 \x96 CIDADE");
    EXPECT_EQ(w.Itens.CellText(0, SessionSheet::kItem), "1");
    EXPECT_EQ(w.Itens.CellText(0, SessionSheet::kDescription), "CANETA AZUL");
    EXPECT_EQ(w.Itens.CellText(0, SessionSheet::kProposal), "2,50");
    // Item 1: the floor first, then the best offer, a lance refused, one recorded.
    w.Planilha.SetCell(0, SessionSheet::kFloor);
    Type(w, "2,20\r");
    EXPECT_EQ(w.Planilha.Row(), 1u);  // the floors are typed down the column
    w.Planilha.SetCell(0, SessionSheet::kBest);
    now = At(10, 31, 5);
    Type(w, "2,40\r");
    EXPECT_EQ(w.Planilha.Column(), SessionSheet::kLance);
    Type(w, "2,40\r");  // not lower: refused, the edit stays
    EXPECT_EQ(desk.Messages().back(),
              "O lance de R$ 2,40 n\xE3o \xE9 menor que a melhor oferta, R$ 2,40: n\xE3o foi "
              "registrado.");
    EXPECT_TRUE(w.Planilha.Editing());
    w.Planilha.CancelEdit();
    now = At(10, 32, 10);
    Type(w, "2,35\r");
    EXPECT_EQ(w.Planilha.Column(), SessionSheet::kBest);  // the others answer next
    EXPECT_EQ(w.Itens.CellText(0, SessionSheet::kLance), "2,35 \xE0s 10:32");
    EXPECT_EQ(w.Itens.CellText(0, SessionSheet::kDistance), "-0,05 (2,1%)");
    Type(w, "2,30\r");
    Type(w, "2,10\r");  // below the floor: asked, refused, the edit stays
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_TRUE(w.Planilha.Editing());
    w.Planilha.UserKey(SheetKey::Enter);  // asked again, confirmed
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_EQ(w.Itens.CellText(0, SessionSheet::kLance), "2,10 \xE0s 10:32");
    w.Planilha.SetCell(0, SessionSheet::kResult);
    Type(w, "a\r");  // arrematado, at the last lance; the next item follows
    EXPECT_EQ(w.Itens.CellText(0, SessionSheet::kFinal), "2,10");
    EXPECT_EQ(w.Planilha.Row(), 1u);
    EXPECT_EQ(w.Planilha.Column(), SessionSheet::kBest);
    // Item 2: declined from the keyboard (Alt+D).
    Type(w, "2,00\r");
    EXPECT_TRUE(w.UserAccessKey('D'));
    EXPECT_EQ(w.Itens.CellText(1, SessionSheet::kResult), "declinado");
    EXPECT_EQ(w.Planilha.Row(), 2u);
    // Item 3: won, its final price negotiated down.
    w.Planilha.SetCell(2, SessionSheet::kResult);
    Type(w, "arr\r");
    w.Planilha.SetCell(2, SessionSheet::kFinal);
    Type(w, "2,333\r");
    w.CkTruncar.Click();
    // The readjusted proposal, saved where the user says.
    desk.dialogAnswers = {dir.File("readequada.pdf")};
    w.ReadequadaBtn.Click();
    w.FechaBtn.Click();
  }));
  EXPECT_TRUE(desk.Errors().empty());
  EXPECT_EQ(desk.settings["sessao/truncar"], "1");

  const std::string pdf = ReadBytes(dir.File("readequada.pdf"));
  EXPECT_NE(pdf.find("PROPOSTA READEQUADA\n"), std::string::npos);
  EXPECT_NE(pdf.find("CANETA AZUL\n"), std::string::npos);
  EXPECT_EQ(pdf.find("PAPEL A4"), std::string::npos);  // declined: not on the paper
  EXPECT_NE(pdf.find("GRAMPEADOR\n"), std::string::npos);
  // 10 x 2,10 = 21,00; 7 x 2,333 = 16,331 cut to 16,33; the sum 37,33.
  EXPECT_NE(pdf.find("R$ 21,00\n"), std::string::npos);
  EXPECT_NE(pdf.find("R$ 2,333\nR$ 16,33\n"), std::string::npos);
  EXPECT_NE(pdf.find("Valor total da proposta readequada: R$ 37,33\n"), std::string::npos);
  EXPECT_NE(pdf.find("(trinta e sete reais e trinta e tr\xEAs centavos)\n"), std::string::npos);
  EXPECT_NE(pdf.find("Prazo de entrega: 10 dias\n"), std::string::npos);
  EXPECT_NE(pdf.find("Curitiba/PR, 18 de dezembro de 2026\n"), std::string::npos);
  // The floor is the company's alone: on no paper, in no return file.
  EXPECT_EQ(pdf.find("2,20"), std::string::npos);
  EXPECT_EQ(pdf.find("Piso"), std::string::npos);
  EXPECT_EQ(Export("depois"), before);

  // Everything typed was kept: a new book over the same pregão finds it.
  SessionBook book(*windows.database, [] { return At(0, 0); });
  ASSERT_TRUE(book.Open(windows.session.IBpregao, windows.session.IBProposta, "012/2008"));
  ASSERT_EQ(book.Items().size(), 3u);
  const SessionItemBids& first = book.Items()[0].bids;
  EXPECT_EQ(first.floor, D("2.2"));
  EXPECT_EQ(first.bestOffer, D("2.3"));
  ASSERT_EQ(first.lances.size(), 2u);
  EXPECT_EQ(first.lances[0].price, D("2.35"));
  EXPECT_EQ(first.lances[0].at.minute, 32u);
  EXPECT_EQ(first.lances[0].at.second, 10u);
  EXPECT_EQ(first.result, SessionResult::Arrematado);
  EXPECT_EQ(book.Items()[1].bids.result, SessionResult::Declinado);
  EXPECT_EQ(book.Items()[2].bids.finalPrice, D("2.333"));

  // Opened again, the window is on the first item still in dispute... none is: on the last.
  ASSERT_TRUE(Run([](TFormSessaoPregao& w) {
    EXPECT_EQ(w.Itens.CellText(0, SessionSheet::kLance), "2,10 \xE0s 10:32");
    EXPECT_EQ(w.Planilha.Row(), 2u);
    w.FechaBtn.Click();
  }));
}

// Below the floor the question window asks, the question in lines it holds; "Sim" records it.
TEST_F(Sessao, BelowTheFloorTheQuestionWindowAsks) {
  std::string asked;
  desk.modalScripts["TFormPergunta"] = [&](Form& f) {
    auto& q = static_cast<TFormPergunta&>(f);
    asked = q.Frase.caption;
    q.UserClick(q.BtnSim);
  };
  ASSERT_TRUE(Run([&](TFormSessaoPregao& w) {
    w.Planilha.SetCell(0, SessionSheet::kFloor);
    Type(w, "2,20\r");
    w.Planilha.SetCell(0, SessionSheet::kLance);
    Type(w, "2,10\r");
    EXPECT_EQ(w.Itens.CellText(0, SessionSheet::kLance), "2,10 \xE0s 10:30");
    w.FechaBtn.Click();
  }));
  EXPECT_EQ(asked,
            "O lance de R$ 2,10 est\xE1 R$ 0,10 abaixo do seu\rpiso, R$ 2,20. Registrar o "
            "lance?");
}

TEST_F(Sessao, WithoutAPregaoOrItemsOrDatabaseItSaysSo) {
  Menu().NumeroPregaoEdit.SetText("999/2008");
  ASSERT_TRUE(Run([](TFormSessaoPregao&) { FAIL() << "no window without a pregão"; }));
  EXPECT_EQ(desk.Messages().back(),
            "Nenhum preg\xE3o escolhido: busque o preg\xE3o na janela principal antes da "
            "sess\xE3o.");
  windows.database.reset();
  ASSERT_TRUE(app.Run([&] { Menu().SessaoBtn.Click(); }));
  EXPECT_EQ(desk.Messages().back(), std::string(kKeptDataUnavailable));
}

TEST_F(Sessao, TheMarginAndMinutesAreCheckedAndKept) {
  ASSERT_TRUE(Run([&](TFormSessaoPregao& w) {
    EXPECT_EQ(w.EdMargem.Text(), "5");
    EXPECT_EQ(w.EdMinutos.Text(), "5");
    w.EdMargem.SetFocus();
    w.EdMargem.SetText("abc");
    EXPECT_FALSE(app.Run([&] { w.EdMinutos.SetFocus(); }));
    EXPECT_EQ(w.ActiveControl(), &w.EdMargem);
    w.EdMargem.SetText("2,5");
    w.EdMinutos.SetFocus();
    w.EdMinutos.SetText("3");
    w.Planilha.SetFocus();
    w.FechaBtn.Click();
  }));
  EXPECT_EQ(desk.Errors(), std::vector<std::string>{"'abc' is not a valid floating point value"});
  EXPECT_EQ(desk.settings["sessao/margem"], "2,5");
  EXPECT_EQ(desk.settings["sessao/minutos"], "3");
  const SessionSettings kept = KeptSessionSettings(desk);
  EXPECT_EQ(kept.marginPercent, D("2.5"));
  EXPECT_EQ(kept.minutes, 3);
}

}  // namespace
}  // namespace pregao
