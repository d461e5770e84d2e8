// The views of the edit boxes, masked or not, of the combo boxes and of the boxes of many lines:
// the box shows the model's text (a masked box its blank character in untyped positions), and
// every change the user makes goes to the model, which may change it (upper case, mask, length)
// before the box shows it back.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <algorithm>

#include "qtui/control_view.h"
#include "qtui/qt_text.h"
#include "qtui/widgets.h"

namespace pregao {

namespace {

// The characters Qt reads as commands in an input mask; literals of ours are escaped.
const QString kMaskMeta = QStringLiteral("AaNnXx90DdHhBb#><!\\[]{}");

QString QtInputMask(const EditMask& mask) {
  if (mask.Empty()) return {};
  QString out;
  for (std::size_t i = 0; i < mask.Length(); ++i) {
    if (mask.IsDigitPosition(i)) {
      out += QLatin1Char('0');  // a digit that may stay blank
      continue;
    }
    const QString literal = ToQString(std::string(1, mask.Pattern()[i]));
    if (kMaskMeta.contains(literal)) out += QLatin1Char('\\');
    out += literal;
  }
  out += QLatin1Char(';');
  out += ToQString(std::string(1, mask.BlankChar()));
  return out;
}

std::string MaskKey(const EditMask& mask) {
  return mask.Empty() ? std::string() : mask.Pattern() + ';' + mask.BlankChar();
}

// An edit box; the combo box's view adds its list.
class EditView : public ControlView {
 public:
  EditView(EditBox& box, FormView& form, ViewHost& host, QWidget* parent)
      : ControlView(box, form, host), edit_(new BoxLineEdit(parent)) {
    SetWidgets(edit_, edit_);
    Watch(edit_, kHover | kKeys | kMouse);
    Connect();
  }
  bool TypesCharacters() const override { return true; }

 protected:
  // A combo box: its line edit comes from the combo.
  EditView(ComboBox& combo, FormView& form, ViewHost& host) : ControlView(combo, form, host) {}

  void Connect() {
    QObject::connect(edit_, &QLineEdit::textEdited, edit_, [this] { OnEdited(); });
  }

  EditBox& Box() const { return static_cast<EditBox&>(GetControl()); }
  // The mask the widget applies (combo boxes take none).
  virtual EditMask ShownMask() const { return Box().Mask(); }

  void Style(const QColor& background) override {
    if (background.isValid()) SetColor(Widget(), QPalette::Base, background, true);
  }

  void SyncContent() override {
    EditBox& box = Box();
    const EditMask mask = ShownMask();
    const std::string key = MaskKey(mask);
    if (key != mask_) {
      mask_ = key;
      edit_->setInputMask(QtInputMask(mask));
    }
    const bool readOnly = !box.CanModify();
    if (edit_->isReadOnly() != readOnly) edit_->setReadOnly(readOnly);
    SyncItems();
    const QString want = ToQString(mask.Empty() ? box.Text() : mask.ShownText(box.Text()));
    const QString have = mask.Empty() ? edit_->text() : edit_->displayText();
    if (want != have) {
      const int cursor = edit_->cursorPosition();
      edit_->setText(want);
      edit_->setCursorPosition(std::min(cursor, static_cast<int>(want.size())));
    }
    if (box.selectAllRequested) {
      box.selectAllRequested = false;
      edit_->selectAll();
    }
  }
  virtual void SyncItems() {}

  QLineEdit* edit_ = nullptr;

 private:
  void OnEdited() {
    if (Host().Syncing()) return;
    EditBox& box = Box();
    const QString shown = mask_.empty() ? edit_->text() : edit_->displayText();
    std::optional<std::string> text = FromQString(shown);
    if (!text) {
      QApplication::beep();  // pasted text the code page cannot hold: the model's text comes back
      Host().SyncAll();
      return;
    }
    if (!mask_.empty()) {
      // Untyped positions of a masked box are blanks in the model's text.
      const EditMask mask = box.Mask();
      for (std::size_t i = 0; i < text->size(); ++i) {
        if (mask.IsDigitPosition(i) && (*text)[i] == mask.BlankChar()) (*text)[i] = ' ';
      }
    }
    Host().Forward(box.GetForm(), [&] { box.UserEdited(std::move(*text)); });
  }

  std::string mask_;  // the mask the widget was last given
};

// A combo box with a fixed list and free text: the list is the model's, a pick goes to the model.
class ComboView final : public EditView {
 public:
  ComboView(ComboBox& combo, FormView& form, ViewHost& host, QWidget* parent)
      : EditView(combo, form, host), combo_(new QComboBox(parent)) {
    combo_->setEditable(true);
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->setCompleter(nullptr);
    combo_->setDuplicatesEnabled(true);
    edit_ = combo_->lineEdit();
    SetWidgets(combo_, combo_);
    Watch(combo_, kHover | kKeys | kMouse);
    Watch(edit_, kMouse);
    edit_->setObjectName(ToQString(combo.Name()) + QStringLiteral(".edit"));
    Connect();
    QObject::connect(combo_, &QComboBox::activated, combo_, [this](int index) { OnPicked(index); });
  }

