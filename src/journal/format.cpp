// The recovery journal's bytes: checksums, the header, framing, and rows written and read back.
#include "journal/format.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "regional/regional.h"

namespace pregao::journal {

namespace {

// kCrcTables[0] is the byte-at-a-time table; kCrcTables[k][b] is the CRC of byte b followed by k
// zero bytes, so that eight bytes are taken in one step.
constexpr std::array<std::array<std::uint32_t, 256>, 8> kCrcTables = [] {
  std::array<std::array<std::uint32_t, 256>, 8> tables{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    // One step per bit, lowest bit first. For i = 128 seven plain shifts bring c to 1 and the
    // eighth gives 0xEDB88320, so tables[0][128] is the polynomial itself.
    for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    tables[0][i] = c;
  }
  for (std::size_t k = 1; k < 8; ++k) {
    for (std::size_t i = 0; i < 256; ++i) {
      const std::uint32_t c = tables[k - 1][i];
      // Takes the previous table's CRC one zero byte further, which is why the tables must be
      // filled in rising k.
      tables[k][i] = tables[0][c & 0xFFu] ^ (c >> 8);
    }
  }
  return tables;
}();

// Needs four readable bytes at p. The cast to unsigned char keeps a byte of 0x80 or more from
// spreading its sign over the higher bits. Bytes 01 02 00 00 give 513.
std::uint32_t ReadU32(const char* p) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(p[i]);
  return value;
}

void WriteU32(char* p, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((value >> (8 * i)) & 0xFFu);
}

void PutU64(std::string& out, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFFu);
}

// The days of the years 1 to 9999, the calendar the tables' dates live in.
bool InCalendar(std::int32_t days) {
  // Worked out on the first call only, as every date read back passes through here.
  static const std::int32_t first = MakeDate(1, 1, 1).days;
  static const std::int32_t last = MakeDate(9999, 12, 31).days;
  return days >= first && days <= last;
}

}  // namespace

std::uint32_t Crc32Bytewise(std::string_view bytes, std::uint32_t crc) {
  // The inversions here and at the return cancel between chained calls, so passing the CRC of A as
  // crc with the bytes of B gives the CRC of A followed by B. SealRecord relies on this.
  crc = ~crc;
  for (const char b : bytes) {
    crc = kCrcTables[0][(crc ^ static_cast<unsigned char>(b)) & 0xFFu] ^ (crc >> 8);
  }
  return ~crc;
}

std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc) {
  crc = ~crc;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t n = bytes.size();
  const auto& t = kCrcTables;
  for (; n >= 8; p += 8, n -= 8) {
    // The running CRC enters through the first four bytes, put together by shifts so that the
    // machine's byte order plays no part. p[0] has seven bytes after it in the step and so takes
    // t[7]; p[7], the last, takes t[0].
    const std::uint32_t low = crc ^ (p[0] | (std::uint32_t{p[1]} << 8) |
                                     (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24));
    crc = t[7][low & 0xFFu] ^ t[6][(low >> 8) & 0xFFu] ^ t[5][(low >> 16) & 0xFFu] ^
          t[4][low >> 24] ^ t[3][p[4]] ^ t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
  }
  // The zero to seven bytes left over: 20 bytes make two steps of eight and four rounds here.
  for (; n > 0; ++p, --n) crc = t[0][(crc ^ *p) & 0xFFu] ^ (crc >> 8);
  return ~crc;
}

// The order of tables and fields counts, as records name a table by its index alone. A kind goes
// in as its enum number, so renumbering FieldKind changes the fingerprint too.
std::uint32_t Fingerprint(const std::vector<Table*>& tables) {
  std::string text;
  for (const Table* table : tables) {
    text += table->Name();
    text += '(';
    for (const FieldDef& field : table->Fields()) {
      text += field.name;
      text += ' ';
      text += std::to_string(static_cast<int>(field.kind));
      text += ' ';
      text += std::to_string(field.size);
      text += ';';
    }
    text += ')';
  }
  return Crc32(text);
}

