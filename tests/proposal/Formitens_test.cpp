// The proposal window as declared: its tab order, its boxes' fields, and the buttons and keys
// that only drive the table or close the window.
#include "proposal/Formitens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "regional/regional.h"
#include "toolkit/scripted_desktop.h"

namespace pregao {
namespace {

// The message starts with the table's own name, so this text has to agree with the name the
// fixture gives IBProposta.
const char* const kClosed = "IBProposta: Cannot perform this operation on a closed dataset";

// Each test starts with the table closed and the window not yet shown. AddItems opens the table,
// and a test that skips it runs against the closed one. Errors raised inside app.Run are read back
// from desk.Errors().
class ProposalWindow : public ::testing::Test {
 protected:
  ProposalWindow()
      : app(desk),
        IBProposta("IBProposta", PropostaFields()),
        Dataproposta("Dataproposta", IBProposta),
        w(app, Dataproposta) {
    ApplyRegionalSettings();
    // Set after ApplyRegionalSettings so that the point holds whatever that call chose; the
    // expected text "1.234,50" for 1234.5 depends on it.
    Regional().thousandSeparator = '.';
  }

  // Opens the table with one posted row per item number; the last one is current.
  void AddItems(const std::vector<std::string>& items) {
    // Only a closed table is created, so a second call adds to the rows already there.
    if (!IBProposta.Active()) IBProposta.CreateEmpty();
    for (const std::string& item : items) {
      IBProposta.Insert();
      IBProposta.SetText(IBProposta.FieldIndex("Nitem"), item);
      IBProposta.SetText(IBProposta.FieldIndex("NUM_PREGAO"), "12/2008");
      IBProposta.SetNumber(IBProposta.FieldIndex("QTD"), 1234.5);
      IBProposta.Post();
    }
  }
  // No focused control gives "", so a lost focus shows up as a failed comparison rather than a
  // null dereference.
  std::string Focus() const { return w.ActiveControl() ? w.ActiveControl()->Name() : ""; }

