// The company's data kept in the database: "Minha Empresa" checks and stores them, and "Meus Dados"
// types them into the supplier's registration, whose return file is then byte for byte the one
// typing the same data gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/window_set.h"
#include "regional/regional.h"
#include "support/folders.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"
#include "support/typing.h"

namespace pregao {
namespace {

using Texts = std::vector<std::string>;

// Drives the main, supplier and company windows through a scripted desktop and follows the
// company's data from the stored profile to the supplier's boxes and back. A modal window is
// played by the lambda kept in desk.modalScripts under its class name, so each script has to be in
// place before the input that shows the window. The fixture starts without a database: a test that
// wants one opens it in a temporary folder and hands it to windows, where the forms look for it.
class CompanyData : public ::testing::Test {
 protected:
  CompanyData() {
    // The road's pregão file has a two-digit year read against today's date, so a fixed day keeps
    // the results the same whenever the tests run.
    SetTodayProvider([] { return MakeDate(2026, 6, 15); });
    menu.Show();
  }
  // The provider is set outside the fixture and would outlive it, so it is taken back for the
  // tests that follow.
  ~CompanyData() override { SetTodayProvider(nullptr); }

  void Click(Form& form, Control& control) {
    app.Run([&] {
      form.UserMouseDown(control);
      form.UserClick(control);
    });
  }
  void Type(Form& form, const std::string& keys) {
    // Qualified because this member hides the free function of the same name; unqualified, the
    // call would not reach it.
    app.Run([&] { pregao::Type(form, keys); });
  }
  void OpenDatabase() {
    StoreOpening opening = Database::Open(data.File("pregao"));
    ASSERT_NE(opening.database, nullptr);
    windows.database = std::move(opening.database);
  }
  // The road's pregão imported and chosen.
  void ChoosePregao() {
    // Answered in order, the pregão file first and the proposal second, so both must be queued
    // before the click.
    desk.dialogAnswers = {Fixture("road_pregao.for"), Fixture("road_proposta.for")};
    Click(menu, menu.ImportarBtn);
    Click(menu, menu.BuscarPregaoBtn);
    // Enter is left out: it leaves the box and shows the supplier and proposal windows, whose
    // scripts the test still has to set.
    Type(menu, "012/2008");
  }

  // The company of the road, as its supplier window is typed.
  static CompanyProfile Road() {
    CompanyProfile p;
    p.razaoSocial = "PADARIA S\xC3O JO\xC3O LTDA";
    p.personType = 'J';
    p.document = "11.222.333/0001-81";
    p.microempresa = true;
    // The usual representative stands second, so code that simply took the first would put MARIA
    // in the supplier's boxes and fail.
    p.representatives = {{"MARIA SOUZA", "529.982.247-25", "1", "SSP", false},
                         {"JOS\xC9 DA SILVA", "123.456.789-09", "MG-12.345.678", "SSP", true}};
    return p;
  }

