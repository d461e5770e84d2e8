// A whole new row at once: a table's row inserted and posted in one pass where nothing can tell
// that from Insert, the values' writes and Post, the plain path beside it, and the rows of one
// shape inserted one after the other (the lines of a published file).
#include "tables/row_inserter.h"

#include <memory>
#include <span>
#include <vector>

#include "tables/row_store.h"

namespace pregao {

// --- Table: a whole new row at once
// ---------------------------------------------------------------

bool Table::CanInsertPlanned() const {
  if (state_ != TableState::Browse) return false;  // a pending row to settle first
  if (openSteps_ == 0 && (!links_.empty() || !observers_.empty())) return false;
  for (const DataLink* link : links_) {
    if (link->MayHoldChanges()) return false;  // a box would write its text at the post
  }
  return true;
}

bool Table::CanInsertInOnePass(std::span<const NewValue> values) const {
  return CanInsertPlanned() && rows_->FitsOnePass(values);
}

void Table::InsertRow(std::span<const NewValue> values) {
  if (!CanInsertInOnePass(values)) {
    InsertRowByFields(*this, values);
    return;
  }
  InsertPlanned(rows_->LastPlan(), values, ZeroBytes::Possible);
}

void Table::InsertPlanned(const RowPlan& plan, std::span<const NewValue> values, ZeroBytes zeros) {
  const std::size_t place = rows_->Empty() ? 0 : cursor_;
  BeforeRowsChange();
  rows_->InsertRow(place, plan, values, zeros);
  cursor_ = place;
  bof_ = eof_ = false;
  // What Insert and Post leave to catch up: the state went to insert and back, the rows changed.
  // Otherwise nobody listens.
  if (openSteps_ > 0) heldState_ = heldRows_ = true;
  ++storedChanges_;
  if (keeper_ != nullptr) keeper_->RowStored(*this, place, true);
}

RowInserter::RowInserter(Table& table, std::span<const NewValue> shape)
    : table_(table),
      shape_(shape.begin(), shape.end()),
      plan_(std::make_unique<RowPlan>(table.rows_->MakePlan(shape))) {}

RowInserter::~RowInserter() = default;

void RowInserter::Insert(std::span<const NewValue> values, ZeroBytes zeros) {
  const std::size_t n = shape_.size();
  if (values.size() == n && plan_->fits && table_.CanInsertPlanned()) {
    table_.InsertPlanned(*plan_, values, zeros);
    return;
  }
  // The plain path, with the shape's fields and kinds.
  std::vector<NewValue> row(shape_);
  for (std::size_t i = 0; i < n && i < values.size(); ++i) {
    row[i].text = values[i].text;
    row[i].number = values[i].number;
    row[i].date = values[i].date;
  }
  InsertRowByFields(table_, row);
}

void Table::EndFill() {
  rows_->EndFill();
}

std::size_t Table::RoomAhead() const {
  return rows_->RoomAhead();
}

void Table::ReserveRows(std::size_t rows) {
  BeforeRowsChange();
  rows_->ReserveRows(rows);
}

void InsertRowByFields(Table& table, std::span<const NewValue> values) {
  table.Insert();
  try {
    for (const NewValue& v : values) {
      switch (v.as) {
        case NewValue::As::Text:
          table.SetText(v.field, v.text);
          break;
        case NewValue::As::Number:
          table.SetNumber(v.field, v.number);
          break;
        case NewValue::As::Date:
          table.SetDate(v.field, v.date);
          break;
      }
    }
    table.Post();
  } catch (...) {
    if (table.State() == TableState::Insert) table.Cancel();
    throw;
  }
}

}  // namespace pregao
