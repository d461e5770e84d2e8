// The proposal window among the program's windows, as the start-up creates them: its tab order
// and keys, the button states that the main window sets from the table's state, the checks of
// OK, the price boxes and the closing step that reveals the main window's export button.
#include "proposal/proposal_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/window_set.h"
#include "regional/regional.h"
#include "support/kept_regional.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"
#include "support/typing.h"

namespace pregao {
namespace {

using Kind = ScriptedDesktop::Kind;
using Texts = std::vector<std::string>;

const char* const kClosed = "IBProposta: Cannot perform this operation on a closed dataset";

// The enabled flags of PrimeiroBtn..UltimoBtn, AlteraBtn, OkBtn, CancelaBtn and FechaBtn.
const char* const kAllEnabled = "11111111";
const char* const kBrowsing = "11111001";
const char* const kEditing = "00000110";

class ProposalWindow : public ::testing::Test {
 protected:
  ProposalWindow() {
    Regional().thousandSeparator = '.';
    m.Show();
  }

  // Opens the table with one posted row per item number, with a quantity of 1234,5 unless it is
  // left out; each row goes in front of the one before, and the last one is current.
  void AddItems(const Texts& items, bool quantity = true) {
    if (!IBProposta.Active()) IBProposta.CreateEmpty();
    for (const std::string& item : items) {
      IBProposta.Insert();
      IBProposta.SetText(Field("Nitem"), item);
      IBProposta.SetText(Field("NUM_PREGAO"), "12/2008");
      if (quantity) IBProposta.SetNumber(Field("QTD"), 1234.5);
      IBProposta.Post();
    }
  }
  int Field(const char* name) const { return IBProposta.FieldIndex(name); }
  std::string Focus() const { return w.ActiveControl() ? w.ActiveControl()->Name() : ""; }
  std::string Buttons() const {
    std::string flags;
    for (const Button* b : {&w.PrimeiroBtn, &w.AnteriorBtn, &w.ProximoBtn, &w.UltimoBtn,
                            &w.AlteraBtn, &w.OkBtn, &w.CancelaBtn, &w.FechaBtn}) {
      flags += b->enabled ? '1' : '0';
    }
    return flags;
  }
  // What the user does, through the application's error handling.
  bool User(const std::function<void()>& input) { return app.Run(input); }
  void Press(Button& b) {
    User([&] {
      w.UserMouseDown(b);
      w.UserClick(b);
    });
  }
  // A click into the box, its text erased and the new one typed, as the user would.
  void TypeInto(EditBox& box, const std::string& text) {
    User([&] {
      w.UserMouseDown(box);
      Type(w, std::string(box.Text().size(), '\b'));
      Type(w, text);
    });
  }
  // Alt+C: Cancelar without moving the focus.
  void Cancelar() {
    User([&] { w.UserAccessKey('c'); });
  }