  // The order matters: members are constructed from top to bottom, and app takes desk, the link
  // takes the table, and the window takes both app and link. Destruction runs in reverse, so the
  // window goes first.
  ScriptedDesktop desk;
  Application app;
  Table IBProposta;
  DataLink Dataproposta;
  TCadastro01 w;
};

TEST_F(ProposalWindow, EnterWalksTheBoxesThenTabRoundTheButtons) {
  AddItems({"1"});
  w.Show();
  EXPECT_EQ(Focus(), "Paginas");  // the first showing starts on the tab strip
  std::vector<std::string> walk;
  // Nine keys: eight enabled boxes, then OkBtn.
  for (int i = 0; i < 9; ++i) {
    w.Type("\r");
    walk.push_back(Focus());
  }
  // The number of the pregão is disabled and passed over.
  EXPECT_EQ(walk, (std::vector<std::string>{"EDCADCLICODIGO", "EDCADCLIFANTASIA", "DBEdit3",
                                            "EDCADCLIENDE", "DBComboBox1", "DBEdit5",
                                            "EDCADCLICIDADE", "DBEdit6", "OkBtn"}));
  walk.clear();
  // Nine more from OkBtn: seven buttons, then the tab strip, then the first box again, which
  // proves the order wraps round.
  for (int i = 0; i < 9; ++i) {
    w.UserTab(false);
    walk.push_back(Focus());
  }
  EXPECT_EQ(walk, (std::vector<std::string>{"CancelaBtn", "FechaBtn", "dxButton1", "dxButton2",
                                            "dxButton3", "dxButton4", "dxButton6", "Paginas",
                                            "EDCADCLICODIGO"}));
  // Passing through the boxes must not start an edit.
  EXPECT_EQ(IBProposta.State(), TableState::Browse);
  EXPECT_EQ(w.DBEdit2.Text(), "12/2008");
  EXPECT_EQ(w.DBEdit5.Text(), "1.234,50");
}

TEST_F(ProposalWindow, EveryBoxIsBoundToItsField) {
  const std::vector<std::pair<const EditBox*, const char*>> expected{
      {&w.DBEdit2, "NUM_PREGAO"},
      {&w.EDCADCLICODIGO, "Nitem"},
      {&w.EDCADCLIFANTASIA, "DESCRICAO"},
      {&w.DBEdit3, "MARCA"},
      {&w.EDCADCLIENDE, "UNIDADE"},
      {&w.DBComboBox1, "STATUS"},
      {&w.DBEdit5, "QTD"},
      {&w.EDCADCLICIDADE, "PR_UNITA"},
      {&w.DBEdit6, "PR_TOTAL"},
  };
  for (const auto& [box, field] : expected) {
    SCOPED_TRACE(box->Name());
    EXPECT_EQ(box->Link(), &Dataproposta);
    // An assertion that stops the test, because a negative index cast to size_t would read far
    // outside the field list.
    ASSERT_GE(box->FieldIndex(), 0);
    EXPECT_EQ(IBProposta.Fields()[static_cast<std::size_t>(box->FieldIndex())].name, field);
  }
  // Counting the window's edit boxes makes the test fail when a box is added without an entry in
  // the list above.
  int boxes = 0;
  for (const auto& c : w.Controls()) {
    if (dynamic_cast<const EditBox*>(c.get()) != nullptr) ++boxes;
  }
  EXPECT_EQ(boxes, static_cast<int>(expected.size()));
  EXPECT_EQ(w.BarraMensagem.caption, " ");
}

TEST_F(ProposalWindow, NavigationMovesTheTable) {
  AddItems({"1", "2", "3"});  // each inserted in front: 3, 2, 1
  w.Show();
  // Each step starts where the one before it stopped, so the order is part of the test. From "3"
  // in front, dxButton4 jumps two rows to "1", then dxButton2 goes back one to "2".
  const std::vector<std::pair<Button*, const char*>> steps{
      {&w.dxButton4, "1"}, {&w.dxButton2, "2"}, {&w.dxButton1, "3"}, {&w.dxButton3, "2"}};
  for (const auto& [button, shown] : steps) {
    app.Run([&] { w.UserClick(*button); });
    EXPECT_EQ(w.EDCADCLICODIGO.Text(), shown) << button->Name();
  }
  EXPECT_TRUE(desk.Errors().empty());
}

TEST_F(ProposalWindow, AlterarEditsAndOnAnEmptyTableOpensARow) {
  AddItems({"1"});
  w.Show();
  w.UserClick(w.dxButton6);
  EXPECT_EQ(IBProposta.State(), TableState::Edit);
  w.UserClick(w.CancelaBtn);
  EXPECT_EQ(IBProposta.State(), TableState::Browse);

  IBProposta.Close();
  IBProposta.CreateEmpty();
  w.UserClick(w.dxButton6);
  EXPECT_EQ(IBProposta.State(), TableState::Insert);
  // The pending row already counts, and cancelling takes it away again.
  EXPECT_EQ(IBProposta.RowCount(), 1u);
  w.UserClick(w.CancelaBtn);
  EXPECT_EQ(IBProposta.State(), TableState::Browse);
  EXPECT_EQ(IBProposta.RowCount(), 0u);
}

TEST_F(ProposalWindow, FecharAndEscClose) {
  AddItems({"1"});
  w.Show();
  w.UserClick(w.FechaBtn);
  EXPECT_FALSE(w.Visible());

  // Esc closes even while a row is being edited, and leaves the edit pending.
  w.Show();
  // The click puts the focus in DBEdit3, so the typed text goes there and starts the edit.
  w.UserMouseDown(w.DBEdit3);
  w.Type("acme");
  EXPECT_EQ(IBProposta.State(), TableState::Edit);
  w.Type("\x1b");
  EXPECT_FALSE(w.Visible());
  EXPECT_EQ(IBProposta.State(), TableState::Edit);
  EXPECT_TRUE(desk.Errors().empty());
}

TEST_F(ProposalWindow, ClosedTableRefusesNavigationAndAlterar) {
  w.Show();
  for (Button* b : {&w.dxButton1, &w.dxButton2, &w.dxButton3, &w.dxButton4, &w.dxButton6}) {
    // Run returns false when the click raised an error, and the error is added to the desktop's
    // list: five buttons, five messages.
    EXPECT_FALSE(app.Run([&] { w.UserClick(*b); })) << b->Name();
  }
  EXPECT_EQ(desk.Errors(), std::vector<std::string>(5, kClosed));
  // Cancelling on a closed table is no error, so the count stays at five.
  EXPECT_TRUE(app.Run([&] { w.UserClick(w.CancelaBtn); }));
  EXPECT_EQ(desk.Errors().size(), 5u);
}

}  // namespace
}  // namespace pregao
