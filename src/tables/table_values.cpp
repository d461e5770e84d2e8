// The values of a table's rows: read by position or at the cursor, as text, numbers and dates,
// their display and edit texts, a row found by a field's text, and a value written: converted to
// its field's kind once, then stored.
#include <charconv>
#include <string>
#include <variant>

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

// A value converted to a field's kind, as the row stores it: no value, a text, a number or a day.
using StoredValue = std::variant<std::monostate, std::string_view, double, std::int32_t>;

// The one conversion of a write: what was given, turned into what a field of this kind stores. A
// number or a date given to a string field is written as text into spelt, which the value views.
// An empty text gives a number or a date no value; a text that does not read fails here, before
// the table's state is looked at. An auto-increment field takes nothing: its write is refused.
StoredValue Convert(const FieldDef& def, FieldKind kind, const Table::GivenValue& given,
                    std::string& spelt) {
  const auto* text = std::get_if<std::string_view>(&given);
  const auto* number = std::get_if<double>(&given);
  const auto* date = std::get_if<Date>(&given);
  switch (kind) {
    case FieldKind::String:
      if (text != nullptr) return *text;
      spelt = number != nullptr ? FloatToText(*number) : DateToText(*date);
      return std::string_view(spelt);
    case FieldKind::Float: {
      if (number != nullptr) return *number;
      if (date != nullptr) return static_cast<double>(date->days);
      if (text->empty()) return std::monostate{};
      double value = 0;
      if (!TryTextToFloat(*text, value)) {
        std::string rest = "is not a valid floating point value for field '";
        rest += def.Label();
        rest += '\'';
        throw ConvertError(QuotedMessage(*text, rest));
      }
      return value;
    }
    case FieldKind::Date:
      if (date != nullptr) return date->days;
      if (number != nullptr) return static_cast<std::int32_t>(*number);
      if (text->empty()) return std::monostate{};
      return TextToDate(*text).days;
    case FieldKind::AutoInc:
      break;
  }
  return std::monostate{};
}

}  // namespace

void Table::Store(int field, const GivenValue& given) {
  CheckField(field);
  const auto f = static_cast<std::size_t>(field);
  std::string spelt;
  const StoredValue value = Convert(fields_[f], rows_->Kind(f), given, spelt);
  BeginFieldWrite(field);
  if (const auto* text = std::get_if<std::string_view>(&value)) {
    rows_->SetString(f, *text);
  } else if (const auto* number = std::get_if<double>(&value)) {
    rows_->SetFloat(f, *number);
  } else if (const auto* day = std::get_if<std::int32_t>(&value)) {
    rows_->SetInt32(f, *day);
  } else {
    rows_->SetNull(f);
  }
  Changed(field);
}

void Table::SetText(int field, std::string_view text) {
  Store(field, text);
}

void Table::SetNumber(int field, double value) {
  Store(field, value);
}

void Table::SetDate(int field, Date value) {
  Store(field, value);
}

void Table::SetNull(int field) {
  BeginFieldWrite(field);
  rows_->SetNull(static_cast<std::size_t>(field));
  Changed(field);
}

}  // namespace pregao
