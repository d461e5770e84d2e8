// The road of one pregão, headless, from the two published files to the three return files:
// "Importar", the pregão chosen by its number, the supplier registered, every item priced, and
// the export, whose files are compared byte for byte with files written by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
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

namespace fs = std::filesystem;
using Kind = ScriptedDesktop::Kind;
using Texts = std::vector<std::string>;

class WholeRoad : public ::testing::Test {
 protected:
  WholeRoad() {
    // 1/3/08 in the pregão file is read in the two-digit window of this year.
    SetTodayProvider([] { return MakeDate(2026, 6, 15); });
    menu.Show();
  }
  ~WholeRoad() override { SetTodayProvider(nullptr); }

  // What the user does, each input through the program's error handling as every event is.
  void Click(Form& form, Control& control) {
    app.Run([&] {
      form.UserMouseDown(control);
      form.UserClick(control);
    });
  }
  void Type(Form& form, const std::string& keys) {
    app.Run([&] { pregao::Type(form, keys); });
  }
  void Alt(Form& form, char letter) {
    app.Run([&] { form.UserAccessKey(letter); });
  }
  void Pick(ComboBox& box, std::size_t entry) {
    app.Run([&] { box.UserPicked(entry); });
  }
  static const Control* Focus(const Form& form) { return form.ActiveControl(); }
  // The item shown in the proposal window: its pregão and its number.
  static std::string Item(const TCadastro01& p) {
    return p.NumPregaoEdit.Text() + " " + p.ItemEdit.Text();
  }

  ScriptedDesktop desk;
  Application app{desk};
  Windows windows;
  Tmenuprincipal& menu = [this]() -> Tmenuprincipal& {
    CreateWindows(app, windows);
    return *windows.menuprincipal;
  }();
  Tcadastro_fornecedor& fornecedor = *windows.cadastro_fornecedor;
  TCadastro01& proposta = *windows.Cadastro01;
};

