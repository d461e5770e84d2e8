#pragma once

// EditMask, a masked field's pattern, literal flag and blank character.
#include <string>
#include <string_view>

namespace pregao {

// An edit mask such as "999.999.999-99;1;_": a pattern ("9" a digit position that may stay blank,
// any other character a literal fixed in its place), the flag "1" (the text written into the field
// keeps the literals) and the character shown for an untyped position.
class EditMask {
 public:
  EditMask() = default;
  static EditMask Parse(std::string_view mask);  // empty mask: Empty() is true

  bool Empty() const { return pattern_.empty(); }
  const std::string& Pattern() const { return pattern_; }
  bool SaveLiterals() const { return saveLiterals_; }
  char BlankChar() const { return blank_; }
  std::size_t Length() const { return pattern_.size(); }
  bool IsDigitPosition(std::size_t i) const;

  // Blanks (byte 32) at every digit position, literals in place: "   .   .   -  ".
  std::string BlankText() const;
  // The box's text for a field text: the field text fitted to the mask (ConformText), then the
  // blank character in every digit position that holds a blank: "123.___.___-__".
  std::string ShownText(std::string_view fieldText) const;
  // A text fitted to the mask, position by position: a digit stays at a digit position, anything
  // else there becomes a blank; the literals are put in their places; missing positions are
  // blanks; extra characters are dropped. The blank character counts as a blank.
  std::string ConformText(std::string_view text) const;

 private:
  std::string pattern_;
  bool saveLiterals_ = true;
  char blank_ = '_';
};

}  // namespace pregao
