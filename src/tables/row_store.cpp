// The rows of a working table: their memory, their list, the pending row and the reading of their
// blocks.
#include "tables/row_store.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "common/copy_bytes.h"
#include "platform/large_blocks.h"
#include "tables/chunks_ahead.h"

namespace pregao {

namespace {

// The arena grows by chunks that double from this size up to kLargestChunk; a chunk is only touched
// as rows fill it.
constexpr std::size_t kFirstChunk = 4096;

// The byte 01 eight times over; shifted left by 7 it is 80 (hex) in each byte, the mask of the
// high bits.
constexpr std::uint64_t kOnes = 0x0101010101010101u;

bool HasZeroByte(std::uint64_t word) {
  // Taking 1 from a byte 00 gives FF and sets its high bit; "& ~word" discards bytes whose high
  // bit was already set. So 00 leaves 80, while a byte 80 gives 7F & 7F & 80 = 0.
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
[[gnu::always_inline]] inline std::size_t CopyBeforeZero(char* out, const char* text,
                                                         std::size_t n) {
  if (n >= 16) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (std::size_t k = 0;; k += 16) {
      // The last step is pulled back to end exactly at n: for n = 20 the blocks start at 0 and 4,
      // and bytes 4 to 15 are simply copied twice.
      if (k + 16 > n) k = n - 16;
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + k));
      // The byte loop starts again from the first byte; what is already copied is written over
      // with the same values.
      if (_mm_movemask_epi8(_mm_cmpeq_epi8(x, zero)) != 0) return CopyBytesBeforeZero(out, text, n);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), x);
      if (k + 16 == n) return n;
    }
#else
    return CopyBytesBeforeZero(out, text, n);
#endif
  }
  // Two words cover 8 to 15 bytes: for n = 11 they are bytes 0 to 7 and 3 to 10. Both are tested
  // before either is stored.
  if (n >= 8) {
    std::uint64_t first, last;
    std::memcpy(&first, text, 8);
    std::memcpy(&last, text + n - 8, 8);
    if (HasZeroByte(first) || HasZeroByte(last)) return CopyBytesBeforeZero(out, text, n);
    std::memcpy(out, &first, 8);
    std::memcpy(out + n - 8, &last, 8);
    return n;
  }
  if (n >= 4) {
    std::uint32_t first, last;
    std::memcpy(&first, text, 4);
    std::memcpy(&last, text + n - 4, 4);
    // The two halves are joined into one word so that a single test covers both.
    if (HasZeroByte(std::uint64_t{first} << 32 | last)) {
      return CopyBytesBeforeZero(out, text, n);
    }
    std::memcpy(out, &first, 4);
    std::memcpy(out + n - 4, &last, 4);
    return n;
  }
  return CopyBytesBeforeZero(out, text, n);
}

// Slots for whole bitmap bytes: 10 fields take 16.
std::size_t RoundedToBytes(std::size_t fields) {
  return (fields + 7) / 8 * 8;
}

}  // namespace

// --- RowList ---------------------------------------------------------------------------------

void RowList::FreeSlots::operator()(const char** slots) const noexcept {
  platform::FreeLarge(slots);
}

