// The focus engine, Enter as Tab, access keys and the data-aware boxes, on small windows built
// for the tests. The registration traces replay the supplier window's person-type and document
// number rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/document_number.h"
#include "regional/regional.h"
#include "support/scripted_desktop.h"
#include "support/typing.h"
#include "tables/table.h"
#include "toolkit/application.h"
#include "toolkit/form_model.h"

namespace pregao {
namespace {

std::vector<FieldDef> TestFields() {
  return {
      {"Pessoa", FieldKind::String, 1, "", "", ""},
      {"CPF", FieldKind::String, 14, "", "", "999.999.999-99;1;_"},
      {"CNPJ", FieldKind::String, 18, "", "", "99.999.999/9999-99;1;_"},
      {"Nome", FieldKind::String, 10, "", "", ""},
      {"Preco", FieldKind::Float, 0, "", "###,###,##0.00", ""},
  };
}

const char* const kBlankCpf = "   .   .   -  ";
const char* const kBlankCnpj = "  .   .   /    -  ";

// A registration window in small: name, person type, CPF, CNPJ, representative, price, OK.
class RegistrationForm : public ::testing::Test {
 protected:
  RegistrationForm()
      : app(desk),
        table("T", TestFields()),
        link("DataT", table),
        form(app, "TTeste"),
        name(form.Add<EditBox>("name")),
        person(form.Add<ComboBox>("person")),
        cpf(form.Add<EditBox>("cpf")),
        cnpj(form.Add<EditBox>("cnpj")),
        rep(form.Add<EditBox>("rep")),
        price(form.Add<EditBox>("price")),
        ok(form.Add<Button>("ok")) {
    ApplyRegionalSettings();
    Regional().thousandSeparator = '.';
    int order = 0;
    for (Control* c : std::vector<Control*>{&name, &person, &cpf, &cnpj, &rep, &price, &ok}) {
      c->tabOrder = order++;
    }
    name.Bind(link, "NOME");
    name.upperCase = true;
    person.Bind(link, "pessoa");
    person.items = {"F", "J"};
    cpf.Bind(link, "CPF");
    cnpj.Bind(link, "CNPJ");
    price.Bind(link, "PRECO");
    cpf.readOnly = cnpj.readOnly = true;
    ok.caption = "&OK";
    ok.OnClick = [this] { log.push_back("ok"); };
    form.keyPreview = true;
    form.OnKeyPress = [this](char& key) { form.EnterActsAsTab(key); };

    person.OnExit = [this] {
      const bool f = table.AsText(table.FieldIndex("Pessoa")) == "F";
      cpf.enabled = f;
      cnpj.enabled = !f;
      (f ? cpf : cnpj).SetFocus();
    };
    cpf.OnEnter = [this] { EnterRule(cpf, "F", "only F"); };
    cnpj.OnEnter = [this] { EnterRule(cnpj, "J", "only J"); };
    cpf.OnExit = [this] { LeaveRule(cpf, kBlankCpf, "blank CPF", IsValidCpf); };
    cnpj.OnExit = [this] { LeaveRule(cnpj, kBlankCnpj, "blank CNPJ", IsValidCnpj); };

    table.CreateEmpty();
    form.Show();
    table.Insert();
    name.SetFocus();
    desk.events.clear();
  }

  void EnterRule(EditBox& box, const char* person_type, const char* message) {
    if (table.AsText(table.FieldIndex("Pessoa")) == person_type) {
      box.readOnly = false;
    } else {
      box.readOnly = true;
      app.MessageBox(message);
      person.SetFocus();
    }
  }
  void LeaveRule(EditBox& box, const char* blank, const char* message, bool (*test)(std::string)) {
    if (box.Text() == blank) {
      app.MessageBox(message);
      rep.SetFocus();
    } else if (test(box.Text())) {
      rep.SetFocus();
    } else {
      app.GetDesktop().Beep();
      app.MessageBox("not valid");
      box.SetFocus();
    }
  }
  // Runs user input as the renderer does: errors go to the error box.
  void User(const std::function<void()>& input) { app.Run(input); }
  std::string Focus() const { return form.ActiveControl() ? form.ActiveControl()->Name() : ""; }

