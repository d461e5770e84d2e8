// Reading a block of cells from the clipboard's text.
#include "proposal/pasted_block.h"

#include <cstddef>

namespace pregao {

namespace {

bool EndsCell(char c) {
  return c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::vector<std::vector<std::string>> ReadPastedBlock(std::string_view text) {
  std::vector<std::vector<std::string>> rows;
  const std::size_t n = text.size();
  std::size_t i = 0;
  // Once a quote was found open up to the end of the text, no later one is taken as quoting
  // either: the rest is read without quotes (a bound on the work of a text full of quotes).
  bool quotes = true;
  // Where the current row began, and how many rows there are up to the last one with text.
  std::size_t rowStart = 0;
  std::size_t kept = 0;
  std::vector<std::string> row;
  std::string cell;
  while (i < n || !row.empty()) {
    cell.clear();
    if (quotes && i < n && text[i] == '"') {
      // Quoted: up to a quote that is not doubled, which must end the cell.
      std::size_t j = i + 1;
      for (; j < n; ++j) {
        if (text[j] != '"') {
          cell += text[j];
        } else if (j + 1 < n && text[j + 1] == '"') {
          cell += '"';
          ++j;
        } else {
          break;
        }
      }
      if (j == n) quotes = false;
      if (j < n && (j + 1 == n || EndsCell(text[j + 1]))) {
        i = j + 1;
      } else {
        cell.clear();  // not a quoted cell: its text as it stands
        while (i < n && !EndsCell(text[i])) cell += text[i++];
      }
    } else {
      while (i < n && !EndsCell(text[i])) cell += text[i++];
    }
    row.push_back(cell);
    if (i < n && text[i] == '\t') {
      ++i;
      continue;  // another cell, maybe empty, follows
    }
    // The row's end: a line end, or the end of the text.
    const bool blank = i == rowStart;
    if (i < n) i += (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
    rows.push_back(std::move(row));
    row.clear();
    if (!blank) kept = rows.size();
    rowStart = i;
  }
  rows.resize(kept);
  return rows;
}

}  // namespace pregao
