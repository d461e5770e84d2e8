/*
 * Checks a Table through its public calls: field lookup, row order, the cursor, pending rows,
 * conversions, locating, errors and the notices it sends. One fixture gives each test closed
 * tables and a link to the first of them; a test opens a table with CreateEmpty before it can hold
 * rows. From there Insert or Edit makes a row pending, the Set calls write into it, and Post or
 * Cancel ends it, as does any move, which settles the row first. The fake control and observer
 * count what reaches them, while the fixture's listener records the state at each state change, so
 * that whole sequences compare as one text.
 */
#include "tables/table.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/error_text.h"
#include "support/kept_regional.h"
#include "tables/definitions.h"
#include "tables/row_values.h"

namespace pregao {
namespace {

// Spells a state as a word, so that a failed comparison prints names and not numbers. The switch
// has no default; a value outside the enumerators falls through to the "?".
const char* StateName(TableState s) {
  switch (s) {
    case TableState::Closed:
      return "Closed";
    case TableState::Browse:
      return "Browse";
    case TableState::Edit:
      return "Edit";
    case TableState::Insert:
      return "Insert";
  }
  return "?";
}

// A control bound to a link for as long as it lives: UpdateRecord runs `update` (a box writing
// its changed text).
class FakeControl : public BoundControl {
 public:
  // Attaching here and detaching in the destructor ties the notices to the control's lifetime. The
  // link is held by reference, so it has to outlive the control; a control declared as a local
  // after the link meets this.
  explicit FakeControl(DataLink& link) : link_(link) { link_.Attach(this); }
  ~FakeControl() override { link_.Detach(this); }
  // The call is counted before `update` runs, so an update that throws still counts. A control
  // without an `update` writes nothing, and a post then sees only the row's own values.
  void UpdateRecord() override {
    ++updates;
    if (update) update();
  }
  void DataChanged() override {
    ++changes;
    // Field positions start at 0, so -1 cannot be mistaken for a field.
    changedFields.push_back(-1);  // any change but a field write
  }
  void FieldChanged(int field) override {
    ++changes;
    changedFields.push_back(field);
  }
  std::function<void()> update;
  int updates = 0;
  int changes = 0;
  // One entry for each notice in the order of arrival, so its length grows together with
  // `changes`.
  std::vector<int> changedFields;

 private:
  DataLink& link_;
};

// Counts notices only. Unlike the control it does not register itself: a test adds it to the table
// and has to remove it before it goes out of scope, since the fixture's table outlives it.
class FakeObserver : public TableObserver {
 public:
  void TableChanged() override { ++changes; }
  int changes = 0;
};

// The tables start closed here and no test shares rows with another, since the framework builds a
// new fixture for each.
class TableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The state is read inside the callback, so what is recorded is the state the table has at the
    // moment of the notice, not the one it ends in.
    link.OnStateChange = [this] { states.push_back(StateName(pregao.State())); };
  }

  // Inserts and posts one IBpregao row per number, one after the other.
  void AddPregoes(std::initializer_list<const char*> numbers) {
    // Each insert goes in front of the current row, and a posted row stays current. So {"A", "B",
    // "C"} on an empty table gives C,B,A with C current. The table must be open.
    for (const char* n : numbers) {
      pregao.Insert();
      pregao.SetText(kNum, n);
      pregao.Post();
    }
  }
  // Reads by position and so leaves the cursor and a pending row as they are; a pending row's text
  // appears at its place.
  std::string Numbers() const {
    std::string s;
    for (std::size_t i = 0; i < pregao.RowCount(); ++i) {
      if (i > 0) s += ',';
      s += pregao.TextAt(i, kNum);
    }
    return s;
  }
  // Gives the row number followed by the flags that are set, such as "0 bof eof" for an empty
  // table or "2 eof" after running past the third row.
  std::string Cursor() const {
    return std::to_string(pregao.RecNo()) + (pregao.Bof() ? " bof" : "") +
           (pregao.Eof() ? " eof" : "");
  }
  // Joins the states recorded so far and empties the record, so a second call tells only what
  // happened since the first.
  std::string States() {
    std::string s;
    for (const std::string& x : states) s += (s.empty() ? "" : ",") + x;
    states.clear();
    return s;
  }

  // Positions in the list PregaoFields gives; a change of order there has to be followed here.
  static constexpr int kNum = 0, kData = 1, kPrefeitura = 2;
  Table pregao{"IBpregao", PregaoFields()};
  Table proposta{"IBProposta", PropostaFields()};
  Table fornecedor{"IBFornecedor", FornecedorFields()};
  // Declared after the table it refers to: members are built in order and destroyed in reverse, so
  // the link is gone before its table.
  DataLink link{"Datapregao", pregao};
  std::vector<std::string> states;
  // Sets '.' as the thousands separator, on which expected display texts such as "1.234,50"
  // depend.
  ProgramRegional regional_{'.'};
};

// --- fields ------------------------------------------------------------------------------------

TEST_F(TableTest, FieldNamesAreFoundWithoutRegardToCase) {
  EXPECT_EQ(proposta.FieldIndex("NITEM"), 0);
  EXPECT_EQ(fornecedor.FieldIndex("NUM_PREGAO"), 1);
  // The two lookups differ on a miss: FindField returns -1, while FieldIndex throws with the
  // table's and the field's name.
  EXPECT_EQ(fornecedor.FindField("cnpj"), 5);
  EXPECT_EQ(pregao.FindField("NUM_PREGA"), -1);
  ASSERT_EQ(ErrorText<DatabaseError>([&] { pregao.FieldIndex("NUMERO"); }),
            "IBpregao: Field 'NUMERO' not found");
  EXPECT_EQ(pregao.Fields()[kNum].Label(), "N\xBA Preg\xE3o");
  EXPECT_EQ(proposta.Fields()[0].Label(), "Nitem");
}

// --- row order and cursor ------------------------------------------------------------------------

