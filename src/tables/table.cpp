#include "tables/table.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <new>

namespace pregao {

namespace {

// Memory for the arena's chunks and the row list. From 2 MiB up it is aligned to 2 MiB and, where
// the system has them, asked to be backed by huge pages: a million rows then cost a few dozen
// page faults instead of tens of thousands.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

void* AllocateLarge(std::size_t size) {
  void* p = nullptr;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (size >= kHugePage) {
    size = (size + kHugePage - 1) / kHugePage * kHugePage;
    p = std::aligned_alloc(kHugePage, size);
    if (p != nullptr) ::madvise(p, size, MADV_HUGEPAGE);
  } else {
    p = std::malloc(size);
  }
#else
  p = std::malloc(size);
#endif
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

struct FreeLarge {
  void operator()(char* p) const noexcept { std::free(p); }
};

constexpr std::uint64_t kOnes = 0x0101010101010101u;

bool HasZeroByte(std::uint64_t word) {
  return ((word - kOnes) & ~word & (kOnes << 7)) != 0;
}

std::size_t CopyBytesBeforeZero(char* out, const char* text, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k) {
    if (text[k] == 0) return k;
    out[k] = text[k];
  }
  return n;
}

// Copies the first n bytes of text up to its first byte 0 and gives how many that is. The bytes
// go by whole words, the last word overlapping the one before, so that no byte is read or
// written past the n; a word that holds a 0 is left to the byte loop.
std::size_t CopyBeforeZero(char* out, const char* text, std::size_t n) {
  if (n >= 16) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (std::size_t k = 0;; k += 16) {
      if (k + 16 > n) k = n - 16;
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + k));
      if (_mm_movemask_epi8(_mm_cmpeq_epi8(x, zero)) != 0) return CopyBytesBeforeZero(out, text, n);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), x);
      if (k + 16 == n) return n;
    }
#else
    return CopyBytesBeforeZero(out, text, n);
#endif
  }
  if (n >= 8) {
    std::uint64_t first, last;
    std::memcpy(&first, text, 8);
    std::memcpy(&last, text + n - 8, 8);
    if (HasZeroByte(first) || HasZeroByte(last)) return CopyBytesBeforeZero(out, text, n);
    std::memcpy(out, &first, 8);
    std::memcpy(out + n - 8, &last, 8);
    return n;
  }
  return CopyBytesBeforeZero(out, text, n);
}

