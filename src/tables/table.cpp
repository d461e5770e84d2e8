#include "tables/table.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace pregao {

namespace {

// The arena grows by chunks that double up to this size; a chunk is only touched as rows fill it.
constexpr std::size_t kFirstChunk = 4096;
constexpr std::size_t kLargestChunk = std::size_t{4} << 20;
constexpr std::size_t kMaxStringSize = 255;  // one length byte per stored string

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

// A stored row: a bitmap with one bit per field (set: the field holds a value), then the values
// of the fields that hold one, in field order: string = length byte + bytes, float = 8 bytes,
// date = 4 bytes (days), auto-increment = 4 bytes.
bool HasValue(const char* block, int field) {
  return (static_cast<unsigned char>(block[field >> 3]) >> (field & 7)) & 1u;
}

std::size_t StoredSize(FieldKind kind, const char* p) {
  switch (kind) {
    case FieldKind::String:
      return 1 + static_cast<unsigned char>(*p);
    case FieldKind::Float:
      return sizeof(double);
    case FieldKind::Date:
    case FieldKind::AutoInc:
      return sizeof(std::int32_t);
  }
  return 0;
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

}  // namespace

// A value read from a row, without copying a string.
struct Table::Value {
  FieldKind kind = FieldKind::String;
  bool null = true;
  std::string_view str;
  double number = 0;
  Date date;
  std::int32_t integer = 0;
};

class Table::Impl {
 public:
  // The values of the row being edited or inserted; reused from row to row so that the strings
  // keep their capacity.
  struct Pending {
    std::string text;
    double number = 0;
    Date date;
    std::int32_t integer = 0;
    bool null = true;
  };

  explicit Impl(const std::vector<FieldDef>& fields)
      : bitmapBytes((fields.size() + 7) / 8), pending(fields.size()) {
    kinds.reserve(fields.size());
    for (const FieldDef& f : fields) kinds.push_back(f.kind);
  }

  char* Allocate(std::size_t n) {
    if (n > left_) {
      const std::size_t size = std::max(chunkSize_, n);
      chunks_.emplace_back(new char[size]);
      next_ = chunks_.back().get();
      left_ = size;
      if (chunkSize_ < kLargestChunk) chunkSize_ *= 2;
    }
    char* p = next_;
    next_ += n;
    left_ -= n;
    return p;
  }

  void FreeArena() {
    chunks_.clear();
    chunks_.shrink_to_fit();
    next_ = nullptr;
    left_ = 0;
    chunkSize_ = kFirstChunk;
  }

  void ClearPending() {
    for (Pending& p : pending) p.null = true;
    modified = false;
  }

  void LoadPending(const char* block) {
    const char* p = block + bitmapBytes;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      Pending& v = pending[i];
      v.null = !HasValue(block, static_cast<int>(i));
      if (v.null) continue;
      switch (kinds[i]) {
        case FieldKind::String:
          v.text.assign(p + 1, static_cast<unsigned char>(*p));
          break;
        case FieldKind::Float:
          std::memcpy(&v.number, p, sizeof v.number);
          break;
        case FieldKind::Date:
          std::memcpy(&v.date.days, p, sizeof v.date.days);
          break;
        case FieldKind::AutoInc:
          std::memcpy(&v.integer, p, sizeof v.integer);
          break;
      }
      p += StoredSize(kinds[i], p);
    }
    modified = false;
  }