TEST_F(TableTest, RowsStandInReverseOrderOfInsertion) {
  pregao.CreateEmpty();
  AddPregoes({"A", "B", "C"});
  EXPECT_EQ(Numbers(), "C,B,A");
  EXPECT_EQ(pregao.AsText(kNum), "C");  // the posted row is current
  pregao.First();
  EXPECT_EQ(pregao.AsText(kNum), "C");

  // An insert goes in front of the current row, and is stored there.
  pregao.MoveTo(1);
  // The cursor is on B at position 1. The new row takes that position and B moves to 2, so the
  // record number stays 1 and the row count includes the pending row at once.
  pregao.Insert();
  EXPECT_EQ(pregao.RowCount(), 4u);
  EXPECT_EQ(pregao.RecNo(), 1u);
  pregao.SetText(kNum, "X");
  EXPECT_EQ(pregao.TextAt(1, kNum), "X");  // the grid sees the pending row at its place
  pregao.Post();
  EXPECT_EQ(Numbers(), "C,X,B,A");
  EXPECT_EQ(pregao.RecNo(), 1u);
}

// This loop form needs two things: First on an empty table sets the end flag, so the body never
// runs, and Next on the last row sets it without moving, so that row is visited once and the loop
// ends.
TEST_F(TableTest, ExportLoopVisitsEveryRowInTableOrder) {
  pregao.CreateEmpty();
  std::string visited;
  for (pregao.First(); !pregao.Eof(); pregao.Next()) visited += pregao.AsText(kNum);
  EXPECT_EQ(visited, "");
  AddPregoes({"A", "B", "C"});
  for (pregao.First(); !pregao.Eof(); pregao.Next()) visited += pregao.AsText(kNum);
  EXPECT_EQ(visited, "CBA");
}

// The flags tell of a move that found no row, or of First and Last, and not of merely standing on
// an outer row. With three rows, Next from 1 gives "2" without a flag and the following Next gives
// "2 eof"; Prior then gives "1" and clears it.
TEST_F(TableTest, NavigationSetsBeginAndEndFlags) {
  struct Step {
    void (Table::*op)();
    const char* cursor;
  };
  // Pointers to members, so that a step can name the move to make and one loop can run them all.
  const auto First = &Table::First, Last = &Table::Last, Next = &Table::Next, Prior = &Table::Prior;
  // The steps of a case run on from one another, each from the cursor the one before left. A
  // single row can carry either flag: Next turns "0 bof" into "0 eof", and Prior turns it back.
  struct Case {
    std::vector<const char*> rows;
    std::vector<Step> steps;
  } cases[] = {
      {{}, {{First, "0 bof eof"}, {Next, "0 bof eof"}, {Prior, "0 bof eof"}, {Last, "0 bof eof"}}},
      {{"A"},
       {{First, "0 bof"}, {Next, "0 eof"}, {Prior, "0 bof"}, {Last, "0 eof"}, {Prior, "0 bof"}}},
      {{"A", "B", "C"},
       {{First, "0 bof"},
        {Next, "1"},
        {Next, "2"},
        {Next, "2 eof"},
        {Next, "2 eof"},
        {Prior, "1"},
        {Prior, "0"},
        {Prior, "0 bof"},
        {Prior, "0 bof"},
        {Last, "2 eof"},
        {First, "0 bof"}}},
  };
  for (const Case& c : cases) {
    // Drops the rows of the case before. On the first pass the table is still closed and this does
    // nothing.
    pregao.Close();
    pregao.CreateEmpty();
    EXPECT_EQ(Cursor(), "0 bof eof");
    for (const char* n : c.rows) AddPregoes({n});
    int i = 0;
    for (const Step& s : c.steps) {
      SCOPED_TRACE(std::to_string(c.rows.size()) + " rows, step " + std::to_string(i++));
      (pregao.*s.op)();
      EXPECT_EQ(Cursor(), s.cursor);
    }
  }
}

// --- settling, cancel, delete
// ------------------------------------------------------------------------

TEST_F(TableTest, SettlingPostsAChangedRowAndCancelsAnUnchangedOne) {
  pregao.CreateEmpty();
  AddPregoes({"A"});

  pregao.Insert();
  pregao.SetText(kNum, "B");
  pregao.Next();  // posts B in front of A, then moves to A
  EXPECT_EQ(Numbers(), "B,A");
  EXPECT_EQ(pregao.State(), TableState::Browse);
  EXPECT_EQ(Cursor(), "1");

  pregao.Insert();  // in front of A
  pregao.Next();    // unchanged: cancelled, A is current again, and next finds no further row
  EXPECT_EQ(Numbers(), "B,A");
  EXPECT_EQ(Cursor(), "1 eof");

  pregao.Edit();
  pregao.SetText(kPrefeitura, "Lins");
  // Posts the changed row 1 and then moves to row 0. It arrives there by a real move, so the begin
  // flag is not set.
  pregao.Prior();
  EXPECT_EQ(pregao.TextAt(1, kPrefeitura), "Lins");
  EXPECT_EQ(Cursor(), "0");

  pregao.Edit();
  pregao.First();  // unchanged edit: cancelled
  EXPECT_EQ(pregao.State(), TableState::Browse);
  EXPECT_EQ(Numbers(), "B,A");
  // After the opening Browse, each pair is one pending row: A, B, the insert given up, the edit
  // posted and the edit cancelled. Posting and cancelling look alike to a listener, as both end in
  // Browse.
  EXPECT_EQ(States(), "Browse,Insert,Browse,Insert,Browse,Insert,Browse,Edit,Browse,Edit,Browse");
}

// Whether a pending row is posted or cancelled can only be decided after the bound controls have
// written, since the typed text may be its sole change.
TEST_F(TableTest, SettlingLetsBoundControlsWriteFirst) {
  FakeControl box(link);
  pregao.CreateEmpty();
  AddPregoes({"A"});
  pregao.Insert();
  // Given only after the second insert, so that the post of "A" asks the box but gets no text from
  // it.
  box.update = [this] { pregao.SetText(kNum, "typed"); };
  pregao.First();  // the box's text makes the row changed: it is posted
  EXPECT_EQ(Numbers(), "typed,A");
  EXPECT_EQ(box.updates, 2);  // once by the post of "A", once by settling
}

