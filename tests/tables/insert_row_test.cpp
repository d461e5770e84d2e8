// A whole new row at once (Table::InsertRow, RowInserter) against its plain path
// (InsertRowByFields): random
// rows of every field kind, strings too long or holding a byte 0, values of another kind, moves
// of the cursor between them, in a change step and not, give the same rows, cursor,
// states, numbers and notifications.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "support/kept_regional.h"
#include "tables/definitions.h"
#include "tables/row_inserter.h"
#include "tables/row_store.h"
#include "tables/table.h"

namespace pregao {
namespace {

// What the links, observers and keeper of a table hear, in order.
class Recorder : public BoundControl, public TableObserver, public RowKeeper {
 public:
  explicit Recorder(Table& table) : table_(table), link_("link", table) {
    link_.Attach(this);
    link_.OnStateChange = [this] { heard.push_back("state " + std::to_string(StateNumber())); };
    table_.AddObserver(this);
    table_.SetRowKeeper(this);
  }
  ~Recorder() override {
    link_.Detach(this);
    table_.RemoveObserver(this);
    table_.SetRowKeeper(nullptr);
  }
  void RowStored(const Table&, std::size_t position, bool added) override {
    heard.push_back("stored " + std::to_string(position) + (added ? " added" : ""));
  }
  void RowDeleted(const Table&, std::size_t position) override {
    heard.push_back("deleted " + std::to_string(position));
  }
  void TableEmptied(const Table&) override { heard.push_back("emptied"); }
  void UpdateRecord() override { heard.push_back("update"); }
  void DataChanged() override { heard.push_back("data"); }
  void FieldChanged(int field) override { heard.push_back("field " + std::to_string(field)); }
  void TableChanged() override { heard.push_back("observer"); }
  // A box that tells its changes, holding none: a post asks nothing of it.
  bool TellsChanges() const override { return true; }
  std::vector<std::string> heard;

 private:
  int StateNumber() const { return static_cast<int>(table_.State()); }
  Table& table_;
  DataLink link_;
};

// Everything a table shows: each row's values, the cursor, its flags and its state.
std::vector<std::string> Contents(const Table& t) {
  std::vector<std::string> out;
  for (std::size_t r = 0; r < t.RowCount(); ++r) {
    std::string row;
    for (std::size_t f = 0; f < t.Fields().size(); ++f) {
      const int field = static_cast<int>(f);
      row += t.IsNullAt(r, field) ? "<null>" : t.TextAt(r, field);
      row += '|';
    }
    out.push_back(row);
  }
  out.push_back("cursor " + std::to_string(t.RecNo()) + " bof " + std::to_string(t.Bof()) +
                " eof " + std::to_string(t.Eof()) + " state " +
                std::to_string(static_cast<int>(t.State())));
  return out;
}

// Two open tables of the same fields, heard alike, in a change step or not: one to fill
// the fast way, one the plain way.
struct TwoTables {
  TwoTables(const std::vector<FieldDef>& fields, bool disable)
      : fast("T", fields), plain("T", fields), disabled(disable) {
    for (Table* t : {&fast, &plain}) {
      t->CreateEmpty();
      if (disabled) t->BeginStep();
    }
  }
  // Once filled: the same rows, cursor and state, and the same heard.
  void ExpectSame() {
    for (Table* t : {&fast, &plain}) {
      if (disabled) t->EndStep();
    }
    EXPECT_EQ(Contents(fast), Contents(plain));
    EXPECT_EQ(fastHeard.heard, plainHeard.heard);
  }
  Table fast;
  Table plain;
  Recorder fastHeard{fast};
  Recorder plainHeard{plain};
  bool disabled;
};

class InsertRowTest : public ::testing::TestWithParam<bool> {
 protected:
  // A text of up to 300 bytes, one in three holding bytes 0 here and there.
  std::string RandomText() {
    std::string text(Pick(300), 'A');
    const bool zeros = Pick(3) == 0;
    for (char& c : text) {
      const int kind = Pick(20);
      c = kind == 0 && zeros ? '\0'
                             : static_cast<char>(kind == 1 ? 0x80 + Pick(128) : 'A' + Pick(26));
    }
    return text;
  }
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(gen_); }

