// Trimming blanks, with an event-processing call for every blank removed.
#include "common/trim.h"

#include <cstddef>
#include <utility>

namespace pregao {

namespace {

// Removes surrounding blanks in two ways. TrimTrailingSpaces and TrimSpaces return a string of
// their own and call processEvents for each blank removed; BlankTrimmed and TrimCell return views
// into the caller's text, usable only while that text lives.
constexpr char kBlank = ' ';

void ProcessEventsTimes(std::size_t count, const std::function<void()>& processEvents) {
  if (!processEvents) return;
  for (std::size_t i = 0; i < count; ++i) processEvents();
}

}  // namespace

std::string TrimTrailingSpaces(std::string text, const std::function<void()>& processEvents) {
  std::size_t keep = text.size();
  while (keep > 0 && text[keep - 1] == kBlank) --keep;
  ProcessEventsTimes(text.size() - keep, processEvents);
  text.resize(keep);
  return text;
}

std::string TrimSpaces(std::string text, const std::function<void()>& processEvents) {
  // Trailing blanks go first, so a text of three blanks is already empty when the leading ones are
  // counted and gives three calls, not six.
  text = TrimTrailingSpaces(std::move(text), processEvents);
  std::size_t leading = 0;
  while (leading < text.size() && text[leading] == kBlank) ++leading;
  ProcessEventsTimes(leading, processEvents);
  text.erase(0, leading);
  return text;
}

std::string_view BlankTrimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlank);
  if (first == std::string_view::npos) return {};
  // For "  ab " the first is 2 and the last 3, giving a length of 2.
  return text.substr(first, text.find_last_not_of(kBlank) - first + 1);
}

std::string_view TrimCell(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\xA0'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace pregao
