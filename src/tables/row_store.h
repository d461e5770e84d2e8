#pragma once

// The rows of a working table: the memory their blocks live in, the list of rows in table order,
// the pending row (the values of the row being edited or inserted) and the reading of a block's
// values. The table decides which row is current and when the pending row is stored; the store
// only keeps and finds bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "tables/row_values.h"
#include "tables/table.h"

namespace pregao {

// The rows' blocks in table order, in an array with room at both ends: a row placed in front of
// the first or behind the last costs O(1) (amortized), one placed or removed elsewhere moves the
// slots of the shorter side, and a row is read by position at once.
class RowList {
 public:
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const char*& operator[](std::size_t i) { return slots_[head_ + i]; }
  const char* operator[](std::size_t i) const { return slots_[head_ + i]; }
  void insert(std::size_t position, const char* block);
  void erase(std::size_t position);
  void clear();  // keeps the room for the rows to come, most of it in front
  // Room for this many slots in all, most of what is free in front.
  void reserve(std::size_t capacity);

 private:
  void Rebuild(bool roomInFront, std::size_t capacity);
  struct FreeSlots {
    void operator()(const char** slots) const noexcept;
  };
  using Slots = std::unique_ptr<const char*[], FreeSlots>;
  Slots slots_;
  std::size_t capacity_ = 0;
  std::size_t head_ = 0;  // the slot of the first row
  std::size_t size_ = 0;
};

// Where each field's value lies in a block, found in field order as far as the field asked for (a
// whole byte of the bitmap at a time where the eight fields are all wanted). The places found are
// kept until another block is asked about: the reads of one row walk its block once. Blocks do
// not change once stored.
class RowDecoder {
 public:
  // fixedSizes (filled in later, one per field): the bytes of a field's value; 0 for a string (a
  // length byte and its bytes).
  RowDecoder(const std::vector<std::uint8_t>& fixedSizes, std::size_t fields);
  // The values of the block's fields, valid at least up to field: nullptr where a field holds none.
  const char* const* Decode(const char* block, std::size_t field);
  // Forgets the block last decoded (its memory is given back, a new block may come to lie there).
  void Forget() { block_ = nullptr; }

 private:
  const std::vector<std::uint8_t>& fixedSizes_;
  std::size_t bitmapBytes_ = 0;
  std::vector<const char*> values_;  // room for whole bytes of the bitmap
  const char* block_ = nullptr;
  std::size_t decoded_ = 0;  // the fields of block_ whose places are known
  const char* next_ = nullptr;
};

// The block of a new row made of values that give the same fields as the same kinds: the bitmap
// is the same for every such row, and each field that holds a value is written from its step.
struct RowPlan {
  struct Step {
    std::uint32_t value;  // the index among the values; unused for auto-increment
    FieldKind kind;
    std::uint32_t limit;  // strings: the most bytes stored
  };
  std::vector<std::uint64_t> shape;  // the fields and kinds of the values it was made for
  bool fits = false;                 // every value of its field's own kind
  std::vector<char> bitmap;
  std::vector<Step> steps;  // in field order
};

// Starts the thread that faults in the pages of the chunks made ahead of a big fill: std::thread
// itself, unless a test puts a start that fails (std::system_error) in its place.
using ThreadStart = std::function<std::thread(std::function<void()> run)>;
ThreadStart& ChunksAheadThreadStart();

class RowStore {
 public:
  explicit RowStore(const std::vector<FieldDef>& fields);
  ~RowStore();
  RowStore(const RowStore&) = delete;
  RowStore& operator=(const RowStore&) = delete;

  std::size_t FieldCount() const { return kinds_.size(); }
  FieldKind Kind(std::size_t field) const { return kinds_[field]; }
  const FieldKind* Kinds() const { return kinds_.data(); }

  // --- the rows in table order; a row being inserted has its place but no block yet -----------
  std::size_t Count() const { return rows_.size(); }
  bool Empty() const { return rows_.empty(); }
  void PlaceNewRow(std::size_t position) { rows_.insert(position, nullptr); }
  // Room in the list for this many rows; the arena goes on by its largest chunks at once when
  // they will be filled (every page a small chunk touches costs a fault of its own).
  void ReserveRows(std::size_t rows);
  // The fill ends: the chunks made ahead and not taken go back to the system.
  void EndFill();
  // The bytes of the chunks made ahead and not yet taken.
  std::size_t RoomAhead() const;
  void RemoveRow(std::size_t position) { rows_.erase(position); }
  // Every row goes; the pending row is cleared. The memory of their blocks stays for the rows of
  // the next fill (its pages are the process's already: no new page to be cleared by the system),
  // and what that fill leaves unused goes back when the store is cleared again.
  void Clear();

  // The plan of new rows made of values of these fields and kinds: it fits when each gives a
  // string, float or date field as its own kind (a field given twice keeps its last value).
  RowPlan MakePlan(std::span<const NewValue> values) const;
  // Whether a new row can be made of these values in one pass; the plan is made once for the
  // fields given and kept while the next rows give the same.
  bool FitsOnePass(std::span<const NewValue> values) const;
  // The plan that the last FitsOnePass made or found.
  const RowPlan& LastPlan() const { return plan_; }
  // A new row at position whose block holds these values, written in one pass by a plan made for
  // their fields and kinds; its auto-increment fields get the next numbers.
  void InsertRow(std::size_t position, const RowPlan& plan, std::span<const NewValue> values,
                 ZeroBytes zeros);