  ScriptedDesktop desk;
  Application app;
  Table table;
  DataLink link;
  Form form;
  EditBox& name;
  ComboBox& person;
  EditBox& cpf;
  EditBox& cnpj;
  EditBox& rep;
  EditBox& price;
  Button& ok;
  std::vector<std::string> log;
};

TEST_F(RegistrationForm, EmptyPersonTypeEndsOnTheRepresentative) {
  User([&] { form.UserMouseDown(person); });
  User([&] { Type(form, "\r"); });
  EXPECT_EQ(desk.Boxes(), (std::vector<std::string>{"only J", "blank CNPJ"}));
  EXPECT_EQ(Focus(), "rep");
  EXPECT_TRUE(cnpj.readOnly);
  EXPECT_TRUE(cnpj.enabled);
  EXPECT_FALSE(cpf.enabled);
}

TEST_F(RegistrationForm, CpfClickedBeforeAnyPersonType) {
  User([&] { form.UserMouseDown(cpf); });
  EXPECT_EQ(desk.Boxes(), (std::vector<std::string>{"only F", "blank CPF"}));
  EXPECT_EQ(Focus(), "rep");
}

TEST_F(RegistrationForm, PersonTypeFGoesStraightIntoTheCpf) {
  User([&] { form.UserMouseDown(person); });
  User([&] { Type(form, "F\r"); });
  EXPECT_TRUE(desk.Boxes().empty());
  EXPECT_EQ(Focus(), "cpf");
  EXPECT_FALSE(cpf.readOnly);
  EXPECT_FALSE(cnpj.enabled);
  // A valid number moves on to the representative; a wrong one comes back with a beep.
  User([&] { Type(form, "12345678909\r"); });
  EXPECT_EQ(Focus(), "rep");
  EXPECT_EQ(table.AsText(table.FieldIndex("CPF")), "123.456.789-09");
  User([&] { form.UserMouseDown(cpf); });
  User([&] { Type(form, "\b\b18\r"); });
  EXPECT_EQ(Focus(), "cpf");
  EXPECT_EQ(desk.Boxes(), (std::vector<std::string>{"not valid"}));
  EXPECT_EQ(desk.Count(ScriptedDesktop::Kind::Beep), 1);
}

TEST_F(RegistrationForm, PartlyTypedCpfRaisesAndTheFocusMovesOn) {
  User([&] { form.UserMouseDown(person); });
  User([&] { Type(form, "F\r123\r"); });
  EXPECT_EQ(desk.Errors(), (std::vector<std::string>{"' ' is not a valid integer value"}));
  EXPECT_EQ(desk.Messages(), std::vector<std::string>{});
  EXPECT_EQ(Focus(), "rep");
  EXPECT_EQ(table.AsText(table.FieldIndex("CPF")), "123.   .   -  ");
}

TEST_F(RegistrationForm, AccessKeyRunsTheButtonWithoutLeavingTheBox) {
  User([&] { form.UserMouseDown(person); });
  User([&] { Type(form, "F\r12345678918"); });
  User([&] { EXPECT_TRUE(form.UserAccessKey('o')); });
  EXPECT_EQ(log, std::vector<std::string>{"ok"});
  EXPECT_EQ(Focus(), "cpf");
  EXPECT_TRUE(desk.Boxes().empty());
  // Hidden or disabled buttons do not answer.
  ok.enabled = false;
  EXPECT_FALSE(form.UserAccessKey('O'));
  ok.enabled = true;
  ok.visible = false;
  EXPECT_FALSE(form.UserAccessKey('O'));
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(RegistrationForm, MousePressOnAButtonRunsTheLeaveRuleFirst) {
  User([&] { form.UserMouseDown(person); });
  User([&] { Type(form, "F\r12345678918"); });
  User([&] {
    form.UserMouseDown(ok);
    form.UserClick(ok);
  });
  EXPECT_EQ(desk.Boxes(), (std::vector<std::string>{"not valid"}));
  EXPECT_EQ(Focus(), "cpf");
  // The leave rule sent the focus back: the press is spent and OK does not run.
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(form.PressArmed(ok));

  // A press whose move leaves the focus on the button acts on its release over the button.
  User([&] { Type(form, "\b\b09\r"); });
  EXPECT_EQ(Focus(), "rep");
  User([&] { form.UserMouseDown(ok); });
  EXPECT_EQ(Focus(), "ok");
  EXPECT_TRUE(form.PressArmed(ok));
  User([&] { form.UserMouseUp(ok, false); });  // released away from the button
  EXPECT_TRUE(log.empty());
  User([&] { form.UserClick(ok); });
  EXPECT_EQ(log, std::vector<std::string>{"ok"});
  // A disabled button spends the press.
  ok.enabled = false;
  User([&] { form.UserClick(ok); });
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(RegistrationForm, RefusedTextKeepsTheFocusSelected) {
  User([&] { form.UserMouseDown(price); });
  User([&] { Type(form, "1.5"); });  // the point is refused with a beep
  EXPECT_EQ(price.Text(), "15");
  EXPECT_EQ(desk.Count(ScriptedDesktop::Kind::Beep), 1);
  User([&] { Type(form, "\b\b-\t"); });
  User([&] { form.UserTab(false); });
  EXPECT_EQ(
      desk.Errors(),
      (std::vector<std::string>{"'-' is not a valid floating point value for field 'Preco'"}));
  EXPECT_EQ(Focus(), "price");
  EXPECT_TRUE(price.selectAllRequested);
  EXPECT_EQ(table.State(), TableState::Insert);
}

TEST_F(RegistrationForm, BoxesWriteOnLeaveAndOnPostOnlyWhenModified) {
  User([&] { Type(form, "jo\xE3o silvas"); });
  EXPECT_EQ(name.Text(), "JO\xC3O SILVA");  // upper case, cut at the field's size
  EXPECT_TRUE(name.Modified());
  EXPECT_TRUE(table.IsNullAt(table.RecNo(), table.FieldIndex("Nome")));
  User([&] { form.UserMouseDown(price); });
  EXPECT_EQ(table.AsText(table.FieldIndex("Nome")), "JO\xC3O SILVA");
  EXPECT_FALSE(name.Modified());
  // The CPF box shows the blank text, but an untouched box writes nothing.
  EXPECT_EQ(cpf.Text(), kBlankCpf);
  User([&] { Type(form, "12,5"); });
  table.Post();
  EXPECT_EQ(table.AsNumber(table.FieldIndex("Preco")), 12.5);
  EXPECT_TRUE(table.IsNullAt(table.RecNo(), table.FieldIndex("CPF")));
  EXPECT_EQ(price.Text(), "12,50");
}

// A combo box takes more than its field holds and keeps it, left and entered again; its field
// stores the text cut to its size, and the box shows the field again once the row is posted.
TEST_F(RegistrationForm, ComboBoxKeepsWhatWasTypedBeyondItsField) {
  User([&] { form.UserMouseDown(person); });
  User([&] { Type(form, "FJ\r"); });
  EXPECT_EQ(table.AsText(table.FieldIndex("Pessoa")), "F");
  EXPECT_EQ(Focus(), "cpf");  // the leave rule read the field
  EXPECT_EQ(person.Text(), "FJ");
  User([&] { form.UserMouseDown(rep); });
  User([&] { form.UserMouseDown(person); });
  EXPECT_EQ(person.Text(), "FJ");
  table.Post();
  EXPECT_EQ(person.Text(), "F");
}

TEST_F(RegistrationForm, TypingIntoABrowsedRowStartsEditing) {
  User([&] { Type(form, "ANA"); });
  table.Post();
  ASSERT_EQ(table.State(), TableState::Browse);
  User([&] { Type(form, "X"); });
  EXPECT_EQ(table.State(), TableState::Edit);
  EXPECT_EQ(name.Text(), "ANAX");
  // Esc puts back the stored value.
  User([&] { form.UserKeyPress(27); });
  EXPECT_EQ(name.Text(), "ANA");
}

TEST_F(RegistrationForm, MaskedBoxesKeepBlanksInUntypedPositions) {
  User([&] { form.UserMouseDown(person); });
  User([&] { Type(form, "F\r"); });
  User([&] { cpf.UserEdited("12_.4__.___-_9"); });
  EXPECT_EQ(cpf.Text(), "12 .4  .   - 9");
  User([&] { Type(form, "\b"); });
  EXPECT_EQ(cpf.Text(), "12 .4  .   -  ");
}

// --- tab order and chains on a plain window ---------------------------------------------------

class PlainForm : public ::testing::Test {
 protected:
  PlainForm() : app(desk), form(app, "TPlain") {
    for (const char* n : {"a", "b", "c", "d", "e"}) boxes.push_back(&form.Add<EditBox>(n));
    int order = 0;
    for (EditBox* b : boxes) b->tabOrder = order++;
    button = &form.Add<Button>("button");
    button->tabOrder = order++;
    button->caption = "&Go";
    form.keyPreview = true;
    form.OnKeyPress = [this](char& key) { form.EnterActsAsTab(key); };
    for (EditBox* b : boxes) {
      b->OnEnter = [this, b] { trace.push_back("enter " + b->Name()); };
      b->OnExit = [this, b] { trace.push_back("exit " + b->Name()); };
    }
    button->OnClick = [this] { trace.push_back("click"); };
    form.Show();
    trace.clear();
  }
  std::string Focus() const { return form.ActiveControl() ? form.ActiveControl()->Name() : ""; }
  EditBox& Box(int i) { return *boxes[static_cast<std::size_t>(i)]; }

  ScriptedDesktop desk;
  Application app;
  Form form;
  std::vector<EditBox*> boxes;
  Button* button;
  std::vector<std::string> trace;
};

TEST_F(PlainForm, EnterAndTabSkipHiddenDisabledAndNonTabStops) {
  EXPECT_EQ(Focus(), "a");
  Box(1).visible = false;
  Box(2).enabled = false;
  Box(3).tabStop = false;
  Type(form, "\r");
  EXPECT_EQ(Focus(), "e");
  form.UserTab(false);
  EXPECT_EQ(Focus(), "button");
  Type(form, "\r");  // Enter on a button presses it
  EXPECT_EQ(Focus(), "button");
  form.UserTab(false);
  EXPECT_EQ(Focus(), "a");  // round again
  form.UserTab(true);
  EXPECT_EQ(Focus(), "button");
  EXPECT_EQ(trace, (std::vector<std::string>{"exit a", "enter e", "exit e", "click", "enter a",
                                             "exit a"}));
  // A mouse press reaches a box that is no tab stop.
  form.UserMouseDown(Box(3));
  EXPECT_EQ(Focus(), "d");
}

TEST_F(PlainForm, LatestMoveWinsAndChainsUnwind) {
  // a's leave rule sends the focus to c; c's enter rule sends it to b, which the user's move is
  // still heading for: b simply gets the focus, no further rule runs.
  Box(0).OnExit = [this] {
    trace.push_back("exit a");
    Box(2).SetFocus();
    trace.push_back("after a");
  };
  Box(2).OnEnter = [this] {
    trace.push_back("enter c");
    Box(1).SetFocus();
  };
  form.UserTab(false);
  EXPECT_EQ(Focus(), "b");
  EXPECT_EQ(trace, (std::vector<std::string>{"exit a", "enter c", "after a"}));
}

TEST_F(PlainForm, RuleMovingToTheTargetUnderWayChangesNothing) {
  Box(0).OnExit = [this] {
    trace.push_back("exit a");
    Box(1).SetFocus();
  };
  form.UserTab(false);
  EXPECT_EQ(Focus(), "b");
  EXPECT_EQ(trace, (std::vector<std::string>{"exit a", "enter b"}));
}

TEST_F(PlainForm, ErrorInARuleStopsEveryMove) {
  Box(1).OnEnter = [this] {
    trace.push_back("enter b");
    throw Error("boom");
  };
  app.Run([&] { form.UserTab(false); });
  EXPECT_EQ(Focus(), "b");
  EXPECT_EQ(desk.Errors(), std::vector<std::string>{"boom"});
  Box(1).OnExit = [this] { throw Error("bang"); };
  app.Run([&] { form.UserMouseDown(Box(3)); });
  EXPECT_EQ(Focus(), "d");  // where the user moved it
}

TEST_F(PlainForm, AccessKeysMatchTheLetterAfterTheAmpersand) {
  EXPECT_EQ(button->AccessKey(), 'G');
  button->caption = "P&r\xF3ximo";
  EXPECT_EQ(button->AccessKey(), 'R');
  EXPECT_EQ(button->PlainCaption(), "Pr\xF3ximo");
  button->caption = "\xDA&ltimo";
  EXPECT_TRUE(form.UserAccessKey('l'));
  EXPECT_EQ(Focus(), "a");
  EXPECT_EQ(trace, std::vector<std::string>{"click"});
}

}  // namespace
// A box of many lines among the boxes: Enter breaks its line (it stays focused and takes the
// key), Tab leaves it; read-only, Enter moves on as from any box and it takes no key. A text
// inserted goes in place of the selection and the caret after it; the caret's line is read whole.
TEST_F(PlainForm, MemoTakesEnterAndInsertsAtItsCaret) {
  Memo& memo = form.Add<Memo>("memo");
  memo.tabOrder = 0;
  memo.SetFocus();
  EXPECT_TRUE(form.UserKeyPress(13));
  EXPECT_TRUE(form.UserKeyPress('x'));
  EXPECT_EQ(Focus(), "memo");
  int changes = 0;
  memo.OnChange = [&changes] { ++changes; };
  memo.UserEdited("um\ndois\ntr\xEAs", 4, 7);  // "ois" selected, the caret at its end
  EXPECT_EQ(memo.CaretLine(), "dois");
  memo.InsertAtCaret("{CAMPO}");
  EXPECT_EQ(memo.Text(), "um\nd{CAMPO}\ntr\xEAs");
  EXPECT_EQ(memo.Caret(), 11u);
  EXPECT_EQ(memo.Anchor(), 11u);
  EXPECT_TRUE(memo.caretMoved);
  EXPECT_EQ(changes, 2);
  memo.UserMovedCaret(0, 0);
  EXPECT_EQ(memo.CaretLine(), "um");
  memo.UserMovedCaret(100, 100);  // kept within the text
  EXPECT_EQ(memo.CaretLine(), "tr\xEAs");
  form.UserTab(false);
  EXPECT_NE(Focus(), "memo");

  memo.readOnly = true;
  memo.SetFocus();
  EXPECT_FALSE(form.UserKeyPress('x'));
  memo.UserEdited("changed", 0, 0);
  EXPECT_EQ(memo.Text(), "um\nd{CAMPO}\ntr\xEAs");
  form.UserKeyPress(13);
  EXPECT_NE(Focus(), "memo");
}

}  // namespace pregao