// Cancelling an insert takes the row out and makes the row it stood in front of current again;
// cancelling an edit keeps the row and brings back its stored values.
TEST_F(TableTest, CancelBringsBackThePreviousRowOrValues) {
  pregao.CreateEmpty();
  pregao.Insert();
  pregao.SetText(kNum, "X");
  pregao.Cancel();
  EXPECT_EQ(pregao.RowCount(), 0u);
  EXPECT_EQ(Cursor(), "0 bof eof");

  AddPregoes({"A", "B", "C"});
  pregao.MoveTo(1);
  pregao.Insert();
  pregao.SetText(kNum, "X");
  pregao.Cancel();
  EXPECT_EQ(Numbers(), "C,B,A");
  EXPECT_EQ(pregao.AsText(kNum), "B");

  pregao.Edit();
  pregao.SetText(kNum, "Y");
  // A read by position at the current row gives the pending text, not the stored "A" or "B"
  // values.
  EXPECT_EQ(pregao.TextAt(1, kNum), "Y");
  pregao.Cancel();
  EXPECT_EQ(Numbers(), "C,B,A");
  pregao.Cancel();  // nothing outside editing
  // Five inserts, of which two were cancelled and three posted, then the edit. The last Cancel,
  // made while browsing, adds no entry.
  EXPECT_EQ(
      States(),
      "Browse,Insert,Browse,Insert,Browse,Insert,Browse,Insert,Browse,Insert,Browse,Edit,Browse");
}

// After a delete the row behind moves up into the same position and becomes current: removing B
// from C,B,A leaves A current at position 1.
TEST_F(TableTest, DeleteRemovesTheCurrentRow) {
  pregao.CreateEmpty();
  AddPregoes({"A", "B", "C"});
  pregao.MoveTo(1);
  pregao.Delete();
  EXPECT_EQ(Numbers(), "C,A");
  EXPECT_EQ(pregao.AsText(kNum), "A");
  pregao.Delete();  // the last row: the one before becomes current
  EXPECT_EQ(Numbers(), "C");
  EXPECT_EQ(pregao.AsText(kNum), "C");
  pregao.Edit();
  pregao.SetText(kNum, "Z");
  pregao.Delete();  // pending changes go with the row
  EXPECT_EQ(pregao.RowCount(), 0u);
  EXPECT_EQ(pregao.State(), TableState::Browse);
  EXPECT_TRUE(pregao.Eof());

  pregao.Insert();
  pregao.SetText(kNum, "N");
  pregao.Delete();  // while inserting: cancel
  EXPECT_EQ(pregao.RowCount(), 0u);
  EXPECT_EQ(pregao.State(), TableState::Browse);
}

// Edit needs a row to work on, so on an empty table it inserts one. Typing into a box takes the
// same way: Insert when there is no row, Edit on an existing row, and no change when the table is
// already in either state.
TEST_F(TableTest, EditOnAnEmptyTableAndTypingInsert) {
  pregao.CreateEmpty();
  pregao.Edit();
  EXPECT_EQ(pregao.State(), TableState::Insert);
  EXPECT_EQ(pregao.RowCount(), 1u);
  pregao.Cancel();
  link.StartEditingByTyping();
  EXPECT_EQ(pregao.State(), TableState::Insert);
  pregao.SetText(kNum, "A");
  pregao.Post();
  link.StartEditingByTyping();
  EXPECT_EQ(pregao.State(), TableState::Edit);
  link.StartEditingByTyping();  // already editing: nothing
  EXPECT_EQ(States(), "Browse,Insert,Browse,Insert,Browse,Edit");
}

// --- locate -----------------------------------------------------------------------------------

TEST_F(TableTest, LocateFindsTheFirstExactMatchOrKeepsTheCursor) {
  // Two rows share the number and differ in the other field, so that the test can tell which of
  // them was found.
  pregao.CreateEmpty();
  pregao.Insert();
  pregao.SetText(kNum, "12/2008");
  pregao.SetText(kPrefeitura, "second");
  pregao.Post();
  pregao.Insert();
  pregao.SetText(kNum, "12/2008");
  pregao.SetText(kPrefeitura, "first");
  pregao.Post();
  AddPregoes({"012/2008", "ab*", "Abc"});  // Abc, ab*, 012/2008, 12/2008 first, 12/2008 second
  pregao.MoveTo(1);
  // The cases run in order on one cursor, so a miss has to report the position of the last hit:
  // "12/2008" goes to 3 and "12/" stays there. The whole text counts, with its case, leading zeros
  // and trailing blanks, and '*' is an ordinary character. Going from 2 to "Abc" at 0 shows that
  // rows before the cursor are searched too.
  struct Case {
    const char* key;
    bool found;
    std::size_t recNo;
  } cases[] = {
      {"12/2008", true, 3}, {"12/", false, 3},      {"2008", false, 3}, {"012/2008", true, 2},
      {"abc", false, 2},    {"Abc", true, 0},       {"ab*", true, 1},   {"a*", false, 1},
      {"", false, 1},       {"12/2008 ", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(pregao.Locate("num_pregao", c.key), c.found);
    EXPECT_EQ(pregao.RecNo(), c.recNo);
  }
  // Of the two equal numbers, at 3 and 4, the one nearer the top is taken.
  pregao.Locate("NUM_PREGAO", "12/2008");
  EXPECT_EQ(pregao.AsText(kPrefeitura), "first");
}

// The pending row is posted before the search begins, so it can itself be the row found.
TEST_F(TableTest, LocateSettlesFirst) {
  pregao.CreateEmpty();
  AddPregoes({"1"});
  pregao.Insert();
  pregao.SetText(kNum, "2");
  EXPECT_TRUE(pregao.Locate("NUM_PREGAO", "2"));
  EXPECT_EQ(pregao.State(), TableState::Browse);
  EXPECT_EQ(Numbers(), "2,1");
}

// --- errors -------------------------------------------------------------------------------------

TEST_F(TableTest, OperationsOnAClosedTableFailAndChangeNothing) {
  // Two wordings, since Post and SetText ask for a pending row and fail on that, while the other
  // calls listed ask for an open table.
  const std::string closed = "IBpregao: Cannot perform this operation on a closed dataset";
  const std::string notEditing = "IBpregao: Dataset not in edit or insert mode";
  struct Case {
    const char* what;
    std::function<void()> op;
    std::string message;
  } cases[] = {
      {"insert", [&] { pregao.Insert(); }, closed},
      {"edit", [&] { pregao.Edit(); }, closed},
      {"first", [&] { pregao.First(); }, closed},
      {"last", [&] { pregao.Last(); }, closed},
      {"next", [&] { pregao.Next(); }, closed},
      {"prior", [&] { pregao.Prior(); }, closed},
      {"locate", [&] { pregao.Locate("NUM_PREGAO", "1"); }, closed},
      {"delete", [&] { pregao.Delete(); }, closed},
      {"move", [&] { pregao.MoveTo(0); }, closed},
      {"post", [&] { pregao.Post(); }, notEditing},
      {"set text", [&] { pregao.SetText(kNum, "1"); }, notEditing},
  };
  // A failed call has to leave the table closed, which also lets the next case start from the same
  // state.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ErrorText<DatabaseError>([&] { c.op(); }), c.message);
    EXPECT_EQ(pregao.State(), TableState::Closed);
  }
  pregao.Cancel();  // nothing
  pregao.Close();   // nothing
  // No listener was called at all: neither the failures nor Cancel and Close on a closed table
  // count as a state change.
  EXPECT_EQ(States(), "");
}