  const char* StorePending() {
    std::size_t size = bitmapBytes;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      const Pending& v = pending[i];
      if (v.null) continue;
      switch (kinds[i]) {
        case FieldKind::String:
          size += 1 + v.text.size();
          break;
        case FieldKind::Float:
          size += sizeof(double);
          break;
        case FieldKind::Date:
        case FieldKind::AutoInc:
          size += sizeof(std::int32_t);
          break;
      }
    }
    char* block = Allocate(size);
    std::memset(block, 0, bitmapBytes);
    char* w = block + bitmapBytes;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      const Pending& v = pending[i];
      if (v.null) continue;
      block[i >> 3] = static_cast<char>(block[i >> 3] | (1 << (i & 7)));
      switch (kinds[i]) {
        case FieldKind::String:
          *w++ = static_cast<char>(static_cast<unsigned char>(v.text.size()));
          std::memcpy(w, v.text.data(), v.text.size());
          w += v.text.size();
          break;
        case FieldKind::Float:
          std::memcpy(w, &v.number, sizeof v.number);
          w += sizeof v.number;
          break;
        case FieldKind::Date:
          std::memcpy(w, &v.date.days, sizeof v.date.days);
          w += sizeof v.date.days;
          break;
        case FieldKind::AutoInc:
          std::memcpy(w, &v.integer, sizeof v.integer);
          w += sizeof v.integer;
          break;
      }
    }
    modified = false;
    return block;
  }

  std::vector<FieldKind> kinds;
  std::size_t bitmapBytes;
  std::vector<Pending> pending;
  bool modified = false;  // a field of the pending row was written
  std::int32_t nextAutoInc = 1;
  int changedField = -1;
  int quietControls = 0;  // bound controls are writing their texts (post, settling)
  mutable std::string scratch;

 private:
  std::vector<std::unique_ptr<char[]>> chunks_;
  char* next_ = nullptr;
  std::size_t left_ = 0;
  std::size_t chunkSize_ = kFirstChunk;
};

// --- DataLink ----------------------------------------------------------------------------------

DataLink::DataLink(std::string name, Table& table) : name_(std::move(name)), table_(&table) {
  table.links_.push_back(this);
}

DataLink::~DataLink() {
  for (BoundControl* control : controls_) control->LinkGone(*this);
  if (table_ == nullptr) return;
  auto& links = table_->links_;
  links.erase(std::remove(links.begin(), links.end(), this), links.end());
}

void DataLink::Attach(BoundControl* control) {
  if (control == nullptr) return;
  if (std::find(controls_.begin(), controls_.end(), control) == controls_.end()) {
    controls_.push_back(control);
  }
}

void DataLink::Detach(BoundControl* control) {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
}

void DataLink::StartEditingByTyping() {
  if (table_ != nullptr && table_->State() == TableState::Browse) table_->Edit();
}

// --- Table: set-up -------------------------------------------------------------------------------

Table::Table(std::string name, std::vector<FieldDef> fields)
    : name_(std::move(name)), fields_(std::move(fields)), impl_(std::make_unique<Impl>(fields_)) {}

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

void Table::CheckField(int field) const {
  if (field < 0 || static_cast<std::size_t>(field) >= fields_.size()) {
    Fail("Field index " + std::to_string(field) + " out of range");
  }
}

// --- Table: notification -------------------------------------------------------------------------

void Table::SetShuttingDown(bool value) {
  ShuttingDown() = value;
}

int Table::ChangedField() const {
  return impl_->changedField;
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
  if (ShuttingDown()) return;
  for (std::size_t i = 0; i < links_.size(); ++i) {
    if (links_[i]->OnStateChange) links_[i]->OnStateChange();
  }
}

void Table::Changed(int field) {
  if (ShuttingDown()) return;
  const int saved = impl_->changedField;
  impl_->changedField = field;
  struct Restore {
    int& slot;
    int value;
    ~Restore() { slot = value; }
  } restore{impl_->changedField, saved};
  if (impl_->quietControls == 0) {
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
  CounterScope quiet(impl_->quietControls);
  for (std::size_t i = 0; i < links_.size(); ++i) {
    const std::vector<BoundControl*>& controls = links_[i]->controls_;
    for (std::size_t j = 0; j < controls.size(); ++j) controls[j]->UpdateRecord();
  }
}

// --- Table: operations
// -----------------------------------------------------------------------------

void Table::Close() {
  if (state_ == TableState::Closed) return;
  std::deque<const char*>().swap(rows_);
  impl_->FreeArena();
  impl_->ClearPending();
  cursor_ = 0;
  bof_ = eof_ = true;
  SetState(TableState::Closed);
  Changed();
}

void Table::CreateEmpty() {
  if (state_ != TableState::Closed) Fail("Cannot perform this operation on an open dataset");
  impl_->nextAutoInc = 1;
  impl_->ClearPending();
  cursor_ = 0;
  bof_ = eof_ = true;
  SetState(TableState::Browse);
  Changed();
}

void Table::StorePending() {
  if (state_ == TableState::Insert) {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (impl_->kinds[i] != FieldKind::AutoInc) continue;
      impl_->pending[i].integer = impl_->nextAutoInc++;
      impl_->pending[i].null = false;
    }
  }
  rows_[cursor_] = impl_->StorePending();
  bof_ = eof_ = false;
  SetState(TableState::Browse);
  Changed();
}

