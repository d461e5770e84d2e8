// The grid's table model: the rows of a table read by position as the view paints them, the
// row indicator, and one deferred refresh for however many changes a handler makes.

#include "qtui/grid_model.h"

#include <QTimer>

#include "qtui/qt_text.h"
#include "toolkit/control_kinds.h"

namespace pregao {

// Answers a Qt view from a table and turns the table's change notices into model signals. The row
// and column counts are cached here, and later only Refresh and Detach change rows_, while cell
// text is read from the table at each call. A notice marks the model pending and posts a timer
// call to Refresh, which a caller may also run sooner.
GridModel::GridModel(Grid& grid, QObject* parent) : QAbstractTableModel(parent) {
  if (grid.link != nullptr) table_ = &grid.link->GetTable();
  if (table_ != nullptr) {
    columns_ = static_cast<int>(table_->Fields().size());
    rows_ = table_->Active() ? static_cast<int>(table_->RowCount()) : 0;
    table_->AddObserver(this);
  }
}

GridModel::~GridModel() {
  Detach();
}

// Needs the table still alive, as the observer is removed from it first. A second call, such as
// the destructor's after an explicit Detach, finds table_ null and does nothing.
void GridModel::Detach() {
  if (table_ == nullptr) return;
  table_->RemoveObserver(this);
  beginResetModel();
  table_ = nullptr;
  rows_ = 0;
  indicator_ = -1;
  endResetModel();
}

int GridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columns_;
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (table_ == nullptr || !index.isValid() || !table_->Active()) return {};
  const auto row = static_cast<std::size_t>(index.row());
  const int column = index.column();
  // The table may have shrunk since the last Refresh, so the row is checked against its live
  // count: with rows_ at 10 and 7 rows left, row 8 gives an empty value.
  if (row >= table_->RowCount() || column >= columns_) return {};
  if (role == Qt::DisplayRole) {
    try {
      return ToQString(table_->DisplayTextAt(row, column));
    } catch (...) {
      return {};
    }
  }
  if (role == Qt::TextAlignmentRole) {
    const bool number = table_->Fields()[static_cast<std::size_t>(column)].kind == FieldKind::Float;
    return QVariant::fromValue(
        Qt::Alignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
  }
  return {};
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || table_ == nullptr) return {};
  if (orientation == Qt::Horizontal) {
    if (section < 0 || section >= columns_) return {};
    return ToQString(table_->Fields()[static_cast<std::size_t>(section)].Label());
  }
  if (section != indicator_) return QString();
  switch (indicatorState_) {
    case TableState::Edit:
      return QStringLiteral("I");
    case TableState::Insert:
      return QStringLiteral("*");
    default:
      return QString(QChar(0x25B6));
  }
}

void GridModel::TableChanged() {
  pending_ = true;
  // posted_ stays set until the timer fires, even if Refresh has run meanwhile, so ten changes in
  // one handler post one call.
  if (posted_) return;
  posted_ = true;
  QTimer::singleShot(0, this, [this] {
    posted_ = false;
    Refresh();
  });
}

void GridModel::Refresh() {
  if (!pending_) return;
  pending_ = false;
  const int rows = table_ != nullptr && table_->Active() ? static_cast<int>(table_->RowCount()) : 0;
  if (rows != rows_) {
    beginResetModel();
    rows_ = rows;
    indicator_ = -1;
    endResetModel();
  } else if (rows_ > 0 && columns_ > 0) {
    emit dataChanged(index(0, 0), index(rows_ - 1, columns_ - 1));
  }
}

void GridModel::SetIndicator(int row) {
  const TableState state = table_ != nullptr ? table_->State() : TableState::Closed;
  if (row == indicator_ && state == indicatorState_) return;
  const int old = indicator_;
  indicator_ = row;
  indicatorState_ = state;
  // Moving from row 2 to row 5 repaints both headers, the first to clear its mark.
  if (old >= 0 && old < rows_) emit headerDataChanged(Qt::Vertical, old, old);
  if (row >= 0 && row < rows_) emit headerDataChanged(Qt::Vertical, row, row);
}

}  // namespace pregao