  // A random row for the table: some of its fields, in any order, once or twice, mostly of their
  // own kind; now and then a text for a number or a date, and a field that does not exist.
  std::vector<NewValue> RandomRow(const Table& t, std::vector<std::string>& texts) {
    std::vector<NewValue> row;
    const int count = Pick(static_cast<int>(t.Fields().size()) + 3);
    texts.clear();
    texts.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      const int field = Pick(static_cast<int>(t.Fields().size()));
      const FieldKind kind = t.Fields()[static_cast<std::size_t>(field)].kind;
      if (kind == FieldKind::AutoInc && Pick(20) != 0) continue;  // refused: now and then
      const bool other = Pick(40) == 0;
      if (Pick(200) == 0) {
        row.push_back(NewValue::Number(99, 1));
      } else if (kind == FieldKind::String || other) {
        texts.push_back(other && Pick(2) == 0 ? "12,5" : RandomText());
        row.push_back(NewValue::Text(field, texts.back()));
      } else if (kind == FieldKind::Float) {
        row.push_back(NewValue::Number(field, Pick(1000000) / 100.0));
      } else {
        row.push_back(NewValue::DateOf(field, Date{Pick(80000)}));
      }
    }
    return row;
  }

  // One row inserted both ways: the same error or none. Then, now and then, the cursor moved
  // and, when asked, a row left pending for the next insert to settle.
  void InsertBothWays(Table& fast, Table& plain, const std::function<void()>& fastInsert,
                      const std::vector<NewValue>& row, bool pending) {
    std::string fastError;
    std::string plainError;
    try {
      fastInsert();
    } catch (const std::exception& e) {
      fastError = e.what();
    }
    try {
      InsertRowByFields(plain, row);
    } catch (const std::exception& e) {
      plainError = e.what();
    }
    ASSERT_EQ(fastError, plainError);
    if (Pick(10) == 0) {
      const auto to = static_cast<std::size_t>(Pick(static_cast<int>(fast.RowCount()) + 1));
      fast.MoveTo(to);
      plain.MoveTo(to);
    }
    if (pending && Pick(50) == 0) {
      fast.Edit();
      plain.Edit();
    }
  }

  std::mt19937 gen_{20240615};
  ProgramRegional regional_;
};

TEST_P(InsertRowTest, OnePassAndFieldByFieldAgree) {
  for (const auto& fields : {PregaoFields(), PropostaFields(), FornecedorFields()}) {
    TwoTables t(fields, GetParam());
    std::vector<std::string> texts;
    int onePass = 0;
    for (int i = 0; i < 400; ++i) {
      const std::vector<NewValue> row = RandomRow(t.fast, texts);
      onePass += t.fast.CanInsertInOnePass(row);
      ASSERT_NO_FATAL_FAILURE(InsertBothWays(
          t.fast, t.plain, [&] { t.fast.InsertRow(row); }, row, true))
          << "row " << i;
    }
    t.ExpectSame();
    EXPECT_GT(t.fast.RowCount(), 300u);
    // In a change step most rows take the one pass; with them heard, none does.
    if (GetParam()) {
      EXPECT_GT(onePass, 250);
    } else {
      EXPECT_EQ(onePass, 0);
    }
  }
}

