// The sheet's current cell, its cell edit and its keys.
#include "toolkit/sheet.h"

#include <algorithm>

#include "common/cp1252.h"
#include "toolkit/application.h"
#include "toolkit/form_model.h"

namespace pregao {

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

void Sheet::SetCell(std::size_t row, int column) {
  const std::size_t rows = RowCount();
  row_ = rows == 0 ? 0 : std::min(row, rows - 1);
  const int columns = data != nullptr ? static_cast<int>(data->Columns().size()) : 0;
  column_ = columns == 0 ? 0 : std::clamp(column, 0, columns - 1);
}

bool Sheet::Editable() const {
  const SheetColumn* column = CurrentColumn();
  return column != nullptr && column->editable && RowCount() > 0;
}

void Sheet::Beep() {
  GetForm().App().GetDesktop().Beep();
}

bool Sheet::EndEdit() {
  if (!editing_) return true;
  if (editChanged_ && !data->StoreCell(row_, column_, editText_)) return false;
  editing_ = false;
  editText_.clear();
  return true;
}

void Sheet::CancelEdit() {
  editing_ = false;
  editText_.clear();
}

void Sheet::MoveBy(std::ptrdiff_t rows, int columns) {
  const auto count = static_cast<std::ptrdiff_t>(RowCount());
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
    case SheetKey::Up:
      StoreAndMove(-1, 0);
      return true;
    case SheetKey::Down:
    case SheetKey::Enter:
      StoreAndMove(1, 0);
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
      if (editing_) return true;
      if (!Editable()) {
        Beep();
        return true;
      }
      data->StoreCell(row_, column_, {});
      return true;
    case SheetKey::Backspace:
      if (!editing_) {
        if (!Editable()) {
          Beep();
          return true;
        }
        editing_ = true;
        editText_.clear();
      } else if (!editText_.empty()) {
        editText_.pop_back();
      }
      editChanged_ = true;
      return true;
    case SheetKey::Paste:
      if (editing_) {
        Beep();  // a block goes into cells, not into the text of one
        return true;
      }
      if (RowCount() > 0) {
        std::string text;
        const bool spellable = GetForm().App().GetDesktop().ReadClipboard(text);
        data->Paste(row_, column_, text, spellable);
      }
      return true;
    case SheetKey::Undo:
      if (editing_) {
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
  const SheetColumn* column = CurrentColumn();
  if (!Editable()) {
    Beep();
    return;
  }
  if (column->upperCase) ch = UpperCase1252(ch);
  const bool allowed = column->keys.empty() || column->keys.find(ch) != std::string::npos;
  const std::size_t length = editing_ ? editText_.size() : 0;
  if (!allowed || static_cast<unsigned char>(ch) < 0x20 ||
      (column->maxLength > 0 && length >= static_cast<std::size_t>(column->maxLength))) {
    Beep();
    return;
  }
  if (!editing_) {
    editing_ = true;
    editText_.clear();
  }
  editText_ += ch;
  editChanged_ = true;
}

void Sheet::UserSelectCell(std::size_t row, int column) {
  if (row == row_ && column == column_) return;
  if (EndEdit()) SetCell(row, column);
}

void Sheet::UserEditCell(std::size_t row, int column) {
  UserSelectCell(row, column);
  if (editing_ || row != row_ || column != column_) return;
  if (!Editable()) {
    Beep();
    return;
  }
  editing_ = true;
  editChanged_ = false;
  editText_ = data->EditText(row_, column_);
}

void Sheet::UserPick(const std::string& choice) {
  if (!Editable()) return;
  editing_ = true;
  editChanged_ = true;
  editText_ = choice;
  EndEdit();
}

}  // namespace pregao
