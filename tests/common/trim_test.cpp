/*
 * Checks that TrimTrailingSpaces and TrimSpaces remove the space character only, at the end or at
 * both ends, and that the callback passed to them runs once for each space removed.
 */
#include "common/trim.h"

#include <gtest/gtest.h>

#include <string>

namespace pregao {
namespace {

struct TrimCase {
  std::string text;
  std::string trailing;  // TrimTrailingSpaces
  std::string both;      // TrimSpaces
};

TEST(TrimTest, RemovesOnlyBlanksAtTheEnds) {
  // Tabs stay and shield the spaces behind them. The last case gives its lengths explicitly, since
  // a literal alone would end at the zero byte.
  const TrimCase cases[] = {
      {"", "", ""},
      {"   ", "", ""},
      {"abc", "abc", "abc"},
      {"  a b  ", "  a b", "a b"},
      {"abc\t", "abc\t", "abc\t"},
      {"\t abc \t", "\t abc \t", "\t abc \t"},
      {" \tabc\t ", " \tabc\t", "\tabc\t"},
      {"COTOU ", "COTOU", "COTOU"},
      {" N\xC3O COTOU", " N\xC3O COTOU", "N\xC3O COTOU"},
      {std::string("a\0 ", 3), std::string("a\0", 2), std::string("a\0", 2)},
  };
  for (const TrimCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TrimTrailingSpaces(c.text), c.trailing);
    EXPECT_EQ(TrimSpaces(c.text), c.both);
  }
}

TEST(TrimTest, ProcessesEventsOncePerRemovedBlank) {
  int calls = 0;
  auto count = [&calls] { ++calls; };
  EXPECT_EQ(TrimTrailingSpaces("  a  b   ", count), "  a  b");
  EXPECT_EQ(calls, 3);
  calls = 0;
  // Three trailing and two leading spaces make 5; the two inside are not counted. Four spaces
  // alone give 4, not 8, since none is removed twice.
  EXPECT_EQ(TrimSpaces("  a  b   ", count), "a  b");
  EXPECT_EQ(calls, 5);
  calls = 0;
  EXPECT_EQ(TrimSpaces("    ", count), "");
  EXPECT_EQ(calls, 4);
  calls = 0;
  EXPECT_EQ(TrimSpaces("\tab\t", count), "\tab\t");
  EXPECT_EQ(calls, 0);
}

TEST(TrimTest, LeavesTheCallersTextAlone) {
  const std::string text = "  x  ";
  EXPECT_EQ(TrimSpaces(text), "x");
  EXPECT_EQ(text, "  x  ");
}

}  // namespace
}  // namespace pregao