// Rows of one shape through a RowInserter against the plain path: the same rows, cursor, states,
// numbers and notifications, whether the shape fits the one pass or not.
TEST_P(InsertRowTest, RowInserterAndFieldByFieldAgree) {
  for (const auto& fields : {PregaoFields(), PropostaFields(), FornecedorFields()}) {
    for (int shapes = 0; shapes < 6; ++shapes) {
      TwoTables t(fields, GetParam());
      std::vector<std::string> texts;
      const std::vector<NewValue> shape = RandomRow(t.fast, texts);
      RowInserter inserter(t.fast, shape);
      for (int i = 0; i < 100; ++i) {
        std::vector<NewValue> row = RandomRow(t.fast, texts);
        row.resize(shape.size(), NewValue::Text(0, "X"));
        for (std::size_t k = 0; k < shape.size(); ++k) {  // the shape's fields and kinds
          row[k].field = shape[k].field;
          row[k].as = shape[k].as;
        }
        // Texts without a byte 0 are mostly given as such.
        bool zeros = false;
        for (const NewValue& v : row) zeros = zeros || v.text.find('\0') != std::string_view::npos;
        const ZeroBytes given = zeros || Pick(4) == 0 ? ZeroBytes::Possible : ZeroBytes::None;
        ASSERT_NO_FATAL_FAILURE(InsertBothWays(
            t.fast, t.plain, [&] { inserter.Insert(row, given); }, row, false))
            << "row " << i;
      }
      t.ExpectSame();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(InAChangeStepOrNot, InsertRowTest, ::testing::Bool());

// Room made for rows changes nothing but the room: rows inserted anywhere, deleted, the table
// closed and filled again, read the same with it and without.
TEST(ReserveRows, ChangesNothingButTheRoom) {
  Table roomy("T", PregaoFields());
  Table plain("T", PregaoFields());
  std::mt19937 gen(7);
  for (int round = 0; round < 2; ++round) {
    for (Table* t : {&roomy, &plain}) {
      t->Close();
      t->CreateEmpty();
    }
    roomy.ReserveRows(round == 0 ? 1000 : 10);
    for (int i = 0; i < 600; ++i) {
      const int step = std::uniform_int_distribution<int>(0, 9)(gen);
      const auto to = static_cast<std::size_t>(
          std::uniform_int_distribution<int>(0, static_cast<int>(plain.RowCount()))(gen));
      for (Table* t : {&roomy, &plain}) {
        if (step == 0) {
          t->MoveTo(to);
        } else if (step == 1 && t->RowCount() > 0) {
          t->Delete();
        } else {
          const std::string number = std::to_string(i);
          const NewValue row[] = {NewValue::Text(0, number)};
          t->InsertRow(row);
        }
      }
      if (i == 300) roomy.ReserveRows(5000);
    }
    EXPECT_EQ(Contents(roomy), Contents(plain));
  }
}

// A big fill takes chunks that a second thread has made ready, its own when none is ready, and
// plain chunks once those made ahead run out: the rows read the same as a plain fill's, and a
// fill that stops early, a table closed meanwhile, or filled again, leaves nothing behind.
TEST(ReserveRows, ChunksMadeAheadHoldWhatAPlainFillHolds) {
  const std::vector<FieldDef> fields = {{"T", FieldKind::String, 60, "", "", ""},
                                        {"N", FieldKind::Float, 0, "", "", ""}};
  const auto fill = [](Table& t, std::size_t rows, bool reserve) {
    t.Close();
    t.CreateEmpty();
    for (std::size_t i = 0; i < rows; ++i) {
      if (reserve && i == 2000) t.ReserveRows(270000);  // fewer than come in the big fill
      const std::string text = "linha " + std::to_string(i * 7919) + std::string(i % 40, 'x');
      const NewValue row[] = {NewValue::Text(0, text), NewValue::Number(1, static_cast<double>(i))};
      t.InsertRow(row);
    }
  };
  Table plain("T", fields);
  for (const std::size_t rows : {std::size_t{280000}, std::size_t{3000}}) {
    fill(plain, rows, false);
    Table ahead("T", fields);  // gone while its thread may still be at work
    fill(ahead, rows, true);
    EXPECT_EQ(Contents(ahead), Contents(plain)) << rows << " rows";
    fill(ahead, rows, true);  // filled again: the chunks of the first fill serve
    EXPECT_EQ(Contents(ahead), Contents(plain)) << rows << " rows, again";
  }
}

// A second thread that the system does not start leaves the plain fill, with the same rows; the
// room made ahead of a fill that ends early goes back when it ends.
TEST(ReserveRows, AFillGoesOnWithoutItsThreadAndGivesBackItsRoom) {
  const std::vector<FieldDef> fields = {{"T", FieldKind::String, 60, "", "", ""}};
  const auto fill = [](Table& t, std::size_t rows) {
    t.Close();
    t.CreateEmpty();
    for (std::size_t i = 0; i < rows; ++i) {
      if (i == 2000) t.ReserveRows(1000000);
      const std::string text = "linha " + std::to_string(i * 7919);
      const NewValue row[] = {NewValue::Text(0, text)};
      t.InsertRow(row);
    }
  };
  Table plain("T", fields);
  fill(plain, 5000);
  {
    ChunksAheadThreadStart() = [](std::function<void()>) -> std::thread {
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    };
    Table alone("T", fields);
    EXPECT_NO_THROW(fill(alone, 5000));
    ChunksAheadThreadStart() = nullptr;
    EXPECT_EQ(alone.RoomAhead(), 0u);
    EXPECT_EQ(Contents(alone), Contents(plain));
  }
  Table ahead("T", fields);
  fill(ahead, 5000);  // stops long before the rows it reserved
  EXPECT_GT(ahead.RoomAhead(), 0u);
  ahead.EndFill();
  EXPECT_EQ(ahead.RoomAhead(), 0u);
  EXPECT_EQ(Contents(ahead), Contents(plain));
}

}  // namespace
}  // namespace pregao
