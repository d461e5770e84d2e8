// The working table: its set-up, states and cursor, settling a pending row, telling links and
// observers of changes, and the conversions of its values to and from text and numbers.
#include "tables/table.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <utility>
#include <variant>

#include "tables/row_store.h"

namespace pregao {

namespace {

bool& ShuttingDown() {
  static bool value = false;
  return value;
}

char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// Resets a counter when a scope ends, also by an exception.
class CounterScope {
 public:
  explicit CounterScope(int& counter) : counter_(counter) { ++counter_; }
  ~CounterScope() { --counter_; }
  CounterScope(const CounterScope&) = delete;
  CounterScope& operator=(const CounterScope&) = delete;

 private:
  int& counter_;
};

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

// --- Table: set-up -------------------------------------------------------------------------------

Table::Table(std::string name, std::vector<FieldDef> fields)
    : name_(std::move(name)),
      fields_(std::move(fields)),
      rows_(std::make_unique<RowStore>(fields_)) {}

Table::~Table() {
  for (DataLink* link : links_) link->table_ = nullptr;
}

int Table::FindField(std::string_view name) const {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (SameName(fields_[i].name, name)) return static_cast<int>(i);
  }
  return -1;
}

int Table::FieldIndex(std::string_view name) const {
  const int i = FindField(name);
  if (i < 0) {
    std::string m = "Field '";
    m += name;
    m += "' not found";
    Fail(m);
  }
  return i;
}

void Table::Fail(std::string_view message) const {
  std::string m;
  m.reserve(name_.size() + 2 + message.size());
  m += name_;
  m += ": ";
  m += message;
  throw DatabaseError(m);
}

void Table::CheckOpen() const {
  if (state_ == TableState::Closed) Fail("Cannot perform this operation on a closed dataset");
}

void Table::FailFieldIndex(int field) const {
  Fail("Field index " + std::to_string(field) + " out of range");
}

void Table::CheckField(int field) const {
  if (static_cast<std::size_t>(field) >= fields_.size()) FailFieldIndex(field);
}

// --- Table: notification -------------------------------------------------------------------------

void Table::SetShuttingDown(bool value) {
  ShuttingDown() = value;
}

void Table::AddObserver(TableObserver* observer) {
  if (observer == nullptr) return;
  if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
    observers_.push_back(observer);
  }
}

