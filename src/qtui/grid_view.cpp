// The view of the data-aware grid: a QTableView over the rows of its table, its current row the
// table's cursor, a row the user chooses handed to the model.

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>

#include "qtui/control_view.h"
#include "qtui/grid_model.h"
#include "qtui/qt_text.h"

namespace pregao {

namespace {

// Shows a grid in a QTableView fed by a GridModel, with control running both ways. Towards the
// widget, SyncContent restyles the titles when their font or colour changed, then moves Qt's
// current row and the indicator to the table's cursor. From the widget, a change of Qt's current
// row goes through OnRowChosen to the grid's UserSelectRow. The model is a Qt child of the table
// widget, so table_ must stay declared before model_.
class GridView final : public ControlView {
 public:
  GridView(Grid& grid, FormView& form, ViewHost& host, QWidget* parent)
      : ControlView(grid, form, host),
        table_(*new QTableView(parent)),
        model_(*new GridModel(grid, &table_)) {
    table_.setModel(&model_);
    SetUpRowsView(table_, QAbstractItemView::SelectRows);
    QHeaderView* rows = table_.verticalHeader();
    rows->setFixedWidth(12);
    rows->setDefaultAlignment(Qt::AlignCenter);
    SetWidgets(&table_, &table_);
    Watch(&table_, kHover | kKeys | kMouse);
    Watch(table_.viewport(), kMouse);
    Watch(rows->viewport(), kMouse);
    Watch(table_.horizontalHeader()->viewport(), kMouse);
    table_.viewport()->setObjectName(ToQString(grid.Name()) + QStringLiteral(".rows"));
    // setModel gives the table its selection model, so this connection has to come after it.
    // Clearing the selection also reports a change, but with an invalid index, which is no choice
    // of row.
    QObject::connect(table_.selectionModel(), &QItemSelectionModel::currentRowChanged, &table_,
                     [this](const QModelIndex& current) {
                       if (current.isValid()) OnRowChosen(current.row());
                     });
    SizeColumns();
  }

  // InputRouter asks this after forwarding a double click: true stops the event there, so the
  // table widget does not get it.
  bool KeepsDoubleClick() const override { return true; }
  void Detach() override { model_.Detach(); }

 protected:
  void Style(const QColor& background) override {
    if (background.isValid()) SetColor(&table_, QPalette::Base, background, true);
  }

  void SyncContent() override {
    const auto& grid = static_cast<const Grid&>(GetControl());
    // titleStyled_ forces the first pass, when the grid's values may equal the default-constructed
    // copies; later syncs rebuild the style sheets only after a change.
    if (!titleStyled_ || !(titleFont_ == grid.titleFont) || !(titleColor_ == grid.titleColor)) {
      titleStyled_ = true;
      titleFont_ = grid.titleFont;
      titleColor_ = grid.titleColor;
      const QPalette& base = QApplication::palette();
      QColor background = ToQColor(grid.titleColor, base);
      if (!background.isValid()) background = base.color(QPalette::Button);
      QColor text = ToQColor(grid.titleFont.color, base);
      if (!text.isValid()) text = base.color(QPalette::ButtonText);
      const QString css =
          QStringLiteral(
              "QHeaderView::section { background-color: %1; color: %2; border: none;"
              " border-right: 1px solid %3; border-bottom: 1px solid %3; padding: 0px 2px; }")
              .arg(background.name(), text.name(), base.color(QPalette::Dark).name());
      table_.horizontalHeader()->setStyleSheet(css);
      table_.verticalHeader()->setStyleSheet(css);
      table_.horizontalHeader()->setFont(ToQFont(grid.titleFont));
    }
    SyncCurrentRow();
  }

 private:
  // Column widths from the fields: a string field by its size (up to 40 characters), dates and
  // numbers by their usual width; never narrower than its title either way.
  void SizeColumns() {
    const auto& grid = static_cast<const Grid&>(GetControl());
    const Table* table = model_.GetTable();
    const QFontMetrics fm(ToQFont(grid.EffectiveFont()));
    const QFontMetrics titleFm(ToQFont(grid.titleFont));
    table_.verticalHeader()->setDefaultSectionSize(fm.height() + 4);
    table_.horizontalHeader()->setFixedHeight(titleFm.height() + 6);
    if (table == nullptr) return;
    for (std::size_t i = 0; i < table->Fields().size(); ++i) {
      const FieldDef& field = table->Fields()[i];
      int chars = 10;
      // A size of 60 counts as 40 characters, a size of 2 as 4.
      if (field.kind == FieldKind::String) chars = std::clamp(field.size, 4, 40);
      if (field.kind == FieldKind::Float) chars = 14;
      // At an average width of 7 pixels, 40 characters give 40 * 7 + 8 = 288; a title wider than
      // 278 pixels takes over.
      const int width = std::max(fm.averageCharWidth() * chars + 8,
                                 titleFm.horizontalAdvance(ToQString(field.Label())) + 10);
      table_.setColumnWidth(static_cast<int>(i), width);
    }
  }

  // The current row and the indicator follow the table's cursor.
  void SyncCurrentRow() {
    // Refresh comes first because rowCount and index below answer from the cached row count; the
    // deferred call then finds nothing pending.
    model_.Refresh();
    const Table* table = model_.GetTable();
    const int rows = model_.rowCount();
    int want = -1;
    if (table != nullptr && table->Active() && rows > 0) {
      // With 5 rows, a RecNo of 5 gives row 4, the last.
      want = std::min(static_cast<int>(table->RecNo()), rows - 1);
    }
    // Set before the early return below, so a switch to editing on the same row still changes the
    // mark.
    model_.SetIndicator(want);
    QItemSelectionModel* selection = table_.selectionModel();
    const QModelIndex current = selection->currentIndex();
    if (want < 0) {
      if (current.isValid()) selection->clear();
      return;
    }
    // Leaving here also skips scrollTo, so a sync on an unchanged row does not undo the user's
    // scrolling.
    if (current.isValid() && current.row() == want) return;
    const QModelIndex index = model_.index(want, current.isValid() ? current.column() : 0);
    selection->setCurrentIndex(index,
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    table_.scrollTo(index);
  }

  void OnRowChosen(int row) {
    // setCurrentIndex in SyncCurrentRow also leads here; this check keeps a row set during a sync
    // from going back to the grid as the user's choice.
    if (Host().Syncing()) return;
    auto& grid = static_cast<Grid&>(GetControl());
    Host().Forward(grid.GetForm(), [&] { grid.UserSelectRow(static_cast<std::size_t>(row)); });
  }

  QTableView& table_;
  GridModel& model_;
  bool titleStyled_ = false;
  Font titleFont_;
  Color titleColor_;
};

}  // namespace

std::unique_ptr<ControlView> MakeGridView(Grid& grid, FormView& form, ViewHost& host,
                                          QWidget* parent) {
  return std::make_unique<GridView>(grid, form, host, parent);
}

}  // namespace pregao