TEST_F(TableTest, OperationsOnAnOpenTableFailWithTheirWording) {
  // Opened without rows, so Delete has no row to remove and the writes have none pending.
  pregao.CreateEmpty();
  const std::string notEditing = "IBpregao: Dataset not in edit or insert mode";
  struct Case {
    const char* what;
    std::function<void()> op;
    std::string message;
  } cases[] = {
      {"delete", [&] { pregao.Delete(); },
       "IBpregao: Cannot perform this operation on an empty dataset"},
      {"post", [&] { pregao.Post(); }, notEditing},
      {"set text", [&] { pregao.SetText(kNum, "1"); }, notEditing},
      {"set date", [&] { pregao.SetDate(kData, MakeDate(2008, 3, 5)); }, notEditing},
      {"set null", [&] { pregao.SetNull(kData); }, notEditing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ErrorText<DatabaseError>([&] { c.op(); }), c.message);
    EXPECT_EQ(pregao.State(), TableState::Browse);
    // A refused write must not create a row on its own, as Edit does on an empty table.
    EXPECT_EQ(pregao.RowCount(), 0u);
  }
  EXPECT_EQ(States(), "Browse");
}

// Post first has the boxes write their texts, and a text that does not convert stops it there. The
// row stays pending with what was already written, here ACME in MARCA, so the user can correct the
// one bad field and post again.
TEST_F(TableTest, AFailingPostKeepsTheRowPendingWithItsTexts) {
  DataLink dataproposta("Dataproposta", proposta);
  FakeControl marca(dataproposta), preco(dataproposta);
  const int kMarca = proposta.FieldIndex("MARCA"), kPreco = proposta.FieldIndex("PR_UNITA");
  // Grouped thousands are refused when read, even though the display text of a number shows them.
  std::string typed = "1.234,50";
  marca.update = [&] { proposta.SetText(kMarca, "ACME"); };
  preco.update = [&] { proposta.SetText(kPreco, typed); };
  proposta.CreateEmpty();
  proposta.Insert();
  // CreateEmpty and Insert have already sent notices; counting starts anew with the post.
  marca.changes = preco.changes = 0;
  ASSERT_EQ(ErrorText<ConvertError>([&] { proposta.Post(); }),
            "'1.234,50' is not a valid floating point value for field 'PR_UNITA'");
  EXPECT_EQ(proposta.State(), TableState::Insert);
  EXPECT_EQ(proposta.RowCount(), 1u);
  EXPECT_EQ(proposta.AsText(kMarca), "ACME");
  EXPECT_TRUE(proposta.IsNullAt(proposta.RecNo(), kPreco));
  // Boxes are not told of each other's writes while they write (a box keeps its typed text).
  EXPECT_EQ(marca.changes, 0);
  EXPECT_EQ(preco.changes, 0);
  // The box's `update` holds this variable by reference, so the next post reads the new text from
  // it.
  typed = "1234,5";
  proposta.Post();
  EXPECT_EQ(proposta.State(), TableState::Browse);
  EXPECT_EQ(proposta.AsNumber(kPreco), 1234.5);
  // One notice for the finished post, and none for the two writes inside it.
  EXPECT_EQ(marca.changes, 1);
  EXPECT_EQ(preco.changes, 1);
}

// All cases write to one pending row, so a refused text has to leave the value before it: after "
// -0,25 " each failure still reads -0,25. An empty text clears the field, whereas a single blank
// is an error. A decimal comma needs digits on both sides, and "5,0" reads back as "5" because the
// number is kept and not its text.
TEST_F(TableTest, FloatFieldsFromTextUseTheLabelInTheirError) {
  Table t("T", {FieldDef{"P", FieldKind::Float, 0, "Pre\xE7o", "###,###,##0.00", ""}});
  t.CreateEmpty();
  t.Insert();
  struct Case {
    const char* text;
    const char* error;  // nullptr: accepted
    const char* asText;
    double number;
  } cases[] = {
      {"", nullptr, "", 0},
      {"1234,5", nullptr, "1234,5", 1234.5},
      {" -0,25 ", nullptr, "-0,25", -0.25},
      {"1.234,50", "'1.234,50' is not a valid floating point value for field 'Pre\xE7o'", "-0,25",
       -0.25},
      {"abc", "'abc' is not a valid floating point value for field 'Pre\xE7o'", "-0,25", -0.25},
      {" ", "' ' is not a valid floating point value for field 'Pre\xE7o'", "-0,25", -0.25},
      {"5,", "'5,' is not a valid floating point value for field 'Pre\xE7o'", "-0,25", -0.25},
      {",5", "',5' is not a valid floating point value for field 'Pre\xE7o'", "-0,25", -0.25},
      {"5,0", nullptr, "5", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.error == nullptr) {
      t.SetText(0, c.text);
    } else {
      EXPECT_EQ(ErrorText<ConvertError>([&] { t.SetText(0, c.text); }), c.error);
    }
    EXPECT_EQ(t.AsText(0), c.asText);
    EXPECT_EQ(t.AsNumber(0), c.number);
  }
}

