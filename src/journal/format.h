#pragma once

// The recovery journal's bytes: the header, records framed by their length and checksum, and the
// values of a table's row as a record carries them. Plain code, the same on every system: numbers
// are little-endian whatever the machine.
//
// A journal is a header, then records. The import writes its rows once: "rows" records, the rows
// of each table from the last to the first (each is put back in front of the one before it, as
// the import placed them), then one "imported" record that makes them count. Each change the
// tables keep after it is one "stored" or "deleted" record.
//
//   header    "PREGAOJ\n", version (u32), the tables' fingerprint (u32), CRC-32 of those 16 bytes
//   record    payload length (u32), CRC-32 of the length (u32), CRC-32 of the length and the
//             payload (u32), payload: a damaged length is told from a record cut short, and the
//             checksum covers the whole frame
//   payload   'R' table (u8), count (u32), count rows
//             'I' tables (u8), per table its rows (u32) and next number (i32), path (u32 + bytes)
//             'S' table (u8), added (u8: 0 or 1), position (u32), row
//             'D' table (u8), position (u32)
//   row       a stored row's block of bytes, laid out as tables/row_values.h says (row_format),
//             its numbers little-endian
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tables/table.h"

namespace pregao::journal {

inline constexpr std::string_view kMagic{"PREGAOJ\n", 8};
inline constexpr std::uint32_t kVersion = 2;
inline constexpr std::size_t kHeaderSize = 20;
inline constexpr std::size_t kFrameSize = 12;
// No record is longer: the import's rows go in records of about kRowsRecord bytes.
inline constexpr std::size_t kMaxPayload = std::size_t{1} << 20;
inline constexpr std::size_t kRowsRecord = std::size_t{256} << 10;

enum class Kind : char { Rows = 'R', Imported = 'I', Stored = 'S', Deleted = 'D' };

// CRC-32 (the polynomial of zip and PNG) of the bytes, going on from crc: eight bytes a step
// through eight tables (the import's journal checks a hundred megabytes).
std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc = 0);
// The same, a byte at a time through one table: the plain reference path.
std::uint32_t Crc32Bytewise(std::string_view bytes, std::uint32_t crc = 0);

// What the tables' definitions say, in four bytes: a journal of other tables is of another version.
std::uint32_t Fingerprint(const std::vector<Table*>& tables);

std::string Header(std::uint32_t fingerprint);

void PutU8(std::string& out, std::uint8_t value);
void PutU32(std::string& out, std::uint32_t value);

// A record is built in one string: StartRecord leaves room for the frame, SealRecord fills it in.
void StartRecord(std::string& record, Kind kind);
void SealRecord(std::string& record);

// Appends the values of the table's row at position: a stored row's bytes as they stand, which
// are laid out as a record's row is (on a little-endian machine).
void PutRow(std::string& out, const Table& table, std::size_t position);
// The same, value by value: the plain reference path.
void PutRowByFields(std::string& out, const Table& table, std::size_t position);

// Reads a payload from its start; each read fails, and every later one, past its end.
class PayloadReader {
 public:
  explicit PayloadReader(std::string_view payload) : rest_(payload) {}
  bool U8(std::uint8_t& value);
  bool U32(std::uint32_t& value);
  bool I32(std::int32_t& value);
  bool Bytes(std::size_t size, std::string_view& bytes);
  bool AtEnd() const { return ok_ && rest_.empty(); }

 private:
  std::string_view rest_;
  bool ok_ = true;
};

// Reads a row of a table with these fields, a value of its field's kind per field (its strings
// point into the record): false when its bytes are not a row that the table can hold (a string
// longer than its field or with a byte 0, a float that is not finite, a date out of the calendar's
// years 1 to 9999, an auto-increment below 1, a bit for no field).
bool ReadRow(PayloadReader& in, const std::vector<FieldDef>& fields, std::vector<FieldValue>& row);

// Writes the row's values into the table's pending row; auto-increment fields are the table's.
void SetRow(Table& table, const std::vector<FieldValue>& row, bool newRow);

}  // namespace pregao::journal
