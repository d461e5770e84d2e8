// The values of a table's rows: read by position or at the cursor, as text, numbers and dates,
// their display and edit texts, a row found by a field's text, and a value written: converted to
// its field's kind once, then stored.
#include <charconv>
#include <string>

#include "tables/row_store.h"
#include "tables/row_values.h"
#include "tables/table.h"

namespace pregao {

namespace {

// A value as "read as text" gives it.
void AppendText(std::string& out, const FieldValue& v) {
  if (v.null) return;
  switch (v.kind) {
    case FieldKind::String:
      out += v.str;
      break;
    case FieldKind::Float:
      AppendFloatText(out, v.number);
      break;
    case FieldKind::Date:
      out += DateToText(v.date);
      break;
    case FieldKind::AutoInc: {
      char buf[16];
      auto res = std::to_chars(buf, buf + sizeof buf, v.integer);
      out.append(buf, res.ptr);
      break;
    }
  }
}

std::string TextOf(const FieldValue& v) {
  std::string s;
  AppendText(s, v);
  return s;
}

double NumberOf(const FieldValue& v) {
  if (v.null) return 0;
  switch (v.kind) {
    case FieldKind::Float:
      return v.number;
    case FieldKind::AutoInc:
      return v.integer;
    case FieldKind::Date:
      return v.date.days;
    case FieldKind::String:
      return TextToFloat(v.str);
  }
  return 0;
}

Date DateOf(const FieldValue& v) {
  if (v.null) return Date{};
  switch (v.kind) {
    case FieldKind::Date:
      return v.date;
    case FieldKind::Float:
      return Date{static_cast<std::int32_t>(v.number)};
    case FieldKind::AutoInc:
      return Date{v.integer};
    case FieldKind::String:
      return TextToDate(v.str);
  }
  return Date{};
}

}  // namespace

bool Table::Locate(std::string_view fieldName, std::string_view key) {
  Settle();
  const int field = FieldIndex(fieldName);
  const bool isString = rows_->Kind(static_cast<std::size_t>(field)) == FieldKind::String;
  std::string text;
  for (std::size_t i = 0; i < rows_->Count(); ++i) {
    const FieldValue v = ValueAt(i, field);
    bool equal;
    if (isString) {
      equal = v.str == key;
    } else {
      text.clear();
      AppendText(text, v);
      equal = text == key;
    }
    if (equal) {
      cursor_ = i;
      bof_ = eof_ = false;
      Changed();
      return true;
    }
  }
  return false;
}

// --- Table: reading ------------------------------------------------------------------------------

std::size_t Table::RowCount() const {
  return rows_->Count();
}

const char* Table::ValueBytes(std::size_t position, std::size_t field) const {
  if (position >= rows_->Count()) return nullptr;
  if (position == cursor_ && Editing()) return rows_->PendingBytes(field);
  return rows_->StoredBytes(position, field);
}

RowValues Table::CurrentRow() const {
  const char* const* values =
      cursor_ < rows_->Count() && Editing() ? rows_->PendingRow() : rows_->StoredRow(cursor_);
  return RowValues(*this, values, rows_->Kinds(), rows_->FieldCount());
}

std::string_view Table::StoredRowBytes(std::size_t position) const {
  if (position >= rows_->Count()) return {};
  return rows_->StoredBlock(position);
}

FieldValue Table::ValueAt(std::size_t position, int field) const {
  const auto f = static_cast<std::size_t>(field);
  return rows_->Read(f, ValueBytes(position, f));
}

FieldValue Table::CurrentValue(int field) const {
  CheckField(field);
  return ValueAt(cursor_, field);
}

std::string Table::DisplayTextOf(const FieldValue& v, int field) const {
  if (!v.null && v.kind == FieldKind::Float) {
    const std::string& format = fields_[static_cast<std::size_t>(field)].displayFormat;
    if (!format.empty()) return FormatFloat(format, v.number);
  }
  return TextOf(v);
}

bool Table::IsNullAt(std::size_t position, int field) const {
  CheckField(field);
  return ValueAt(position, field).null;
}

std::string Table::TextAt(std::size_t position, int field) const {
  CheckField(field);
  return TextOf(ValueAt(position, field));
}

std::string Table::DisplayTextAt(std::size_t position, int field) const {
  CheckField(field);
  return DisplayTextOf(ValueAt(position, field), field);
}

// The two reads of the exports go straight to the value's bytes.
std::string_view Table::StringAt(std::size_t position, int field) const {
  CheckField(field);
  const auto f = static_cast<std::size_t>(field);
  if (rows_->Kind(f) != FieldKind::String) {
    Fail("Field '" + fields_[f].Label() + "' is not a string field");
  }
  const char* p = ValueBytes(position, f);
  return p == nullptr ? std::string_view() : row_format::String(p);
}

double Table::NumberAt(std::size_t position, int field) const {
  CheckField(field);
  const auto f = static_cast<std::size_t>(field);
  if (rows_->Kind(f) == FieldKind::Float) {
    const char* p = ValueBytes(position, f);
    return p == nullptr ? 0 : row_format::Float(p);
  }
  return NumberOf(ValueAt(position, field));
}

Date Table::DateAt(std::size_t position, int field) const {
  CheckField(field);
  return DateOf(ValueAt(position, field));
}

std::string Table::AsText(int field) const {
  return TextAt(cursor_, field);
}

std::string_view Table::AsString(int field) const {
  return StringAt(cursor_, field);
}

double Table::AsNumber(int field) const {
  return NumberAt(cursor_, field);
}

Date Table::AsDate(int field) const {
  return DateOf(CurrentValue(field));
}

std::string Table::DisplayText(int field) const {
  return DisplayTextOf(CurrentValue(field), field);
}

// A float's edit text is its display format without the grouping: a box being edited must show a
// text that reading a number takes back, and a thousands separator is not read (1234,50 rather
// than 1.234,50).
std::string Table::EditText(int field) const {
  const FieldValue v = CurrentValue(field);
  if (!v.null && v.kind == FieldKind::Float) {
    const std::string& format = fields_[static_cast<std::size_t>(field)].displayFormat;
    if (!format.empty()) {
      std::string plain;
      plain.reserve(format.size());
      for (char c : format) {
        if (c != ',') plain += c;
      }
      return FormatFloat(plain, v.number);
    }
  }
  return TextOf(v);
}

// --- Table: writing ------------------------------------------------------------------------------

void Table::BeginFieldWrite(int field) {
  CheckField(field);
  if (!Editing()) Fail("Dataset not in edit or insert mode");
  if (rows_->Kind(static_cast<std::size_t>(field)) == FieldKind::AutoInc) FailReadOnly(field);
}

void Table::FailReadOnly(int field) const {
  throw DatabaseError("Field '" + fields_[static_cast<std::size_t>(field)].Label() +
                      "' cannot be modified");
}

namespace {

// The one conversion of a write: what was given, turned into a value of the field's own kind. A
// number or a date given to a string field is written as text into spelt, which the value views.
// An empty text gives a number or a date no value; a text that does not read fails here, before
// the table's state is looked at. An auto-increment field takes nothing: its write is refused.
FieldValue Convert(const FieldDef& def, FieldKind kind, const NewValue& given, std::string& spelt) {
  FieldValue value;
  value.kind = kind;
  value.null = false;
  switch (kind) {
    case FieldKind::String:
      if (given.as == NewValue::As::Text) {
        value.str = given.text;
      } else {
        spelt =
            given.as == NewValue::As::Number ? FloatToText(given.number) : DateToText(given.date);
        value.str = spelt;
      }
      return value;
    case FieldKind::Float:
      if (given.as == NewValue::As::Number) {
        value.number = given.number;
      } else if (given.as == NewValue::As::Date) {
        value.number = given.date.days;
      } else if (given.text.empty()) {
        value.null = true;
      } else if (!TryTextToFloat(given.text, value.number)) {
        std::string rest = "is not a valid floating point value for field '";
        rest += def.Label();
        rest += '\'';
        throw ConvertError(QuotedMessage(given.text, rest));
      }
      return value;
    case FieldKind::Date:
      if (given.as == NewValue::As::Date) {
        value.date = given.date;
      } else if (given.as == NewValue::As::Number) {
        value.date.days = static_cast<std::int32_t>(given.number);
      } else if (given.text.empty()) {
        value.null = true;
      } else {
        value.date = TextToDate(given.text);
      }
      return value;
    case FieldKind::AutoInc:
      break;
  }
  value.null = true;
  return value;
}

}  // namespace

void Table::Store(const NewValue& given) {
  const int field = given.field;
  CheckField(field);
  const auto f = static_cast<std::size_t>(field);
  std::string spelt;
  const FieldValue value = Convert(fields_[f], rows_->Kind(f), given, spelt);
  BeginFieldWrite(field);
  if (value.null) {
    rows_->SetNull(f);
  } else if (value.kind == FieldKind::String) {
    rows_->SetString(f, value.str);
  } else if (value.kind == FieldKind::Float) {
    rows_->SetFloat(f, value.number);
  } else {
    rows_->SetInt32(f, value.date.days);
  }
  Changed(field);
}

void Table::SetText(int field, std::string_view text) {
  Store(NewValue::Text(field, text));
}

void Table::SetNumber(int field, double value) {
  Store(NewValue::Number(field, value));
}

void Table::SetDate(int field, Date value) {
  Store(NewValue::DateOf(field, value));
}

void Table::SetNull(int field) {
  BeginFieldWrite(field);
  rows_->SetNull(static_cast<std::size_t>(field));
  Changed(field);
}

}  // namespace pregao
