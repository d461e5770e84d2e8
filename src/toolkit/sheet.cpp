// The sheet's current cell, its cell edit and its keys.
#include "toolkit/sheet.h"

#include <algorithm>

#include "common/cp1252.h"
#include "toolkit/application.h"
#include "toolkit/form_model.h"

namespace pregao {

// Turns keys, typed characters and clicks into moves of the current cell and into a cell edit that
// the sheet itself holds until it is stored. Keys and clicks that leave a cell pass through
// EndEdit first and move only when it returns true, so a refused text keeps both its cell and its
// edit. SetCell then clamps the target, which lets callers ask for cells beyond the edges. The
// edit's flag, text and caret belong to the current cell; typed text reaches them only after
// TakesText accepts it.
Sheet::Sheet(Form& form, std::string name, Control* parent)
    : Control(form, ControlKind::Sheet, std::move(name), parent) {
  tabStop = true;
}

const SheetColumn* Sheet::CurrentColumn() const {
  if (data == nullptr) return nullptr;
  const auto& columns = data->Columns();
  if (column_ < 0 || static_cast<std::size_t>(column_) >= columns.size()) return nullptr;
  return &columns[static_cast<std::size_t>(column_)];
}

// Row 12 asked of a 10-row sheet becomes row 9. An empty sheet gives 0, 0, which is no real cell
// there, so Editable tests RowCount as well. The comparison follows the clamp, so pushing against
// an edge does not run OnChange.
void Sheet::SetCell(std::size_t row, int column) {
  const std::size_t rows = RowCount();
  const std::size_t wasRow = row_;
  const int wasColumn = column_;
  row_ = rows == 0 ? 0 : std::min(row, rows - 1);
  const int columns = data != nullptr ? static_cast<int>(data->Columns().size()) : 0;
  column_ = columns == 0 ? 0 : std::clamp(column, 0, columns - 1);
  if ((row_ != wasRow || column_ != wasColumn) && OnChange) OnChange();
}

bool Sheet::Editable() const {
  const SheetColumn* column = CurrentColumn();
  return column != nullptr && column->editable && RowCount() > 0;
}

void Sheet::Beep() {
  GetForm().App().GetDesktop().Beep();
}

bool Sheet::TakesText(std::string& text) const {
  const SheetColumn* column = CurrentColumn();
  if (column == nullptr) return false;
  // Capitals come before the check against keys, so an upperCase column that restricts its keys
  // has to list the capital letters.
  if (column->upperCase) text = UpperCase1252(text);
  for (const char c : text) {
    // The cast keeps bytes from 0x80 up, such as accented letters, from counting as negative and
    // being refused where char is signed.
    if (static_cast<unsigned char>(c) < 0x20) return false;
    if (!column->keys.empty() && column->keys.find(c) == std::string::npos) return false;
  }
  // Over the limit only a text that shortens one already over it (a cell stored longer).
  const auto limit = static_cast<std::size_t>(std::max(column->maxLength, 0));
  // With a limit of 5 and an edit holding 8 characters, a text of 7 passes and another of 8 is
  // refused.
  return limit == 0 || text.size() <= limit || (editing_ && text.size() < editText_.size());
}

bool Sheet::EndEdit() {
  if (!editing_) return true;
  // A refusal or an exception leaves before CancelEdit, so the typed text survives. editChanged_
  // needs no reset there because each start of an edit sets it.
  if (editChanged_ && !data->StoreCell(row_, column_, editText_)) return false;
  CancelEdit();
  return true;
}

void Sheet::CancelEdit() {
  editing_ = false;
  editText_.clear();
  caret_ = 0;
}

void Sheet::MoveBy(std::ptrdiff_t rows, int columns) {
  const auto count = static_cast<std::ptrdiff_t>(RowCount());
  // The sum is signed because row_ is not: one up from row 0 would otherwise wrap to a huge
  // number, which SetCell would clamp to the last row.
  const std::ptrdiff_t row = std::clamp<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(row_) + rows, 0,
                                                        std::max<std::ptrdiff_t>(count - 1, 0));
  SetCell(static_cast<std::size_t>(row), column_ + columns);
}

void Sheet::StoreAndMove(std::ptrdiff_t rows, int columns) {
  if (EndEdit()) MoveBy(rows, columns);
}

