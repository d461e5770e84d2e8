// The supplier window as declared: its tab order, its boxes' fields, its layout, and the buttons
// that only drive the table.
#include "supplier/supplier_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "regional/regional.h"
#include "support/scripted_desktop.h"
#include "support/typing.h"

namespace pregao {
namespace {

const char* const kClosed = "IBFornecedor: Cannot perform this operation on a closed dataset";

class SupplierWindow : public ::testing::Test {
 protected:
  SupplierWindow() : app(desk), w(app, session) { ApplyRegionalSettings(); }

  // Opens the table with one posted row per company name; the last one is current.
  void AddRows(const std::vector<std::string>& names) {
    Table& t = w.IBFornecedor;
    if (!t.Active()) t.CreateEmpty();
    for (const std::string& name : names) {
      t.Insert();
      t.SetText(t.FieldIndex("RAZAO"), name);
      t.Post();
    }
  }
  std::string Focus() const { return w.ActiveControl() ? w.ActiveControl()->Name() : ""; }

  ScriptedDesktop desk;
  Application app;
  Session session;
  Tcadastro_fornecedor w;
};

TEST_F(SupplierWindow, TabOrderIsTheDeclaredOne) {
  std::vector<std::string> order;
  for (const Control* c : w.TabOrderList()) {
    if (c->visible) order.push_back(c->Name());
  }
  EXPECT_EQ(order, (std::vector<std::string>{
                       "Paginas", "dxButton2", "dxButton3", "dxButton4", "dxButton5",
                       "EDCADFORCODIGO", "EDCADFORRAZAO", "DBComboBox1", "EDCADFORCPF",
                       "EDCADFORCGC", "EDCADFORENDE", "DBEdit3", "DBEdit1", "DBEdit2",
                       "DBComboBox2", "OkBtn", "CancelaBtn", "FechaBtn", "MeusDadosBtn"}));
  // "Meus Dados" comes last and Tab passes it by: the tab stops are the window's own.
  EXPECT_FALSE(w.MeusDadosBtn.tabStop);
}

TEST_F(SupplierWindow, EveryBoxIsBoundToItsField) {
  const std::vector<std::pair<const EditBox*, const char*>> expected{
      {&w.CodigoEdit, "codigo"},
      {&w.RazaoEdit, "RAZAO"},
      {&w.PessoaBox, "Pessoa"},
      {&w.CpfEdit, "CPF"},
      {&w.CnpjEdit, "CNPJ"},
      {&w.RepresentanteEdit, "REPRESENTANTE"},
      {&w.NumPregaoEdit, "Num_pregao"},
      {&w.CpfRepresentanteEdit, "CPF_RPR"},
      {&w.RgEdit, "RG"},
      {&w.EmpresaBox, "Empresa"},
  };
  for (const auto& [box, field] : expected) {
    SCOPED_TRACE(box->Name());
    EXPECT_EQ(box->Link(), &w.DataIBFornecedor);
    ASSERT_GE(box->FieldIndex(), 0);
    EXPECT_EQ(w.IBFornecedor.Fields()[static_cast<std::size_t>(box->FieldIndex())].name, field);
  }
  int boxes = 0;
  for (const auto& c : w.Controls()) {
    if (dynamic_cast<const EditBox*>(c.get()) != nullptr) ++boxes;
  }
  EXPECT_EQ(boxes, static_cast<int>(expected.size()));
  // The number boxes take their masks from their fields.
  EXPECT_EQ(w.CpfEdit.Text(), "   .   .   -  ");
  EXPECT_EQ(w.CnpjEdit.Text(), "  .   .   /    -  ");
  EXPECT_EQ(w.CpfRepresentanteEdit.Text(), "   .   .   -  ");
}

// Every control lies inside its parent, and no two controls on the page overlap.
TEST_F(SupplierWindow, LayoutFitsWithoutOverlaps) {
  struct Rect {
    int l, t, r, b;
  };
  auto clientOf = [&](const Control* parent) -> Rect {
    if (parent == nullptr) return {0, 0, w.clientWidth, w.clientHeight};
    if (parent->Kind() == ControlKind::PageControl) {
      return {0, 0, parent->width - 8, parent->height - 28};  // less the tab strip and border
    }
    return {0, 0, parent->width, parent->height};
  };
  for (const auto& c : w.Controls()) {
    SCOPED_TRACE(c->Name());
    const Rect p = clientOf(c->Parent());
    EXPECT_GT(c->width, 0);
    EXPECT_GT(c->height, 0);
    EXPECT_GE(c->left, p.l);
    EXPECT_GE(c->top, p.t);
    EXPECT_LE(c->left + c->width, p.r);
    EXPECT_LE(c->top + c->height, p.b);
  }
  const std::vector<Control*>& page = w.Paginas.Children();
  for (std::size_t i = 0; i < page.size(); ++i) {
    for (std::size_t j = i + 1; j < page.size(); ++j) {
      const Control& a = *page[i];
      const Control& b = *page[j];
      const bool apart = a.left + a.width <= b.left || b.left + b.width <= a.left ||
                         a.top + a.height <= b.top || b.top + b.height <= a.top;
      EXPECT_TRUE(apart) << a.Name() << " overlaps " << b.Name();
    }
  }
}

TEST_F(SupplierWindow, NavigationMovesTheTable) {
  AddRows({"A", "B", "C"});  // each inserted in front: C, B, A
  w.Show();
  w.UserClick(w.CancelaBtn);  // the new registration the window started
  const std::vector<std::pair<Button*, const char*>> steps{
      {&w.UltimoBtn, "A"}, {&w.AnteriorBtn, "B"}, {&w.PrimeiroBtn, "C"}, {&w.ProximoBtn, "B"}};
  for (const auto& [button, shown] : steps) {
    app.Run([&] { w.UserClick(*button); });
    EXPECT_EQ(w.RazaoEdit.Text(), shown) << button->Name();
  }
  EXPECT_TRUE(desk.Errors().empty());
}

TEST_F(SupplierWindow, HiddenButtonsInsertEditAndDeleteAndAnswerNoAccessKey) {
  AddRows({"A", "B"});
  Table& t = w.IBFornecedor;
  w.Show();
  w.UserClick(w.CancelaBtn);
  for (Button* b : {&w.InsereBtn, &w.AlteraBtn, &w.ExcluiBtn}) EXPECT_FALSE(b->CanFocus());

  w.InsereBtnClick();
  EXPECT_EQ(t.State(), TableState::Insert);
  EXPECT_EQ(t.RowCount(), 3u);
  w.UserClick(w.CancelaBtn);
  EXPECT_EQ(t.State(), TableState::Browse);
  EXPECT_EQ(t.RowCount(), 2u);

  w.AlteraBtnClick();
  EXPECT_EQ(t.State(), TableState::Edit);
  w.UserClick(w.CancelaBtn);
  EXPECT_EQ(t.State(), TableState::Browse);

  w.ExcluiBtnClick();
  EXPECT_EQ(t.RowCount(), 1u);

  // Alt+N and Alt+X find no shown button; Alt+A presses "&Anterior", not the hidden "&Alterar".
  EXPECT_FALSE(w.UserAccessKey('N'));
  EXPECT_FALSE(w.UserAccessKey('x'));
  EXPECT_TRUE(w.UserAccessKey('a'));
  EXPECT_EQ(t.State(), TableState::Browse);
}

TEST_F(SupplierWindow, FecharClosesAndEscDoesNot) {
  w.Show();
  w.RazaoEdit.SetFocus();
  Type(w, "\x1b");
  EXPECT_TRUE(w.Visible());
  w.UserClick(w.FechaBtn);
  EXPECT_FALSE(w.Visible());
  EXPECT_TRUE(desk.Errors().empty());
}

TEST_F(SupplierWindow, ClosedTableRefusesNavigation) {
  w.Show();
  for (Button* b : {&w.PrimeiroBtn, &w.AnteriorBtn, &w.ProximoBtn, &w.UltimoBtn}) {
    EXPECT_FALSE(app.Run([&] { w.UserClick(*b); })) << b->Name();
  }
  EXPECT_EQ(desk.Errors(), std::vector<std::string>(4, kClosed));
  // Cancelar has nothing to cancel and says nothing.
  EXPECT_TRUE(app.Run([&] { w.UserClick(w.CancelaBtn); }));
  EXPECT_EQ(desk.Errors().size(), 4u);
}

}  // namespace
}  // namespace pregao