std::string Header(std::uint32_t fingerprint) {
  std::string header(kMagic);
  PutU32(header, kVersion);
  PutU32(header, fingerprint);
  // The checksum is computed before PutU32 appends it, so it covers just the 8 + 4 + 4 bytes
  // already there; with it the header reaches kHeaderSize, 20.
  PutU32(header, Crc32(header));
  return header;
}

void PutU8(std::string& out, std::uint8_t value) {
  out += static_cast<char>(value);
}

void PutU32(std::string& out, std::uint32_t value) {
  char bytes[4];
  WriteU32(bytes, value);
  out.append(bytes, 4);
}

void StartRecord(std::string& record, Kind kind) {
  // Drops what the string held, so one string can serve record after record. The kind lands at
  // offset kFrameSize, as the payload's first byte.
  record.assign(kFrameSize, '\0');
  record += static_cast<char>(kind);
}

// The string must have been begun by StartRecord. The frame is overwritten in place, so the
// payload view stays valid; the length goes in first because both checksums depend on it. A
// "deleted" record has a payload of 1 + 1 + 4 bytes, so its length says 6 and the whole takes 18.
void SealRecord(std::string& record) {
  const std::string_view payload = std::string_view(record).substr(kFrameSize);
  WriteU32(record.data(), static_cast<std::uint32_t>(payload.size()));
  const std::uint32_t lengthCheck = Crc32(std::string_view(record).substr(0, 4));
  WriteU32(record.data() + 4, lengthCheck);
  WriteU32(record.data() + 8, Crc32(payload, lengthCheck));
}

void PutRow(std::string& out, const Table& table, std::size_t position) {
  if constexpr (std::endian::native == std::endian::little) {
    const std::string_view stored = table.StoredRowBytes(position);
    // An empty view means there is no block to copy; the row is then built field by field.
    if (!stored.empty()) {
      out += stored;
      return;
    }
  }
  PutRowByFields(out, table, position);
}

void PutRowByFields(std::string& out, const Table& table, std::size_t position) {
  const std::vector<FieldDef>& fields = table.Fields();
  // Kept as an offset, not a pointer: out grows with each value and may move its bytes.
  const std::size_t bitmap = out.size();
  out.append((fields.size() + 7) / 8, '\0');
  for (std::size_t f = 0; f < fields.size(); ++f) {
    const int field = static_cast<int>(f);
    // A null field leaves its bit clear and adds no bytes, which is how ReadRow knows to skip it.
    if (table.IsNullAt(position, field)) continue;
    // Field 10, for example, sets bit 2 of the bitmap's second byte.
    out[bitmap + f / 8] = static_cast<char>(out[bitmap + f / 8] | (1 << (f % 8)));
    switch (fields[f].kind) {
      case FieldKind::String: {
        const std::string_view text = table.StringAt(position, field);
        // The length has one byte, so a text can be at most 255 bytes long here.
        PutU8(out, static_cast<std::uint8_t>(text.size()));
        out += text;
        break;
      }
      case FieldKind::Float: {
        const double number = table.NumberAt(position, field);
        std::uint64_t bits;
        std::memcpy(&bits, &number, sizeof bits);
        PutU64(out, bits);
        break;
      }
      case FieldKind::Date:
        PutU32(out, static_cast<std::uint32_t>(table.DateAt(position, field).days));
        break;
      case FieldKind::AutoInc:
        // Goes through the signed type first, since converting a negative double straight to an
        // unsigned type is undefined.
        PutU32(out, static_cast<std::uint32_t>(
                        static_cast<std::int32_t>(table.NumberAt(position, field))));
        break;
    }
  }
}

// On success the view points into the payload and lives no longer than it. A failure consumes
// nothing but clears ok_, so callers may chain reads and check once.
bool PayloadReader::Bytes(std::size_t size, std::string_view& bytes) {
  if (!ok_ || rest_.size() < size) {
    ok_ = false;
    return false;
  }
  bytes = rest_.substr(0, size);
  rest_.remove_prefix(size);
  return true;
}