bool Sheet::UserKey(SheetKey key) {
  if (data == nullptr) return false;
  const std::ptrdiff_t page = std::max(pageRows, 1);
  const int lastColumn = static_cast<int>(data->Columns().size()) - 1;
  switch (key) {
    case SheetKey::Left:
    case SheetKey::Right:
    case SheetKey::Home:
    case SheetKey::End:
    case SheetKey::FirstRow:
    case SheetKey::LastRow:
    case SheetKey::Delete:
    case SheetKey::Backspace:
    case SheetKey::Paste:
      // False hands the key back to the text box. Tab, Enter, Up, Down and the page keys get past
      // this check and store the edit.
      if (editing_) return false;  // the text box's own
      break;
    default:
      break;
  }
  switch (key) {
    case SheetKey::Up:
      StoreAndMove(-1, 0);
      return true;
    case SheetKey::Down:
      StoreAndMove(1, 0);
      return true;
    case SheetKey::Enter:
      if (EndEdit()) {
        // The target is asked for only after the edit is stored. On the last row the default
        // answer, row + 1, is clamped back to the same row.
        const auto [row, column] = data->EnterTarget(row_, column_);
        SetCell(row, column);
      }
      return true;
    case SheetKey::Left:
    case SheetKey::BackTab:
      StoreAndMove(0, -1);
      return true;
    case SheetKey::Right:
    case SheetKey::Tab:
      StoreAndMove(0, 1);
      return true;
    case SheetKey::PageUp:
      StoreAndMove(-page, 0);
      return true;
    case SheetKey::PageDown:
      StoreAndMove(page, 0);
      return true;
    case SheetKey::Home:
      StoreAndMove(0, -column_);
      return true;
    case SheetKey::End:
      StoreAndMove(0, lastColumn - column_);
      return true;
    case SheetKey::FirstRow:
      StoreAndMove(-static_cast<std::ptrdiff_t>(row_), 0);
      return true;
    case SheetKey::LastRow:
      // Deliberately overshoots: from row 3 of 10 this asks for row 13, and MoveBy clamps it to 9.
      StoreAndMove(static_cast<std::ptrdiff_t>(RowCount()), 0);
      return true;
    case SheetKey::Escape:
      if (!editing_) return false;
      CancelEdit();
      return true;
    case SheetKey::Edit:
      if (!editing_) UserEditCell(row_, column_);
      return true;
    case SheetKey::Delete:
      if (!Editable()) {
        Beep();
        return true;
      }
      // Stores the empty text directly, without opening an edit.
      data->StoreCell(row_, column_, {});
      return true;
    case SheetKey::Backspace:
      if (!Editable()) {
        Beep();
        return true;
      }
      editing_ = true;
      editText_.clear();
      caret_ = 0;
      // Marked as changed so that leaving the cell stores the empty text instead of skipping the
      // store.
      editChanged_ = true;
      return true;
    case SheetKey::Paste:
      if (RowCount() > 0) {
        std::string text;
        const bool spellable = GetForm().App().GetDesktop().ReadClipboard(text);
        data->Paste(row_, column_, text, spellable);
      }
      return true;
    case SheetKey::Undo:
      if (editing_) {
        // Within an edit, undo drops only the text under way; the data's own last change stays.
        CancelEdit();
      } else {
        data->Undo();
      }
      return true;
  }
  return false;
}

void Sheet::UserChar(char ch) {
  if (data == nullptr) return;
  if (!Editable()) {
    Beep();
    return;
  }
  // Outside an edit the text starts empty, so the first character typed replaces the cell's
  // content rather than adding to it.
  std::string text = editing_ ? editText_ : std::string();
  const std::size_t at = editing_ ? std::min(caret_, text.size()) : 0;
  text.insert(at, 1, ch);
  if (!TakesText(text)) {
    Beep();
    return;
  }
  editing_ = true;
  editText_ = std::move(text);
  caret_ = at + 1;
  editChanged_ = true;
}

void Sheet::UserEditText(std::string text, std::size_t caret) {
  if (!editing_ || data == nullptr) return;
  caret = std::min(caret, text.size());
  // A line end just before the caret: what a spreadsheet puts after a cell it copies.
  if (caret > 0 && text[caret - 1] == '\n') text.erase(--caret, 1);
  // Runs after the "\n" is gone, so "12\r\n" with the caret at 4 becomes "12" with the caret at 2.
  if (caret > 0 && text[caret - 1] == '\r') text.erase(--caret, 1);
  if (!TakesText(text)) {
    Beep();
    return;
  }
  if (text != editText_) editChanged_ = true;
  editText_ = std::move(text);
  caret_ = caret;
}

void Sheet::UserEditCaret(std::size_t caret) {
  if (editing_) caret_ = std::min(caret, editText_.size());
}

void Sheet::UserSelectCell(std::size_t row, int column) {
  // A click on the current cell leaves its edit open.
  if (row == row_ && column == column_) return;
  if (EndEdit()) SetCell(row, column);
}

void Sheet::UserEditCell(std::size_t row, int column) {
  UserSelectCell(row, column);
  // Stops when this cell's edit is already open, keeping its text, or when the selection did not
  // arrive because the old edit was refused or the target was clamped.
  if (editing_ || row != row_ || column != column_) return;
  if (!Editable()) {
    Beep();
    return;
  }
  editing_ = true;
  editChanged_ = false;
  editText_ = data->EditText(row_, column_);
  caret_ = editText_.size();
}

void Sheet::UserPick(const std::string& choice) {
  if (!Editable()) return;
  // Replaces any edit under way and skips TakesText, so the column's keys and limit do not apply
  // to a choice. If the data refuses it, the edit stays open with the choice as its text.
  editing_ = true;
  editChanged_ = true;
  editText_ = choice;
  caret_ = editText_.size();
  EndEdit();
}

}  // namespace pregao
