// A table's state and every value of its rows, byte for byte, in one text: two tables hold the
// same when their images are equal.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "tables/session.h"
#include "tables/table.h"

namespace pregao {

inline std::string TableImage(const Table& t) {
  std::string image = t.Name() + (t.Active() ? " open" : " closed") + ", next number " +
                      std::to_string(t.NextNumber()) + "\n";
  for (std::size_t r = 0; r < t.RowCount(); ++r) {
    for (std::size_t f = 0; f < t.Fields().size(); ++f) {
      const int field = static_cast<int>(f);
      image += f == 0 ? "" : "|";
      if (t.IsNullAt(r, field)) {
        image += "(null)";
        continue;
      }
      switch (t.Fields()[f].kind) {
        case FieldKind::String:
          image += '"' + std::string(t.StringAt(r, field)) + '"';
          break;
        case FieldKind::Float: {
          const double number = t.NumberAt(r, field);
          std::uint64_t bits;
          std::memcpy(&bits, &number, sizeof bits);
          image += "bits " + std::to_string(bits);
          break;
        }
        case FieldKind::Date:
          image += "day " + std::to_string(t.DateAt(r, field).days);
          break;
        case FieldKind::AutoInc:
          image += "#" + t.TextAt(r, field);
          break;
      }
    }
    image += "\n";
  }
  return image;
}

// The session's three tables, in the order a journal keeps them.
inline std::string SessionImage(const Session& s) {
  return TableImage(s.IBpregao) + TableImage(s.IBProposta) + TableImage(s.IBFornecedor);
}

}  // namespace pregao
