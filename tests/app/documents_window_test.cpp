// "Documentos do Pregão" and its editor headless: the company's data from Minha Empresa or else the
// supplier registered for the pregão, the ME/EPP declaration offered only to a small company, the
// fields left blank listed as the window changes, and an edited model kept only when it differs
// from the program's text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/window_set.h"
#include "store/company_profile.h"
#include "store/document_models.h"
#include "support/proposal_rows.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"

namespace pregao {
namespace {

struct Program {
  Program() {
    CreateWindows(app, windows);
    ProposalRows rows{windows.session.IBpregao, windows.session.IBProposta,
                      windows.session.IBFornecedor};
    rows.Open();
    rows.Pregao("012/2008", MakeDate(2008, 3, 5), "CIDADE", "76105675000167");
    rows.Supplier("012/2008");  // a microempresa, its representative without an RG issuer
  }
  void OpenDatabase() {
    StoreOpening opening = Database::Open(folder.File("pregao"));
    ASSERT_NE(opening.database, nullptr);
    windows.database = std::move(opening.database);
  }
  TempDir folder;
  ScriptedDesktop desk;
  Application app{desk};
  Windows windows;
};

TEST(DocumentsWindow, WithoutTheDatabaseTheButtonSaysSo) {
  Program p;
  p.windows.menuprincipal->DocumentosBtn.Click();
  ASSERT_EQ(p.desk.events.size(), 1u);
  EXPECT_EQ(p.desk.events[0].text, std::string(kKeptDataUnavailable));
  EXPECT_EQ(p.windows.FormDocumentos, nullptr);
}

TEST(DocumentsWindow, FromTheRegisteredSupplierOrFromMinhaEmpresa) {
  Program p;
  p.OpenDatabase();
  std::string missing;
  bool meEpp = false;
  std::string representative;
  p.desk.modalScripts["TFormDocumentos"] = [&](Form& form) {
    auto& w = static_cast<TFormDocumentos&>(form);
    missing = w.MemoFaltando.Text();
    meEpp = w.Documentos[2]->enabled && w.Documentos[2]->checked;
    representative = w.CbRepresentante.Text();
    // Only the carta ticked: the list follows the boxes.
    for (CheckBox* box : w.Documentos) box->checked = false;
    w.Documentos[0]->Click();
    EXPECT_EQ(w.MemoFaltando.Text().find('\n'), std::string::npos) << w.MemoFaltando.Text();
    // A place typed: no longer missing.
    w.EdLocal.SetText("Curitiba/PR");
    EXPECT_EQ(w.MemoFaltando.Text().find("{LOCAL}"), std::string::npos);
    w.Documentos[0]->Click();  // none ticked
    EXPECT_EQ(w.MemoFaltando.Text(), "");
    w.GerarBtn.Click();
  };
  p.windows.menuprincipal->DocumentosBtn.Click();
  // Nothing kept in Minha Empresa: the supplier registered for the pregão, a microempresa.
  EXPECT_TRUE(meEpp);
  EXPECT_EQ(representative, "JOSE DA SILVA");
  EXPECT_EQ(missing.rfind("Carta de credenciamento: {ENDERECO}, {TELEFONE}, {EMAIL}, {SOCIO}, "
                          "{CARGO_SOCIO}, {CPF_SOCIO}, {ORGAO_RG_REPRESENTANTE}, {LOCAL}\n",
                          0),
            0u)
      << missing;
  EXPECT_NE(std::find(p.desk.events.begin(), p.desk.events.end(),
                      ScriptedDesktop::Event{ScriptedDesktop::Kind::Message, "Pregao",
                                             "Marque ao menos um documento para gerar."}),
            p.desk.events.end());

  // Kept in Minha Empresa, not a small company: the ME/EPP declaration is not offered; the
  // representatives come from the supplier while the profile has none.
  CompanyProfile company;
  company.razaoSocial = "OUTRA LTDA";
  company.document = "11.222.333/0001-81";
  company.microempresa = false;
  StoreCompanyProfile(*p.windows.database, company);
  p.desk.modalScripts["TFormDocumentos"] = [&](Form& form) {
    auto& w = static_cast<TFormDocumentos&>(form);
    meEpp = w.Documentos[2]->enabled || w.Documentos[2]->checked;
    representative = w.CbRepresentante.Text();
    EXPECT_EQ(w.Data().company.razaoSocial, "OUTRA LTDA");
  };
  p.windows.menuprincipal->DocumentosBtn.Click();
  EXPECT_FALSE(meEpp);
  EXPECT_EQ(representative, "JOSE DA SILVA");
}

TEST(DocumentsWindow, TheEditorKeepsOnlyAnEditedText) {
  Program p;
  p.OpenDatabase();
  DocumentsWindow(p.app, p.windows);
  TFormModeloDocumento& editor = *p.windows.FormModeloDocumento;
  Database& db = *p.windows.database;
  const DeclarationModel& menor = DeclarationModels()[3];
  const auto edit = [&](const std::function<void(TFormModeloDocumento&)>& script) {
    p.desk.modalScripts["TFormModeloDocumento"] = [&script](Form& form) {
      script(static_cast<TFormModeloDocumento&>(form));
    };
    return editor.Edit(menor);
  };

  // Enter breaks the line in the text; a field of the list goes in where the caret stands.
  EXPECT_TRUE(edit([](TFormModeloDocumento& e) {
    EXPECT_EQ(e.ActiveControl(), &e.EdTexto);
    e.EdTexto.UserEdited("Linha", 5, 5);
    EXPECT_TRUE(e.UserKeyPress(13));
    EXPECT_EQ(e.ActiveControl(), &e.EdTexto);
    e.EdTexto.UserEdited("Linha\n", 6, 6);
    e.LbCampos.UserMovedCaret(16, 16);  // on the second line, {NOME_FANTASIA}
    e.LbCampos.SetFocus();
    EXPECT_FALSE(e.UserKeyPress(13));  // Enter on the list inserts too
    EXPECT_EQ(e.EdTexto.Text(), "Linha\n{NOME_FANTASIA}");
    EXPECT_EQ(e.ActiveControl(), &e.EdTexto);
    e.SalvarBtn.Click();
  }));
  EXPECT_EQ(ReadDocumentModel(db, menor.key), std::string("Linha\n{NOME_FANTASIA}"));

  // A field that does not exist: refused by name, nothing kept, the window stays.
  EXPECT_FALSE(edit([&p](TFormModeloDocumento& e) {
    e.EdTexto.SetText("A {RAZAO} e {CNPJ}");
    e.SalvarBtn.Click();
    EXPECT_TRUE(e.Visible());
    EXPECT_EQ(p.desk.events.back().text, UnknownFieldMessage("{RAZAO}"));
  }));
  EXPECT_EQ(ReadDocumentModel(db, menor.key), std::string("Linha\n{NOME_FANTASIA}"));

  // "Restaurar Modelo" brings the program's text back and forgets the edited one at once.
  EXPECT_TRUE(edit([&](TFormModeloDocumento& e) {
    EXPECT_EQ(e.EdTexto.Text(), "Linha\n{NOME_FANTASIA}");
    e.RestaurarBtn.Click();
    EXPECT_EQ(e.EdTexto.Text(), menor.text);
    EXPECT_EQ(ReadDocumentModel(db, menor.key), std::nullopt);
  }));

  // The program's own text saved is not kept: the document goes on printing the program's.
  EXPECT_TRUE(edit([](TFormModeloDocumento& e) { e.SalvarBtn.Click(); }));
  EXPECT_TRUE(ReadDocumentModels(db).empty());
}

}  // namespace
}  // namespace pregao