// Each write converts what it is given to its field's kind: numbers and dates are spelt out into a
// string field, a date is its day count in a float field and a float its whole days in a date
// field; a text that does not read fails before the state is looked at, an auto-increment field
// refuses every write.
TEST_F(TableTest, EachWriteConvertsWhatItIsGivenToItsFieldsKind) {
  // None of the fields has a label, so the errors name the field itself, as in 'F'.
  Table t("T", {FieldDef{"S", FieldKind::String, 20, "", "", ""},
                FieldDef{"F", FieldKind::Float, 0, "", "", ""},
                FieldDef{"D", FieldKind::Date, 0, "", "", ""},
                FieldDef{"A", FieldKind::AutoInc, 0, "", "", ""}});
  t.CreateEmpty();
  // Its day count is 39512, the text expected when it is written into the float field. With 0.75
  // added it still reads 05/03/2008 in the date field, as the part of a day is dropped.
  const Date day = MakeDate(2008, 3, 5);
  struct Case {
    const char* what;
    bool editing;
    std::function<void()> write;
    int field;
    const char* asText;  // nullptr: the write fails with error
    const char* error;
  } cases[] = {
      {"number into a string", true, [&] { t.SetNumber(0, 1234.5); }, 0, "1234,5", ""},
      {"date into a string", true, [&] { t.SetDate(0, day); }, 0, "05/03/2008", ""},
      {"text into a float", true, [&] { t.SetText(1, "2,5"); }, 1, "2,5", ""},
      {"date into a float", true, [&] { t.SetDate(1, day); }, 1, "39512", ""},
      {"empty text into a float", true, [&] { t.SetText(1, ""); }, 1, "", ""},
      {"number into a date", true, [&] { t.SetNumber(2, day.days + 0.75); }, 2, "05/03/2008", ""},
      {"text into a date", true, [&] { t.SetText(2, "06/03/2008"); }, 2, "06/03/2008", ""},
      {"empty text into a date", true, [&] { t.SetText(2, ""); }, 2, "", ""},
      {"bad text into a date", true, [&] { t.SetText(2, "32/13/2008"); }, 2, nullptr,
       "'32/13/2008' is not a valid date"},
      {"number into an auto-increment", true, [&] { t.SetNumber(3, 7); }, 3, nullptr,
       "Field 'A' cannot be modified"},
      {"bad text into an auto-increment", true, [&] { t.SetText(3, "x"); }, 3, nullptr,
       "Field 'A' cannot be modified"},
      {"bad text while browsing", false, [&] { t.SetText(1, "x"); }, 1, nullptr,
       "'x' is not a valid floating point value for field 'F'"},
      {"number while browsing", false, [&] { t.SetNumber(0, 1); }, 0, nullptr,
       "T: Dataset not in edit or insert mode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a row of its own and cancels it below, so no case sees a value left by
    // another. The cases that do not edit run while browsing, where the write has to fail.
    if (c.editing) t.Insert();
    // Caught by the base class, so only the message tells which kind of error came; a case that
    // expects a text fails here as well if an error is thrown.
    try {
      c.write();
      if (c.asText == nullptr) {
        ADD_FAILURE() << "no error";
      } else {
        EXPECT_EQ(t.AsText(c.field), c.asText);
      }
    } catch (const Error& e) {
      EXPECT_EQ(c.asText, nullptr);
      EXPECT_STREQ(e.what(), c.error);
    }
    if (c.editing) t.Cancel();
  }
}

// --- values
// ---------------------------------------------------------------------------------------

TEST_F(TableTest, StringsAreCutAtTheirSizeAndAtAByteZero) {
  // The first case has 20 characters for a field that holds 15, so the last five are dropped; the
  // second fits exactly and is kept whole. The texts with a byte 0 are built with an explicit
  // length, as a plain literal would end at that byte.
  proposta.CreateEmpty();
  proposta.Insert();
  const std::string long300(300, 'x');
  struct Case {
    const char* field;
    std::string text;
    std::string stored;
  } cases[] = {
      {"NUM_PREGAO", "12345678901234567890", "123456789012345"},
      {"NUM_PREGAO", "123456789012345", "123456789012345"},
      {"CODITEM", std::string("ab\0cd", 5), "ab"},
      {"CODITEM", std::string("\0abc", 4), ""},
      {"DESCRICAO", long300, std::string(255, 'x')},
      {"UNIDADE", "Cx\xC7", "Cx\xC7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const int f = proposta.FieldIndex(c.field);
    proposta.SetText(f, c.text);
    EXPECT_EQ(proposta.AsString(f), c.stored);
  }
  proposta.Post();
  // NUM_PREGAO and CODITEM were written twice, so only the later case of each is still in the row.
  // These have to survive the post as well.
  for (const Case& c : {cases[1], cases[3], cases[4], cases[5]}) {
    EXPECT_EQ(proposta.AsString(proposta.FieldIndex(c.field)), c.stored) << c.field;
  }

  // Texts of every length up to past the size, with a byte 0 at every place or none: the
  // bytes are copied several at a time.
  const int kDescricao = proposta.FieldIndex("DESCRICAO");
  proposta.Edit();
  // Lengths go one by one up to 40 and then in steps of 37. Each is paired with all its places for
  // the byte 0, so single steps throughout would multiply the writes.
  for (std::size_t length = 0; length <= 260; length += length < 40 ? 1 : 37) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('a' + i % 26);
    // The place equal to the length means no byte 0 at all. For length 5, a zero at 2 has to give
    // "ab", and place 5 the whole "abcde".
    for (std::size_t zero = 0; zero <= length; ++zero) {
      std::string withZero = text;
      if (zero < length) withZero[zero] = '\0';
      proposta.SetText(kDescricao, withZero);
      ASSERT_EQ(proposta.AsString(kDescricao), text.substr(0, std::min<std::size_t>(zero, 255)))
          << length << " " << zero;
    }
  }
}

// One number has three spellings: AsText gives 1234,5 without padding, DisplayText follows the
// field's format with 1.234,50, and EditText keeps the two decimals but leaves out the separator.
TEST_F(TableTest, ValuesReadAsTextNumberDateAndDisplayText) {
  proposta.CreateEmpty();
  proposta.Insert();
  const int kPreco = proposta.FieldIndex("PR_UNITA"), kQtd = proposta.FieldIndex("QTD");
  proposta.SetNumber(kQtd, 1234.5);
  proposta.Post();
  // A value never set: no value, 0, empty text.
  EXPECT_TRUE(proposta.IsNullAt(proposta.RecNo(), kPreco));
  EXPECT_EQ(proposta.AsNumber(kPreco), 0);
  EXPECT_EQ(proposta.AsText(kPreco), "");
  EXPECT_EQ(proposta.DisplayText(kPreco), "");
  EXPECT_EQ(proposta.AsText(kQtd), "1234,5");
  EXPECT_EQ(proposta.DisplayText(kQtd), "1.234,50");
  EXPECT_EQ(proposta.EditText(kQtd), "1234,50");
  EXPECT_EQ(proposta.DisplayTextAt(0, kQtd), "1.234,50");
  EXPECT_EQ(proposta.NumberAt(0, kQtd), 1234.5);

  pregao.CreateEmpty();
  pregao.Insert();
  // An unset date reads as a default Date, and its text is empty instead of some first day of the
  // calendar.
  EXPECT_EQ(pregao.AsDate(kData), Date{});
  EXPECT_EQ(pregao.AsText(kData), "");
  pregao.SetDate(kData, MakeDate(2008, 3, 5));
  pregao.Post();
  EXPECT_EQ(pregao.AsDate(kData), MakeDate(2008, 3, 5));
  EXPECT_EQ(pregao.AsText(kData), "05/03/2008");
  EXPECT_EQ(pregao.DisplayTextAt(0, kData), "05/03/2008");
  EXPECT_EQ(pregao.DateAt(0, kData), MakeDate(2008, 3, 5));
  EXPECT_TRUE(pregao.IsNullAt(0, kNum));
  EXPECT_EQ(pregao.StringAt(0, kNum), "");

  // A string view of a date or a number would have to point into a text made for it: refused.
  for (auto read :
       {+[](const Table& t) { t.StringAt(0, kData); }, +[](const Table& t) { t.AsString(kData); },
        +[](const Table& t) { t.CurrentRow().String(kData); }}) {
    // The plus before each lambda turns it into a plain function pointer, so the list has one
    // element type. They can do without a capture because kData is a static constant.
    EXPECT_EQ(ErrorText<DatabaseError>([&] { read(pregao); }),
              "IBpregao: Field 'Data' is not a string field");
  }
}

// A number is shown for editing without the thousands separators, so that the text read back
// from a box is a number again; the display keeps them.
TEST_F(TableTest, NumbersAreEditedWithoutThousandsSeparators) {
  // With ',' as the separator the display becomes "1,234,50", where grouping and decimals use the
  // same sign; the edit text stays readable. A separator of 0 means no grouping.
  struct Case {
    char thousands;
    double value;
    const char* display;
    const char* edit;
  } cases[] = {
      {'.', 1234.5, "1.234,50", "1234,50"},
      {',', 1234.5, "1,234,50", "1234,50"},
      {'.', -1234567.891, "-1.234.567,89", "-1234567,89"},
      {'.', 0, "0,00", "0,00"},
      {0, 1234.5, "1234,50", "1234,50"},
  };
  proposta.CreateEmpty();
  proposta.Insert();
  const int kPreco = proposta.FieldIndex("PR_UNITA");
  EXPECT_EQ(proposta.EditText(kPreco), "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    // The setting is looked up when the text is made, so it takes effect on a table that is
    // already open.
    Regional().thousandSeparator = c.thousands;
    proposta.SetNumber(kPreco, c.value);
    EXPECT_EQ(proposta.DisplayText(kPreco), c.display);
    EXPECT_EQ(proposta.EditText(kPreco), c.edit);
    // Writing the edit text back must not change it. -1234567.891 is shown as -1234567,89, and
    // after this line that rounded number is the value held.
    proposta.SetText(kPreco, proposta.EditText(kPreco));
    EXPECT_EQ(proposta.EditText(kPreco), c.edit);
  }
}

// Writing adds no mask signs: the eleven digits come back as eleven digits, and a masked field
// never written stays without a value.
TEST_F(TableTest, AMaskedFieldStoresWhatIsWrittenUnchanged) {
  fornecedor.CreateEmpty();
  fornecedor.Insert();
  const int kCpf = fornecedor.FieldIndex("CPF"), kCnpj = fornecedor.FieldIndex("CNPJ");
  fornecedor.SetText(kCpf, "12345678909");
  fornecedor.Post();
  EXPECT_EQ(fornecedor.AsText(kCpf), "12345678909");
  EXPECT_TRUE(fornecedor.IsNullAt(fornecedor.RecNo(), kCnpj));
  EXPECT_EQ(fornecedor.AsText(kCnpj), "");
}

// The number is given by Post, not by Insert, so a pending row has none. Editing and posting a row
// again keeps its number, and creating the table anew starts again at 1.
TEST_F(TableTest, AutoIncrementCountsFromOneOnEveryCreate) {
  const int kCodigo = fornecedor.FieldIndex("codigo"), kRazao = fornecedor.FieldIndex("RAZAO");
  fornecedor.CreateEmpty();
  for (const char* name : {"A", "B"}) {
    fornecedor.Insert();
    EXPECT_TRUE(fornecedor.IsNullAt(fornecedor.RecNo(), kCodigo));
    fornecedor.SetText(kRazao, name);
    fornecedor.Post();
  }
  // The newest row lies first, so position 0 holds the second number given.
  EXPECT_EQ(fornecedor.TextAt(0, kCodigo), "2");
  EXPECT_EQ(fornecedor.TextAt(1, kCodigo), "1");
  fornecedor.Edit();
  fornecedor.SetText(kRazao, "B2");
  fornecedor.Post();
  EXPECT_EQ(fornecedor.AsNumber(kCodigo), 2);
  fornecedor.Edit();
  // Refused even though the row is being edited; the row stays pending, hence the Cancel.
  EXPECT_THROW(fornecedor.SetNumber(kCodigo, 7), DatabaseError);
  fornecedor.Cancel();
  fornecedor.Close();
  fornecedor.CreateEmpty();
  fornecedor.Insert();
  fornecedor.SetText(kRazao, "C");
  fornecedor.Post();
  EXPECT_EQ(fornecedor.AsText(kCodigo), "1");
}

// Rows of many sizes, with descriptions from 0 to 255 bytes and a number in every third, have to
// read back unharmed after one of them is rewritten.
TEST_F(TableTest, EditedRowsAndManyRowsReadBackIntact) {
  proposta.CreateEmpty();
  const int n = 5000;
  for (int i = 0; i < n; ++i) {
    proposta.Insert();
    proposta.SetText(0, std::to_string(i));
    proposta.SetText(3, std::string(static_cast<std::size_t>(i % 256), 'd'));
    if (i % 3 == 0) proposta.SetNumber(9, i);
    proposta.Post();
  }
  // Position 10 holds item 4989, which is divisible by 3 and so has a number in field 9; clearing
  // it removes a real value.
  proposta.MoveTo(10);
  proposta.Edit();
  proposta.SetText(4, "MARCA");
  proposta.SetNull(9);
  proposta.Post();
  for (int k = 0; k < n; ++k) {
    // Each insert went in front of the one before, so item k lies at n - 1 - k: item 0 at 4999 and
    // item 4999 at 0.
    const std::size_t row = static_cast<std::size_t>(n - 1 - k);
    ASSERT_EQ(proposta.StringAt(row, 0), std::to_string(k));
    ASSERT_EQ(proposta.StringAt(row, 3).size(), static_cast<std::size_t>(k % 256));
    const bool priced = k % 3 == 0 && row != 10;
    ASSERT_EQ(proposta.IsNullAt(row, 9), !priced) << k;
    if (priced) {
      ASSERT_EQ(proposta.NumberAt(row, 9), k);
    }
  }
  EXPECT_EQ(proposta.StringAt(10, 4), "MARCA");
  EXPECT_TRUE(proposta.Locate("Nitem", "0"));
  EXPECT_EQ(proposta.RecNo(), static_cast<std::size_t>(n - 1));
}

// Rows placed and removed anywhere keep their order: the row list moves whichever side is
// shorter and makes room on either side as it grows.
TEST_F(TableTest, RowsPlacedAndRemovedAnywhereKeepTheirOrder) {
  // A plain vector goes through the same changes as the table, and the two are compared from time
  // to time.
  pregao.CreateEmpty();
  std::vector<std::string> model;
  // A fixed seed makes every run take the same steps, so a failure can be repeated.
  std::uint32_t seed = 12345;
  auto next = [&](std::size_t n) {
    // Unsigned 32-bit arithmetic wraps by definition. The lowest bits of such a generator repeat
    // after few steps, so eight are shifted out before the remainder is taken; n must not be 0.
    seed = seed * 1103515245u + 12345u;
    return static_cast<std::size_t>((seed >> 8) % n);
  };
  for (int step = 0; step < 3000; ++step) {
    const std::size_t place = model.empty() ? 0 : next(model.size());
    if (!model.empty()) pregao.MoveTo(place);
    const std::size_t what = next(10);
    // Of ten draws six insert, three delete and one inserts and cancels, so the list grows by
    // about three rows in ten steps. An empty list always gets an insert, since there is nothing
    // to delete.
    if (what < 6 || model.empty()) {  // a new row in front of the current one
      const std::string number = std::to_string(step);
      pregao.Insert();
      pregao.SetText(kNum, number);
      pregao.Post();
      model.insert(model.begin() + static_cast<std::ptrdiff_t>(place), number);
    } else if (what < 9) {
      pregao.Delete();
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(place));
    } else {  // a new row given up: the rows close up again
      pregao.Insert();
      pregao.Cancel();
    }
    // Comparing all rows costs time with each row held, so it is done every hundredth step and
    // then after each of the last ones.
    if (step % 100 == 0 || step > 2900) {
      ASSERT_EQ(pregao.RowCount(), model.size()) << step;
      for (std::size_t i = 0; i < model.size(); ++i) ASSERT_EQ(pregao.StringAt(i, kNum), model[i]);
    }
  }
}

