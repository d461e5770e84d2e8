#pragma once

// Sheet, an editable grid of many rows: its cells come from and go to a SheetData, one cell is
// current, and typing into a cell starts its edit. A cell is edited in a text box: the sheet holds
// the edit's text and caret, the box reports each change of its text (typing, deleting, a paste,
// an input method's accents) and shows back the text the column's rules leave. Every rule of the
// keys lives here; the renderer only draws the cells and the box and hands the keys over.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/control_kinds.h"

namespace pregao {

struct SheetColumn {
  std::string title;
  int width = 80;  // pixels
  bool editable = false;
  bool number = false;     // aligned to the right
  bool upperCase = false;  // typed text shown in capitals
  int maxLength = 0;       // 0: no limit
  // When not empty, only these characters may be typed into the column's cells.
  std::string keys;
  // A list to pick the cell's text from.
  std::vector<std::string> choices;
};

// What a sheet shows and where its cells go. Rows are read by position, only as they are shown.
class SheetData {
 public:
  virtual ~SheetData() = default;
  virtual const std::vector<SheetColumn>& Columns() const = 0;
  virtual std::size_t RowCount() const = 0;
  virtual std::string CellText(std::size_t row, int column) const = 0;
  // The text an edit of the cell starts from (F2, a double click).
  virtual std::string EditText(std::size_t row, int column) const = 0;
  // Stores the text of an edited cell. False: refused, and the user was told why. An error
  // stores nothing and goes on to the caller. Either way the cell stays in its edit.
  virtual bool StoreCell(std::size_t row, int column, std::string_view text) = 0;
  // A note on a row that needs a second look, empty for none: the row is drawn marked and the note
  // is its tooltip and what screen readers read of it.
  virtual std::string RowNote(std::size_t row) const {
    (void)row;
    return {};
  }
  // A note on one cell (what a value shown there stands for), empty for none: the cell's tooltip
  // and what screen readers read of it, after its row's note.
  virtual std::string CellNote(std::size_t row, int column) const {
    (void)row;
    (void)column;
    return {};
  }
  // A block of text pasted at the cell. spellable: false when the clipboard held characters that
  // Windows-1252 lacks (each given as "?").
  virtual void Paste(std::size_t row, int column, std::string_view text, bool spellable) = 0;
  // Takes back the last change.
  virtual void Undo() = 0;
  // The cell Enter goes to once the cell's edit is stored: by default the one below.
  virtual std::pair<std::size_t, int> EnterTarget(std::size_t row, int column) const {
    return {row + 1, column};
  }
};

// The keys a sheet answers to, besides the characters typed.
enum class SheetKey {
  Up,
  Down,
  Left,
  Right,
  PageUp,
  PageDown,
  Home,       // first column
  End,        // last column
  FirstRow,   // Ctrl+Home
  LastRow,    // Ctrl+End
  Enter,      // stores the edit and moves down
  Tab,        // stores the edit and moves right
  BackTab,    // stores the edit and moves left
  Escape,     // undoes the cell's edit
  Edit,       // F2: edits the cell's text as it stands
  Delete,     // empties the cell
  Backspace,  // outside an edit, an empty edit starts
  Paste,      // Ctrl+V: a block of cells, outside an edit
  Undo,       // Ctrl+Z
};

class Sheet : public Control {
 public:
  Sheet(Form& form, std::string name, Control* parent);

  SheetData* data = nullptr;
  Font titleFont;
  Color titleColor = colors::BtnFace;
  // How many rows the view shows at once (PageUp and PageDown move by it).
  int pageRows = 20;
  bool TakesFocus() const override { return true; }

  std::size_t Row() const { return row_; }
  int Column() const { return column_; }
  std::size_t RowCount() const { return data != nullptr ? data->RowCount() : 0; }
  const SheetColumn* CurrentColumn() const;
  bool Editing() const { return editing_; }
  // The text of the cell being edited, and where its caret stands (0: before its first
  // character; each character is one byte).
  const std::string& EditingText() const { return editText_; }
  std::size_t EditingCaret() const { return caret_; }

  // The current cell, kept inside the sheet; ends no edit. OnChange runs when it moves.
  void SetCell(std::size_t row, int column);

  // --- what the user does (through the renderer, or a test) -------------------------------
  // Answers whether the sheet used the key. Escape outside an edit is the window's. In an edit,
  // the keys that move within a text (Left, Right, Home, End, Ctrl+Home, Ctrl+End), Delete,
  // Backspace and Paste are the text box's own: it moves its caret, deletes or pastes into the
  // text, and reports what changed; the others store or drop the edit as outside one.
  bool UserKey(SheetKey key);
  // A character typed on the cell: starts the cell's edit with it, the caret after it, or puts it
  // into the edit at the caret. The column's rules apply as in UserEditText; a cell that cannot be
  // edited refuses it with a beep.
  void UserChar(char ch);
  // The edit's text after the user changed it in the text box (typing, deleting, pasting, an
  // input method), with the caret where the box has it. A line end just before the caret (a cell
  // copied from a spreadsheet comes with one) is dropped; the column's capitals apply; a text with
  // a character the column does not take (a control character, a key a number has not, a tab or a
  // line break of several cells) or longer than the column's limit is refused with a beep, and the
  // edit keeps its text and caret for the box to show back.
  void UserEditText(std::string text, std::size_t caret);
  // The caret moved in the edit's text box (arrows, Home, End, a click).
  void UserEditCaret(std::size_t caret);
  // A click on a cell: the edit under way is stored first.
  void UserSelectCell(std::size_t row, int column);
  // A double click: the cell's edit starts from its text.
  void UserEditCell(std::size_t row, int column);
  // An entry picked from the current column's list: stored at once.
  void UserPick(const std::string& choice);

  // Stores the edit under way; false when the data refused it (the edit goes on). An error goes
  // on to the caller, the edit still under way.
  bool EndEdit();
  // Drops the edit under way.
  void CancelEdit();

 private:
  bool Editable() const;
  void Beep();
  // Applies the current column's rules to a text typed or pasted into a cell; false: refused.
  bool TakesText(std::string& text) const;
  // Stores the edit, then moves by rows and columns.
  void StoreAndMove(std::ptrdiff_t rows, int columns);
  void MoveBy(std::ptrdiff_t rows, int columns);

  std::size_t row_ = 0;
  int column_ = 0;
  bool editing_ = false;
  bool editChanged_ = false;  // an edit left as it began stores nothing
  std::string editText_;
  std::size_t caret_ = 0;
};

}  // namespace pregao
