/*
 * Checks Windows-1252 upper-casing in both forms of UpperCase1252, one byte and a whole text,
 * including bytes that must come back unchanged.
 */
#include "common/cp1252.h"

#include <gtest/gtest.h>

namespace pregao {
namespace {

TEST(Cp1252Test, UpperCaseOfOneByte) {
  const struct {
    unsigned char in, out;
  } cases[] = {
      {'a', 'A'},   {'z', 'Z'},   {'A', 'A'},   {'`', '`'},   {'{', '{'},   {'1', '1'},
      {0xE0, 0xC0}, {0xE3, 0xC3}, {0xE7, 0xC7}, {0xF6, 0xD6}, {0xF8, 0xD8}, {0xFE, 0xDE},
      {0xF7, 0xF7}, {0xDF, 0xDF}, {0xB5, 0xB5}, {0xC3, 0xC3}, {0xFF, 0x9F}, {0x9A, 0x8A},
      {0x9C, 0x8C}, {0x9E, 0x8E}, {0x8A, 0x8A}, {0x9F, 0x9F}, {0x00, 0x00}, {0x80, 0x80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.in));
    EXPECT_EQ(static_cast<unsigned char>(UpperCase1252(static_cast<char>(c.in))), c.out);
  }
}

TEST(Cp1252Test, UpperCaseOfAText) {
  EXPECT_EQ(UpperCase1252("n\xE3o cotou"), "N\xC3O COTOU");
  // \x63 and \x61 spell c and a: a hex escape takes in each hex digit that follows, so a plain
  // "ca" after \xFA would join it.
  EXPECT_EQ(UpperCase1252("a\xE7\xFA\x63\x61r \xF7 \xDF\xB5"), "A\xC7\xDA\x43\x41R \xF7 \xDF\xB5");
  EXPECT_EQ(UpperCase1252(""), "");
}

}  // namespace
}  // namespace pregao
