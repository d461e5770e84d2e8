#pragma once

// A stored row's byte format, and RowValues: the values of a table's current row found in one
// walk of its block, for reading many fields of each row (the exports).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "tables/table.h"

namespace pregao {

// A stored row is one block of bytes (a journal's rows too, numbers little-endian): a bitmap, a bit
// per field (set: it holds a value), then the values held, in field order: string = length byte +
// bytes, float = 8 bytes (IEEE 754), date = days (i32), auto-increment = i32.
namespace row_format {

inline constexpr std::size_t kMaxStringSize = 255;  // one length byte per stored string

inline bool HasValue(const char* block, std::size_t field) {
  return (static_cast<unsigned char>(block[field >> 3]) >> (field & 7)) & 1u;
}
inline std::string_view String(const char* value) {
  return std::string_view(value + 1, static_cast<unsigned char>(*value));
}
inline double Float(const char* value) {
  double number;
  std::memcpy(&number, value, sizeof number);
  return number;
}
inline std::int32_t Int32(const char* value) {
  std::int32_t number;
  std::memcpy(&number, value, sizeof number);
  return number;
}

}  // namespace row_format

// The values of a table's current row. String and Number give what the table's AsString and
// AsNumber give. Valid until the table changes or its current row is asked for again.
class RowValues {
 public:
  std::string_view String(int field) const {
    const auto f = static_cast<std::size_t>(field);
    if (f >= count_ || kinds_[f] != FieldKind::String) return table_->AsString(field);
    return values_[f] == nullptr ? std::string_view() : row_format::String(values_[f]);
  }
  double Number(int field) const {
    const auto f = static_cast<std::size_t>(field);
    if (f >= count_ || kinds_[f] != FieldKind::Float) return table_->AsNumber(field);
    return values_[f] == nullptr ? 0 : row_format::Float(values_[f]);
  }

 private:
  friend class Table;
  RowValues(const Table& table, const char* const* values, const FieldKind* kinds,
            std::size_t count)
      : table_(&table), values_(values), kinds_(kinds), count_(count) {}

  const Table* table_;
  // Per field, the value's bytes in the row's block; nullptr when the field holds no value.
  const char* const* values_;
  const FieldKind* kinds_;
  std::size_t count_;
};

}  // namespace pregao
