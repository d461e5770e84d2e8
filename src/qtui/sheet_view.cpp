// The view of a sheet: a QTableView over a model that reads the cells by position as they are
// painted (no widget per cell), the current cell and the cell edit drawn as the model has them,
// and the sheet's keys, clicks and list picks handed to the model.

#include <QAbstractTableModel>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTableView>

#include "qtui/control_view.h"
#include "qtui/qt_text.h"

namespace pregao {

namespace {

// The cells of a sheet for the view, read as they are painted.
class SheetModel final : public QAbstractTableModel {
 public:
  SheetModel(Sheet& sheet, QObject* parent) : QAbstractTableModel(parent), sheet_(sheet) {
    rows_ = static_cast<int>(sheet.RowCount());
  }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : rows_;
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() || sheet_.data == nullptr
               ? 0
               : static_cast<int>(sheet_.data->Columns().size());
  }

  QVariant data(const QModelIndex& index, int role) const override {
    SheetData* data = sheet_.data;
    if (data == nullptr || !index.isValid() || index.row() >= rows_) return {};
    const auto row = static_cast<std::size_t>(index.row());
    if (row >= data->RowCount()) return {};
    const int column = index.column();
    const SheetColumn& def = data->Columns()[static_cast<std::size_t>(column)];
    const bool editing = sheet_.Editing() && row == sheet_.Row() && column == sheet_.Column();
    switch (role) {
      case Qt::DisplayRole:
        try {
          // The cell being edited shows its text with the caret after it.
          if (editing) return ToQString(sheet_.EditingText()) + QChar(0x258F);
          return ToQString(data->CellText(row, column));
        } catch (...) {
          return {};
        }
      case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(
            (def.number && !editing ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
      case Qt::BackgroundRole:
        if (editing) return QColor(255, 255, 225);
        if (!Note(row).isEmpty()) return QColor(255, 214, 204);  // a row to look at again
        if (!def.editable) return QColor(236, 236, 236);
        return {};
      case Qt::ForegroundRole:
        if (!def.editable) return QColor(96, 96, 96);  // read-only: greyed
        return {};
      case Qt::ToolTipRole:
      case Qt::AccessibleDescriptionRole: {
        // A marked row's note: its tooltip, and what screen readers read of its cells.
        const QString note = Note(row);
        return note.isEmpty() ? QVariant() : QVariant(note);
      }
      default:
        return {};
    }
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole || sheet_.data == nullptr) return {};
    if (orientation == Qt::Vertical) return section + 1;
    const auto& columns = sheet_.data->Columns();
    if (section < 0 || static_cast<std::size_t>(section) >= columns.size()) return {};
    return ToQString(columns[static_cast<std::size_t>(section)].title);
  }

  // Brings the rows up to the sheet: a reset when their number changed, else a repaint.
  bool Refresh() {
    const int rows = static_cast<int>(sheet_.RowCount());
    if (rows == rows_) return false;
    beginResetModel();
    rows_ = rows;
    endResetModel();
    return true;
  }

 private:
  QString Note(std::size_t row) const {
    try {
      return ToQString(sheet_.data->RowNote(row));
    } catch (...) {
      return {};
    }
  }

  Sheet& sheet_;
  int rows_ = 0;
};

// The sheet's key for a Qt key, nullopt for keys it leaves to the window.
std::optional<SheetKey> KeyOf(const QKeyEvent* event) {
  const auto mods = event->modifiers();
  const bool ctrl = (mods & Qt::ControlModifier) != 0;
  if (mods & (Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;
  switch (event->key()) {
    case Qt::Key_Up:
      return SheetKey::Up;
    case Qt::Key_Down:
      return SheetKey::Down;
    case Qt::Key_Left:
      return SheetKey::Left;
    case Qt::Key_Right:
      return SheetKey::Right;
    case Qt::Key_PageUp:
      return SheetKey::PageUp;
    case Qt::Key_PageDown:
      return SheetKey::PageDown;
    case Qt::Key_Home:
      return ctrl ? SheetKey::FirstRow : SheetKey::Home;
    case Qt::Key_End:
      return ctrl ? SheetKey::LastRow : SheetKey::End;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return SheetKey::Enter;
    case Qt::Key_Tab:
      return (mods & Qt::ShiftModifier) ? SheetKey::BackTab : SheetKey::Tab;
    case Qt::Key_Backtab:
      return SheetKey::BackTab;
    case Qt::Key_Escape:
      return SheetKey::Escape;
    case Qt::Key_F2:
      return SheetKey::Edit;
    case Qt::Key_Delete:
      return SheetKey::Delete;
    case Qt::Key_Backspace:
      return SheetKey::Backspace;
    case Qt::Key_V:
      if (ctrl) return SheetKey::Paste;
      return std::nullopt;
    case Qt::Key_Z:
      if (ctrl) return SheetKey::Undo;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

class SheetView final : public ControlView {
 public:
  SheetView(Sheet& sheet, FormView& form, ViewHost& host, QWidget* parent)
      : ControlView(sheet, form, host),
        table_(*new QTableView(parent)),
        model_(*new SheetModel(sheet, &table_)) {
    table_.setModel(&model_);
    SetUpRowsView(table_, QAbstractItemView::SelectItems);
    table_.verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetWidgets(&table_, &table_);
    Watch(&table_, kHover | kKeys | kMouse);
    Watch(table_.viewport(), kMouse);
    table_.viewport()->setObjectName(ToQString(sheet.Name()) + QStringLiteral(".cells"));
    QObject::connect(table_.selectionModel(), &QItemSelectionModel::currentChanged, &table_,
                     [this](const QModelIndex& current) {
                       if (!current.isValid() || Host().Syncing()) return;
                       Forward([&](Sheet& s) {
                         s.UserSelectCell(static_cast<std::size_t>(current.row()),
                                          current.column());
                       });
                     });
    QObject::connect(&table_, &QTableView::doubleClicked, &table_, [this](const QModelIndex& at) {
      if (!at.isValid()) return;
      Forward([&](Sheet& s) { s.UserEditCell(static_cast<std::size_t>(at.row()), at.column()); });
    });
    SizeColumns();
  }

  bool KeepsDoubleClick() const override { return false; }

  bool TakeKey(QKeyEvent* event) override {
    const auto mods = event->modifiers();
    // Alt+Down or F4 opens the list of a column that has one.
    if ((event->key() == Qt::Key_Down && (mods & Qt::AltModifier)) || event->key() == Qt::Key_F4) {
      ShowChoices();
      return true;
    }
    if (const auto key = KeyOf(event)) {
      bool used = false;
      Forward([&](Sheet& s) { used = s.UserKey(*key); });
      return used;  // Esc outside an edit goes on to the window
    }
    if (mods & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) return false;
    const QString text = event->text();
    if (text.isEmpty() || text.front().unicode() < 0x20 || text.front().unicode() == 0x7F) {
      return true;  // no other key means anything in a cell
    }
    const std::optional<char> typed = CharFrom(text);
    if (!typed) {
      QApplication::beep();  // a character the code page has no byte for
      return true;
    }
    Forward([&](Sheet& s) { s.UserChar(*typed); });
    return true;
  }

 protected:
  void Style(const QColor& background) override {
    if (background.isValid()) SetColor(&table_, QPalette::Base, background, true);
  }

  void SyncContent() override {
    auto& sheet = static_cast<Sheet&>(GetControl());
    if (!titleStyled_) {
      titleStyled_ = true;
      const QPalette& base = QApplication::palette();
      QColor background = ToQColor(sheet.titleColor, base);
      if (!background.isValid()) background = base.color(QPalette::Button);
      const QString css =
          QStringLiteral(
              "QHeaderView::section { background-color: %1; color: %2; border: none;"
              " border-right: 1px solid %3; border-bottom: 1px solid %3; padding: 0px 3px; }")
              .arg(background.name(), base.color(QPalette::ButtonText).name(),
                   base.color(QPalette::Dark).name());
      table_.horizontalHeader()->setStyleSheet(css);
      table_.verticalHeader()->setStyleSheet(css);
      table_.horizontalHeader()->setFont(ToQFont(sheet.titleFont));
    }
    if (model_.Refresh()) SizeRowHeader();
    const int height = table_.verticalHeader()->defaultSectionSize();
    if (height > 0) sheet.pageRows = std::max(1, table_.viewport()->height() / height - 1);
    // The current cell follows the model's.
    const int rows = model_.rowCount();
    if (rows > 0) {
      const QModelIndex want =
          model_.index(std::min(static_cast<int>(sheet.Row()), rows - 1), sheet.Column());
      // The cell being edited is not drawn selected: its edit shows as the model draws it.
      const bool editing = sheet.Editing();
      if (table_.currentIndex() != want || editing != shownEditing_) {
        table_.selectionModel()->setCurrentIndex(
            want, editing ? QItemSelectionModel::Clear : QItemSelectionModel::ClearAndSelect);
        shownEditing_ = editing;
      }
      // Scrolled to only when it moved: the user's own scrolling stays where it is.
      if (want != shownCell_) table_.scrollTo(want);
      shownCell_ = want;
    }
    table_.viewport()->update();
  }

 private:
  template <class Call>
  void Forward(Call call) {
    auto& sheet = static_cast<Sheet&>(GetControl());
    Host().Forward(sheet.GetForm(), [&] { call(sheet); });
  }

  void ShowChoices() {
    auto& sheet = static_cast<Sheet&>(GetControl());
    const SheetColumn* column = sheet.CurrentColumn();
    if (column == nullptr || column->choices.empty() || !column->editable) return;
    QMenu menu(&table_);
    for (const std::string& choice : column->choices) menu.addAction(ToQString(choice));
    const QRect cell = table_.visualRect(table_.currentIndex());
    const QAction* picked = menu.exec(table_.viewport()->mapToGlobal(cell.bottomLeft()));
    if (picked == nullptr) return;
    const auto index = static_cast<std::size_t>(menu.actions().indexOf(picked));
    Forward([&](Sheet& s) { s.UserPick(column->choices[index]); });
  }

  void SizeColumns() {
    auto& sheet = static_cast<Sheet&>(GetControl());
    const QFontMetrics fm(ToQFont(sheet.EffectiveFont()));
    table_.verticalHeader()->setDefaultSectionSize(fm.height() + 4);
    table_.horizontalHeader()->setFixedHeight(QFontMetrics(ToQFont(sheet.titleFont)).height() + 6);
    if (sheet.data != nullptr) {
      const auto& columns = sheet.data->Columns();
      for (std::size_t i = 0; i < columns.size(); ++i) {
        table_.setColumnWidth(static_cast<int>(i), columns[i].width);
      }
    }
    SizeRowHeader();
  }

  // The row numbers' column, wide enough for the last row's number.
  void SizeRowHeader() {
    auto& sheet = static_cast<Sheet&>(GetControl());
    const QFontMetrics fm(ToQFont(sheet.titleFont));
    const QString widest = QString::number(std::max<std::size_t>(sheet.RowCount(), 9));
    table_.verticalHeader()->setFixedWidth(fm.horizontalAdvance(widest) + 10);
  }

  QTableView& table_;
  SheetModel& model_;
  bool titleStyled_ = false;
  QPersistentModelIndex shownCell_;
  bool shownEditing_ = false;
};

}  // namespace

std::unique_ptr<ControlView> MakeSheetView(Sheet& sheet, FormView& form, ViewHost& host,
                                           QWidget* parent) {
  return std::make_unique<SheetView>(sheet, form, host, parent);
}

}  // namespace pregao
