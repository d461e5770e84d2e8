// Edit masks: parsing one, and fitting a text to it.
#include "toolkit/edit_mask.h"

namespace pregao {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

EditMask EditMask::Parse(std::string_view mask) {
  EditMask m;
  const std::size_t first = mask.find(';');
  m.pattern_ = std::string(mask.substr(0, first));
  if (first == std::string_view::npos) return m;
  std::string_view rest = mask.substr(first + 1);
  const std::size_t second = rest.find(';');
  const std::string_view flag = rest.substr(0, second);
  // Only a flag of exactly "0" drops the literals: "99-99;0;_" splits into "99-99", "0" and "_",
  // while a missing or empty flag keeps them.
  m.saveLiterals_ = flag != "0";
  if (second != std::string_view::npos && second + 1 < rest.size()) m.blank_ = rest[second + 1];
  return m;
}

bool EditMask::IsDigitPosition(std::size_t i) const {
  return i < pattern_.size() && pattern_[i] == '9';
}

std::string EditMask::BlankText() const {
  std::string out(pattern_);
  for (char& c : out) {
    if (c == '9') c = ' ';
  }
  return out;
}

std::string EditMask::ConformText(std::string_view text) const {
  std::string out(pattern_);
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] != '9') continue;
    // Text and mask are matched by index, so the text must carry its literals: under "99.999",
    // "12.345" stays whole but "12345" becomes "12.45 ", its 3 lost to the point.
    const char c = i < text.size() ? text[i] : ' ';
    out[i] = IsDigit(c) ? c : ' ';
  }
  return out;
}

std::string EditMask::ShownText(std::string_view fieldText) const {
  std::string out;
  if (saveLiterals_) {
    out = ConformText(fieldText);
  } else {
    // The field holds the digit positions only, one after the other.
    out = pattern_;
    std::size_t k = 0;
    for (char& c : out) {
      if (c != '9') continue;
      const char t = k < fieldText.size() ? fieldText[k] : ' ';
      // A stored blank uses up its place too, so later digits don't slide left: "1 23" under
      // "99-99" shows as "1_-23".
      ++k;
      c = IsDigit(t) ? t : ' ';
    }
  }
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Testing the pattern as well spares a space that is itself a literal.
    if (pattern_[i] == '9' && out[i] == ' ') out[i] = blank_;
  }
  return out;
}

}  // namespace pregao
