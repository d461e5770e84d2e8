// Reading a recovery journal: the header, each record checked by its length and checksum, and the
// records' rows and places checked against the tables before any is put back.
#include "journal/reader.h"

#include <algorithm>
#include <exception>

#include "journal/format.h"

namespace pregao {

namespace {

using journal::Kind;
using journal::PayloadReader;

// The journal's bytes through a buffer of their own.
class Input {
 public:
  explicit Input(const JournalSource& source) : source_(source), buffer_(kBufferSize) {}

  // Appends the next size bytes to out, or as many as there are before the end: their count.
  std::size_t Take(std::size_t size, std::string& out) {
    std::size_t taken = 0;
    while (taken < size && Fill()) {
      const std::size_t n = std::min(size - taken, end_ - next_);
      out.append(buffer_.data() + next_, n);
      next_ += n;
      taken += n;
    }
    return taken;
  }
  bool AtEnd() { return !Fill(); }
  // Reads on to the end: whether every byte left is 0.
  bool RestIsZero() {
    while (Fill()) {
      if (std::any_of(buffer_.begin() + static_cast<std::ptrdiff_t>(next_),
                      buffer_.begin() + static_cast<std::ptrdiff_t>(end_),
                      [](char c) { return c != '\0'; })) {
        return false;
      }
      next_ = end_;
    }
    return true;
  }
  bool Failed() const { return failed_; }

 private:
  static constexpr std::size_t kBufferSize = std::size_t{64} << 10;

  // Whether a byte is waiting in the buffer, reading more when none is.
  bool Fill() {
    if (next_ < end_) return true;
    if (ended_) return false;
    std::ptrdiff_t n;
    do {
      n = source_(buffer_.data(), buffer_.size());
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
      ended_ = true;
      failed_ = n < 0;
      return false;
    }
    next_ = 0;
    end_ = static_cast<std::size_t>(n);
    return true;
  }

  const JournalSource& source_;
  std::vector<char> buffer_;
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  bool ended_ = false;
  bool failed_ = false;
};

std::uint32_t U32At(const std::string& bytes, std::size_t at) {
  PayloadReader in(std::string_view(bytes).substr(at, 4));
  std::uint32_t value = 0;
  in.U32(value);
  return value;
}

// The records checked, and put back when replaying, one after the other.
class Records {
 public:
  Records(const std::vector<Table*>& tables, bool replay)
      : tables_(tables), replay_(replay), counts_(tables.size()), next_(tables.size(), 1) {}

  bool imported = false;
  std::string path;
  std::size_t changes = 0;

  // Whether the record is sound (and was put back).
  bool Take(std::string_view payload) {
    PayloadReader in(payload);
    std::uint8_t kind = 0;
    if (!in.U8(kind)) return false;
    switch (static_cast<Kind>(kind)) {
      case Kind::Rows:
        return !imported && Rows(in);
      case Kind::Imported:
        return !imported && Imported(in);
      case Kind::Stored:
        return imported && Stored(in);
      case Kind::Deleted:
        return imported && Deleted(in);
    }
    return false;
  }

 private:
  bool TableOf(PayloadReader& in, std::size_t& t) {
    std::uint8_t index = 0;
    if (!in.U8(index) || index >= tables_.size()) return false;
    t = index;
    return true;
  }

