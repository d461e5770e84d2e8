/*
 * Gives each text style its size and weight, and breaks a text into lines by filling each line
 * with as many words as fit. Both the flows' layout and their height estimates rest on this one
 * breaker, so a change to it moves page breaks as well.
 */
#include "document/page_model.h"

namespace pregao {

StyleFacts StyleOf(TextStyle style) {
  switch (style) {
    case TextStyle::Body:
      return {9.5, false, false};
    case TextStyle::Bold:
      return {9.5, true, false};
    case TextStyle::Title:
      return {15, true, false};
    case TextStyle::Small:
      return {7.5, false, false};
    case TextStyle::Table:
      return {7.5, false, false};
    case TextStyle::TableBold:
      return {7.5, true, false};
    case TextStyle::Digest:
      return {7, false, true};
    case TextStyle::Letter:
      return {11, false, false};
    case TextStyle::LetterBold:
      return {11, true, false};
  }
  return {9.5, false, false};
}

std::vector<std::string> WrapText(std::string_view text, double width, TextStyle style,
                                  const TextMeasure& measure) {
  std::vector<std::string> lines;
  std::string line;
  double lineWidth = 0;
  const double blank = measure.Width(" ", style);
  const auto flush = [&] {
    lines.push_back(std::move(line));
    line.clear();
    lineWidth = 0;
  };
  std::size_t i = 0;
  while (i < text.size()) {
    // The blanks before the next word stay between words on one line, and go at a break.
    const std::size_t start = text.find_first_not_of(' ', i);
    if (start == std::string_view::npos) break;
    const std::size_t gap = start - i;
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    const double wordWidth = measure.Width(word, style);
    const double gapWidth = static_cast<double>(gap) * blank;
    // The gap counts towards the width only if the word stays on this line. With 4.75 points a
    // character and a width of 25, "ab  cd" needs 28.5, so it gives "ab" and "cd" and both blanks
    // go.
    if (!line.empty() && lineWidth + gapWidth + wordWidth <= width) {
      line.append(gap, ' ');
      line += word;
      lineWidth += gapWidth + wordWidth;
    } else {
      if (!line.empty()) flush();
      if (wordWidth <= width) {
        line = word;
        lineWidth = wordWidth;
      } else {
        // A word wider than the line: as many characters as fit on each line.
        for (const char c : word) {
          const double w = measure.Width(std::string_view(&c, 1), style);
          // An empty line takes its character even when that alone is too wide, so no empty line
          // is pushed. The word's tail stays in line, and the next word may follow it there.
          if (!line.empty() && lineWidth + w > width) flush();
          line += c;
          lineWidth += w;
        }
      }
    }
    i = end;
  }
  if (!line.empty() || lines.empty()) lines.push_back(std::move(line));
  return lines;
}

}  // namespace pregao