void Table::RemoveObserver(TableObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void Table::SetState(TableState state) {
  if (state_ == state) return;
  state_ = state;
  if (disabledControls_ > 0) {
    heldState_ = true;
    return;
  }
  AnnounceState();
}

void Table::AnnounceState() {
  if (ShuttingDown()) return;
  for (std::size_t i = 0; i < links_.size(); ++i) {
    if (links_[i]->OnStateChange) links_[i]->OnStateChange();
  }
}

bool Table::HasBoundControls() const {
  return boundControls_ != 0;
}

void Table::Changed(int field) {
  if (disabledControls_ > 0) {
    HoldChange(field);
    return;
  }
  // Nobody to tell: nothing to do (the import writes rows by the million).
  if (observers_.empty() && (quietControls_ > 0 || !HasBoundControls())) return;
  Notify(field);
}

void Table::HoldChange(int field) {
  if (field < 0) {
    heldRows_ = true;
  } else {
    const auto f = static_cast<std::size_t>(field);
    if (heldFields_.size() <= f) heldFields_.resize(fields_.size());
    heldFields_[f] = true;
  }
}

// --- Table: work on many rows at once ---------------------------------------------------------

void Table::DisableControls() {
  ++disabledControls_;
}

void Table::EnableControls() {
  if (disabledControls_ == 0 || --disabledControls_ > 0) return;
  if (keeper_ != nullptr) keeper_->ChangesSettled(*this);
  const bool state = std::exchange(heldState_, false);
  const bool rows = std::exchange(heldRows_, false);
  const std::vector<bool> fields = std::exchange(heldFields_, {});
  if (state) AnnounceState();
  if (rows) {
    Changed();
    return;
  }
  for (std::size_t f = 0; f < fields.size(); ++f) {
    if (fields[f]) Changed(static_cast<int>(f));
  }
}

DisabledControls::DisabledControls(Table& table)
    : table_(table), uncaught_(std::uncaught_exceptions()) {
  table_.DisableControls();
}

DisabledControls::~DisabledControls() noexcept(false) {
  if (std::uncaught_exceptions() == uncaught_) {
    table_.EnableControls();
    return;
  }
  try {
    table_.EnableControls();
  } catch (...) {
    // The error on its way says what went wrong.
  }
}

[[gnu::noinline]] void Table::Notify(int field) {
  if (ShuttingDown()) return;
  if (quietControls_ == 0) {
    for (std::size_t i = 0; i < links_.size(); ++i) {
      const std::vector<BoundControl*>& controls = links_[i]->controls_;
      for (std::size_t j = 0; j < controls.size(); ++j) {
        if (field >= 0) {
          controls[j]->FieldChanged(field);
        } else {
          controls[j]->DataChanged();
        }
      }
    }
  }
  for (std::size_t i = 0; i < observers_.size(); ++i) observers_[i]->TableChanged();
}

void Table::UpdateControls() {
  // While the controls write their texts they are not told of each write: a control that has not
  // written yet keeps the text that the user typed. They all redisplay once the post is done.
  if (!HasBoundControls()) return;
  CounterScope quiet(quietControls_);
  for (std::size_t i = 0; i < links_.size(); ++i) {
    if (!links_[i]->MayHoldChanges()) continue;  // nothing typed: nothing to ask (an import)
    const std::vector<BoundControl*>& controls = links_[i]->controls_;
    for (std::size_t j = 0; j < controls.size(); ++j) controls[j]->UpdateRecord();
  }
}

// --- Table: operations ---------------------------------------------------------------------------

void Table::Close() {
  if (state_ == TableState::Closed) return;
  BeforeRowsChange();
  rows_->Clear();
  cursor_ = 0;
  bof_ = eof_ = true;
  SetState(TableState::Closed);
  Changed();
  ++storedChanges_;
  if (keeper_ != nullptr) keeper_->TableEmptied(*this);
}

void Table::CreateEmpty() {
  if (state_ != TableState::Closed) Fail("Cannot perform this operation on an open dataset");
  rows_->RestartNumbering();
  rows_->ClearPending();
  cursor_ = 0;
  bof_ = eof_ = true;
  SetState(TableState::Browse);
  Changed();
  ++storedChanges_;
  if (keeper_ != nullptr) keeper_->TableEmptied(*this);
}

std::int32_t Table::NextNumber() const {
  return rows_->NextNumber();
}

void Table::SetNextNumber(std::int32_t number) {
  rows_->RestartNumbering(number);
}

void Table::StorePending() {
  const bool added = state_ == TableState::Insert;
  const std::size_t position = cursor_;
  BeforeRowsChange();
  if (added) rows_->NumberPending();
  rows_->StorePending(position);
  bof_ = eof_ = false;
  SetState(TableState::Browse);
  Changed();
  ++storedChanges_;
  if (keeper_ != nullptr) keeper_->RowStored(*this, position, added);
}

void Table::DiscardPending() {
  if (state_ == TableState::Insert) {
    // The row that was current before the insert stood right behind the new one: it comes back
    // at the cursor's place.
    RemoveCurrentRow();
    return;
  }
  rows_->ClearPending();
  bof_ = eof_ = rows_->Empty();
  SetState(TableState::Browse);
  Changed();
}

void Table::RemoveCurrentRow() {
  BeforeRowsChange();
  rows_->RemoveRow(cursor_);
  if (cursor_ >= rows_->Count()) cursor_ = rows_->Empty() ? 0 : rows_->Count() - 1;
  rows_->ClearPending();
  bof_ = eof_ = rows_->Empty();
  SetState(TableState::Browse);
  Changed();
}

void Table::BeforeRowsChange() {
  if (keeper_ != nullptr) keeper_->RowsChanging(*this);
}

void Table::Settle() {
  CheckOpen();
  if (!Editing()) return;
  UpdateControls();
  if (rows_->Modified()) {
    StorePending();
  } else {
    DiscardPending();
  }
}

void Table::Insert() {
  Settle();
  const std::size_t place = rows_->Empty() ? 0 : cursor_;
  BeforeRowsChange();
  rows_->PlaceNewRow(place);
  cursor_ = place;
  rows_->ClearPending();
  bof_ = eof_ = false;
  SetState(TableState::Insert);
  Changed();
}

void Table::Edit() {
  CheckOpen();
  if (Editing()) return;
  if (rows_->Empty()) {
    Insert();
    return;
  }
  rows_->LoadPending(cursor_);
  SetState(TableState::Edit);
  Changed();
}

void Table::Post() {
  if (!Editing()) Fail("Dataset not in edit or insert mode");
  UpdateControls();
  StorePending();
}

void Table::Cancel() {
  if (!Editing()) return;
  DiscardPending();
}

void Table::Delete() {
  CheckOpen();
  if (state_ == TableState::Insert) {
    DiscardPending();
    return;
  }
  if (rows_->Empty()) Fail("Cannot perform this operation on an empty dataset");
  const std::size_t position = cursor_;
  RemoveCurrentRow();
  ++storedChanges_;
  if (keeper_ != nullptr) keeper_->RowDeleted(*this, position);
}

void Table::First() {
  Settle();
  cursor_ = 0;
  bof_ = true;
  eof_ = rows_->Empty();
  Changed();
}

void Table::Last() {
  Settle();
  cursor_ = rows_->Empty() ? 0 : rows_->Count() - 1;
  eof_ = true;
  bof_ = rows_->Empty();
  Changed();
}

void Table::Next() {
  Settle();
  if (!eof_) {
    bof_ = false;
    if (cursor_ + 1 < rows_->Count()) {
      ++cursor_;
    } else {
      eof_ = true;
    }
  }
  Changed();
}

void Table::Prior() {
  Settle();
  if (!bof_) {
    eof_ = false;
    if (cursor_ > 0) {
      --cursor_;
    } else {
      bof_ = true;
    }
  }
  Changed();
}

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

void Table::MoveTo(std::size_t position) {
  const bool inserting = state_ == TableState::Insert;
  const std::size_t insertPlace = cursor_;
  const std::size_t countBefore = rows_->Count();
  Settle();
  // A new row that settling cancelled no longer counts among the positions behind it.
  if (inserting && rows_->Count() < countBefore && position > insertPlace) --position;
  if (!rows_->Empty()) {
    cursor_ = std::min(position, rows_->Count() - 1);
    bof_ = eof_ = false;
  }
  Changed();
}

// --- Table: a whole new row at once
// ---------------------------------------------------------------

bool Table::CanInsertPlanned() const {
  if (state_ != TableState::Browse) return false;  // a pending row to settle first
  if (disabledControls_ == 0 && (!links_.empty() || !observers_.empty())) return false;
  for (const DataLink* link : links_) {
    if (link->MayHoldChanges()) return false;  // a box would write its text at the post
  }
  return true;
}

bool Table::CanInsertInOnePass(std::span<const NewValue> values) const {
  return CanInsertPlanned() && rows_->FitsOnePass(values);
}

void Table::InsertRow(std::span<const NewValue> values) {
  if (!CanInsertInOnePass(values)) {
    InsertRowByFields(*this, values);
    return;
  }
  InsertPlanned(rows_->LastPlan(), values, ZeroBytes::Possible);
}

void Table::InsertPlanned(const RowPlan& plan, std::span<const NewValue> values, ZeroBytes zeros) {
  const std::size_t place = rows_->Empty() ? 0 : cursor_;
  BeforeRowsChange();
  rows_->InsertRow(place, plan, values, zeros);
  cursor_ = place;
  bof_ = eof_ = false;
  // What Insert and Post leave to catch up: the state went to insert and back, the rows changed.
  // Otherwise nobody listens.
  if (disabledControls_ > 0) heldState_ = heldRows_ = true;
  ++storedChanges_;
  if (keeper_ != nullptr) keeper_->RowStored(*this, place, true);
}

RowInserter::RowInserter(Table& table, std::span<const NewValue> shape)
    : table_(table),
      shape_(shape.begin(), shape.end()),
      plan_(std::make_unique<RowPlan>(table.rows_->MakePlan(shape))) {}

RowInserter::~RowInserter() = default;

void RowInserter::Insert(std::span<const NewValue> values, ZeroBytes zeros) {
  const std::size_t n = shape_.size();
  if (values.size() == n && plan_->fits && table_.CanInsertPlanned()) {
    table_.InsertPlanned(*plan_, values, zeros);
    return;
  }
  // The plain path, with the shape's fields and kinds.
  std::vector<NewValue> row(shape_);
  for (std::size_t i = 0; i < n && i < values.size(); ++i) {
    row[i].text = values[i].text;
    row[i].number = values[i].number;
    row[i].date = values[i].date;
  }
  InsertRowByFields(table_, row);
}

void Table::EndFill() {
  rows_->EndFill();
}

std::size_t Table::RoomAhead() const {
  return rows_->RoomAhead();
}

void Table::ReserveRows(std::size_t rows) {
  BeforeRowsChange();
  rows_->ReserveRows(rows);
}

void InsertRowByFields(Table& table, std::span<const NewValue> values) {
  table.Insert();
  try {
    for (const NewValue& v : values) {
      switch (v.as) {
        case NewValue::As::Text:
          table.SetText(v.field, v.text);
          break;
        case NewValue::As::Number:
          table.SetNumber(v.field, v.number);
          break;
        case NewValue::As::Date:
          table.SetDate(v.field, v.date);
          break;
      }
    }
    table.Post();
  } catch (...) {
    if (table.State() == TableState::Insert) table.Cancel();
    throw;
  }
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

void Table::SetFromText(int field, std::string_view text) {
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