 protected:
  EditMask ShownMask() const override { return EditMask(); }
  void SyncItems() override {
    const auto& combo = static_cast<const ComboBox&>(GetControl());
    if (combo.items != items_) {
      items_ = combo.items;
      const QString text = edit_->text();
      combo_->clear();
      for (const auto& item : combo.items) combo_->addItem(ToQString(item));
      combo_->setCurrentIndex(-1);
      edit_->setText(text);
    }
    // The list's current entry is the one that the text spells, none otherwise, so that the
    // arrow keys go on from what the box shows and not from an entry picked on another row.
    const int entry = combo_->findText(ToQString(combo.Text()));
    if (combo_->currentIndex() != entry) {
      const QString text = edit_->text();
      const int cursor = edit_->cursorPosition();
      combo_->setCurrentIndex(entry);  // puts the entry's text into the line
      edit_->setText(text);
      edit_->setCursorPosition(cursor);
    }
  }

 private:
  void OnPicked(int index) {
    if (Host().Syncing() || index < 0) return;
    auto& combo = static_cast<ComboBox&>(GetControl());
    Host().Forward(combo.GetForm(), [&] { combo.UserPicked(static_cast<std::size_t>(index)); });
  }

  QComboBox* combo_;
  std::vector<std::string> items_;  // the list the widget was last given
};

// A box of many lines: the text and the caret go to the model as the user changes them; the caret
// the model moved (a text inserted) is placed in the widget. A read-only one shows the caret's
// line marked, as a list shows its chosen entry.
class MemoView final : public ControlView {
 public:
  MemoView(Memo& memo, FormView& form, ViewHost& host, QWidget* parent)
      : ControlView(memo, form, host), edit_(new QPlainTextEdit(parent)) {
    SetWidgets(edit_, edit_);
    Watch(edit_, kHover | kKeys);
    Watch(edit_->viewport(), kHover | kMouse);
    edit_->setTabChangesFocus(true);
    edit_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QObject::connect(edit_, &QPlainTextEdit::textChanged, edit_, [this] { OnEdited(); });
    QObject::connect(edit_, &QPlainTextEdit::cursorPositionChanged, edit_, [this] { OnCaret(); });
    QObject::connect(edit_, &QPlainTextEdit::selectionChanged, edit_, [this] { OnCaret(); });
  }
  bool TypesCharacters() const override { return true; }

 protected:
  void Style(const QColor& background) override {
    if (background.isValid()) SetColor(Widget(), QPalette::Base, background, true);
  }

  void SyncContent() override {
    auto& memo = static_cast<Memo&>(GetControl());
    if (edit_->isReadOnly() != memo.readOnly) {
      edit_->setReadOnly(memo.readOnly);
      // Read-only, the caret still moves with the keys and the mouse.
      edit_->setTextInteractionFlags(memo.readOnly
                                         ? Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse
                                         : Qt::TextEditorInteraction);
    }
    const QString want = ToQString(memo.Text());
    if (edit_->toPlainText() != want) {
      edit_->setPlainText(want);
      memo.caretMoved = true;
    }
    if (memo.caretMoved) {
      memo.caretMoved = false;
      QTextCursor cursor = edit_->textCursor();
      cursor.setPosition(static_cast<int>(memo.Anchor()));
      cursor.setPosition(static_cast<int>(memo.Caret()), QTextCursor::KeepAnchor);
      edit_->setTextCursor(cursor);
      edit_->ensureCursorVisible();
    }
    MarkCaretLine();
  }

 private:
  void OnEdited() {
    if (Host().Syncing()) return;
    auto& memo = static_cast<Memo&>(GetControl());
    const std::optional<std::string> text = FromQString(edit_->toPlainText());
    if (!text) {
      QApplication::beep();  // pasted text the code page cannot hold: the model's text comes back
      Host().SyncAll();
      return;
    }
    const QTextCursor cursor = edit_->textCursor();
    const auto caret = static_cast<std::size_t>(cursor.position());
    const auto anchor = static_cast<std::size_t>(cursor.anchor());
    Host().Forward(memo.GetForm(), [&] { memo.UserEdited(*text, caret, anchor); });
  }

  void OnCaret() {
    if (Host().Syncing()) return;
    auto& memo = static_cast<Memo&>(GetControl());
    const QTextCursor cursor = edit_->textCursor();
    memo.UserMovedCaret(static_cast<std::size_t>(cursor.position()),
                        static_cast<std::size_t>(cursor.anchor()));
    MarkCaretLine();
  }

  void MarkCaretLine() {
    const auto& memo = static_cast<const Memo&>(GetControl());
    QList<QTextEdit::ExtraSelection> marks;
    if (memo.readOnly && !memo.Text().empty()) {
      QTextEdit::ExtraSelection line;
      line.format.setBackground(edit_->palette().color(QPalette::Highlight));
      line.format.setForeground(edit_->palette().color(QPalette::HighlightedText));
      line.format.setProperty(QTextFormat::FullWidthSelection, true);
      line.cursor = edit_->textCursor();
      line.cursor.clearSelection();
      marks.push_back(line);
    }
    edit_->setExtraSelections(marks);
  }

  QPlainTextEdit* edit_;
};

}  // namespace

std::unique_ptr<ControlView> MakeMemoView(Memo& memo, FormView& form, ViewHost& host,
                                          QWidget* parent) {
  return std::make_unique<MemoView>(memo, form, host, parent);
}

std::unique_ptr<ControlView> MakeEditView(EditBox& box, FormView& form, ViewHost& host,
                                          QWidget* parent) {
  return std::make_unique<EditView>(box, form, host, parent);
}

std::unique_ptr<ControlView> MakeComboView(ComboBox& combo, FormView& form, ViewHost& host,
                                           QWidget* parent) {
  return std::make_unique<ComboView>(combo, form, host, parent);
}

}  // namespace pregao