  // --- the pending row ------------------------------------------------------------------
  void ClearPending();
  void LoadPending(std::size_t position);
  // The pending values become the block of the row at position (one written in one pass).
  void StorePending(std::size_t position);
  // Gives the auto-increment fields of the pending row the next numbers.
  void NumberPending();
  void RestartNumbering(std::int32_t next = 1) { nextAutoInc_ = next; }
  std::int32_t NextNumber() const { return nextAutoInc_; }
  bool Modified() const { return modified_; }
  // Strings: cut at the field's size, then at a byte 0.
  void SetString(std::size_t field, std::string_view text);
  void SetFloat(std::size_t field, double value) { SetFixed(field, value); }
  void SetInt32(std::size_t field, std::int32_t value) { SetFixed(field, value); }
  void SetNull(std::size_t field) {
    pending_[field].null = true;
    modified_ = true;
  }

  // --- reading: a value's bytes as a block stores them; nullptr when the field holds none ---
  const char* PendingBytes(std::size_t field) const {
    const Pending& p = pending_[field];
    return p.null ? nullptr : p.bytes;
  }
  const char* StoredBytes(std::size_t position, std::size_t field) const {
    const char* block = rows_[position];
    if (block == nullptr || !row_format::HasValue(block, field)) return nullptr;
    return reads_.Decode(block, field)[field];
  }
  // Every field's bytes: of the pending row, or of the row at position (none for a new row or a
  // position past the last). The two are kept apart from the reads above.
  // The whole block of the row at position, as the row format lays it out; empty for a new row.
  std::string_view StoredBlock(std::size_t position) const;
  const char* const* PendingRow() const;
  const char* const* StoredRow(std::size_t position) const;
  FieldValue Read(std::size_t field, const char* bytes) const;

 private:
  // Pending values go into a new block by steps of this many bytes: a pending value has room for
  // its last step, and the block's room for the bytes that a step writes past the value's end.
  static constexpr std::size_t kCopyStep = 16;
  static constexpr std::size_t kPendingBytes =
      (1 + row_format::kMaxStringSize + kCopyStep - 1) / kCopyStep * kCopyStep;

  // A value of the pending row as a block stores it; reused from row to row.
  struct Pending {
    bool null = true;
    std::uint16_t size = 0;  // the bytes it takes in a block
    alignas(8) char bytes[kPendingBytes] = {};
  };
  template <class T>
  void SetFixed(std::size_t field, const T& value) {
    Pending& p = pending_[field];
    std::memcpy(p.bytes, &value, sizeof value);
    p.size = sizeof value;
    p.null = false;
    modified_ = true;
  }
  const char* StoreBlock();
  // The values' bytes after the bitmap, by the plan's steps; the end of what they take.
  template <bool kTextsMayHoldZero>
  char* WriteValues(char* w, const RowPlan& plan, std::span<const NewValue> values);

  mutable RowPlan plan_;  // of the last values that Table::InsertRow gave
  void NewChunk(std::size_t n);
  struct FreeChunk {
    void operator()(char* chunk) const noexcept;
  };

  std::vector<FieldKind> kinds_;
  std::vector<std::size_t> limits_;         // string fields: the most bytes stored
  std::vector<std::uint8_t> fixedSizes_;    // the bytes a value takes in a block; 0: a string
  std::vector<std::size_t> autoIncFields_;  // numbered when a new row is posted
  std::size_t bitmapBytes_;
  std::size_t maxRowSize_;  // the block of a row with every field holding its largest value
  RowList rows_;            // nullptr: the row being inserted (its values are pending)
  std::vector<Pending> pending_;
  bool modified_ = false;  // a field of the pending row was written
  std::int32_t nextAutoInc_ = 1;
  mutable std::vector<const char*> pendingRow_;
  std::vector<const char*> noValues_;  // a new row's
  mutable RowDecoder reads_;
  mutable RowDecoder currentRow_;
  // The arena: chunks that double up to a largest size, each only touched as rows fill it; the
  // chunks of the fill before, in the order they were made, taken again first.
  struct Chunk {
    std::unique_ptr<char[], FreeChunk> bytes;
    std::size_t size = 0;
  };
  // A chunk of this many bytes, straight from the system; none of its pages touched yet.
  static Chunk FreshChunk(std::size_t size);
  // Chunks made ready ahead of a big fill: a second thread faults their pages in (the system
  // clears each new page) while the rows fill the chunks before them.
  class ChunksAhead;
  void MakeChunksAhead(std::size_t rows);
  std::size_t BytesFilled() const;

  std::vector<Chunk> chunks_;
  std::unique_ptr<ChunksAhead> ahead_;
  std::vector<Chunk> spare_;
  std::size_t nextSpare_ = 0;
  char* next_ = nullptr;
  std::size_t left_ = 0;
  std::size_t chunkSize_;
};

}  // namespace pregao