// A field read by position, by the current row and through a whole row's values gives what the
// rows hold after every change, also when a new table's row comes to lie where a discarded one
// lay (a block's field places are kept between reads).
TEST_F(TableTest, RowReadsFollowEveryChange) {
  // Positions in the list PropostaFields gives, written out as the model rows are keyed by them.
  const int kNitem = 0, kDescricao = 3, kMarca = 4, kPreco = 5, kQtd = 9, kUnidade = 10;
  using Row = std::map<int, std::string>;  // the fields that hold a value, as text
  const int fieldCount = static_cast<int>(proposta.Fields().size());
  // Compares the whole table with the model rows. A field absent from a model row must have no
  // value, read as an empty text, and as 0 if it is a float.
  auto check = [&](const std::vector<Row>& rows, const char* when) {
    SCOPED_TRACE(when);
    ASSERT_EQ(proposta.RowCount(), rows.size());
    auto expect = [&](std::size_t r, int f) {
      const auto it = rows[r].find(f);
      const std::string text = it == rows[r].end() ? "" : it->second;
      EXPECT_EQ(proposta.IsNullAt(r, f), it == rows[r].end()) << r << "," << f;
      EXPECT_EQ(proposta.TextAt(r, f), text) << r << "," << f;
      if (proposta.Fields()[static_cast<std::size_t>(f)].kind == FieldKind::Float) {
        EXPECT_EQ(proposta.NumberAt(r, f), text.empty() ? 0 : TextToFloat(text)) << r << "," << f;
      } else {
        EXPECT_EQ(proposta.StringAt(r, f), text) << r << "," << f;
      }
    };
    // First column by column from the last field, then row by row from the first, so that places
    // kept from one read are met by the next in both orders.
    for (int f = fieldCount - 1; f >= 0; --f) {
      for (std::size_t r = 0; r < rows.size(); ++r) expect(r, f);
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
      for (int f = 0; f < fieldCount; ++f) expect(r, f);
    }
    // Taken anew for each check, as the steps in between change or replace the current row. Its
    // reads are compared with the table's own, which also holds when there is no row.
    const RowValues current = proposta.CurrentRow();
    for (int f = 0; f < fieldCount; ++f) {
      if (proposta.Fields()[static_cast<std::size_t>(f)].kind == FieldKind::Float) {
        EXPECT_EQ(current.Number(f), proposta.AsNumber(f)) << f;
      } else {
        EXPECT_EQ(current.String(f), proposta.AsString(f)) << f;
      }
    }
  };
  // The map hands out its fields in rising order, and each new row goes in front of the current
  // one; adding a, b and c therefore gives c, b, a.
  auto add = [&](const Row& row) {
    proposta.Insert();
    for (const auto& [f, text] : row) proposta.SetText(f, text);
    proposta.Post();
  };

  proposta.CreateEmpty();
  check({}, "empty");
  const Row a{{kNitem, "1"}, {kDescricao, std::string(200, 'd')}, {kQtd, "5"}};
  const Row b{{kNitem, "2"}, {kMarca, "M"}, {kPreco, "1,5"}, {kUnidade, "UN"}};
  const Row c{{kDescricao, "C"}};
  add(a);
  add(b);
  add(c);
  std::vector<Row> rows{c, b, a};
  check(rows, "three rows");

  proposta.MoveTo(1);
  proposta.Edit();
  proposta.SetText(kNitem, "22");
  proposta.SetNull(kPreco);
  proposta.SetText(kDescricao, "longer than before");
  // The model changes before the post, because reads already give the pending values of the row
  // being edited. The first check sees them pending, the second stored.
  rows[1] = {{kNitem, "22"}, {kDescricao, "longer than before"}, {kMarca, "M"}, {kUnidade, "UN"}};
  check(rows, "editing");
  proposta.Post();
  check(rows, "posted");

  proposta.First();
  proposta.Edit();
  proposta.SetText(kMarca, "X");
  proposta.Cancel();
  check(rows, "cancelled");

  proposta.MoveTo(2);
  proposta.Insert();
  // The pending row has no values yet but takes position 2 and moves the row behind it to 3.
  rows.insert(rows.begin() + 2, Row{});
  check(rows, "inserting");
  proposta.Cancel();
  rows.erase(rows.begin() + 2);
  check(rows, "insert cancelled");

  proposta.First();
  proposta.Delete();
  rows.erase(rows.begin());
  check(rows, "deleted");

  EXPECT_EQ(proposta.NumberAt(1, kQtd), 5);  // the first row stored: the arena's first bytes
  proposta.Close();
  // Without an open table the current row reads as empty and does not throw.
  EXPECT_EQ(proposta.CurrentRow().String(kNitem), "");
  proposta.CreateEmpty();
  // Sets other fields than the rows before did, so a field place remembered from the discarded
  // rows would show up as a wrong value.
  add({{kUnidade, "KG"}, {kQtd, "2,25"}});
  check({{{kUnidade, "KG"}, {kQtd, "2,25"}}}, "a new table");
  // One past the last field and one before the first: both are refused even though the table is
  // open and has a row.
  EXPECT_THROW(proposta.CurrentRow().String(fieldCount), DatabaseError);
  EXPECT_THROW(proposta.CurrentRow().Number(-1), DatabaseError);
}

