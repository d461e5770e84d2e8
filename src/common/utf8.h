#pragma once

// Windows-1252 to and from UTF-8: the texts at the Qt layer's boundary, file names on their way to
// the system (which takes them in UTF-8) and back, and the price files written in UTF-8.
#include <optional>
#include <string>
#include <string_view>

namespace pregao {

// Windows-1252 bytes as UTF-8 (the five bytes the code page leaves undefined pass as the C1
// control characters of the same number, so no byte is lost).
std::string Cp1252ToUtf8(std::string_view text);
// One Unicode character as its Windows-1252 byte; nullopt when the code page has none.
std::optional<char> UnicodeTo1252(char32_t ch);
// UTF-8 as Windows-1252; nullopt when a character has no Windows-1252 byte or the text is not
// valid UTF-8.
std::optional<std::string> Utf8ToCp1252(std::string_view text);
// UTF-8 as the program shows a text it did not make (a path, a message of the system): in
// Windows-1252, each character the code page has no byte for as "?".
std::string Utf8ShownIn1252(std::string_view text);

// Whether text is valid UTF-8 (each character in its shortest form, no surrogate, none above
// U+10FFFF), and whether it holds a character of more than one byte. One pass over the text.
struct Utf8Check {
  bool valid = true;
  bool multiByte = false;
};
Utf8Check CheckUtf8(std::string_view text);

}  // namespace pregao