// The arena grows by chunks that double up to this size; a chunk is only touched as rows fill it.
constexpr std::size_t kFirstChunk = 4096;
constexpr std::size_t kLargestChunk = std::size_t{4} << 20;
constexpr std::size_t kMaxStringSize = 255;  // one length byte per stored string
// Pending values go into a new block by steps of this many bytes: a pending value has room for
// its last step, and the block's room for the bytes that a step writes past the value's end.
constexpr std::size_t kCopyStep = 16;
constexpr std::size_t kPendingBytes = (1 + kMaxStringSize + kCopyStep - 1) / kCopyStep * kCopyStep;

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
  // A value of the row being edited or inserted, as a block stores it (a string's length byte
  // and bytes, a number's 8 bytes, a day's or a counter's 4); reused from row to row.
  struct Pending {
    bool null = true;
    std::uint16_t size = 0;  // the bytes it takes in a block
    alignas(8) char bytes[kPendingBytes] = {};

    // The text up to its first byte 0.
    void SetString(std::string_view text) {
      const std::size_t length = CopyBeforeZero(bytes + 1, text.data(), text.size());
      bytes[0] = static_cast<char>(static_cast<unsigned char>(length));
      size = static_cast<std::uint16_t>(1 + length);
      null = false;
    }
    template <class T>
    void SetFixed(const T& value) {
      std::memcpy(bytes, &value, sizeof value);
      size = sizeof value;
      null = false;
    }
  };

  explicit Impl(const std::vector<FieldDef>& fields)
      : bitmapBytes((fields.size() + 7) / 8),
        maxRowSize(bitmapBytes),
        pending(fields.size()),
        rowValues((fields.size() + 7) / 8 * 8),
        cachedOffsets_(fields.size()) {
    kinds.reserve(fields.size());
    limits.reserve(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const FieldDef& f = fields[i];
      kinds.push_back(f.kind);
      const std::size_t limit =
          std::min(static_cast<std::size_t>(std::max(f.size, 0)), kMaxStringSize);
      limits.push_back(limit);
      switch (f.kind) {
        case FieldKind::String:
          fixedSizes.push_back(0);
          maxRowSize += 1 + limit;
          break;
        case FieldKind::Float:
          fixedSizes.push_back(sizeof(double));
          break;
        case FieldKind::AutoInc:
          autoIncFields.push_back(i);
          fixedSizes.push_back(sizeof(std::int32_t));
          break;
        case FieldKind::Date:
          fixedSizes.push_back(sizeof(std::int32_t));
          break;
      }
      maxRowSize += fixedSizes.back();
    }
  }

  void FreeArena() {
    chunks_.clear();
    chunks_.shrink_to_fit();
    next_ = nullptr;
    left_ = 0;
    chunkSize_ = kFirstChunk;
    cachedBlock_ = nullptr;  // a new block may come to lie where a freed one was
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
      v.size = static_cast<std::uint16_t>(StoredSize(kinds[i], p));
      std::memcpy(v.bytes, p, v.size);
      p += v.size;
    }
    modified = false;
  }

  // The pending values as a new block, written in one pass into room for the largest row; the
  // room it does not use stays for the next block.
  const char* StorePending() {
    const std::size_t room = maxRowSize + kCopyStep;
    if (room > left_) NewChunk(room);
    // Locals, as the bytes written could otherwise alias the vectors' insides.
    char* const block = next_;
    char* w = block + bitmapBytes;
    const Pending* const values = pending.data();
    const std::size_t n = pending.size();
    for (std::size_t first = 0; first < n; first += 8) {
      const std::size_t end = std::min(n, first + 8);
      unsigned bits = 0;
      for (std::size_t i = first; i < end; ++i) {
        const Pending& v = values[i];
        if (v.null) continue;
        bits |= 1u << (i - first);
        const std::size_t size = v.size;  // at least 1
        std::memcpy(w, v.bytes, kCopyStep);
        for (std::size_t k = kCopyStep; k < size; k += kCopyStep) {
          std::memcpy(w + k, v.bytes + k, kCopyStep);
        }
        w += size;
      }
      block[first >> 3] = static_cast<char>(bits);
    }
    const auto used = static_cast<std::size_t>(w - block);
    next_ += used;
    left_ -= used;
    modified = false;
    return block;
  }

  // Where a field's value lies in a stored block that holds one. The places found in the last
  // block asked about are kept, so that the reads of one row walk its block once. Blocks do not
  // change once stored, and the arena is only reused after FreeArena.
  const char* FieldData(const char* block, std::size_t field) const {
    if (block != cachedBlock_) {
      cachedBlock_ = block;
      cachedFields_ = 0;
      cachedEnd_ = bitmapBytes;
    }
    while (cachedFields_ <= field) {
      const std::size_t i = cachedFields_++;
      cachedOffsets_[i] = cachedEnd_;
      if (HasValue(block, static_cast<int>(i))) {
        cachedEnd_ += StoredSize(kinds[i], block + cachedEnd_);
      }
    }
    return block + cachedOffsets_[field];
  }

  std::vector<FieldKind> kinds;
  std::vector<std::size_t> limits;         // string fields: the most bytes stored
  std::vector<std::uint8_t> fixedSizes;    // the bytes a value takes in a block; 0: a string
  std::vector<std::size_t> autoIncFields;  // numbered when a new row is posted
  std::size_t bitmapBytes;
  std::size_t maxRowSize;  // the block of a row with every field holding its largest value
  std::vector<Pending> pending;
  // What CurrentRow gives; room for a whole byte of the bitmap's fields.
  mutable std::vector<const char*> rowValues;
  bool modified = false;  // a field of the pending row was written
  std::int32_t nextAutoInc = 1;
  int changedField = -1;
  int quietControls = 0;  // bound controls are writing their texts (post, settling)
  mutable std::string scratch;

 private:
  void NewChunk(std::size_t n) {
    const std::size_t size = std::max(chunkSize_, n);
    chunks_.emplace_back(static_cast<char*>(AllocateLarge(size)));
    next_ = chunks_.back().get();
    left_ = size;
    if (chunkSize_ < kLargestChunk) chunkSize_ *= 2;
  }

  std::vector<std::unique_ptr<char[], FreeLarge>> chunks_;
  char* next_ = nullptr;
  std::size_t left_ = 0;
  std::size_t chunkSize_ = kFirstChunk;
  mutable const char* cachedBlock_ = nullptr;
  mutable std::size_t cachedFields_ = 0;  // the fields of cachedBlock_ whose places are known
  mutable std::size_t cachedEnd_ = 0;     // where the next of them lies
  mutable std::vector<std::size_t> cachedOffsets_;
};

// --- RowList ---------------------------------------------------------------------------------

void Table::RowList::FreeSlots::operator()(const char** slots) const noexcept {
  std::free(slots);
}