// --- links
// ------------------------------------------------------------------------------------------

TEST_F(TableTest, TheListenerHearsEveryStateChangeOnce) {
  std::vector<std::string> seen;
  // Takes the place of the fixture's listener, so `states` gets no entries in this test.
  link.OnStateChange = [&] { seen.push_back(StateName(pregao.State())); };
  // The steps depend on their order, each starting in the state the one before left. "insert
  // again" finds a changed row and posts it, hence Browse before Insert. Closing during an insert
  // goes straight to Closed, with no Browse between.
  struct Step {
    const char* what;
    std::function<void()> op;
    std::vector<std::string> states;
  } steps[] = {
      {"close closed", [&] { pregao.Close(); }, {}},
      {"create", [&] { pregao.CreateEmpty(); }, {"Browse"}},
      {"first", [&] { pregao.First(); }, {}},
      {"insert", [&] { pregao.Insert(); }, {"Insert"}},
      {"write", [&] { pregao.SetText(kNum, "A"); }, {}},
      {"insert again", [&] { pregao.Insert(); }, {"Browse", "Insert"}},
      {"cancel", [&] { pregao.Cancel(); }, {"Browse"}},
      {"cancel again", [&] { pregao.Cancel(); }, {}},
      {"edit", [&] { pregao.Edit(); }, {"Edit"}},
      {"edit again", [&] { pregao.Edit(); }, {}},
      {"next", [&] { pregao.Next(); }, {"Browse"}},
      {"typing", [&] { link.StartEditingByTyping(); }, {"Edit"}},
      {"post", [&] { pregao.Post(); }, {"Browse"}},
      {"delete", [&] { pregao.Delete(); }, {}},
      {"edit empty", [&] { pregao.Edit(); }, {"Insert"}},
      {"delete new", [&] { pregao.Delete(); }, {"Browse"}},
      {"edit empty", [&] { pregao.Edit(); }, {"Insert"}},
      {"close", [&] { pregao.Close(); }, {"Closed"}},
      {"close again", [&] { pregao.Close(); }, {}},
      {"create", [&] { pregao.CreateEmpty(); }, {"Browse"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    seen.clear();
    s.op();
    EXPECT_EQ(seen, s.states);
  }
}

TEST_F(TableTest, ControlsAndObserversHearOfEveryChange) {
  FakeControl box(link);
  FakeObserver grid;
  // Added before the table is opened: a table takes observers while closed.
  pregao.AddObserver(&grid);
  pregao.CreateEmpty();
  struct Step {
    const char* what;
    std::function<void()> op;
    // A move is told even if the cursor stays where it was. "insert and next" gives three notices:
    // the insert, the cancelling of the unchanged row and the move itself.
    std::vector<int> fields;  // each notice: the field written, -1 for any other change
  } steps[] = {
      {"insert", [&] { pregao.Insert(); }, {-1}},
      {"write", [&] { pregao.SetText(kPrefeitura, "P"); }, {kPrefeitura}},
      {"post", [&] { pregao.Post(); }, {-1}},
      {"first", [&] { pregao.First(); }, {-1}},
      {"edit", [&] { pregao.Edit(); }, {-1}},
      {"date", [&] { pregao.SetDate(kData, MakeDate(2008, 1, 2)); }, {kData}},
      {"cancel", [&] { pregao.Cancel(); }, {-1}},
      {"insert and next",
       [&] {
         pregao.Insert();
         pregao.Next();
       },
       {-1, -1, -1}},
      {"move", [&] { pregao.MoveTo(0); }, {-1}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    box.changedFields.clear();
    grid.changes = 0;
    s.op();
    EXPECT_EQ(box.changedFields, s.fields);
    // The observer hears as often as the control but is not told which field was written.
    EXPECT_EQ(grid.changes, static_cast<int>(s.fields.size()));
  }
  pregao.RemoveObserver(&grid);
  // Once detached, the box must get no more notices. Its destructor detaches it again, so Detach
  // has to accept a control that is no longer attached.
  link.Detach(&box);
  grid.changes = box.changes = 0;
  pregao.First();
  EXPECT_EQ(box.changes, 0);
  EXPECT_EQ(grid.changes, 0);
}

TEST_F(TableTest, MoveToCountsTheNewRowThatSettlingCancels) {
  pregao.CreateEmpty();
  AddPregoes({"A", "B", "C"});  // C,B,A
  pregao.Insert();              // X,C,B,A: the grid shows four rows
  pregao.MoveTo(2);             // the grid's B: cancelling X leaves C,B,A
  EXPECT_EQ(pregao.AsText(kNum), "B");
  // A position past the end goes to the last row instead of failing.
  pregao.MoveTo(99);
  EXPECT_EQ(pregao.AsText(kNum), "A");
}

}  // namespace
}  // namespace pregao