void Table::DiscardPending() {
  if (state_ == TableState::Insert) {
    if (cursor_ == 0) {
      rows_.pop_front();
    } else if (cursor_ + 1 == rows_.size()) {
      rows_.pop_back();
    } else {
      rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(cursor_));
    }
    // The row that was current before the insert stood right behind the new one: it is back at
    // the cursor's place.
    if (cursor_ >= rows_.size()) cursor_ = rows_.empty() ? 0 : rows_.size() - 1;
  }
  impl_->ClearPending();
  bof_ = eof_ = rows_.empty();
  SetState(TableState::Browse);
  Changed();
}

void Table::Settle() {
  CheckOpen();
  if (!Editing()) return;
  UpdateControls();
  if (impl_->modified) {
    StorePending();
  } else {
    DiscardPending();
  }
}

void Table::Insert() {
  Settle();
  const std::size_t place = rows_.empty() ? 0 : cursor_;
  if (place == 0) {
    rows_.push_front(nullptr);
  } else {
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(place), nullptr);
  }
  cursor_ = place;
  impl_->ClearPending();
  bof_ = eof_ = false;
  SetState(TableState::Insert);
  Changed();
}

void Table::Edit() {
  CheckOpen();
  if (Editing()) return;
  if (rows_.empty()) {
    Insert();
    return;
  }
  impl_->LoadPending(rows_[cursor_]);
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
  if (rows_.empty()) Fail("Cannot perform this operation on an empty dataset");
  if (cursor_ == 0) {
    rows_.pop_front();
  } else if (cursor_ + 1 == rows_.size()) {
    rows_.pop_back();
  } else {
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(cursor_));
  }
  if (cursor_ >= rows_.size()) cursor_ = rows_.empty() ? 0 : rows_.size() - 1;
  impl_->ClearPending();
  bof_ = eof_ = rows_.empty();
  SetState(TableState::Browse);
  Changed();
}

void Table::First() {
  Settle();
  cursor_ = 0;
  bof_ = true;
  eof_ = rows_.empty();
  Changed();
}

void Table::Last() {
  Settle();
  cursor_ = rows_.empty() ? 0 : rows_.size() - 1;
  eof_ = true;
  bof_ = rows_.empty();
  Changed();
}

