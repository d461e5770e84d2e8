// The points to check under a proposal: items one by one, and points shared by many as ranges.
#include "document/points_to_check.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "common/cp1252.h"
#include "regional/decimal.h"

namespace pregao {

namespace {

// The points to check of an item: those of the review, and one of the document's own.

std::string_view PointText(std::size_t kind) {
  if (kind == kUnprintablePoint) {
    return "valor fora do formato de impress\xE3o (impresso como guardado)";
  }
  return ReviewPointText(static_cast<ReviewPoint>(kind));
}

// A count or an item number with the thousands marked: 1999 gives "1.999".
std::string Thousands(std::uint64_t n) {
  return BrazilianNumber(Decimal::Whole(n), 0);
}

// An item's number as a whole number, when its text is one (digits alone, up to 18).
std::optional<std::uint64_t> ItemNumber(std::string_view text) {
  if (text.empty() || text.size() > 18) return std::nullopt;
  std::uint64_t n = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return n;
}

// An item's number as the points write it: with the thousands marked ("1.999"), or as it stands
// when it is written with leading zeros ("0012").
std::string ShownItem(std::string_view text, std::uint64_t n) {
  if (text.size() > 1 && text.front() == '0') return std::string(text);
  return Thousands(n);
}

// The items as runs of consecutive numbers, in the order given: "1–5, 8, 10, 11, 20–30" (the dash
// an en dash); an item whose number is no whole number stands alone, as it is.
std::string ItemRanges(const std::vector<std::string>& items) {
  std::string out;
  std::size_t i = 0;
  while (i < items.size()) {
    if (!out.empty()) out += ", ";
    const std::optional<std::uint64_t> first = ItemNumber(items[i]);
    if (!first) {
      out += items[i++];
      continue;
    }
    std::size_t j = i + 1;
    std::uint64_t last = *first;
    for (; j < items.size(); ++j) {
      const std::optional<std::uint64_t> n = ItemNumber(items[j]);
      if (!n || *n != last + 1) break;
      last = *n;
    }
    out += ShownItem(items[i], *first);
    if (j - i == 2) {
      out += ", " + ShownItem(items[j - 1], last);
    } else if (j - i > 2) {
      out += "\x96" + ShownItem(items[j - 1], last);
    }
    i = j;
  }
  return out;
}

}  // namespace

std::vector<std::string> PointsToCheck::Lines() const {
  std::vector<std::string> lines;
  for (const ItemPoints& item : items_) {
    std::string text;
    for (const std::size_t kind : item.kinds) {
      if (Grouped(kind)) continue;
      text += text.empty() ? "Item " + item.item + ": " : std::string("; ");
      text += PointText(kind);
    }
    if (!text.empty()) lines.push_back(text + '.');
  }
  for (std::size_t kind = 0; kind < kPointKinds; ++kind) {
    if (!Grouped(kind)) continue;
    std::string text(PointText(kind));
    text[0] = UpperCase1252(text[0]);
    text += ": itens " + ItemRanges(byKind_[kind]) + " (" + Thousands(byKind_[kind].size()) +
            " itens).";
    lines.push_back(std::move(text));
  }
  return lines;
}

}  // namespace pregao
