// A change step of a table while many rows change: its links' controls, listeners and observers
// hear nothing meanwhile and catch up once at the end.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tables/definitions.h"
#include "tables/table.h"

namespace pregao {
namespace {

// A bound control that notes what it hears: "data" for a change of rows, cursor or state, the
// field's index for a field write; UpdateRecord runs `update`.
class Listener : public BoundControl, public TableObserver {
 public:
  explicit Listener(Table& table) : link_("link", table) {
    link_.Attach(this);
    link_.OnStateChange = [this, &table] {
      if (failListener) throw std::runtime_error("listener");
      heard.push_back(std::string("state ") + (table.Editing() ? "editing" : "browse"));
    };
    table.AddObserver(this);
    table_ = &table;
  }
  ~Listener() override {
    link_.Detach(this);
    table_->RemoveObserver(this);
  }
  void UpdateRecord() override {
    ++updates;
    if (update) update();
  }
  void DataChanged() override { heard.push_back("data"); }
  void FieldChanged(int field) override { heard.push_back("field " + std::to_string(field)); }
  void TableChanged() override { heard.push_back("observer"); }

  std::vector<std::string> heard;
  int updates = 0;
  bool failListener = false;
  std::function<void()> update;

 private:
  DataLink link_;
  Table* table_;
};

class ChangeStepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.CreateEmpty();
    l.heard.clear();
  }
  void AddRows(int n) {
    for (int i = 0; i < n; ++i) {
      t.Insert();
      t.SetText(kNum, std::to_string(i));
      t.Post();
    }
  }
  using Heard = std::vector<std::string>;
  static constexpr int kNum = 0;
  Table t{"IBpregao", PregaoFields()};
  Listener l{t};
};

// Rows inserted, posted, walked and left pending in a step: nothing is heard until the
// outermost step ends, then the listener once with the state in place, the controls and the
// observer once.
TEST_F(ChangeStepTest, CatchUpOnceAtTheEnd) {
  t.BeginStep();
  AddRows(3);
  t.BeginStep();  // nested
  for (t.First(); !t.Eof(); t.Next()) {
  }
  t.Insert();
  t.EndStep();
  EXPECT_TRUE(t.InStep());
  EXPECT_EQ(l.heard, Heard{});
  t.EndStep();
  EXPECT_FALSE(t.InStep());
  EXPECT_EQ(l.heard, (Heard{"state editing", "data", "observer"}));
  EXPECT_EQ(t.RowCount(), 4u);
  // Enabled again, every change is told as it happens.
  l.heard.clear();
  t.Cancel();
  EXPECT_EQ(l.heard, (Heard{"state browse", "data", "observer"}));
}

// Field writes alone are caught up field by field; with nothing changed there is nothing to hear.
TEST_F(ChangeStepTest, FieldWritesAloneAndNothingAtAll) {
  AddRows(1);
  t.Edit();
  l.heard.clear();
  t.BeginStep();
  t.EndStep();
  EXPECT_EQ(l.heard, Heard{});
  t.BeginStep();
  t.SetText(2, "CIDADE");
  t.SetText(kNum, "1");
  t.SetText(2, "OUTRA");
  t.EndStep();
  EXPECT_EQ(l.heard, (Heard{"field 0", "observer", "field 2", "observer"}));
}

// Settling a row still has the bound controls write their changed texts first.
TEST_F(ChangeStepTest, ControlsStillWriteOnSettling) {
  AddRows(2);
  t.Edit();
  l.updates = 0;
  l.update = [this] { t.SetText(kNum, "X"); };
  {
    const ChangeStep quiet(t);
    t.First();
  }
  EXPECT_EQ(l.updates, 1);
  EXPECT_EQ(t.TextAt(0, kNum), "X");  // the row being edited, posted
}

// The scope catches up when it ends by an error too. A listener's own error while catching up goes
// on to the caller, unless another error is already on its way: that one arrives.
TEST_F(ChangeStepTest, ScopeEndsByAnError) {
  const auto fill = [this](bool fail) {
    const ChangeStep quiet(t);
    AddRows(1);
    if (fail) throw std::logic_error("reading");
  };
  EXPECT_THROW(fill(true), std::logic_error);
  EXPECT_EQ(l.heard, (Heard{"state browse", "data", "observer"}));
  l.failListener = true;
  EXPECT_THROW(fill(false), std::runtime_error);
  EXPECT_THROW(fill(true), std::logic_error);
  EXPECT_FALSE(t.InStep());
  EXPECT_EQ(t.RowCount(), 3u);
}

// A control that tells its link of its changes is asked to write only while it holds one; one
// that does not tell is asked at every post.
TEST_F(ChangeStepTest, PostAsksOnlyControlsThatMayHoldChanges) {
  struct Telling : BoundControl {
    void UpdateRecord() override { ++updates; }
    void DataChanged() override {}
    bool TellsChanges() const override { return true; }
    int updates = 0;
  } telling;
  Table other{"IBProposta", PropostaFields()};
  other.CreateEmpty();
  DataLink link("link", other);
  link.Attach(&telling);
  const auto post = [&other] {
    other.Insert();
    other.SetText(0, "012/2008");
    other.Post();
  };
  post();
  EXPECT_EQ(telling.updates, 0);
  link.ControlChanged(true);
  post();
  post();
  EXPECT_EQ(telling.updates, 2);
  link.ControlChanged(false);
  post();
  EXPECT_EQ(telling.updates, 2);
  link.Detach(&telling);
  l.updates = 0;
  AddRows(2);
  EXPECT_EQ(l.updates, 2);  // a control that does not tell is asked every time
}

}  // namespace
}  // namespace pregao