void Table::RowList::insert(std::size_t position, const char* block) {
  if (position == 0 && head_ != 0) {  // the import's case
    slots_[--head_] = block;
    ++size_;
    return;
  }
  const bool front = position < size_ - position;  // fewer slots to move on that side
  if (front ? head_ == 0 : head_ + size_ == capacity_) Rebuild(front);
  const char** first = slots_.get() + head_;
  if (front) {
    std::memmove(first - 1, first, position * sizeof block);
    --head_;
    --first;
  } else {
    std::memmove(first + position + 1, first + position, (size_ - position) * sizeof block);
  }
  first[position] = block;
  ++size_;
}

void Table::RowList::erase(std::size_t position) {
  const std::size_t behind = size_ - 1 - position;
  const char** first = slots_.get() + head_;
  if (position < behind) {
    std::memmove(first + 1, first, position * sizeof(const char*));
    ++head_;
  } else {
    std::memmove(first + position, first + position + 1, behind * sizeof(const char*));
  }
  --size_;
}

void Table::RowList::clear() {
  slots_.reset();
  capacity_ = head_ = size_ = 0;
}

// Twice the room the slots need, three quarters of what is free on the side that ran out: a
// side is only rebuilt again after a quarter as many more slots, so each slot costs O(1).
void Table::RowList::Rebuild(bool roomInFront) {
  const std::size_t capacity = std::max<std::size_t>(16, 2 * (size_ + 1));
  const std::size_t free = capacity - size_;
  const std::size_t head = roomInFront ? free - free / 4 : free / 4;
  Slots slots(static_cast<const char**>(AllocateLarge(capacity * sizeof(const char*))));
  if (size_ != 0)
    std::memcpy(slots.get() + head, slots_.get() + head_, size_ * sizeof(const char*));
  slots_ = std::move(slots);
  capacity_ = capacity;
  head_ = head;
}

// --- DataLink ----------------------------------------------------------------------------------

DataLink::DataLink(std::string name, Table& table) : name_(std::move(name)), table_(&table) {
  table.links_.push_back(this);
}

DataLink::~DataLink() {
  for (BoundControl* control : controls_) control->LinkGone(*this);
  if (table_ == nullptr) return;
  table_->boundControls_ -= controls_.size();
  auto& links = table_->links_;
  links.erase(std::remove(links.begin(), links.end(), this), links.end());
}

void DataLink::Attach(BoundControl* control) {
  if (control == nullptr) return;
  if (std::find(controls_.begin(), controls_.end(), control) == controls_.end()) {
    controls_.push_back(control);
    if (table_ != nullptr) ++table_->boundControls_;
  }
}

void DataLink::Detach(BoundControl* control) {
  const std::size_t before = controls_.size();
  controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
  if (table_ != nullptr) table_->boundControls_ -= before - controls_.size();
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

bool Table::HasBoundControls() const {
  return boundControls_ != 0;
}

void Table::Changed(int field) {
  // Nobody to tell: nothing to do (the import writes rows by the million).
  if (observers_.empty() && (impl_->quietControls > 0 || !HasBoundControls())) return;
  Notify(field);
}

[[gnu::noinline]] void Table::Notify(int field) {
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
  if (!HasBoundControls()) return;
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
  rows_.clear();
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
    for (const std::size_t i : impl_->autoIncFields) {
      impl_->pending[i].SetFixed(impl_->nextAutoInc++);
    }
  }
  rows_[cursor_] = impl_->StorePending();
  bof_ = eof_ = false;
  SetState(TableState::Browse);
  Changed();
}

void Table::DiscardPending() {
  if (state_ == TableState::Insert) {
    // The row that was current before the insert stood right behind the new one: it comes back
    // at the cursor's place.
    RemoveCurrentRow();
    return;
  }
  impl_->ClearPending();
  bof_ = eof_ = rows_.empty();
  SetState(TableState::Browse);
  Changed();
}

