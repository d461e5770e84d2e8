// The view of a sheet: a QTableView over a model that reads the cells by position as they are
// painted (no widget per cell), the current cell as the model has it, the cell edit in a text box
// (a line edit, the editor of the view's delegate) that shows the model's text and caret and
// reports each change of its text, and the sheet's keys, clicks and list picks handed to the model.

#include <QAbstractTableModel>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>

#include "qtui/control_view.h"
#include "qtui/qt_text.h"
#include "qtui/widgets.h"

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
          if (editing) return ToQString(sheet_.EditingText());  // beneath the text box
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
        // A marked row's note, then the cell's own: its tooltip, and what screen readers read of
        // it.
        QString note = Note(row);
        const QString cell = CellNote(row, column);
        if (!cell.isEmpty()) note = note.isEmpty() ? cell : note + QLatin1Char('\n') + cell;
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

  QString CellNote(std::size_t row, int column) const {
    try {
      return ToQString(sheet_.data->CellNote(row, column));
    } catch (...) {
      return {};
    }
  }

  Sheet& sheet_;
  int rows_ = 0;
};

// The table itself: an input method's text typed on a cell that is not being edited (an accent
// of a dead key, composed) goes to the model as typed characters.
class SheetTable final : public QTableView {
 public:
  using QTableView::QTableView;
  std::function<void(const QString&)> onCommit;

 protected:
  void inputMethodEvent(QInputMethodEvent* event) override {
    if (!event->commitString().isEmpty() && onCommit) onCommit(event->commitString());
    event->accept();
  }
};

// The delegate of the sheet's view: it hands the view's one text box to every cell edit, and
// leaves the box's keys, the moment an edit ends and its text to the model (the view opens and
// closes the box as the model's edit starts and ends, and gives it the model's text).
class CellEditDelegate final : public QStyledItemDelegate {
 public:
  CellEditDelegate(QLineEdit& editor, QObject* parent)
      : QStyledItemDelegate(parent), editor_(editor) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    (void)option;
    (void)index;
    if (editor_.parentWidget() != parent) editor_.setParent(parent);
    return &editor_;
  }
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
    (void)editor;  // kept for the next edit
    (void)index;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    (void)editor;
    (void)index;
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    (void)editor;
    (void)model;
    (void)index;
  }

 protected:
  // No Enter, Tab or Esc of Qt's own, and no store when the box loses the focus (a message box).
  bool eventFilter(QObject* watched, QEvent* event) override {
    (void)watched;
    (void)event;
    return false;
  }

 private:
  QLineEdit& editor_;
};