  KeptRegional kept_;
  ScriptedDesktop desk;
  Application app{desk};
  Windows windows;
  Tmenuprincipal& m = [this]() -> Tmenuprincipal& {
    CreateWindows(app, windows);
    return *windows.menuprincipal;
  }();
  TCadastro01& w = *windows.Cadastro01;
  Table& IBProposta = m.IBProposta;
};

TEST_F(ProposalWindow, ButtonsFollowTheTableWhetherTheWindowShowsOrNot) {
  EXPECT_EQ(Buttons(), kAllEnabled);  // as designed, until the table's state first changes
  desk.dialogAnswers = {Fixture("pregao_crlf.for"), Fixture("proposta_lf.for")};
  User([&] { m.ImportarBtnClick(); });
  ASSERT_EQ(IBProposta.RowCount(), 3u);
  EXPECT_FALSE(w.Visible());
  EXPECT_EQ(Buttons(), kBrowsing);

  struct Step {
    const char* what;
    std::function<void()> action;
    const char* buttons;
  } steps[] = {
      {"Alterar", [&] { Press(w.AlteraBtn); }, kEditing},
      {"Cancelar", [&] { Press(w.CancelaBtn); }, kBrowsing},
      {"typing into a box", [&] { TypeInto(w.MarcaEdit, "x"); }, kEditing},
      {"Esc", [&] { User([&] { Type(w, "\x1b"); }); }, kEditing},
      {"a post while hidden", [&] { IBProposta.Post(); }, kBrowsing},
      {"an edit while hidden", [&] { IBProposta.Edit(); }, kEditing},
      {"the table closed", [&] { IBProposta.Close(); }, kBrowsing},
      {"a new row on an empty table",
       [&] {
         IBProposta.CreateEmpty();
         IBProposta.Insert();
       },
       kEditing},
  };
  w.Show();
  for (const Step& s : steps) {
    s.action();
    EXPECT_EQ(Buttons(), s.buttons) << s.what;
  }
  EXPECT_TRUE(desk.Errors().empty());
}

TEST_F(ProposalWindow, OkChecksStatusQuantityAndPricesInOrder) {
  AddItems({"1"}, false);
  AddItems({"2"});  // current, with a quantity
  w.Show();
  struct Case {
    bool quantity;
    const char* status;
    const char* unit;
    const char* total;
    const char* message;
    const EditBox* focus;
  } cases[] = {
      {true, "", "1", "2", "Informe o Campo Status!", &w.StatusBox},
      {true, "COTADO", "1", "2", "Informe o Campo Status!", &w.StatusBox},
      {true, "   ", "1", "2", "Informe o Campo Status!", &w.StatusBox},
      // The box keeps more than its field holds, and OK reads the box: the "X" counts.
      {true, "COTOU          X", "1", "2", "Informe o Campo Status!", &w.StatusBox},
      {false, "COTOU", "1", "2", "Informe o Campo Quantidade!", &w.QuantidadeEdit},
      {true, "N\xC3O COTOU", "", "", "Informe o Pre\xE7o Unit\xE1rio!", &w.PrecoUnitarioEdit},
      {true, "COTOU", "1", "", "Informe o Pre\xE7o Total!", &w.PrecoTotalEdit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.message) + " / " + c.status);
    desk.events.clear();
    User([&] { c.quantity ? IBProposta.First() : IBProposta.Last(); });
    Press(w.AlteraBtn);
    TypeInto(w.StatusBox, c.status);
    TypeInto(w.PrecoUnitarioEdit, c.unit);
    TypeInto(w.PrecoTotalEdit, c.total);
    Press(w.OkBtn);
    EXPECT_EQ(desk.Messages(), Texts{c.message});
    for (const auto& e : desk.events) {
      if (e.kind == Kind::Message) {
        EXPECT_EQ(e.caption, "Pregao");
      }
    }
    EXPECT_EQ(w.ActiveControl(), c.focus);
    EXPECT_EQ(IBProposta.State(), TableState::Edit);
    Cancelar();
    EXPECT_TRUE(IBProposta.IsNullAt(IBProposta.RecNo(), Field("STATUS")));  // nothing was stored
  }
  EXPECT_TRUE(desk.Errors().empty());
}

TEST_F(ProposalWindow, OkStoresTheBoxesTextsWithTheStatusUntrimmed) {
  AddItems({"1"});
  w.Show();
  struct Case {
    const char* typed;  // nullptr: the second entry picked from the list
    const char* shown;
    const char* stored;  // cut to the field's 15 characters
    int blanks;          // the trim lets the desktop process its events once for each
  } cases[] = {
      {"cotou", "COTOU", "COTOU", 0},
      {"COTOU ", "COTOU ", "COTOU ", 1},
      {"  n\xE3o cotou", "  N\xC3O COTOU", "  N\xC3O COTOU", 2},
      {nullptr, "N\xC3O COTOU", "N\xC3O COTOU", 0},
      {"      n\xE3o cotou ", "      N\xC3O COTOU ", "      N\xC3O COTOU", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Press(w.AlteraBtn);
    if (c.typed != nullptr) {
      TypeInto(w.StatusBox, c.typed);
    } else {
      User([&] { w.UserMouseDown(w.StatusBox); });
      w.StatusBox.UserPicked(1);
    }
    EXPECT_EQ(w.StatusBox.Text(), c.shown);  // small letters typed come out in capitals
    TypeInto(w.PrecoUnitarioEdit, "10,5");
    TypeInto(w.PrecoTotalEdit, "13236,75");
    // Alt+O leaves the focus in the total's box: its text is checked and posted unwritten.
    desk.events.clear();
    User([&] { w.UserAccessKey('o'); });
    EXPECT_EQ(desk.Count(Kind::ProcessEvents), c.blanks);
    EXPECT_TRUE(desk.Boxes().empty());
    EXPECT_EQ(IBProposta.State(), TableState::Browse);
    EXPECT_EQ(IBProposta.AsText(Field("STATUS")), c.stored);
    EXPECT_EQ(w.StatusBox.Text(), c.stored);  // the box shows the row stored
    EXPECT_EQ(IBProposta.AsNumber(Field("PR_UNITA")), 10.5);
    EXPECT_EQ(IBProposta.AsNumber(Field("PR_TOTAL")), 13236.75);
    EXPECT_TRUE(
        IBProposta.IsNullAt(IBProposta.RecNo(), Field("MARCA")));  // the brand may stay empty
    EXPECT_EQ(Buttons(), kBrowsing);
  }
}

TEST_F(ProposalWindow, EnterWalksTheTabOrderPassingDisabledControls) {
  AddItems({"1"});
  w.Show();
  EXPECT_EQ(Focus(), "Paginas");  // the first showing starts on the tab strip
  Texts walk;
  for (int i = 0; i < 9; ++i) {
    User([&] { Type(w, "\r"); });
    walk.push_back(Focus());
  }
  // The number of the pregão is disabled, and so are OK and Cancelar while browsing.
  EXPECT_EQ(walk, (Texts{"EDCADCLICODIGO", "EDCADCLIFANTASIA", "DBEdit3", "EDCADCLIENDE",
                         "DBComboBox1", "DBEdit5", "EDCADCLICIDADE", "DBEdit6", "FechaBtn"}));
  walk.clear();
  for (int i = 0; i < 7; ++i) {
    w.UserTab(false);
    walk.push_back(Focus());
  }
  EXPECT_EQ(walk, (Texts{"dxButton1", "dxButton2", "dxButton3", "dxButton4", "dxButton6", "Paginas",
                         "EDCADCLICODIGO"}));

  // A row completed from the keyboard alone: Enter presses OK, which is then disabled under the
  // focus; the next Enter goes on to Fechar, and Enter there closes the window.
  Press(w.AlteraBtn);
  TypeInto(w.StatusBox, "COTOU\r");
  EXPECT_EQ(Focus(), "DBEdit5");
  User([&] { Type(w, "\r1\r2\r"); });
  EXPECT_EQ(Focus(), "OkBtn");
  User([&] { w.UserTab(false); });
  User([&] { w.UserTab(false); });
  EXPECT_EQ(Focus(), "Paginas");  // Fechar and the top bar are disabled while editing
  User([&] { w.UserTab(true); });
  User([&] { w.UserTab(true); });
  User([&] { Type(w, "\r"); });
  EXPECT_EQ(IBProposta.State(), TableState::Browse);
  EXPECT_EQ(Focus(), "OkBtn");
  User([&] { Type(w, "\r"); });
  EXPECT_EQ(Focus(), "FechaBtn");
  User([&] { Type(w, "\r"); });
  EXPECT_FALSE(w.Visible());
  EXPECT_EQ(IBProposta.AsNumber(Field("PR_TOTAL")), 2);
  EXPECT_TRUE(desk.Boxes().empty());
}

TEST_F(ProposalWindow, EveryCloseShowsAndFocusesTheExportButton) {
  AddItems({"1"});
  struct Case {
    const char* what;
    std::function<void(Form&)> user;
    TableState after;
  } cases[] = {
      {"Fechar", [&](Form&) { Press(w.FechaBtn); }, TableState::Browse},
      {"Esc", [&](Form&) { User([&] { Type(w, "\x1b"); }); }, TableState::Browse},
      {"Esc while editing",
       [&](Form&) {
         TypeInto(w.MarcaEdit, "acme\r");
         TypeInto(w.PrecoUnitarioEdit, "12\x1b");
       },
       TableState::Edit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m.CopiarArquivosBtn.visible = false;
    User([&] { m.BuscarPregaoBtn.SetFocus(); });
    desk.modalScripts["TCadastro01"] = c.user;
    User([&] { w.ShowModal(); });
    EXPECT_FALSE(w.Visible());
    EXPECT_TRUE(m.CopiarArquivosBtn.visible);
    EXPECT_EQ(m.ActiveControl(), &m.CopiarArquivosBtn);
    EXPECT_EQ(IBProposta.State(), c.after);
  }
  // The edit is still pending: the brand that was written stays, the price that Esc took back
  // from its box does not; opened again, only OK and Cancelar can be pressed.
  EXPECT_EQ(IBProposta.AsText(Field("MARCA")), "ACME");
  EXPECT_TRUE(IBProposta.IsNullAt(IBProposta.RecNo(), Field("PR_UNITA")));
  w.Show();
  EXPECT_EQ(Buttons(), kEditing);
  EXPECT_TRUE(desk.Boxes().empty());
}

#define PR_UNITA "is not a valid floating point value for field 'PR_UNITA'"
#define PR_TOTAL "is not a valid floating point value for field 'PR_TOTAL'"

TEST_F(ProposalWindow, PriceBoxesRefuseKeysAndTextsThatAreNoNumber) {
  AddItems({"1"});
  w.Show();
  TypeInto(w.PrecoUnitarioEdit, "1a.5E,+-x");
  EXPECT_EQ(w.PrecoUnitarioEdit.Text(), "15E,+-");
  EXPECT_EQ(desk.Count(Kind::Beep), 3);
  Cancelar();

  struct Case {
    EditBox* box;
    const char* typed;
    std::function<void()> then;
    const char* error;
  } cases[] = {
      {&w.PrecoUnitarioEdit, "-", [&] { w.UserTab(false); }, "'-' " PR_UNITA},
      {&w.PrecoTotalEdit, ",", [&] { Type(w, "\r"); }, "',' " PR_TOTAL},
      {&w.PrecoTotalEdit, "-", [&] { w.UserAccessKey('O'); }, "'-' " PR_TOTAL},
      {&w.PrecoUnitarioEdit, ",",
       [&] {
         w.UserMouseDown(w.OkBtn);
         w.UserClick(w.OkBtn);
       },
       "',' " PR_UNITA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    desk.events.clear();
    TypeInto(w.StatusBox, "COTOU");
    TypeInto(w.PrecoUnitarioEdit, "5");
    TypeInto(w.PrecoTotalEdit, "5");
    TypeInto(*c.box, c.typed);
    c.box->selectAllRequested = false;
    EXPECT_FALSE(User(c.then));
    EXPECT_EQ(desk.Errors(), Texts{c.error});
    EXPECT_EQ(w.ActiveControl(), c.box);
    EXPECT_TRUE(c.box->selectAllRequested);
    EXPECT_EQ(c.box->Text(), c.typed);
    EXPECT_EQ(IBProposta.State(), TableState::Edit);
    Cancelar();
    EXPECT_TRUE(IBProposta.IsNullAt(IBProposta.RecNo(), Field("STATUS")));  // nothing was stored
  }
}

// Thousands separator ".": a price is shown as 1.234,50 but edited as 1234,50, which the field
// reads back when a digit is changed.
TEST_F(ProposalWindow, PricesAreEditedWithoutThousandsSeparators) {
  AddItems({"1"});
  IBProposta.Edit();
  IBProposta.SetNumber(Field("PR_UNITA"), 1234.5);
  IBProposta.SetNumber(Field("PR_TOTAL"), 1234567.5);
  IBProposta.Post();
  w.Show();
  EXPECT_EQ(w.PrecoUnitarioEdit.Text(), "1.234,50");
  User([&] { w.UserMouseDown(w.PrecoUnitarioEdit); });
  EXPECT_EQ(w.PrecoUnitarioEdit.Text(), "1234,50");
  User([&] { Type(w, "\b9"); });
  EXPECT_EQ(w.PrecoUnitarioEdit.Text(), "1234,59");
  User([&] { w.UserMouseDown(w.PrecoTotalEdit); });  // the total is entered and left untouched
  EXPECT_EQ(w.PrecoUnitarioEdit.Text(), "1.234,59");
  EXPECT_EQ(w.PrecoTotalEdit.Text(), "1234567,50");
  User([&] { w.UserMouseDown(w.QuantidadeEdit); });  // the quantity cannot be changed: display text
  EXPECT_EQ(w.QuantidadeEdit.Text(), "1.234,50");
  EXPECT_EQ(w.PrecoTotalEdit.Text(), "1.234.567,50");
  TypeInto(w.StatusBox, "COTOU");
  Press(w.OkBtn);
  EXPECT_TRUE(desk.Boxes().empty());
  EXPECT_EQ(IBProposta.State(), TableState::Browse);
  EXPECT_DOUBLE_EQ(IBProposta.AsNumber(Field("PR_UNITA")), 1234.59);
  EXPECT_EQ(IBProposta.AsNumber(Field("PR_TOTAL")), 1234567.5);
}

TEST_F(ProposalWindow, AlterarOnAnEmptyTableOpensARowThatOkCannotStore) {
  IBProposta.CreateEmpty();
  w.Show();
  Press(w.AlteraBtn);
  EXPECT_EQ(IBProposta.State(), TableState::Insert);
  EXPECT_EQ(Buttons(), kEditing);
  TypeInto(w.StatusBox, "COTOU");
  TypeInto(w.PrecoUnitarioEdit, "1");
  TypeInto(w.PrecoTotalEdit, "1");
  Press(w.OkBtn);
  EXPECT_EQ(desk.Messages(), Texts{"Informe o Campo Quantidade!"});  // its box is read-only
  EXPECT_EQ(Focus(), "DBEdit5");
  Cancelar();
  EXPECT_EQ(IBProposta.RowCount(), 0u);
  EXPECT_EQ(Buttons(), kBrowsing);
}

TEST_F(ProposalWindow, BeforeAnyImportTheTableIsClosed) {
  w.Show();
  EXPECT_EQ(Buttons(), kAllEnabled);
  EXPECT_EQ(w.ItemEdit.Text(), "");
  for (Button* b : {&w.PrimeiroBtn, &w.AnteriorBtn, &w.ProximoBtn, &w.UltimoBtn, &w.AlteraBtn}) {
    EXPECT_FALSE(User([&] { w.UserClick(*b); })) << b->Name();
  }
  EXPECT_EQ(desk.Errors(), Texts(5, kClosed));
  desk.events.clear();
  EXPECT_TRUE(User([&] { w.UserClick(w.CancelaBtn); }));
  Press(w.OkBtn);
  EXPECT_EQ(desk.Boxes(), Texts{"Informe o Campo Status!"});
  EXPECT_EQ(Focus(), "DBComboBox1");
  EXPECT_EQ(Buttons(), kAllEnabled);
}

TEST_F(ProposalWindow, EveryBoxIsBoundToItsField) {
  const std::vector<std::pair<const EditBox*, const char*>> expected{
      {&w.NumPregaoEdit, "NUM_PREGAO"}, {&w.ItemEdit, "Nitem"},
      {&w.DescricaoEdit, "DESCRICAO"},  {&w.MarcaEdit, "MARCA"},
      {&w.UnidadeEdit, "UNIDADE"},      {&w.StatusBox, "STATUS"},
      {&w.QuantidadeEdit, "QTD"},       {&w.PrecoUnitarioEdit, "PR_UNITA"},
      {&w.PrecoTotalEdit, "PR_TOTAL"},
  };
  for (const auto& [box, field] : expected) {
    SCOPED_TRACE(box->Name());
    EXPECT_EQ(box->Link(), &m.Dataproposta);
    ASSERT_GE(box->FieldIndex(), 0);
    EXPECT_EQ(IBProposta.Fields()[static_cast<std::size_t>(box->FieldIndex())].name, field);
  }
  int boxes = 0;
  for (const auto& c : w.Controls()) {
    if (dynamic_cast<const EditBox*>(c.get()) != nullptr) ++boxes;
  }
  EXPECT_EQ(boxes, static_cast<int>(expected.size()));
  EXPECT_EQ(w.StatusBox.items, (Texts{"COTOU", "N\xC3O COTOU"}));
  EXPECT_EQ(w.BarraMensagem.caption, " ");
  EXPECT_EQ(w.BarraMensagem.alignment, TextAlign::Left);
}

TEST_F(ProposalWindow, NavigationMovesTheTable) {
  AddItems({"1", "2", "3"});  // each inserted in front: 3, 2, 1
  w.Show();
  const std::vector<std::pair<Button*, const char*>> steps{
      {&w.UltimoBtn, "1"}, {&w.AnteriorBtn, "2"}, {&w.PrimeiroBtn, "3"}, {&w.ProximoBtn, "2"}};
  for (const auto& [button, shown] : steps) {
    Press(*button);
    EXPECT_EQ(w.ItemEdit.Text(), shown) << button->Name();
  }
  EXPECT_TRUE(desk.Errors().empty());
}

}  // namespace
}  // namespace pregao
