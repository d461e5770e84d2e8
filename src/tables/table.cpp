// The working table: its set-up, states and cursor, settling a pending row, and telling links and
// observers of changes. Reading and writing its values is table_values.cpp's, a whole new row at
// once row_inserter.cpp's.
#include "tables/table.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <utility>

#include "tables/row_store.h"

namespace pregao {

namespace {

char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only ASCII letters fold, so any other byte, such as one of an accented letter, must match
// exactly.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// Resets a counter when a scope ends, also by an exception.
class CounterScope {
 public:
  explicit CounterScope(int& counter) : counter_(counter) { ++counter_; }
  ~CounterScope() { --counter_; }
  CounterScope(const CounterScope&) = delete;
  CounterScope& operator=(const CounterScope&) = delete;

 private:
  int& counter_;
};

}  // namespace

// --- Table: set-up -------------------------------------------------------------------------------

Table::Table(std::string name, std::vector<FieldDef> fields)
    : name_(std::move(name)),
      fields_(std::move(fields)),
      rows_(std::make_unique<RowStore>(fields_)) {}

// A link that is still attached when the table goes is left with a null table_ rather than a
// dangling pointer.
Table::~Table() {
  for (DataLink* link : links_) link->table_ = nullptr;
}

// Searches in field order, so the first of two fields with the same name wins.
int Table::FindField(std::string_view name) const {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (SameName(fields_[i].name, name)) return static_cast<int>(i);
  }
  return -1;
}

int Table::FieldIndex(std::string_view name) const {
  const int i = FindField(name);
  if (i < 0) {
    std::string m = "Field '";
    m += name;
    m += "' not found";
    Fail(m);
  }
  return i;
}

void Table::Fail(std::string_view message) const {
  std::string m;
  m.reserve(name_.size() + 2 + message.size());
  m += name_;
  m += ": ";
  m += message;
  throw DatabaseError(m);
}

void Table::CheckOpen() const {
  if (state_ == TableState::Closed) Fail("Cannot perform this operation on a closed dataset");
}

void Table::FailFieldIndex(int field) const {
  Fail("Field index " + std::to_string(field) + " out of range");
}

void Table::CheckField(int field) const {
  // The cast turns a negative index into a huge one (-1 becomes the largest size_t), so this one
  // comparison rejects both ends.
  if (static_cast<std::size_t>(field) >= fields_.size()) FailFieldIndex(field);
}

// --- Table: notification -------------------------------------------------------------------------

void Table::AddObserver(TableObserver* observer) {
  if (observer == nullptr) return;
  // An observer added twice is kept once, so each change reaches it once.
  if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
    observers_.push_back(observer);
  }
}

