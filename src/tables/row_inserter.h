#pragma once

// RowInserter, the rows of a published file placed in their table one after the other.
#include <memory>
#include <span>
#include <vector>

#include "tables/table.h"

namespace pregao {

// Rows of one shape inserted one after the other (the lines of a file): the fields each row gives,
// and as what, are checked once, here; Insert then does what Table::InsertRow does with a row's
// values, in its one pass where InsertRow would take it, without checking the shape again.
class RowInserter {
 public:
  // shape: the fields the rows give, in their order, and as what (its texts, numbers and dates
  // are not read).
  RowInserter(Table& table, std::span<const NewValue> shape);
  ~RowInserter();
  RowInserter(const RowInserter&) = delete;
  RowInserter& operator=(const RowInserter&) = delete;

  // A row of these values, one for each of the shape's fields in its order: only their texts,
  // numbers and dates are read, the fields and kinds are the shape's.
  void Insert(std::span<const NewValue> values, ZeroBytes zeros = ZeroBytes::Possible);

 private:
  Table& table_;
  std::vector<NewValue> shape_;
  std::unique_ptr<RowPlan> plan_;
};

}  // namespace pregao
