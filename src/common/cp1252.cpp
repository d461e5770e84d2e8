// Windows-1252 upper case.
#include "common/cp1252.h"

namespace pregao {

// Maps single Windows-1252 bytes to capitals or unaccented capitals without any locale. The string
// form runs the byte form over its own copy of the text, so the length stays the same.
char UpperCase1252(char c) {
  const auto b = static_cast<unsigned char>(c);
  if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7)) {
    return static_cast<char>(b - 0x20);
  }
  switch (b) {
    case 0x9A:  // s caron
      return '\x8A';
    case 0x9C:  // oe
      return '\x8C';
    case 0x9E:  // z caron
      return '\x8E';
    case 0xFF:  // y diaeresis
      return '\x9F';
    default:
      return c;
  }
}

std::string UpperCase1252(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperCase1252(c);
  return out;
}

char WithoutAccent(char c) {
  static constexpr std::string_view kAccented =
      "\xC0\xC1\xC2\xC3\xC4\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF\xD2\xD3\xD4\xD5\xD6\xD9\xDA\xDB"
      "\xDC";
  // Runs parallel to kAccented, 23 entries each: \xD5 is found at index 17, where this string
  // holds O.
  static constexpr std::string_view kPlain = "AAAAACEEEEIIIIOOOOOUUUU";
  const auto at = kAccented.find(c);
  return at != std::string_view::npos ? kPlain[at] : c;
}

}  // namespace pregao