// The sheet's key for a Qt key, nullopt for keys it leaves to the window or the text box.
std::optional<SheetKey> KeyOf(const QKeyEvent* event) {
  const auto mods = event->modifiers();
  const bool ctrl = (mods & Qt::ControlModifier) != 0;
  if (mods & (Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;
  if (event->matches(QKeySequence::Paste)) return SheetKey::Paste;  // Ctrl+V, Shift+Insert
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
        table_(*new SheetTable(parent)),
        model_(*new SheetModel(sheet, &table_)),
        editor_(*new BoxLineEdit(table_.viewport())) {
    table_.setModel(&model_);
    SetUpRowsView(table_, QAbstractItemView::SelectItems);
    table_.verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    table_.setItemDelegate(new CellEditDelegate(editor_, &table_));
    SetWidgets(&table_, &table_);
    Watch(&table_, kHover | kKeys | kMouse);
    Watch(table_.viewport(), kMouse);
    table_.viewport()->setObjectName(ToQString(sheet.Name()) + QStringLiteral(".cells"));
    // The cell edit's text box, as the cell being edited was always drawn.
    editor_.hide();
    editor_.setFrame(false);
    editor_.setObjectName(ToQString(sheet.Name()) + QStringLiteral(".edit"));
    SetColor(&editor_, QPalette::Base, QColor(255, 255, 225), true);
    Watch(&editor_, kHover | kKeys | kMouse);
    QObject::connect(&editor_, &QLineEdit::textEdited, &editor_, [this] { OnEdited(); });
    QObject::connect(&editor_, &QLineEdit::cursorPositionChanged, &editor_,
                     [this](int, int caret) { OnCaretMoved(caret); });
    table_.onCommit = [this](const QString& text) { TypeOnCell(text); };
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
      if (used) return true;
      // Not the sheet's: in an edit the text box's own (caret moves, deleting, a paste); else the
      // window's (Esc outside an edit).
      return TheSheet().Editing() && GiveToEditor(event);
    }
    if (mods & (Qt::AltModifier | Qt::MetaModifier)) return false;  // access keys: the window's
    // In an edit, typing, selecting and the clipboard's keys are the text box's.
    if (TheSheet().Editing()) return GiveToEditor(event);
    if (mods & Qt::ControlModifier) return false;
    TypeOnCell(event->text());
    return true;  // no other key means anything on a cell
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
      SyncEditor(want);
    } else {
      SyncEditor(QModelIndex());
    }
    table_.viewport()->update();
  }

 private:
  Sheet& TheSheet() const { return static_cast<Sheet&>(GetControl()); }

  template <class Call>
  void Forward(Call call) {
    auto& sheet = TheSheet();
    Host().Forward(sheet.GetForm(), [&] { call(sheet); });
  }

  // Characters typed on a cell (a key's text, an input method's): each goes to the model, which
  // starts the cell's edit with the first.
  void TypeOnCell(const QString& text) {
    for (const QChar ch : text) {
      if (ch.unicode() < 0x20 || ch.unicode() == 0x7F) return;  // no character: no key of a cell
      const std::optional<char> typed = CharFrom(QString(ch));
      if (!typed) {
        QApplication::beep();  // a character the code page has no byte for
        return;
      }
      Forward([&](Sheet& s) { s.UserChar(*typed); });
    }
  }

  // A key of the text box, given to it straight (past the delegate and the window's keys): it
  // moves the caret, types or deletes, and reports what changed.
  bool GiveToEditor(QKeyEvent* event) {
    if (!editor_.isVisible()) return true;
    static_cast<QObject&>(editor_).event(event);
    return true;
  }

  // The box's text after the user changed it goes to the model, whose text and caret come back.
  void OnEdited() {
    if (Host().Syncing() || !TheSheet().Editing()) return;
    const std::optional<std::string> text = FromQString(editor_.text());
    if (!text) {
      QApplication::beep();  // a character the code page cannot hold: the model's text comes back
      Host().SyncAll();
      return;
    }
    const auto caret = static_cast<std::size_t>(editor_.cursorPosition());
    Forward([&](Sheet& s) { s.UserEditText(*text, caret); });
  }

  // The caret moved over the model's text (not while the box holds a change still on its way).
  void OnCaretMoved(int caret) {
    if (Host().Syncing() || !TheSheet().Editing()) return;
    if (FromQString(editor_.text()) != TheSheet().EditingText()) return;
    Forward([&](Sheet& s) { s.UserEditCaret(static_cast<std::size_t>(caret)); });
  }

  // The text box open on the cell the model edits, with its text and caret; closed otherwise.
  void SyncEditor(const QModelIndex& cell) {
    auto& sheet = TheSheet();
    const bool editing = sheet.Editing() && cell.isValid();
    if (!editing) {
      if (!editCell_.isValid()) return;
      table_.setFocusProxy(nullptr);
      if (editor_.hasFocus()) table_.setFocus();
      if (table_.isPersistentEditorOpen(editCell_)) table_.closePersistentEditor(editCell_);
      editor_.hide();
      editCell_ = QPersistentModelIndex();
      return;
    }
    bool opened = false;
    if (editCell_ != cell || !table_.isPersistentEditorOpen(cell)) {
      if (editCell_.isValid() && table_.isPersistentEditorOpen(editCell_)) {
        table_.closePersistentEditor(editCell_);
      }
      table_.openPersistentEditor(cell);
      editCell_ = cell;
      opened = true;
      // Screen readers name the box after its column.
      if (const SheetColumn* column = sheet.CurrentColumn()) {
        editor_.setAccessibleName(ToQString(column->title));
      }
    }
    // Qt's focus goes to the box while the sheet has it.
    if (table_.focusProxy() != &editor_) table_.setFocusProxy(&editor_);
    const QString text = ToQString(sheet.EditingText());
    if (opened || editor_.text() != text) {
      editor_.setText(text);
      editor_.setCursorPosition(static_cast<int>(sheet.EditingCaret()));
    }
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

  SheetTable& table_;
  SheetModel& model_;
  QLineEdit& editor_;
  QPersistentModelIndex editCell_;  // where the text box is open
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