  // The auto-increment fields of a new row are numbered one after the other from first.
  bool Numbered(std::size_t t, std::int32_t first) const {
    const std::vector<FieldDef>& fields = tables_[t]->Fields();
    std::int64_t expected = first;
    for (std::size_t f = 0; f < fields.size(); ++f) {
      if (fields[f].kind != FieldKind::AutoInc) continue;
      if (row_[f].null || row_[f].integer != expected) return false;
      ++expected;
    }
    return true;
  }
  std::int32_t FirstNumber(std::size_t t) const {
    const std::vector<FieldDef>& fields = tables_[t]->Fields();
    for (std::size_t f = 0; f < fields.size(); ++f) {
      if (fields[f].kind == FieldKind::AutoInc) return row_[f].null ? 0 : row_[f].integer;
    }
    return 0;
  }
  std::int32_t NumberCount(std::size_t t) const {
    const std::vector<FieldDef>& fields = tables_[t]->Fields();
    return static_cast<std::int32_t>(std::count_if(
        fields.begin(), fields.end(), [](const auto& f) { return f.kind == FieldKind::AutoInc; }));
  }
  // The numbers the table holds in the row at position are the row's.
  bool SameNumbers(std::size_t t, std::size_t position) const {
    const Table& table = *tables_[t];
    const std::vector<FieldDef>& fields = table.Fields();
    for (std::size_t f = 0; f < fields.size(); ++f) {
      if (fields[f].kind != FieldKind::AutoInc) continue;
      const int field = static_cast<int>(f);
      if (row_[f].null != table.IsNullAt(position, field)) return false;
      if (!row_[f].null && table.NumberAt(position, field) != row_[f].integer) return false;
    }
    return true;
  }

  bool Rows(PayloadReader& in) {
    std::size_t t = 0;
    std::uint32_t count = 0;
    if (!TableOf(in, t) || !in.U32(count) || count == 0) return false;
    Table& table = *tables_[t];
    const bool numbered = NumberCount(t) > 0;
    for (std::uint32_t i = 0; i < count; ++i) {
      if (!journal::ReadRow(in, table.Fields(), row_)) return false;
      if (numbered && !Numbered(t, FirstNumber(t))) return false;
      if (replay_) {
        // From the last row to the first, each in front of the one before.
        table.Insert();
        journal::SetRow(table, row_, true);
        if (numbered) table.SetNextNumber(FirstNumber(t));
        table.Post();
      }
      ++counts_[t];
    }
    return in.AtEnd();
  }

  bool Imported(PayloadReader& in) {
    std::uint8_t tables = 0;
    if (!in.U8(tables) || tables != tables_.size()) return false;
    for (std::size_t t = 0; t < tables_.size(); ++t) {
      std::uint32_t rows = 0;
      if (!in.U32(rows) || rows != counts_[t] || !in.I32(next_[t]) || next_[t] < 1) return false;
    }
    std::uint32_t size = 0;
    std::string_view text;
    if (!in.U32(size) || !in.Bytes(size, text) || !in.AtEnd()) return false;
    path.assign(text);
    imported = true;
    if (replay_) {
      for (std::size_t t = 0; t < tables_.size(); ++t) tables_[t]->SetNextNumber(next_[t]);
    }
    return true;
  }

  bool Stored(PayloadReader& in) {
    std::size_t t = 0;
    std::uint8_t added = 0;
    std::uint32_t position = 0;
    if (!TableOf(in, t) || !in.U8(added) || added > 1 || !in.U32(position)) return false;
    if (!journal::ReadRow(in, tables_[t]->Fields(), row_) || !in.AtEnd()) return false;
    const std::uint64_t count = counts_[t];
    // A new row stands in front of a row that was there, or alone in an empty table.
    if (added ? !(position < count || (position == 0 && count == 0)) : position >= count) {
      return false;
    }
    const std::int32_t numbers = NumberCount(t);
    if (added && numbers > 0 && !Numbered(t, next_[t])) return false;
    if (replay_) {
      Table& table = *tables_[t];
      if (count > 0) table.MoveTo(position);
      if (added) {
        table.Insert();
      } else {
        table.Edit();
      }
      journal::SetRow(table, row_, added != 0);
      table.Post();
      if (!SameNumbers(t, position)) return false;
    }
    if (added) {
      next_[t] += numbers;
      ++counts_[t];
    }
    ++changes;
    return true;
  }

  bool Deleted(PayloadReader& in) {
    std::size_t t = 0;
    std::uint32_t position = 0;
    if (!TableOf(in, t) || !in.U32(position) || !in.AtEnd() || position >= counts_[t]) {
      return false;
    }
    if (replay_) {
      Table& table = *tables_[t];
      table.MoveTo(position);
      table.Delete();
    }
    --counts_[t];
    ++changes;
    return true;
  }

