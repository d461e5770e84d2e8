/*
 * Masks written as pattern;flag;blank character are parsed, and what the resulting EditMask
 * reports or builds is compared with fixed texts. One mask yields two forms of a text: the
 * conformed one holds a space in each unfilled digit place, the shown one the mask's blank
 * character.
 */
#include "toolkit/edit_mask.h"

#include <gtest/gtest.h>

namespace pregao {
namespace {

TEST(EditMaskTest, ParsesPatternFlagAndBlankCharacter) {
  struct Case {
    const char* mask;
    const char* pattern;
    bool saveLiterals;
    char blank;
  } cases[] = {
      {"999.999.999-99;1;_", "999.999.999-99", true, '_'},
      {"99.999.999/9999-99;1;_", "99.999.999/9999-99", true, '_'},
      {"99.999-999;0;*", "99.999-999", false, '*'},
      {"99-99", "99-99", true, '_'},
  };
  // The row "99-99" gives neither flag nor blank character and expects the same as ";1;_", which
  // pins the defaults.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    EditMask m = EditMask::Parse(c.mask);
    EXPECT_FALSE(m.Empty());
    EXPECT_EQ(m.Pattern(), c.pattern);
    EXPECT_EQ(m.SaveLiterals(), c.saveLiterals);
    EXPECT_EQ(m.BlankChar(), c.blank);
  }
  EXPECT_TRUE(EditMask::Parse("").Empty());
  EditMask cpf = EditMask::Parse("999.999.999-99;1;_");
  EXPECT_EQ(cpf.Length(), 14u);
  // The 14 places run from 0 to 13: place 3 is a literal point, and 14, one past the end, must
  // answer false.
  EXPECT_TRUE(cpf.IsDigitPosition(0));
  EXPECT_FALSE(cpf.IsDigitPosition(3));
  EXPECT_FALSE(cpf.IsDigitPosition(14));
}

TEST(EditMaskTest, BlankTextHoldsBlanksAndLiterals) {
  EXPECT_EQ(EditMask::Parse("999.999.999-99;1;_").BlankText(), "   .   .   -  ");
  EXPECT_EQ(EditMask::Parse("99.999.999/9999-99;1;_").BlankText(), "  .   .   /    -  ");
  EXPECT_EQ(EditMask::Parse("99.999-999;1;_").BlankText(), "  .   -   ");
}

TEST(EditMaskTest, ConformsTextPositionByPosition) {
  const EditMask cpf = EditMask::Parse("999.999.999-99;1;_");
  struct Case {
    const char* text;
    const char* conformed;
    const char* shown;
  } cases[] = {
      {"", "   .   .   -  ", "___.___.___-__"},
      {"123", "123.   .   -  ", "123.___.___-__"},
      {"123.456.789-09", "123.456.789-09", "123.456.789-09"},
      {"123.456.789-0912", "123.456.789-09", "123.456.789-09"},  // extra characters dropped
      {"12a.4_6.x89-0 ", "12 .4 6. 89-0 ", "12_.4_6._89-0_"},    // non-digits become blanks
      {"12345678909", "123.567.909-  ", "123.567.909-__"},       // literal places overwritten
      {"___.___.___-__", "   .   .   -  ", "___.___.___-__"},    // the blank character is a blank
  };
  // Nothing shifts to make room for literals: in "12345678909" the 4 and the 8 fall on the points
  // at places 3 and 7 and are lost.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(cpf.ConformText(c.text), c.conformed);
    EXPECT_EQ(cpf.ShownText(c.text), c.shown);
  }
}

}  // namespace
}  // namespace pregao