// The used slots run from head_ for size_ places, with free slots on both sides, so a row can go
// in at either end without moving the others. Elsewhere the shorter side moves by one slot. The
// position may be at most size_.
void RowList::insert(std::size_t position, const char* block) {
  if (position == 0 && head_ != 0) {  // the import's case
    slots_[--head_] = block;
    ++size_;
    return;
  }
  const bool front = position < size_ - position;  // fewer slots to move on that side
  if (front ? head_ == 0 : head_ + size_ == capacity_) Rebuild(front, 2 * (size_ + 1));
  // Taken after the rebuild, which replaces the slots and moves head_.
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

// Closes the gap from the shorter side: with 10 rows, erasing position 2 moves two pointers
// instead of seven. Only the pointer goes; the block's bytes stay in the arena.
void RowList::erase(std::size_t position) {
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

void RowList::clear() {
  size_ = 0;
  head_ = capacity_ - capacity_ / 4;  // as a rebuild with room in front leaves it
}

void RowList::reserve(std::size_t capacity) {
  if (capacity > capacity_) Rebuild(true, capacity);
}

// Twice the room the slots need, three quarters of what is free on the side that ran out: a
// side is only rebuilt again after a quarter as many more slots, so each slot costs O(1).
void RowList::Rebuild(bool roomInFront, std::size_t wanted) {
  const std::size_t capacity = std::max<std::size_t>(16, wanted);
  const std::size_t free = capacity - size_;
  // With 20 rows and 42 slots wanted, 22 are free: room in front puts 17 before the rows and 5
  // behind, room behind the reverse.
  const std::size_t head = roomInFront ? free - free / 4 : free / 4;
  Slots slots(static_cast<const char**>(platform::AllocateLarge(capacity * sizeof(const char*))));
  if (size_ != 0)
    std::memcpy(slots.get() + head, slots_.get() + head_, size_ * sizeof(const char*));
  // The old slots are let go only here, after their pointers have been copied.
  slots_ = std::move(slots);
  capacity_ = capacity;
  head_ = head;
}

// --- RowDecoder ------------------------------------------------------------------------------

RowDecoder::RowDecoder(const std::vector<std::uint8_t>& fixedSizes, std::size_t fields)
    : fixedSizes_(fixedSizes), bitmapBytes_((fields + 7) / 8), values_(RoundedToBytes(fields)) {}

// Finds where each value starts, up to the field asked for. Values have no stored offsets, so a
// field is reached by walking those before it; the walk is kept, and a later field of the same
// block continues from there. An earlier field costs nothing. Slots beyond the decoded fields may
// still hold another block's pointers, and the array is overwritten when the block changes.
const char* const* RowDecoder::Decode(const char* block, std::size_t field) {
  // A block is known by its address alone, so Forget must be called before arena memory is used
  // for other rows.
  if (block != block_) {
    block_ = block;
    decoded_ = 0;
    next_ = block + bitmapBytes_;
  }
  const std::uint8_t* fixed = fixedSizes_.data();
  const char** values = values_.data();
  const char* p = next_;
  std::size_t i = decoded_;
  const auto size = [&](std::size_t k) {
    // A fixed size of 0 marks a string, whose first byte is its length: "ABC" takes 4 bytes.
    return fixed[k] != 0 ? fixed[k] : 1 + static_cast<std::size_t>(static_cast<unsigned char>(*p));
  };
  while (i <= field) {
    // Taken only if all eight fields are wanted: from field 0, asking for field 7 qualifies and
    // field 6 does not.
    if ((i & 7) == 0 && field - i >= 7) {
      // A whole byte of the bitmap: its eight fields hold no value, then those whose bit is set
      // get theirs, from one set bit to the next.
      for (std::size_t k = 0; k < 8; ++k) values[i + k] = nullptr;
      // Clearing the lowest set bit each time visits the values in field order, which is their
      // order in the block. For bits 00000101, field i starts at p and field i + 2 right behind
      // it.
      for (unsigned bits = static_cast<unsigned char>(block[i >> 3]); bits != 0; bits &= bits - 1) {
        const std::size_t k = i + static_cast<std::size_t>(std::countr_zero(bits));
        values[k] = p;
        p += size(k);
      }
      i += 8;
    } else {  // one field
      values[i] = nullptr;
      if (row_format::HasValue(block, i)) {
        values[i] = p;
        p += size(i);
      }
      ++i;
    }
  }
  decoded_ = i;
  next_ = p;
  return values;
}

// --- RowStore ----------------------------------------------------------------------------

void RowStore::FreeChunk::operator()(char* chunk) const noexcept {
  platform::FreeLarge(chunk);
}

// A stored row is one block: a bitmap with one bit per field, then the values present, in field
// order and without gaps. With up to 8 fields, a row holding "ABC" and one number takes 1 + 4 + 8
// = 13 bytes. The constructor works out each field's size and the largest block a row can need.
RowStore::RowStore(const std::vector<FieldDef>& fields)
    : bitmapBytes_((fields.size() + 7) / 8),
      maxRowSize_(bitmapBytes_),
      pending_(fields.size()),
      pendingRow_(RoundedToBytes(fields.size())),
      noValues_(RoundedToBytes(fields.size())),
      reads_(fixedSizes_, fields.size()),
      currentRow_(fixedSizes_, fields.size()),
      chunkSize_(kFirstChunk) {
  kinds_.reserve(fields.size());
  limits_.reserve(fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const FieldDef& f = fields[i];
    kinds_.push_back(f.kind);
    // A negative size counts as 0, and the upper cap keeps a string's length within its single
    // length byte.
    const std::size_t limit =
        std::min(static_cast<std::size_t>(std::max(f.size, 0)), row_format::kMaxStringSize);
    limits_.push_back(limit);
    switch (f.kind) {
      case FieldKind::String:
        fixedSizes_.push_back(0);
        maxRowSize_ += 1 + limit;
        break;
      case FieldKind::Float:
        fixedSizes_.push_back(sizeof(double));
        break;
      case FieldKind::AutoInc:
        autoIncFields_.push_back(i);
        fixedSizes_.push_back(sizeof(std::int32_t));
        break;
      case FieldKind::Date:
        fixedSizes_.push_back(sizeof(std::int32_t));
        break;
    }
    // Adds 0 for a string, whose room was counted in its case above.
    maxRowSize_ += fixedSizes_.back();
  }
}

RowStore::~RowStore() = default;

RowStore::Chunk RowStore::FreshChunk(std::size_t size) {
  return Chunk{
      std::unique_ptr<char[], FreeChunk>(static_cast<char*>(platform::AllocateLarge(size))), size};
}

std::size_t RowStore::BytesFilled() const {
  std::size_t bytes = 0;
  for (const Chunk& c : chunks_) bytes += c.size;
  // Tails left unused at the end of earlier chunks count as filled; only the current chunk's rest
  // is taken off.
  return bytes - left_;
}

// Empties the table but keeps its chunks for the next fill. Pointers to old blocks must not be
// used afterwards, since new rows will overwrite them. The AutoInc counter is left as it is, so
// numbering continues.
void RowStore::Clear() {
  ahead_.reset();  // what the fill did not take goes back to the system
  rows_.clear();
  spare_ = std::move(chunks_);  // the spares this fill did not take go back to the system
  chunks_.clear();
  nextSpare_ = 0;
  next_ = nullptr;
  left_ = 0;
  chunkSize_ = kFirstChunk;
  // A new row may land at the address of an old one, and a decoder that remembered it would give
  // the old positions.
  reads_.Forget();
  currentRow_.Forget();
  ClearPending();
}

void RowStore::ClearPending() {
  // The bytes and sizes stay behind; they mean something only while null is false.
  for (Pending& p : pending_) p.null = true;
  modified_ = false;
}

// Copies a stored row into the pending values for editing. They keep the block's format, a string
// with its length byte in front, so StoreBlock can write them back as they are.
void RowStore::LoadPending(std::size_t position) {
  modified_ = false;
  if (kinds_.empty()) return;
  const char* const* values = currentRow_.Decode(rows_[position], kinds_.size() - 1);
  for (std::size_t i = 0; i < kinds_.size(); ++i) {
    Pending& v = pending_[i];
    v.null = values[i] == nullptr;
    if (v.null) continue;
    v.size = static_cast<std::uint16_t>(
        fixedSizes_[i] != 0 ? fixedSizes_[i] : 1 + static_cast<unsigned char>(*values[i]));
    std::memcpy(v.bytes, values[i], v.size);
  }
  modified_ = false;
}

void RowStore::StorePending(std::size_t position) {
  // An edited row gets a new block and the list is pointed at it. The old block is not changed or
  // reused before Clear.
  rows_[position] = StoreBlock();
}

void RowStore::NumberPending() {
  // Each call draws new numbers, so it belongs once to each new row.
  for (const std::size_t i : autoIncFields_) SetFixed(i, nextAutoInc_++);
}

void RowStore::SetString(std::size_t field, std::string_view text) {
  Pending& p = pending_[field];
  const std::size_t length =
      CopyBeforeZero(p.bytes + 1, text.data(), std::min(text.size(), limits_[field]));
  p.bytes[0] = static_cast<char>(static_cast<unsigned char>(length));
  p.size = static_cast<std::uint16_t>(1 + length);
  p.null = false;
  modified_ = true;
}

// The pending values as a new block, written in one pass into room for the largest row; the room
// it does not use stays for the next block.
const char* RowStore::StoreBlock() {
  // Values are copied in whole steps of kCopyStep, so the last one can write past its end. The
  // extra step of room keeps that inside the chunk.
  const std::size_t room = maxRowSize_ + kCopyStep;
  if (room > left_) NewChunk(room);
  char* const block = next_;
  char* w = block + bitmapBytes_;
  const Pending* const values = pending_.data();
  const std::size_t n = pending_.size();
  for (std::size_t first = 0; first < n; first += 8) {
    const std::size_t end = std::min(n, first + 8);
    unsigned bits = 0;
    for (std::size_t i = first; i < end; ++i) {
      const Pending& v = values[i];
      if (v.null) continue;
      bits |= 1u << (i - first);
      const std::size_t size = v.size;  // at least 1
      std::memcpy(w, v.bytes, kCopyStep);
      // Short values are done after the single copy above. What is written past a value's end is
      // overwritten by the next value or the next block.
      for (std::size_t k = kCopyStep; k < size; k += kCopyStep) {
        std::memcpy(w + k, v.bytes + k, kCopyStep);
      }
      w += size;
    }
    // Field 10 is bit 2 of byte 1.
    block[first >> 3] = static_cast<char>(bits);
  }
  const auto used = static_cast<std::size_t>(w - block);
  next_ += used;
  left_ -= used;
  modified_ = false;
  return block;
}

namespace {

// A value's field and kind in one word, to tell whether a row gives the fields of the last.
std::uint64_t ShapeOf(const NewValue& v) {
  // The field goes above the low eight bits, which hold the kind. The cast through 32 bits stops a
  // negative field from filling the upper half with its sign.
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(v.field)) << 8 |
         static_cast<std::uint64_t>(v.as);
}

}  // namespace

// Tells whether rows of this shape can be written straight into a block, and leaves the plan in
// plan_ for LastPlan. Rows of the same shape as the last reuse it, whatever the answer was, so the
// caller must take the plan before asking about another shape.
bool RowStore::FitsOnePass(std::span<const NewValue> values) const {
  const std::size_t n = values.size();
  if (n == plan_.shape.size()) {
    const std::uint64_t* shape = plan_.shape.data();
    std::size_t i = 0;
    while (i < n && ShapeOf(values[i]) == shape[i]) ++i;
    if (i == n) return plan_.fits;
  }
  plan_ = MakePlan(values);
  return plan_.fits;
}

// Turns a list of values into steps in field order, the order of a block. If a field is given
// twice, the later value wins, as it would when set one by one. A shape that cannot go in one pass
// returns early, without fits being set.
RowPlan RowStore::MakePlan(std::span<const NewValue> values) const {
  RowPlan plan;
  // Filled before any check, so that a refused shape is recognised next time too.
  for (const NewValue& v : values) plan.shape.push_back(ShapeOf(v));
  std::vector<std::uint32_t> last(kinds_.size(), UINT32_MAX);  // the value each field keeps
  for (std::size_t i = 0; i < values.size(); ++i) {
    const auto f = static_cast<std::size_t>(values[i].field);
    if (values[i].field < 0 || f >= kinds_.size()) return plan;
    const FieldKind kind = kinds_[f];
    const NewValue::As as = values[i].as;
    const bool own = (as == NewValue::As::Text && kind == FieldKind::String) ||
                     (as == NewValue::As::Number && kind == FieldKind::Float) ||
                     (as == NewValue::As::Date && kind == FieldKind::Date);
    // A value of another kind than its field, or one given for an AutoInc field, is left to the
    // path that sets fields one by one.
    if (!own) return plan;
    last[f] = static_cast<std::uint32_t>(i);
  }
  plan.bitmap.assign(bitmapBytes_, 0);
  for (std::size_t f = 0; f < kinds_.size(); ++f) {
    // A field without a value gets no bit and no step. AutoInc gets both; its step has no value
    // index, and WriteValues reads none for it.
    if (last[f] == UINT32_MAX && kinds_[f] != FieldKind::AutoInc) continue;
    plan.bitmap[f >> 3] = static_cast<char>(plan.bitmap[f >> 3] | (1 << (f & 7)));
    plan.steps.push_back(RowPlan::Step{last[f], kinds_[f], static_cast<std::uint32_t>(limits_[f])});
  }
  plan.fits = true;
  return plan;
}

// Writes the values behind the bitmap and returns the end of the last one. Nothing is checked
// here: the values must have the plan's shape. With the flag false, the caller vouches that no
// text holds a byte 0, and the search for one is skipped.
template <bool kTextsMayHoldZero>
char* RowStore::WriteValues(char* w, const RowPlan& plan, std::span<const NewValue> values) {
  for (const RowPlan::Step& step : plan.steps) {
    switch (step.kind) {
      case FieldKind::String: {
        const std::string_view text = values[step.value].text;
        std::size_t length = std::min<std::size_t>(text.size(), step.limit);
        if constexpr (kTextsMayHoldZero) {
          length = CopyBeforeZero(w + 1, text.data(), length);
        } else {
          CopyBytes(w + 1, text.data(), length);
        }
        *w = static_cast<char>(static_cast<unsigned char>(length));
        w += 1 + length;
        break;
      }
      case FieldKind::Float:
        std::memcpy(w, &values[step.value].number, sizeof(double));
        w += sizeof(double);
        break;
      case FieldKind::Date:
        std::memcpy(w, &values[step.value].date.days, sizeof(std::int32_t));
        w += sizeof(std::int32_t);
        break;
      case FieldKind::AutoInc: {
        const std::int32_t number = nextAutoInc_++;
        std::memcpy(w, &number, sizeof number);
        w += sizeof number;
        break;
      }
    }
  }
  return w;
}

// Builds the same block as StoreBlock, directly from the caller's values and without touching the
// pending row. The plan must fit and belong to this store's fields.
void RowStore::InsertRow(std::size_t position, const RowPlan& plan,
                         std::span<const NewValue> values, ZeroBytes zeros) {
  const std::size_t room = maxRowSize_ + kCopyStep;
  if (room > left_) NewChunk(room);
  char* const block = next_;
  for (std::size_t i = 0; i < bitmapBytes_; ++i) block[i] = plan.bitmap[i];
  char* const end = zeros == ZeroBytes::None
                        ? WriteValues<false>(block + bitmapBytes_, plan, values)
                        : WriteValues<true>(block + bitmapBytes_, plan, values);
  const auto used = static_cast<std::size_t>(end - block);
  next_ += used;
  left_ -= used;
  // The row joins the list only once its block is complete.
  rows_.insert(position, block);
}

void RowStore::ReserveRows(std::size_t rows) {
  rows_.reserve(rows);
  // Rows enough to fill the largest chunk at sixteen bytes each take it from now on.
  if (rows >= kLargestChunk / 16) {
    chunkSize_ = kLargestChunk;
    MakeChunksAhead(rows);
  }
}

// Moves on to a chunk with at least n bytes; the rest of the current one is given up. Spares from
// before the last Clear come first, then chunks prepared ahead, then fresh memory. Spares too
// small for n are passed over and not tried again in this fill.
void RowStore::NewChunk(std::size_t n) {
  while (nextSpare_ < spare_.size() && spare_[nextSpare_].size < n) ++nextSpare_;
  Chunk ahead;
  if (nextSpare_ == spare_.size() && ahead_ != nullptr && n <= kLargestChunk) {
    ahead = ahead_->Take();
    // Nothing more is prepared; dropping the source sends this and later calls to fresh memory.
    if (ahead.bytes == nullptr) ahead_.reset();
  }
  if (ahead.bytes != nullptr) {
    chunks_.push_back(std::move(ahead));
  } else if (nextSpare_ < spare_.size()) {
    chunks_.push_back(std::move(spare_[nextSpare_++]));
  } else {
    chunks_.push_back(FreshChunk(std::max(chunkSize_, n)));
  }
  next_ = chunks_.back().bytes.get();
  // The next fresh chunk is to be larger than this one, up to the largest size: after a first
  // chunk of 4096 bytes the size becomes 8192.
  left_ = chunks_.back().size;
  while (chunkSize_ <= left_ && chunkSize_ < kLargestChunk) chunkSize_ *= 2;
}

// A block does not store its own length, so the end is found by stepping over each value present.
std::string_view RowStore::StoredBlock(std::size_t position) const {
  const char* block = rows_[position];
  if (block == nullptr) return {};
  const char* p = block + bitmapBytes_;
  for (std::size_t f = 0; f < kinds_.size(); ++f) {
    if (!row_format::HasValue(block, f)) continue;
    p += fixedSizes_[f] != 0 ? fixedSizes_[f]
                             : 1 + static_cast<std::size_t>(static_cast<unsigned char>(*p));
  }
  return std::string_view(block, static_cast<std::size_t>(p - block));
}

const char* const* RowStore::PendingRow() const {
  // The pointers lead into the pending values themselves, so a later set or load changes what they
  // show.
  for (std::size_t i = 0; i < pending_.size(); ++i) pendingRow_[i] = PendingBytes(i);
  return pendingRow_.data();
}

// A position past the end, or a row without a block, reads as a row of nulls. Otherwise the result
// belongs to the decoder shared with LoadPending and lasts until another row is decoded.
const char* const* RowStore::StoredRow(std::size_t position) const {
  const char* block = position < rows_.size() ? rows_[position] : nullptr;
  if (block == nullptr || kinds_.empty()) return noValues_.data();
  return currentRow_.Decode(block, kinds_.size() - 1);
}

FieldValue RowStore::Read(std::size_t field, const char* bytes) const {
  FieldValue v;
  v.kind = kinds_[field];
  // A null still carries its field's kind.
  if (bytes == nullptr) return v;
  v.null = false;
  switch (v.kind) {
    case FieldKind::String:
      v.str = row_format::String(bytes);
      break;
    case FieldKind::Float:
      v.number = row_format::Float(bytes);
      break;
    case FieldKind::Date:
      v.date.days = row_format::Int32(bytes);
      break;
    case FieldKind::AutoInc:
      v.integer = row_format::Int32(bytes);
      break;
  }
  return v;
}

}  // namespace pregao