TEST_F(WholeRoad, FromThePublishedFilesToTheReturnFiles) {
  // 1. "Importar": the pregão file, then the proposal file, each chosen in the open dialog.
  desk.dialogAnswers = {Fixture("road_pregao.for"), Fixture("road_proposta.for")};
  Click(menu, menu.ImportarBtn);
  ASSERT_EQ(menu.IBpregao.RowCount(), 2u);
  ASSERT_EQ(menu.IBProposta.RowCount(), 5u);
  EXPECT_EQ(Focus(menu), &menu.BuscarPregaoBtn);

  // 2. " &Buscar Pregão     " shows the number box; typing the number of the pregão file's
  // first line moves the grid to its row, the second, once the number is whole.
  Click(menu, menu.BuscarPregaoBtn);
  ASSERT_EQ(Focus(menu), &menu.NumeroPregaoEdit);
  Type(menu, "012/200");
  EXPECT_EQ(menu.IBpregao.RecNo(), 0u);
  Type(menu, "8");
  EXPECT_EQ(menu.IBpregao.RecNo(), 1u);

  // 3. The supplier window: a new registration for that pregão, filled in from the keyboard.
  desk.modalScripts["Tcadastro_fornecedor"] = [&](Form&) {
    Tcadastro_fornecedor& f = fornecedor;
    EXPECT_EQ(Focus(f), &f.RazaoEdit);
    EXPECT_EQ(f.NumPregaoEdit.Text(), "012/2008");
    Type(f, "padaria s\xE3o jo\xE3o ltda\r");
    Type(f, "J\r");  // a legal entity: on to the CNPJ box
    ASSERT_EQ(Focus(f), &f.CnpjEdit);
    Type(f, "11222333000181\r");  // its check digits pass: on to the representative
    EXPECT_EQ(f.CnpjEdit.Text(), "11.222.333/0001-81");
    ASSERT_EQ(Focus(f), &f.RepresentanteEdit);
    Type(f, "jos\xE9 da silva\r\r");  // Enter passes over the pregão's number
    ASSERT_EQ(Focus(f), &f.CpfRepresentanteEdit);
    Type(f, "12345678909\r");  // the representative's CPF passes too: on to the RG
    Type(f, "mg-12.345.678\r");
    ASSERT_EQ(Focus(f), &f.EmpresaBox);
    Pick(f.EmpresaBox, 0);  // "Micro Empresa?" SIM
    Click(f, f.OkBtn);
    EXPECT_EQ(f.IBFornecedor.State(), TableState::Browse);
    Click(f, f.FechaBtn);
    EXPECT_FALSE(f.Visible());
  };

  // 4. The proposal window over every item, opened on the current row: the proposal file's last
  // line. The rows run from that line back to the first.
  desk.modalScripts["TCadastro01"] = [&](Form&) {
    TCadastro01& p = proposta;
    // The beans: "&Alterar", "NÃO COTOU" picked from the list, both prices 0.
    EXPECT_EQ(Item(p), "045/2026 2");
    Click(p, p.AlteraBtn);
    Click(p, p.StatusBox);
    Pick(p.StatusBox, 1);
    Type(p, "\r\r0\r0");  // Enter passes over the quantity
    Click(p, p.OkBtn);
    EXPECT_EQ(p.IBProposta.State(), TableState::Browse);

    // "P&róximo", the coffee: the status typed in small letters starts editing the row; Alt+O.
    Click(p, p.ProximoBtn);
    EXPECT_EQ(Item(p), "045/2026 1");
    Click(p, p.StatusBox);
    Type(p, "cotou\r\r8,50\r102");
    EXPECT_EQ(p.StatusBox.Text(), "COTOU");
    Alt(p, 'o');
    EXPECT_EQ(p.IBProposta.State(), TableState::Browse);

    // "P&róximo", the sugar: a brand of its own, everything else by Enter, OK included.
    Click(p, p.ProximoBtn);
    EXPECT_EQ(Item(p), "012/2008 3");
    Click(p, p.MarcaEdit);
    Type(p, "uni\xE3o\r\rCOTOU\r\r4,35\r21,75\r\r");
    EXPECT_EQ(p.IBProposta.State(), TableState::Browse);

    // "Ú&ltimo", the pen: the paper in between is never edited.
    Click(p, p.UltimoBtn);
    EXPECT_EQ(Item(p), "012/2008 1");
    Click(p, p.AlteraBtn);
    Click(p, p.StatusBox);
    Type(p, "COTOU\r\r1,2\r12");
    Click(p, p.OkBtn);
    EXPECT_EQ(p.IBProposta.State(), TableState::Browse);
    Click(p, p.FechaBtn);
    EXPECT_FALSE(p.Visible());
  };

  // Enter moves on to the grid: leaving the number box shows both windows in turn.
  Type(menu, "\r");
  EXPECT_TRUE(menu.CopiarArquivosBtn.visible);
  ASSERT_EQ(Focus(menu), &menu.CopiarArquivosBtn);

  // 5. The export, its three save dialogs cancelled: the proposed names, built from the first
  // pregão row (045/2026 of CONCEIÇÃO DO PARÁ), land in the current folder.
  TempDir out;
  {
    InFolder here(out.File(""));
    Click(menu, menu.CopiarArquivosBtn);
  }
  Texts presets;
  for (const auto& e : desk.events) {
    if (e.kind == Kind::SaveDialog) presets.push_back(e.caption);
  }
  EXPECT_EQ(presets, (Texts{"1_Ret_Pregao_045_2026CONCEI\xC7\xC3O DO PAR\xC1",
                            "2_Ret_Proposta_045_2026CONCEI\xC7\xC3O DO PAR\xC1",
                            "3_Ret_Fornecedor_045_2026CONCEI\xC7\xC3O DO PAR\xC1"}));
  // On the disk the names are UTF-8.
  const std::string pregao = "1_Ret_Pregao_045_2026CONCEI\xC3\x87\xC3\x83O DO PAR\xC3\x81";
  const std::string propostas = "2_Ret_Proposta_045_2026CONCEI\xC3\x87\xC3\x83O DO PAR\xC3\x81";
  const std::string fornecedores =
      "3_Ret_Fornecedor_045_2026CONCEI\xC3\x87\xC3\x83O DO PAR\xC3\x81";
  EXPECT_EQ(FilesIn(out.File("")), (std::set<std::string>{pregao, propostas, fornecedores}));
  EXPECT_EQ(ReadBytes(out.File(pregao)), ReadBytes(Fixture("road_1_Ret_Pregao.for")));
  EXPECT_EQ(ReadBytes(out.File(propostas)), ReadBytes(Fixture("road_2_Ret_Proposta.for")));
  EXPECT_EQ(ReadBytes(out.File(fornecedores)), ReadBytes(Fixture("road_3_Ret_Fornecedor.for")));

  // What the user saw on the way: the import's notices, the two windows, the export's notice;
  // no error, no beep, no message window.
  EXPECT_EQ(
      desk.Messages(),
      (Texts{"Arquivo de Preg\xE3o Importado com Sucesso!", "Agora Importe o Arquivo de Proposta!",
             "Arquivo de Proposta Importado com Sucesso!", "Preg\xE3o Transferido."}));
  EXPECT_EQ(desk.Errors(), Texts{});
  Texts modals;
  for (const auto& e : desk.events) {
    if (e.kind == Kind::Modal) modals.push_back(e.caption);
  }
  EXPECT_EQ(modals, (Texts{"Tcadastro_fornecedor", "TCadastro01"}));
  EXPECT_EQ(desk.Count(Kind::Beep), 0);
}

}  // namespace
}  // namespace pregao
