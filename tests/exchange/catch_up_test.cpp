// What shows a table hears of a file read into it, or written from it, once at the end: however
// many lines, and however the work ends.
#include <gtest/gtest.h>

#include <string>

#include "exchange/published_files.h"
#include "exchange/return_files.h"
#include "regional/regional.h"
#include "support/error_text.h"
#include "support/exchange_helpers.h"
#include "support/kept_regional.h"
#include "support/temp_dir.h"
#include "tables/definitions.h"
#include "tables/table.h"

namespace pregao {
namespace {

// Counts what a window over the table would hear: its link's state listener, the changes told to
// a bound box, and those told to the grid's model.
class Watcher : public BoundControl, public TableObserver {
 public:
  explicit Watcher(Table& table) : table_(table), link_("link", table) {
    link_.Attach(this);
    link_.OnStateChange = [this] { ++states; };
    table_.AddObserver(this);
  }
  ~Watcher() override {
    link_.Detach(this);
    table_.RemoveObserver(this);
  }
  void UpdateRecord() override {}
  void DataChanged() override { ++boxChanges; }
  void FieldChanged(int) override { ++boxChanges; }
  void TableChanged() override { ++gridChanges; }
  void Reset() { states = boxChanges = gridChanges = 0; }

  int states = 0;
  int boxChanges = 0;
  int gridChanges = 0;

 private:
  Table& table_;
  DataLink link_;
};

class CatchUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.CreateEmpty();
    w.Reset();
  }

  // Reads the lines into the table; the error's text, or "" when it read to the end.
  std::string Read(const std::string& bytes) {
    ExchangeReader file(dir.Write("proposta.for", bytes));
    return ErrorText<ConvertError>([&] { ReadPropostaFile(file, t); }).value_or("");
  }

  TempDir dir;
  Table t{"IBProposta", PropostaFields()};
  Watcher w{t};
  ProgramRegional regional_;
};

TEST_F(CatchUpTest, ReadingTellsOnceWhicheverWayItEnds) {
  std::string lines;
  for (int i = 0; i < 50; ++i) lines += "012/2008|" + std::to_string(i) + "|1|CANETA|BIC|1|CX\r\n";
  EXPECT_EQ(Read(lines), "");
  EXPECT_EQ(t.RowCount(), 50u);
  EXPECT_EQ(t.AsString(t.FieldIndex("Nitem")), "49");
  EXPECT_EQ(w.states, 1);
  EXPECT_EQ(w.boxChanges, 1);
  EXPECT_EQ(w.gridChanges, 1);

  t.Close();
  t.CreateEmpty();
  w.Reset();
  EXPECT_EQ(Read(lines + "012/2008|50|1|CANETA|BIC|2.5|CX\r\n"),
            "'2.5' is not a valid floating point value");
  EXPECT_EQ(t.State(), TableState::Browse);
  EXPECT_EQ(t.RowCount(), 50u);
  EXPECT_EQ(w.states, 1);
  EXPECT_EQ(w.boxChanges, 1);
  EXPECT_EQ(w.gridChanges, 1);
}

TEST_F(CatchUpTest, WritingTellsOnceAtTheEnd) {
  std::string lines;
  for (int i = 0; i < 50; ++i) lines += "012/2008|" + std::to_string(i) + "|1|CANETA|BIC|1|CX\r\n";
  ASSERT_EQ(Read(lines), "");
  // A row left pending is settled by the walk: the state changes once more.
  t.Edit();
  t.SetText(t.FieldIndex("MARCA"), "FABER");
  w.Reset();
  WriteReturnFile(t, dir.File("2_Ret_Proposta"), ReturnFormat::Proposta);
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(t.RecNo(), 49u);
  EXPECT_EQ(w.states, 1);
  EXPECT_EQ(w.boxChanges, 1);
  EXPECT_EQ(w.gridChanges, 1);
  EXPECT_EQ(ReadBytes(dir.File("2_Ret_Proposta")).substr(0, 30), "012/2008|49|1|CANETA|FABER|1|C");
}

}  // namespace
}  // namespace pregao