void Table::RemoveCurrentRow() {
  rows_.erase(cursor_);
  if (cursor_ >= rows_.size()) cursor_ = rows_.empty() ? 0 : rows_.size() - 1;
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
  rows_.insert(place, nullptr);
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
  RemoveCurrentRow();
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

const char* Table::ValueBytes(std::size_t position, std::size_t field) const {
  if (position >= rows_.size()) return nullptr;
  if (position == cursor_ && Editing()) {
    const Impl::Pending& pending = impl_->pending[field];
    return pending.null ? nullptr : pending.bytes;
  }
  const char* block = rows_[position];
  if (block == nullptr || !HasValue(block, static_cast<int>(field))) return nullptr;
  return impl_->FieldData(block, field);
}

RowValues Table::CurrentRow() const {
  const char** values = impl_->rowValues.data();
  const std::size_t n = impl_->kinds.size();
  const char* block = cursor_ < rows_.size() ? rows_[cursor_] : nullptr;
  if (cursor_ < rows_.size() && Editing()) {
    for (std::size_t i = 0; i < n; ++i) {
      const Impl::Pending& pending = impl_->pending[i];
      values[i] = pending.null ? nullptr : pending.bytes;
    }
  } else if (block == nullptr) {
    std::fill_n(values, n, nullptr);
  } else {
    // A byte of the bitmap at a time: its eight fields hold no value, then those whose bit is
    // set get theirs, from one set bit to the next (a block sets no bit past the last field).
    const std::uint8_t* fixed = impl_->fixedSizes.data();
    const char* p = block + impl_->bitmapBytes;
    for (std::size_t first = 0; first < n; first += 8) {
      for (std::size_t k = 0; k < 8; ++k) values[first + k] = nullptr;  // room for eight
      for (unsigned bits = static_cast<unsigned char>(block[first >> 3]); bits != 0;
           bits &= bits - 1) {
        const std::size_t i = first + static_cast<std::size_t>(std::countr_zero(bits));
        values[i] = p;
        p +=
            fixed[i] != 0 ? fixed[i] : 1 + static_cast<std::size_t>(static_cast<unsigned char>(*p));
      }
    }
  }
  return RowValues(*this, values, impl_->kinds.data(), n);
}

Table::Value Table::ValueAt(std::size_t position, int field) const {
  Value v;
  v.kind = impl_->kinds[static_cast<std::size_t>(field)];
  const char* p = ValueBytes(position, static_cast<std::size_t>(field));
  if (p == nullptr) return v;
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

// The two reads of the exports go straight to the value's bytes.
std::string_view Table::StringAt(std::size_t position, int field) const {
  CheckField(field);
  if (impl_->kinds[static_cast<std::size_t>(field)] == FieldKind::String) {
    const char* p = ValueBytes(position, static_cast<std::size_t>(field));
    if (p == nullptr) return {};
    return std::string_view(p + 1, static_cast<unsigned char>(*p));
  }
  impl_->scratch = TextOf(ValueAt(position, field));
  return impl_->scratch;
}

double Table::NumberAt(std::size_t position, int field) const {
  CheckField(field);
  if (impl_->kinds[static_cast<std::size_t>(field)] == FieldKind::Float) {
    const char* p = ValueBytes(position, static_cast<std::size_t>(field));
    double number = 0;
    if (p != nullptr) std::memcpy(&number, p, sizeof number);
    return number;
  }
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
  return StringAt(cursor_, field);
}

double Table::AsNumber(int field) const {
  return NumberAt(cursor_, field);
}

Date Table::AsDate(int field) const {
  const Value v = CurrentValue(field);
  return DateOf(v.kind, v.null, v.str, v.number, v.date, v.integer);
}

std::string Table::DisplayText(int field) const {
  return DisplayTextOf(CurrentValue(field), field);
}

// A float's edit text is its display format without the grouping: a box being edited must show a
// text that reading a number takes back, and a thousands separator is not read (1234,50 rather
// than 1.234,50).
std::string Table::EditText(int field) const {
  const Value v = CurrentValue(field);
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

// --- Table: writing
// ---------------------------------------------------------------------------------

void Table::BeginFieldWrite(int field) {
  CheckField(field);
  if (!Editing()) Fail("Dataset not in edit or insert mode");
  if (impl_->kinds[static_cast<std::size_t>(field)] == FieldKind::AutoInc) FailReadOnly(field);
}

void Table::FailReadOnly(int field) const {
  throw DatabaseError("Field '" + fields_[static_cast<std::size_t>(field)].Label() +
                      "' cannot be modified");
}

void Table::SetText(int field, std::string_view text) {
  CheckField(field);
  const auto f = static_cast<std::size_t>(field);
  if (impl_->kinds[f] != FieldKind::String) {
    SetFromText(field, text);
    return;
  }
  if (!Editing()) Fail("Dataset not in edit or insert mode");
  // Cut at the size, then at a byte 0 within what is left: the same as the other way round.
  impl_->pending[f].SetString(text.substr(0, impl_->limits[f]));
  impl_->modified = true;
  Changed(field);
}

void Table::SetNumber(int field, double value) {
  CheckField(field);
  switch (impl_->kinds[static_cast<std::size_t>(field)]) {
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
  impl_->pending[static_cast<std::size_t>(field)].SetFixed(value);
  impl_->modified = true;
  Changed(field);
}

void Table::SetDate(int field, Date value) {
  CheckField(field);
  switch (impl_->kinds[static_cast<std::size_t>(field)]) {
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
  impl_->pending[static_cast<std::size_t>(field)].SetFixed(value.days);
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
