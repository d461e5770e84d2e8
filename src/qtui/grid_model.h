#pragma once

#include <QAbstractTableModel>

#include "tables/table.h"

namespace pregao {

class Grid;

// The rows of a grid's table for a QTableView, read by position as the view paints them: the
// model never walks the rows, so a table of a million rows scrolls freely. Changes to the table
// are gathered into one deferred refresh, however many rows a handler adds.
class GridModel : public QAbstractTableModel, public TableObserver {
  Q_OBJECT

 public:
  GridModel(Grid& grid, QObject* parent);
  ~GridModel() override;
  GridModel(const GridModel&) = delete;
  GridModel& operator=(const GridModel&) = delete;

  Table* GetTable() const { return table_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  void TableChanged() override;
  // Brings the model up to the table when something changed: one reset when the number of rows
  // changed, else a repaint of what the view shows.
  void Refresh();
  bool Pending() const { return pending_; }

  // The row the indicator marks (the table's cursor), -1 for none.
  void SetIndicator(int row);
  int Indicator() const { return indicator_; }

  // The table is going away: stop listening to it and show nothing.
  void Detach();

 private:
  Table* table_ = nullptr;
  int rows_ = 0;
  int columns_ = 0;
  bool pending_ = false;
  bool posted_ = false;
  int indicator_ = -1;
  TableState indicatorState_ = TableState::Closed;
};

}  // namespace pregao