void Table::RemoveObserver(TableObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void Table::SetState(TableState state) {
  if (state_ == state) return;
  state_ = state;
  // state_ itself changes at once, even in a step; only the telling waits. Browse to Insert and
  // back to Browse within a step still sets the flag, so the listeners are called once at its end.
  if (openSteps_ > 0) {
    heldState_ = true;
    return;
  }
  AnnounceState();
}

void Table::AnnounceState() {
  // Going by index and rereading the size keeps the loop valid if a listener attaches a link,
  // where an iterator could be left dangling.
  for (std::size_t i = 0; i < links_.size(); ++i) {
    if (links_[i]->OnStateChange) links_[i]->OnStateChange();
  }
}

bool Table::HasBoundControls() const {
  return boundControls_ != 0;
}

// A negative field, the default, stands for a change of rows, cursor or state; any other value
// names the one field written.
void Table::Changed(int field) {
  if (openSteps_ > 0) {
    HoldChange(field);
    return;
  }
  // Nobody to tell: nothing to do (the import writes rows by the million).
  if (observers_.empty() && (quietControls_ > 0 || !HasBoundControls())) return;
  Notify(field);
}

void Table::HoldChange(int field) {
  if (field < 0) {
    heldRows_ = true;
  } else {
    const auto f = static_cast<std::size_t>(field);
    // EndStep leaves this vector empty, so the first field write of a step sizes it for all the
    // fields.
    if (heldFields_.size() <= f) heldFields_.resize(fields_.size());
    heldFields_[f] = true;
  }
}

// --- Table: work on many rows at once ---------------------------------------------------------

void Table::BeginStep() {
  ++openSteps_;
}

void Table::EndStep() {
  // With two steps open, the first call takes the count from 2 to 1 and returns; the second
  // reaches 0 and goes on. A call with no step open does nothing.
  if (openSteps_ == 0 || --openSteps_ > 0) return;
  if (keeper_ != nullptr) keeper_->StepEnded(*this);
  // What was held is taken out and reset before anyone is called, so a listener that opens a step
  // of its own, or throws, leaves nothing of this step behind to be told again.
  const bool state = std::exchange(heldState_, false);
  const bool rows = std::exchange(heldRows_, false);
  const std::vector<bool> fields = std::exchange(heldFields_, {});
  if (state) AnnounceState();
  // A change of rows makes the controls redisplay everything, which covers the single fields held
  // as well.
  if (rows) {
    Changed();
    return;
  }
  for (std::size_t f = 0; f < fields.size(); ++f) {
    if (fields[f]) Changed(static_cast<int>(f));
  }
}

ChangeStep::ChangeStep(Table& table) : table_(table), uncaught_(std::uncaught_exceptions()) {
  table_.BeginStep();
}

ChangeStep::~ChangeStep() noexcept(false) {
  // Comparing with the count taken at construction, not with zero, matters for a step made while
  // another error is unwinding: both counts are then 1, the scope ended normally, and a listener's
  // error may still leave.
  if (std::uncaught_exceptions() == uncaught_) {
    table_.EndStep();
    return;
  }
  try {
    table_.EndStep();
  } catch (...) {
    // The error on its way says what went wrong.
  }
}

[[gnu::noinline]] void Table::Notify(int field) {
  if (quietControls_ == 0) {
    for (std::size_t i = 0; i < links_.size(); ++i) {
      const std::vector<BoundControl*>& controls = links_[i]->controls_;
      for (std::size_t j = 0; j < controls.size(); ++j) {
        if (field >= 0) {
          controls[j]->FieldChanged(field);
        } else {
          controls[j]->DataChanged();
        }
      }
    }
  }
  // Observers are told even while the controls are quiet, and without learning which field
  // changed.
  for (std::size_t i = 0; i < observers_.size(); ++i) observers_[i]->TableChanged();
}

void Table::UpdateControls() {
  // While the controls write their texts they are not told of each write: a control that has not
  // written yet keeps the text that the user typed. They all redisplay once the post is done.
  if (!HasBoundControls()) return;
  CounterScope quiet(quietControls_);
  for (std::size_t i = 0; i < links_.size(); ++i) {
    if (!links_[i]->MayHoldChanges()) continue;  // nothing typed: nothing to ask (an import)
    const std::vector<BoundControl*>& controls = links_[i]->controls_;
    for (std::size_t j = 0; j < controls.size(); ++j) controls[j]->UpdateRecord();
  }
}

// --- Table: operations ---------------------------------------------------------------------------

void Table::Close() {
  if (state_ == TableState::Closed) return;
  BeforeRowsChange();
  rows_->Clear();
  cursor_ = 0;
  bof_ = eof_ = true;
  SetState(TableState::Closed);
  Changed();
  ++storedChanges_;
  if (keeper_ != nullptr) keeper_->TableEmptied(*this);
}

void Table::CreateEmpty() {
  if (state_ != TableState::Closed) Fail("Cannot perform this operation on an open dataset");
  rows_->RestartNumbering();
  rows_->ClearPending();
  cursor_ = 0;
  bof_ = eof_ = true;
  SetState(TableState::Browse);
  Changed();
  ++storedChanges_;
  if (keeper_ != nullptr) keeper_->TableEmptied(*this);
}

std::int32_t Table::NextNumber() const {
  return rows_->NextNumber();
}

void Table::SetNextNumber(std::int32_t number) {
  rows_->RestartNumbering(number);
}

// Position and added are read first because SetState and the listeners called by Changed can alter
// the state and the cursor before the keeper is told.
void Table::StorePending() {
  const bool added = state_ == TableState::Insert;
  const std::size_t position = cursor_;
  BeforeRowsChange();
  // Numbers are given only here, so a cancelled insert uses none: if the next number is 5, it is
  // still 5 after the cancel.
  if (added) rows_->NumberPending();
  rows_->StorePending(position);
  bof_ = eof_ = false;
  SetState(TableState::Browse);
  Changed();
  ++storedChanges_;
  if (keeper_ != nullptr) keeper_->RowStored(*this, position, added);
}

void Table::DiscardPending() {
  if (state_ == TableState::Insert) {
    // The row that was current before the insert stood right behind the new one: it comes back
    // at the cursor's place.
    RemoveCurrentRow();
    return;
  }
  // An edit works on a copy in the pending row, so dropping that copy is enough to bring the
  // stored values back.
  rows_->ClearPending();
  bof_ = eof_ = rows_->Empty();
  SetState(TableState::Browse);
  Changed();
}

void Table::RemoveCurrentRow() {
  BeforeRowsChange();
  rows_->RemoveRow(cursor_);
  // Removing the last of three rows at cursor 2 leaves a count of 2, so the cursor steps back to
  // 1; elsewhere the row behind moves into the cursor's place.
  if (cursor_ >= rows_->Count()) cursor_ = rows_->Empty() ? 0 : rows_->Count() - 1;
  rows_->ClearPending();
  bof_ = eof_ = rows_->Empty();
  SetState(TableState::Browse);
  Changed();
}

// Must run before the row list or a block is touched, since a keeper may be reading them on
// another thread.
void Table::BeforeRowsChange() {
  if (keeper_ != nullptr) keeper_->RowsChanging(*this);
}

void Table::Settle() {
  CheckOpen();
  if (!Editing()) return;
  // The controls write first because their typed text may be what marks the pending row modified.
  // If one throws, the row stays pending and the caller's move does not happen.
  UpdateControls();
  if (rows_->Modified()) {
    StorePending();
  } else {
    // An insert into which nothing was written disappears here, whereas Post would store it as an
    // empty row.
    DiscardPending();
  }
}

void Table::Insert() {
  Settle();
  const std::size_t place = rows_->Empty() ? 0 : cursor_;
  BeforeRowsChange();
  rows_->PlaceNewRow(place);
  cursor_ = place;
  rows_->ClearPending();
  bof_ = eof_ = false;
  SetState(TableState::Insert);
  Changed();
}

void Table::Edit() {
  CheckOpen();
  if (Editing()) return;
  if (rows_->Empty()) {
    Insert();
    return;
  }
  // Only the pending row is filled, so the stored rows stay as they are and the keeper need not be
  // warned.
  rows_->LoadPending(cursor_);
  SetState(TableState::Edit);
  Changed();
}

void Table::Post() {
  if (!Editing()) Fail("Dataset not in edit or insert mode");
  UpdateControls();
  StorePending();
}

void Table::Cancel() {
  if (!Editing()) return;
  DiscardPending();
}

void Table::Delete() {
  CheckOpen();
  if (state_ == TableState::Insert) {
    DiscardPending();
    return;
  }
  if (rows_->Empty()) Fail("Cannot perform this operation on an empty dataset");
  // Kept for the keeper, because removing the last row moves the cursor.
  const std::size_t position = cursor_;
  RemoveCurrentRow();
  ++storedChanges_;
  if (keeper_ != nullptr) keeper_->RowDeleted(*this, position);
}

void Table::First() {
  Settle();
  cursor_ = 0;
  bof_ = true;
  eof_ = rows_->Empty();
  Changed();
}

void Table::Last() {
  Settle();
  cursor_ = rows_->Empty() ? 0 : rows_->Count() - 1;
  eof_ = true;
  bof_ = rows_->Empty();
  Changed();
}

void Table::Next() {
  Settle();
  // Eof comes only from a step past the last row: with two rows, the first call moves the cursor
  // from 0 to 1, and the second leaves it at 1 and sets eof_.
  if (!eof_) {
    bof_ = false;
    if (cursor_ + 1 < rows_->Count()) {
      ++cursor_;
    } else {
      eof_ = true;
    }
  }
  Changed();
}

void Table::Prior() {
  Settle();
  if (!bof_) {
    eof_ = false;
    if (cursor_ > 0) {
      --cursor_;
    } else {
      bof_ = true;
    }
  }
  Changed();
}

void Table::MoveTo(std::size_t position) {
  const bool inserting = state_ == TableState::Insert;
  const std::size_t insertPlace = cursor_;
  const std::size_t countBefore = rows_->Count();
  Settle();
  // A new row that settling cancelled no longer counts among the positions behind it.
  if (inserting && rows_->Count() < countBefore && position > insertPlace) --position;
  if (!rows_->Empty()) {
    cursor_ = std::min(position, rows_->Count() - 1);
    bof_ = eof_ = false;
  }
  Changed();
}

}  // namespace pregao