void Table::Next() {
  Settle();
  if (!eof_) {
    bof_ = false;
    if (cursor_ + 1 < rows_.size()) {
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
  const bool isString = impl_->kinds[static_cast<std::size_t>(field)] == FieldKind::String;
  std::string& text = impl_->scratch;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const Value v = ValueAt(i, field);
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
  const std::size_t countBefore = rows_.size();
  Settle();
  // A new row that settling cancelled no longer counts among the positions behind it.
  if (inserting && rows_.size() < countBefore && position > insertPlace) --position;
  if (!rows_.empty()) {
    cursor_ = std::min(position, rows_.size() - 1);
    bof_ = eof_ = false;
  }
  Changed();
}

// --- Table: reading
// ---------------------------------------------------------------------------------

Table::Value Table::ValueAt(std::size_t position, int field) const {
  Value v;
  v.kind = impl_->kinds[static_cast<std::size_t>(field)];
  if (position >= rows_.size()) return v;
  if (position == cursor_ && Editing()) {
    const Impl::Pending& p = impl_->pending[static_cast<std::size_t>(field)];
    if (p.null) return v;
    v.null = false;
    v.str = p.text;
    v.number = p.number;
    v.date = p.date;
    v.integer = p.integer;
    return v;
  }
  const char* block = rows_[position];
  if (block == nullptr || !HasValue(block, field)) return v;
  const char* p = block + impl_->bitmapBytes;
  for (int i = 0; i < field; ++i) {
    if (HasValue(block, i)) p += StoredSize(impl_->kinds[static_cast<std::size_t>(i)], p);
  }
  v.null = false;
  switch (v.kind) {
    case FieldKind::String:
      v.str = std::string_view(p + 1, static_cast<unsigned char>(*p));
      break;
    case FieldKind::Float:
      std::memcpy(&v.number, p, sizeof v.number);
      break;
    case FieldKind::Date:
      std::memcpy(&v.date.days, p, sizeof v.date.days);
      break;
    case FieldKind::AutoInc:
      std::memcpy(&v.integer, p, sizeof v.integer);
      break;
  }
  return v;
}

Table::Value Table::CurrentValue(int field) const {
  CheckField(field);
  return ValueAt(cursor_, field);
}

void Table::AppendText(std::string& out, const Value& v) const {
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

std::string Table::TextOf(const Value& v) const {
  std::string s;
  AppendText(s, v);
  return s;
}

std::string Table::DisplayTextOf(const Value& v, int field) const {
  if (!v.null && v.kind == FieldKind::Float) {
    const std::string& format = fields_[static_cast<std::size_t>(field)].displayFormat;
    if (!format.empty()) return FormatFloat(format, v.number);
  }
  return TextOf(v);
}

namespace {

double NumberOf(FieldKind kind, bool null, std::string_view str, double number, Date date,
                std::int32_t integer) {
  if (null) return 0;
  switch (kind) {
    case FieldKind::Float:
      return number;
    case FieldKind::AutoInc:
      return integer;
    case FieldKind::Date:
      return date.days;
    case FieldKind::String:
      return TextToFloat(str);
  }
  return 0;
}

Date DateOf(FieldKind kind, bool null, std::string_view str, double number, Date date,
            std::int32_t integer) {
  if (null) return Date{};
  switch (kind) {
    case FieldKind::Date:
      return date;
    case FieldKind::Float:
      return Date{static_cast<std::int32_t>(number)};
    case FieldKind::AutoInc:
      return Date{integer};
    case FieldKind::String:
      return TextToDate(str);
  }
  return Date{};
}

}  // namespace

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

std::string_view Table::StringAt(std::size_t position, int field) const {
  CheckField(field);
  const Value v = ValueAt(position, field);
  if (v.kind == FieldKind::String) return v.str;
  impl_->scratch = TextOf(v);
  return impl_->scratch;
}

double Table::NumberAt(std::size_t position, int field) const {
  CheckField(field);
  const Value v = ValueAt(position, field);
  return NumberOf(v.kind, v.null, v.str, v.number, v.date, v.integer);
}

Date Table::DateAt(std::size_t position, int field) const {
  CheckField(field);
  const Value v = ValueAt(position, field);
  return DateOf(v.kind, v.null, v.str, v.number, v.date, v.integer);
}

bool Table::IsNull(int field) const {
  return CurrentValue(field).null;
}

std::string Table::AsText(int field) const {
  return TextOf(CurrentValue(field));
}

std::string_view Table::AsString(int field) const {
  const Value v = CurrentValue(field);
  if (v.kind == FieldKind::String) return v.str;
  impl_->scratch = TextOf(v);
  return impl_->scratch;
}

double Table::AsNumber(int field) const {
  const Value v = CurrentValue(field);
  return NumberOf(v.kind, v.null, v.str, v.number, v.date, v.integer);
}

Date Table::AsDate(int field) const {
  const Value v = CurrentValue(field);
  return DateOf(v.kind, v.null, v.str, v.number, v.date, v.integer);
}

std::string Table::DisplayText(int field) const {
  return DisplayTextOf(CurrentValue(field), field);
}

// No float field has an edit format of its own: the edit text is the display text.
std::string Table::EditText(int field) const {
  return DisplayText(field);
}

// --- Table: writing
// ---------------------------------------------------------------------------------

void Table::BeginFieldWrite(int field) {
  CheckField(field);
  if (!Editing()) Fail("Dataset not in edit or insert mode");
  if (impl_->kinds[static_cast<std::size_t>(field)] == FieldKind::AutoInc) {
    throw DatabaseError("Field '" + fields_[static_cast<std::size_t>(field)].Label() +
                        "' cannot be modified");
  }
}

void Table::SetText(int field, std::string_view text) {
  CheckField(field);
  const FieldDef& def = fields_[static_cast<std::size_t>(field)];
  if (def.kind != FieldKind::String) {
    SetFromText(field, text);
    return;
  }
  BeginFieldWrite(field);
  const std::size_t zero = text.find('\0');
  if (zero != std::string_view::npos) text = text.substr(0, zero);
  const std::size_t limit =
      std::min(static_cast<std::size_t>(std::max(def.size, 0)), kMaxStringSize);
  if (text.size() > limit) text = text.substr(0, limit);
  Impl::Pending& p = impl_->pending[static_cast<std::size_t>(field)];
  p.text.assign(text.data(), text.size());
  p.null = false;
  impl_->modified = true;
  Changed(field);
}

void Table::SetNumber(int field, double value) {
  CheckField(field);
  switch (fields_[static_cast<std::size_t>(field)].kind) {
    case FieldKind::String:
      SetText(field, FloatToText(value));
      return;
    case FieldKind::Date:
      SetDate(field, Date{static_cast<std::int32_t>(value)});
      return;
    case FieldKind::Float:
    case FieldKind::AutoInc:
      break;
  }
  BeginFieldWrite(field);
  Impl::Pending& p = impl_->pending[static_cast<std::size_t>(field)];
  p.number = value;
  p.null = false;
  impl_->modified = true;
  Changed(field);
}

void Table::SetDate(int field, Date value) {
  CheckField(field);
  switch (fields_[static_cast<std::size_t>(field)].kind) {
    case FieldKind::String:
      SetText(field, DateToText(value));
      return;
    case FieldKind::Float:
      SetNumber(field, value.days);
      return;
    case FieldKind::Date:
    case FieldKind::AutoInc:
      break;
  }
  BeginFieldWrite(field);
  Impl::Pending& p = impl_->pending[static_cast<std::size_t>(field)];
  p.date = value;
  p.null = false;
  impl_->modified = true;
  Changed(field);
}

void Table::SetNull(int field) {
  BeginFieldWrite(field);
  impl_->pending[static_cast<std::size_t>(field)].null = true;
  impl_->modified = true;
  Changed(field);
}

void Table::SetFromText(int field, std::string_view text) {
  CheckField(field);
  const FieldDef& def = fields_[static_cast<std::size_t>(field)];
  switch (def.kind) {
    case FieldKind::String:
      SetText(field, text);
      return;
    case FieldKind::Float: {
      if (text.empty()) {
        SetNull(field);
        return;
      }
      double value = 0;
      if (!TryTextToFloat(text, value)) {
        std::string rest = "is not a valid floating point value for field '";
        rest += def.Label();
        rest += '\'';
        throw ConvertError(QuotedMessage(text, rest));
      }
      SetNumber(field, value);
      return;
    }
    case FieldKind::Date:
      if (text.empty()) {
        SetNull(field);
      } else {
        SetDate(field, TextToDate(text));
      }
      return;
    case FieldKind::AutoInc:
      BeginFieldWrite(field);  // refuses
      return;
  }
}

}  // namespace pregao
