// Telling UTF-8 from Windows-1252: valid UTF-8 in its shortest forms, and whether a character of
// several bytes occurs.
#include "common/utf8.h"

#include <gtest/gtest.h>

#include <string_view>

namespace pregao {
namespace {

TEST(Utf8Test, CheckTellsValidTextAndCharactersOfSeveralBytes) {
  const struct {
    const char* text;
    bool valid, multiByte;
  } cases[] = {
      {"", true, false},
      {"JOAO;1,00", true, false},
      {"JO\xC3\x83O", true, true},        // "JOÃO" in UTF-8
      {"JO\xC3O", false, true},           // "JOÃO" in Windows-1252
      {"\xE2\x89\xA4", true, true},       // a character Windows-1252 lacks
      {"\xF0\x9F\x98\x80", true, true},   // beyond the 16-bit plane
      {"\xC3", false, true},              // cut short
      {"\xC0\xAF", false, true},          // not the shortest form
      {"\xE0\x80\xAF", false, true},      // not the shortest form
      {"\xED\xA0\x80", false, true},      // a surrogate
      {"\xF4\x90\x80\x80", false, true},  // above U+10FFFF
      {"\xA0", false, true},              // a no-break blank in Windows-1252
  };
  for (const auto& c : cases) {
    const Utf8Check check = CheckUtf8(c.text);
    EXPECT_EQ(check.valid, c.valid) << c.text;
    if (check.valid) {
      EXPECT_EQ(check.multiByte, c.multiByte) << c.text;
    }
  }
}

TEST(Utf8Test, ShownIn1252GivesAQuestionMarkForEachCharacterTheCodePageLacks) {
  const struct {
    std::string_view utf8;
    std::string_view shown;
  } cases[] = {
      {"/home/jos\xC3\xA9/pregao.db", "/home/jos\xE9/pregao.db"},   // every character has a byte
      {"C:\\Users\\\xE7\x8E\x8B\\Pregao", "C:\\Users\\?\\Pregao"},  // one of three bytes
      {"\xF0\x9F\x93\x84 a \xE2\x89\xA5 b", "? a ? b"},             // four bytes, then three
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ShownIn1252(c.utf8), c.shown) << c.utf8;
}

}  // namespace
}  // namespace pregao
