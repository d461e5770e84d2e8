// The accessible interfaces of our own widget classes and the factory that hands them to Qt.

#include "qtui/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QHash>
#include <QStyle>
#include <QStyleOptionFrame>

#include "qtui/widgets.h"

namespace pregao {

namespace {

// An edit box read as shown: a masked box's untyped positions are read as its blank character.
class BoxAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit BoxAccessible(BoxLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

  // The class has two bases, so the cast is what moves the pointer to the text interface part.
  // Returned as a void pointer without it, the address would be that of the other base.
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return Shown();
    return QAccessibleWidget::text(t);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = true;
    s.readOnly = Edit()->isReadOnly();
    // The program places the focus itself (Qt never moves it), so the box takes the focus
    // whenever it is enabled.
    s.focusable = Edit()->isEnabled();
    return s;
  }

  // --- QAccessibleTextInterface --------------------------------------------------------------
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
    // A line edit has at most one selection, with index 0. Both offsets are already 0 at this
    // point, so any other index, or no selection, yields an empty range.
    if (selectionIndex != 0 || !Edit()->hasSelectedText()) return;
    *startOffset = Edit()->selectionStart();
    *endOffset = *startOffset + Edit()->selectionLength();
  }
  int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
  // With room for only one selection, adding one replaces whatever was selected.
  void addSelection(int startOffset, int endOffset) override {
    setSelection(0, startOffset, endOffset);
  }
  void removeSelection(int selectionIndex) override {
    if (selectionIndex == 0) Edit()->deselect();
  }
  void setSelection(int selectionIndex, int startOffset, int endOffset) override {
    // QLineEdit takes a start and a length, so the end offset is converted: 2 to 5 becomes start
    // 2, length 3.
    if (selectionIndex == 0) Edit()->setSelection(startOffset, endOffset - startOffset);
  }
  int cursorPosition() const override { return Edit()->cursorPosition(); }
  void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
  // Offsets count positions in Shown(), as characterCount does, so the blanks of a masked box
  // count too.
  QString text(int startOffset, int endOffset) const override {
    if (startOffset > endOffset) return {};
    return Shown().mid(startOffset, endOffset - startOffset);
  }
  int characterCount() const override { return static_cast<int>(Shown().size()); }
  QRect characterRect(int offset) const override {
    const QString shown = Shown();
    // The offset equal to the length is a valid cursor position but has no character, hence the
    // empty rectangle.
    if (offset < 0 || offset >= shown.size()) return {};
    const QFontMetrics fm(Edit()->font());
    const QRect box = TextArea();
    const int x = box.left() + fm.horizontalAdvance(shown.left(offset));
    const QRect r(x, box.top(), fm.horizontalAdvance(shown.at(offset)), box.height());
    // Accessibility clients work in screen coordinates, so the corner is mapped from the box to
    // the screen.
    return QRect(Edit()->mapToGlobal(r.topLeft()), r.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    const QPoint local = Edit()->mapFromGlobal(point);
    // The point comes in screen coordinates and is tested after mapping; -1 says that it lies
    // outside the box.
    if (!Edit()->rect().contains(local)) return -1;
    return Edit()->cursorPositionAt(local);
  }
  // QLineEdit keeps its cursor in view and has no scroll call of its own, so moving the cursor
  // does the scrolling. The end index is not used.
  void scrollToSubstring(int startIndex, int) override { Edit()->setCursorPosition(startIndex); }
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = offset;
    return {};
  }

 private:
  QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }
  QString Shown() const {
    // For a masked box, text() leaves out the untyped positions while displayText() keeps them.
    // Cursor positions count them, so the offsets above agree only with the latter.
    return Edit()->inputMask().isEmpty() ? Edit()->text() : Edit()->displayText();
  }
  QRect TextArea() const {
    QStyleOptionFrame option;
    option.initFrom(Edit());
    return Edit()->style()->subElementRect(QStyle::SE_LineEditContents, &option, Edit());
  }
};

class StatusBarAccessible;

// One cell of the status bar, read as a text.
class StatusCellAccessible final : public QAccessibleInterface {
 public:
  StatusCellAccessible(StatusBarWidget* bar, int index) : bar_(bar), index_(index) {}