  const std::vector<Table*>& tables_;
  bool replay_;
  std::vector<std::uint64_t> counts_;
  std::vector<std::int32_t> next_;
  std::vector<FieldValue> row_;
};

JournalReading Read(const JournalSource& source, const std::vector<Table*>& tables, bool replay) {
  JournalReading reading;
  const auto judged = [&](JournalCondition condition) {
    reading.condition = condition;
    return reading;
  };
  Input input(source);
  std::string bytes;
  const std::size_t got = input.Take(journal::kHeaderSize, bytes);
  if (input.Failed()) return judged(JournalCondition::Damaged);
  const std::size_t magic = std::min(got, journal::kMagic.size());
  if (bytes.compare(0, magic, journal::kMagic.substr(0, magic)) != 0) {
    return judged(JournalCondition::NotOurs);
  }
  // Cut inside its header: nothing was written after it.
  if (got < journal::kHeaderSize) return judged(JournalCondition::NothingKept);
  if (journal::Crc32(std::string_view(bytes).substr(0, 16)) != U32At(bytes, 16)) {
    return judged(JournalCondition::Damaged);
  }
  if (U32At(bytes, 8) != journal::kVersion || U32At(bytes, 12) != journal::Fingerprint(tables)) {
    return judged(JournalCondition::OtherVersion);
  }

  if (replay) {
    for (Table* table : tables) {
      table->Close();
      table->CreateEmpty();
    }
  }
  Records records(tables, replay);
  std::uint64_t offset = journal::kHeaderSize;
  reading.keptLength = offset;
  std::string payload;
  // Only the last frame may be cut short (the power lost during its write); any frame that is
  // whole and fails its checks is damage, wherever it lies.
  for (;;) {
    bytes.clear();
    const std::size_t frame = input.Take(journal::kFrameSize, bytes);
    if (input.Failed()) return judged(JournalCondition::Damaged);
    if (frame == 0) break;  // the end
    if (frame < journal::kFrameSize) {
      reading.cut = true;  // cut inside a frame
      break;
    }
    const std::uint32_t size = U32At(bytes, 0);
    const std::uint32_t lengthCheck = U32At(bytes, 4);
    if (journal::Crc32(std::string_view(bytes).substr(0, 4)) != lengthCheck) {
      // A file that the system had made longer than what reached it ends in zeros.
      if (bytes.find_first_not_of('\0') == std::string::npos && input.RestIsZero()) {
        if (input.Failed()) return judged(JournalCondition::Damaged);
        reading.cut = true;
        break;
      }
      return judged(JournalCondition::Damaged);
    }
    if (size == 0 || size > journal::kMaxPayload) return judged(JournalCondition::Damaged);
    payload.clear();
    const std::size_t taken = input.Take(size, payload);
    if (input.Failed()) return judged(JournalCondition::Damaged);
    if (taken < size) {
      reading.cut = true;  // cut inside the record
      break;
    }
    if (journal::Crc32(payload, lengthCheck) != U32At(bytes, 8)) {
      return judged(JournalCondition::Damaged);
    }
    if (!records.Take(payload)) return judged(JournalCondition::Damaged);
    offset += journal::kFrameSize + size;
    reading.keptLength = offset;
  }
  if (!records.imported) return judged(JournalCondition::NothingKept);
  reading.path = records.path;
  reading.changes = records.changes;
  if (replay) {
    for (Table* table : tables) table->First();
  }
  return judged(JournalCondition::Kept);
}

}  // namespace

JournalReading ReadJournal(const JournalSource& source, const std::vector<Table*>& tables,
                           bool replay) {
  try {
    return Read(source, tables, replay);
  } catch (const std::exception&) {
    // A table refused what was put back (only a journal that lies can make it).
    JournalReading reading;
    reading.condition = JournalCondition::Damaged;
    return reading;
  }
}

}  // namespace pregao
