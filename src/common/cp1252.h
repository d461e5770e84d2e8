#pragma once

// Windows-1252 upper case, byte by byte.
#include <string>
#include <string_view>

namespace pregao {

// Upper case in the Windows-1252 code page: a-z, the accented small letters (0xE0-0xFE but the
// division sign 0xF7) and the small letters s, oe and z with caron and y with diaeresis.
// Every other byte stays as it is (the sharp s and the micro sign have no capital here).
char UpperCase1252(char c);
std::string UpperCase1252(std::string_view text);
// A capital letter without its accent (\xC3 gives A, \xC7 C); any other byte as it is.
char WithoutAccent(char c);

}  // namespace pregao