  // An interface may be held by a client for long; it reports itself invalid once the bar has too
  // few cells for its index.
  bool isValid() const override { return bar_ != nullptr && index_ < bar_->CellCount(); }
  // A cell has no QObject behind it, so Qt cannot tell from an object's destruction when to drop
  // the interface. StatusBarAccessible deletes it instead.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return parent()->window(); }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override {
    // Asks Qt for the bar's interface at each call rather than keeping a pointer; Qt answers from
    // its cache when there is one.
    return QAccessible::queryAccessibleInterface(bar_);
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name || t == QAccessible::Value) return bar_->CellText(index_).trimmed();
    return {};
  }
  // The cell is read-only, so attempts to set its text are ignored.
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    const QRect r = bar_->CellRect(index_);
    return QRect(bar_->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::Role role() const override { return QAccessible::StaticText; }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.readOnly = true;
    s.invisible = !bar_->isVisible();
    return s;
  }

 private:
  StatusBarWidget* bar_;
  int index_;
};

// The status bar with one child per cell.
class StatusBarAccessible final : public QAccessibleWidget {
 public:
  explicit StatusBarAccessible(StatusBarWidget* bar)
      : QAccessibleWidget(bar, QAccessible::StatusBar) {}
  ~StatusBarAccessible() override {
    // Cells were registered without an object, so they are deleted here by id along with their
    // bar.
    for (const QAccessible::Id id : std::as_const(cells_))
      QAccessible::deleteAccessibleInterface(id);
  }
  // A copy would hold the same ids and delete the cells a second time.
  StatusBarAccessible(const StatusBarAccessible&) = delete;
  StatusBarAccessible& operator=(const StatusBarAccessible&) = delete;

  int childCount() const override { return Bar()->CellCount(); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    // Each cell is created on first request and found again here afterwards. Repeated calls thus
    // give the same pointer, which indexOfChild compares.
    if (const auto it = cells_.constFind(index); it != cells_.cend()) {
      return QAccessible::accessibleInterface(*it);
    }
    auto* cell = new StatusCellAccessible(Bar(), index);
    // Registering hands the interface to Qt, which owns it from then on; only the id is kept here.
    cells_.insert(index, QAccessible::registerAccessibleInterface(cell));
    return cell;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // Only cells already handed out by child() are searched. An interface that never came from
    // there gets -1.
    for (auto it = cells_.cbegin(); it != cells_.cend(); ++it) {
      if (QAccessible::accessibleInterface(it.value()) == child) return it.key();
    }
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint local = Bar()->mapFromGlobal(QPoint(x, y));
    for (int i = 0; i < childCount(); ++i) {
      if (Bar()->CellRect(i).contains(local)) return child(i);
    }
    return nullptr;
  }
  QString text(QAccessible::Text t) const override {
    // Without an accessible name of its own, the bar is announced by the text of its first cell.
    if (t == QAccessible::Name && Bar()->accessibleName().isEmpty()) {
      return Bar()->CellText(0).trimmed();
    }
    return QAccessibleWidget::text(t);
  }

 private:
  StatusBarWidget* Bar() const { return static_cast<StatusBarWidget*>(widget()); }
  // Cell index to Qt's id. It is mutable because child(), const in Qt's interface, fills it on
  // demand.
  mutable QHash<int, QAccessible::Id> cells_;
};

// Qt asks with the object's class name and, if nothing answers, with its base classes in turn, so
// subclasses of these widgets are covered too. The strings must equal the names in the
// meta-objects, namespace included: a renamed class would silently lose its interface.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
  // Tested first because the casts below rely on the object being a widget.
  if (object == nullptr || !object->isWidgetType()) return nullptr;
  if (className == QLatin1String("pregao::FormWidget")) {
    auto* form = static_cast<FormWidget*>(object);
    return new QAccessibleWidget(form,
                                 form->IsDialog() ? QAccessible::Dialog : QAccessible::Window);
  }
  if (className == QLatin1String("pregao::BoxLineEdit")) {
    return new BoxAccessible(static_cast<BoxLineEdit*>(object));
  }
  if (className == QLatin1String("pregao::StatusBarWidget")) {
    return new StatusBarAccessible(static_cast<StatusBarWidget*>(object));
  }
  if (className == QLatin1String("pregao::Label3DWidget")) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StaticText);
  }
  if (className == QLatin1String("pregao::PanelWidget")) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Pane);
  }
  // Null leaves the object to Qt's other factories and its own defaults.
  return nullptr;
}

}  // namespace

void InstallAccessibility() {
  // A local static is initialised once, so further calls do not install the factory again.
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  (void)installed;
}

}  // namespace pregao
