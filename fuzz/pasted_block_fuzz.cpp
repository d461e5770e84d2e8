// The clipboard's reader on any text: the block it reads, written back as a spreadsheet copies
// cells (quoted when they hold a tab, a line break or a leading quote; CR LF or LF after each
// row), reads as the same block.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "proposal/pasted_block.h"

namespace pregao {
namespace {

std::string Written(const std::vector<std::vector<std::string>>& rows, const char* lineEnd) {
  std::string text;
  for (const auto& row : rows) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      const std::string& cell = row[c];
      if (c > 0) text += '\t';
      const bool quoted = cell.find_first_of("\t\r\n") != std::string::npos ||
                          (!cell.empty() && cell.front() == '"') ||
                          (cell.empty() && row.size() == 1);
      if (!quoted) {
        text += cell;
        continue;
      }
      text += '"';
      for (const char ch : cell) {
        if (ch == '"') text += '"';
        text += ch;
      }
      text += '"';
    }
    text += lineEnd;
  }
  return text;
}

}  // namespace
}  // namespace pregao

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pregao;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto rows = ReadPastedBlock(text);
  for (const auto& row : rows) FUZZ_CHECK(!row.empty());
  FUZZ_CHECK(ReadPastedBlock(Written(rows, "\r\n")) == rows);
  FUZZ_CHECK(ReadPastedBlock(Written(rows, "\n")) == rows);
  return 0;
}