  // Declared before windows and so destroyed after it: the database is closed while its folder's
  // object still lives.
  TempDir data;
  ScriptedDesktop desk;
  Application app{desk};
  Windows windows;
  // Members are initialized in the order declared: this call fills windows, which must already
  // exist, and fornecedor below can only be bound once it has run.
  Tmenuprincipal& menu = [this]() -> Tmenuprincipal& {
    CreateWindows(app, windows);
    return *windows.menuprincipal;
  }();
  Tcadastro_fornecedor& fornecedor = *windows.cadastro_fornecedor;
};

TEST_F(CompanyData, MeusDadosGivesTheSupplierFileThatTypingGives) {
  OpenDatabase();
  StoreCompanyProfile(*windows.database, Road());
  ChoosePregao();
  desk.modalScripts["Tcadastro_fornecedor"] = [&](Form&) {
    Tcadastro_fornecedor& f = fornecedor;
    // Out of the tab order, so that filling the boxes from the keyboard does not stop on the
    // button.
    EXPECT_FALSE(f.MeusDadosBtn.tabStop);
    // Alt+D, as a click: the boxes filled as typed, the focus on OK, nothing stored yet.
    app.Run([&] { f.UserAccessKey('D'); });
    EXPECT_EQ(f.ActiveControl(), &f.OkBtn);
    EXPECT_EQ(f.RazaoEdit.Text(), "PADARIA S\xC3O JO\xC3O LTDA");
    EXPECT_EQ(f.CnpjEdit.Text(), "11.222.333/0001-81");
    EXPECT_EQ(f.RepresentanteEdit.Text(), "JOS\xC9 DA SILVA");
    EXPECT_EQ(f.CpfRepresentanteEdit.Text(), "123.456.789-09");
    EXPECT_EQ(f.EmpresaBox.Text(), "SIM");
    EXPECT_TRUE(f.IBFornecedor.Editing());
    Type(f, "\r");  // Enter on OK
    EXPECT_EQ(f.IBFornecedor.State(), TableState::Browse);
    Click(f, f.FechaBtn);
  };
  // The proposal window comes up right after the supplier's; it is closed unpriced, since only the
  // supplier file is compared.
  desk.modalScripts["TCadastro01"] = [&](Form& p) { p.Close(); };
  Type(menu, "\r");
  ASSERT_TRUE(menu.CopiarArquivosBtn.visible);
  TempDir out;
  {
    // With no answers left for the save dialogs, the files land in the current folder under their
    // proposed names.
    InFolder here(out.File(""));
    Click(menu, menu.CopiarArquivosBtn);
  }
  // The road's supplier file was written from the keyboard (tests/scenarios/whole_road_test.cpp).
  EXPECT_EQ(ReadBytes(out.File("3_Ret_Fornecedor_045_2026CONCEI\xC3\x87\xC3\x83O DO PAR\xC3\x81")),
            ReadBytes(Fixture("road_3_Ret_Fornecedor.for")));
  EXPECT_EQ(desk.Errors(), Texts{});

  // "Preencher do Fornecedor" takes the registration back: the representative goes to his own
  // row, which becomes the usual one.
  TFormMinhaEmpresa& w = CompanyWindow(app, windows);
  desk.modalScripts["TFormMinhaEmpresa"] = [&](Form&) {
    // The second row keeps the CPF but loses its name, and the usual one is turned to row 1; the
    // button has to put both right. The box counts from 1, so Representantes[1] is "2".
    w.Representantes[1].name->SetText("");
    w.Representantes[1].cpf->SetText("123.456.789-09");
    w.CbHabitual.SetText("1");
    Click(w, w.FornecedorBtn);
    EXPECT_EQ(w.EdRazao.Text(), "PADARIA S\xC3O JO\xC3O LTDA");
    EXPECT_EQ(w.CbPessoa.Text(), "J");
    EXPECT_EQ(w.EdDocumento.Text(), "11.222.333/0001-81");
    EXPECT_EQ(w.Representantes[1].name->Text(), "JOS\xC9 DA SILVA");
    EXPECT_EQ(w.Representantes[1].rg->Text(), "MG-12.345.678");
    EXPECT_EQ(w.CbHabitual.Text(), "2");
    EXPECT_EQ(w.ActiveControl(), &w.EdRazao);
    Type(w, "\x1B");
  };
  app.Run([&] { menu.MinhaEmpresaBtn.Click(); });
  EXPECT_FALSE(w.Visible());
}

TEST_F(CompanyData, MeusDadosWithoutDataSaysSoAndTypesNothing) {
  ChoosePregao();
  Texts said;
  desk.modalScripts["Tcadastro_fornecedor"] = [&](Form&) {
    Click(fornecedor, fornecedor.MeusDadosBtn);  // no database
    OpenDatabase();
    Click(fornecedor, fornecedor.MeusDadosBtn);  // a database, no data kept
    EXPECT_EQ(fornecedor.RazaoEdit.Text(), "");
    // Taken before the window closes, so the two answers of the button are the last ones, after
    // the import's notices.
    said = desk.Messages();
    fornecedor.Close();
  };
  desk.modalScripts["TCadastro01"] = [&](Form& p) { p.Close(); };
  Type(menu, "\r");
  // Guards the index below: with one message, size() - 2 would wrap round to a huge unsigned
  // number.
  ASSERT_GE(said.size(), 2u);
  EXPECT_EQ(said[said.size() - 2],
            "Os dados da empresa n\xE3o est\xE3o dispon\xEDveis: o banco de dados n\xE3o "
            "p\xF4\x64\x65 ser aberto nesta sess\xE3o.");
  EXPECT_EQ(said.back(),
            "Nenhum dado da empresa guardado: preencha-os em Minha Empresa, na janela principal.");
}

TEST_F(CompanyData, MinhaEmpresaChecksStoresAndGivesUp) {
  OpenDatabase();
  TFormMinhaEmpresa& w = CompanyWindow(app, windows);
  // Counts the showings, as one script serves both: the first gives up, the second stores.
  int showing = 0;
  desk.modalScripts["TFormMinhaEmpresa"] = [&](Form&) {
    ++showing;
    if (showing == 1) {
      // Esc gives up: nothing kept.
      Type(w, "acme\r");
      EXPECT_EQ(w.ActiveControl(), &w.EdFantasia);
      Type(w, "\x1B");
      return;
    }
    EXPECT_EQ(w.EdRazao.Text(), "");
    // The check digits of 11.222.333/0001 are 81: the weighted sums 102 and 120 leave 3 and 10
    // over 11, giving 8 and 1. So 80 is refused, and the focus goes back to the document.
    Type(w, "acme com\xE9rcio\racme\rJ\r11.222.333/0001-80\r");
    Click(w, w.OkBtn);
    EXPECT_EQ(w.ActiveControl(), &w.EdDocumento);
    Click(w, w.EdDocumento);
    w.EdDocumento.UserEdited("11222333000181");
    w.CbUf.SetText("XX");
    Click(w, w.OkBtn);
    EXPECT_EQ(w.ActiveControl(), &w.CbUf);
    w.CbUf.SetText("sp");
    w.CbUf.UserEdited("sp");
    // CEP and CPF go in as bare digits and are stored with their punctuation, as the document is.
    w.EdCep.SetText("01001000");
    w.CbMicro.SetText("N");
    w.Representantes[0].name->SetText("ANA");
    w.Representantes[0].cpf->SetText("52998224725");
    w.CbHabitual.SetText("1");
    Click(w, w.OkBtn);
    EXPECT_FALSE(w.Visible());
  };
  Click(menu, menu.MinhaEmpresaBtn);
  EXPECT_FALSE(ReadCompanyProfile(*windows.database).has_value());
  Click(menu, menu.MinhaEmpresaBtn);
  const std::optional<CompanyProfile> kept = ReadCompanyProfile(*windows.database);
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->razaoSocial, "ACME COM\xC9RCIO");
  // Only the razão social is put in capitals; the trade name stays as typed.
  EXPECT_EQ(kept->nomeFantasia, "acme");
  EXPECT_EQ(kept->document, "11.222.333/0001-81");
  EXPECT_EQ(kept->uf, "SP");
  EXPECT_EQ(kept->cep, "01001-000");
  // Rows left blank are not stored as representatives.
  ASSERT_EQ(kept->representatives.size(), 1u);
  EXPECT_EQ(kept->representatives[0].cpf, "529.982.247-25");
  EXPECT_TRUE(kept->representatives[0].usual);
  EXPECT_EQ(showing, 2);
  EXPECT_EQ(desk.Messages(), (Texts{"Este N\xFAmero de CNPJ n\xE3o \xE9 V\xE1lido.",
                                    "Informe uma das 27 UF (SP, RJ, MG, ...)."}));
}

TEST_F(CompanyData, UnusableDatabaseIsToldOnceAndSetAside) {
  std::filesystem::create_directory(PathOf(data.File("pregao")));
  // A folder open to others would be refused before its file was looked at, and nothing would be
  // set aside.
  std::filesystem::permissions(PathOf(data.File("pregao")), std::filesystem::perms::owner_all);
  data.Write("pregao/pregao.db", "garbage, not a database");
  OpenKeptData(app, windows, data.File("pregao"));
  ASSERT_NE(windows.database, nullptr);
  ASSERT_EQ(desk.Messages().size(), 1u);
  const std::string text = desk.Messages()[0];
  // The name that follows carries a date, so only the fixed parts of the message are looked for.
  EXPECT_NE(text.find("est\xE1 danificado e n\xE3o foi usado.\rEle foi guardado como "),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Um banco de dados novo, vazio, foi criado em seu lugar."),
            std::string::npos);
}

}  // namespace
}  // namespace pregao