bool PayloadReader::U8(std::uint8_t& value) {
  std::string_view b;
  if (!Bytes(1, b)) return false;
  value = static_cast<unsigned char>(b[0]);
  return true;
}

bool PayloadReader::U32(std::uint32_t& value) {
  std::string_view b;
  if (!Bytes(4, b)) return false;
  value = ReadU32(b.data());
  return true;
}

bool PayloadReader::I32(std::int32_t& value) {
  std::uint32_t u = 0;
  if (!U32(u)) return false;
  value = static_cast<std::int32_t>(u);
  return true;
}

bool ReadRow(PayloadReader& in, const std::vector<FieldDef>& fields, std::vector<FieldValue>& row) {
  std::string_view bitmap;
  if (!in.Bytes((fields.size() + 7) / 8, bitmap)) return false;
  // The bits past the last field are clear.
  if (fields.size() % 8 != 0 &&
      (static_cast<unsigned char>(bitmap.back()) >> (fields.size() % 8)) != 0) {
    // With 10 fields the second byte holds bits for fields 8 and 9 only, so shifted right by 2 it
    // must be 0.
    return false;
  }
  row.resize(fields.size());
  for (std::size_t f = 0; f < fields.size(); ++f) {
    FieldValue& v = row[f];
    // The caller may pass the same row again and again; this clears what the last record left.
    // After a false return the row is only partly filled.
    v = FieldValue{};
    v.kind = fields[f].kind;
    if (((static_cast<unsigned char>(bitmap[f / 8]) >> (f % 8)) & 1u) == 0) continue;
    v.null = false;
    switch (fields[f].kind) {
      case FieldKind::String: {
        std::uint8_t size = 0;
        if (!in.U8(size) || !in.Bytes(size, v.str)) return false;
        if (static_cast<int>(size) > fields[f].size) return false;
        if (v.str.find('\0') != std::string_view::npos) return false;
        break;
      }
      case FieldKind::Float: {
        std::string_view b;
        if (!in.Bytes(8, b)) return false;
        // The low half comes first, as PutU64 wrote it. The high half is widened before the shift,
        // because shifting a 32-bit value by 32 is undefined.
        const std::uint64_t bits =
            ReadU32(b.data()) | (static_cast<std::uint64_t>(ReadU32(b.data() + 4)) << 32);
        std::memcpy(&v.number, &bits, sizeof bits);
        if (!std::isfinite(v.number)) return false;
        break;
      }
      case FieldKind::Date:
        if (!in.I32(v.date.days) || !InCalendar(v.date.days)) return false;
        break;
      case FieldKind::AutoInc:
        if (!in.I32(v.integer) || v.integer < 1) return false;
        break;
    }
  }
  return true;
}

// Expects a row with an entry for each of the table's fields, in their order, as ReadRow fills it.
void SetRow(Table& table, const std::vector<FieldValue>& row, bool newRow) {
  const std::vector<FieldDef>& fields = table.Fields();
  for (std::size_t f = 0; f < fields.size(); ++f) {
    const FieldValue& v = row[f];
    const int field = static_cast<int>(f);
    if (fields[f].kind == FieldKind::AutoInc) continue;
    if (v.null) {
      // A new row's fields hold no value already.
      if (!newRow) table.SetNull(field);
      continue;
    }
    switch (fields[f].kind) {
      case FieldKind::String:
        table.SetText(field, v.str);
        break;
      case FieldKind::Float:
        table.SetNumber(field, v.number);
        break;
      case FieldKind::Date:
        table.SetDate(field, v.date);
        break;
      // Not reached, as the loop skips these fields above; it keeps the switch complete over the
      // kinds.
      case FieldKind::AutoInc:
        break;
    }
  }
}

}  // namespace pregao::journal
