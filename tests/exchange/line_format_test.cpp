/*
 * Checks how one line of an exchange file is cut into fields and converted, and how a table row is
 * put back into a line. Cutting is tested by itself first, with the one-scan CutLine held against
 * a field-by-field reference, then through the parsers of pregao, proposal and return proposal
 * lines. The writing tests post rows and compare the formatted line byte for byte, separators
 * inside values included. The last tests cover the names of return files, both making them and
 * recognising them.
 */
#include "exchange/line_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/file_names.h"
#include "regional/regional.h"
#include "support/error_text.h"
#include "support/exchange_helpers.h"
#include "support/kept_regional.h"
#include "tables/definitions.h"
#include "tables/table.h"

namespace pregao {
namespace {

class LineFormatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Some lines below carry dates with a two-digit year; a fixed today keeps their reading the
    // same whatever the day of the run.
    SetTodayProvider([] { return MakeDate(2024, 6, 15); });
  }
  void TearDown() override { SetTodayProvider(nullptr); }
  ProgramRegional regional_{'.'};
};

using Fields = std::vector<std::string_view>;

// The plain way of cutting, against which CutLine is checked. Each TakeField moves the line past
// the field it took, or leaves it alone when there is no separator; TakeLastField then gives what
// remains, up to lastCut bytes. With "a|b|SAO PAULO DO POTENGI" the third call finds no separator
// and gives an empty field, and the last one still sees the whole name. The results are views, so
// the text must outlive them.
Fields Cut(std::string_view line, int fields, std::size_t lastCut) {
  Fields out;
  for (int i = 1; i < fields; ++i) out.push_back(TakeField(line));
  out.push_back(TakeLastField(line, lastCut));
  return out;
}

TEST_F(LineFormatTest, CuttingALineIntoFields) {
  // The cut of 18 is the one ParsePregaoLine applies to its last field, and a CNPJ with its
  // punctuation has just that length. Fourteen bare digits leave room for four more bytes: "|x|y"
  // stays whole, while "|xyz1" loses its last character.
  const struct {
    std::string_view line;
    int fields;
    std::size_t cut;
    Fields expected;
  } cases[] = {
      {"a|b|c|d", 4, 18, {"a", "b", "c", "d"}},
      {"|||", 4, 18, {"", "", "", ""}},
      {"", 4, 18, {"", "", "", ""}},
      // Too few separators: every field from the missing one on is empty, but the last, which
      // reads the start of what remains.
      {"no separator at all", 4, 5, {"", "", "", "no se"}},
      {"a|b|SAO PAULO DO POTENGI", 4, 18, {"a", "b", "", "SAO PAULO DO POTEN"}},
      // Extra fields end up in the last one when they fall within its cut.
      {"a|b|c|12345678000199|x|y", 4, 18, {"a", "b", "c", "12345678000199|x|y"}},
      {"a|b|c|12345678000199|xyz1", 4, 18, {"a", "b", "c", "12345678000199|xyz"}},
      {"a|b|c|d|", 4, 18, {"a", "b", "c", "d|"}},
      {"a|b||d", 4, 1, {"a", "b", "", "d"}},
      {" a | b ", 2, 100, {" a ", " b "}},
      {"0123456789abcdef|0123456789abcdefghijklmn|p|q|r|s|0123456789abcdefghijkl",
       7,
       20,
       {"0123456789abcdef", "0123456789abcdefghijklmn", "p", "q", "r", "s",
        "0123456789abcdefghij"}},
      {"0123456789abcde|0123456789abcdef|",
       7,
       3,
       {"0123456789abcde", "0123456789abcdef", "", "", "", "", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Cut(c.line, c.fields, c.cut), c.expected);
    // CutLine is not told the number of fields; it takes it from the size of what it fills, so the
    // vector must have its full size before the call.
    Fields oneScan(static_cast<std::size_t>(c.fields));
    CutLine(c.line, c.cut, oneScan);
    EXPECT_EQ(oneScan, c.expected);
  }
}

TEST_F(LineFormatTest, OneScanCutsAsFieldByField) {
  // Lines of every length up to a few blocks of the scan, with separators in varied places,
  // close together and far apart.
  unsigned seed = 1;
  // Takes each length from 0 to 70, then steps of 7 from 77 to 196, so that lines end at many
  // different places within a block.
  for (std::size_t length = 0; length <= 200; length += length < 70 ? 1 : 7) {
    for (int variant = 0; variant < 20; ++variant) {
      std::string line(length, 'x');
      // Even variants have a separator in about one byte of 6, odd ones in about one of 30.
      const unsigned spread = variant % 2 == 0 ? 6 : 30;
      for (char& c : line) {
        // A small generator with a fixed seed gives the same lines on every run, so a failure can
        // be repeated. The shift drops the low bits, which in this kind of generator repeat in
        // short cycles.
        seed = seed * 1103515245u + 12345u;
        if ((seed >> 16) % spread == 0) c = '|';
      }
      for (int fields : {4, 7}) {
        // A cut of 3 shortens many last fields; one of 100 lets separators left over stay in them,
        // and still limits the longest lines.
        for (std::size_t cut : {std::size_t{3}, std::size_t{100}}) {
          SCOPED_TRACE(line);
          Fields oneScan(static_cast<std::size_t>(fields));
          CutLine(line, cut, oneScan);
          EXPECT_EQ(oneScan, Cut(line, fields, cut));
        }
      }
    }
  }
}

TEST_F(LineFormatTest, ReadsAPregaoLine) {
  const PregaoLine a = ParsePregaoLine("012/2008|01/03/2008|S\xC3O JOS\xC9|46.643.466/0001-06");
  EXPECT_EQ(a.NUM_PREGAO, "012/2008");
  EXPECT_EQ(a.DATA, MakeDate(2008, 3, 1));
  EXPECT_EQ(a.PREFEITURA, "S\xC3O JOS\xC9");
  EXPECT_EQ(a.CNPJ_PREF, "46.643.466/0001-06");

  EXPECT_EQ(ParsePregaoLine("1|1/3/08|X|12345678000199").CNPJ_PREF, "12345678000199");
  EXPECT_EQ(ParsePregaoLine("1|1/3/08|X|12345678000199|").CNPJ_PREF, "12345678000199|");
  // The 14 digits and "|ABC" make 18 characters; "DEF" falls outside the cut.
  EXPECT_EQ(ParsePregaoLine("1|1/3/08|X|12345678000199|ABCDEF").CNPJ_PREF, "12345678000199|ABC");
  EXPECT_EQ(ParsePregaoLine("1|1/3/08|X|12345678000199").DATA, MakeDate(2008, 3, 1));

  // Only two separators: the third field has none to end it and comes out empty, and the last
  // takes the first 18 characters of the same text.
  const PregaoLine b = ParsePregaoLine("1|1/3/2008|PREFEITURA MUNICIPAL DE X");
  EXPECT_EQ(b.PREFEITURA, "");
  EXPECT_EQ(b.CNPJ_PREF, "PREFEITURA MUNICIP");
}

TEST_F(LineFormatTest, ReadsAPropostaLine) {
  // The literal is split after the escape because a hex escape takes in every hex digit that
  // follows, and the F of "FICA" is one.
  const PropostaLine a = ParsePropostaLine(
      "012/2008|1|000123|CANETA ESFEROGR\xC1"
      "FICA|BIC|2,5|CX");
  EXPECT_EQ(a.NUM_PREGAO, "012/2008");
  EXPECT_EQ(a.Nitem, "1");
  EXPECT_EQ(a.CODITEM, "000123");
  EXPECT_EQ(a.DESCRICAO,
            "CANETA ESFEROGR\xC1"
            "FICA");
  EXPECT_EQ(a.MARCA, "BIC");
  EXPECT_EQ(a.QTD, 2.5);
  EXPECT_EQ(a.UNIDADE, "CX");

  // Spaces around the number are accepted, and so is an exponent: "1E2" is 100.
  EXPECT_EQ(ParsePropostaLine("1|1|1|D|M| 3 |UN").QTD, 3.0);
  EXPECT_EQ(ParsePropostaLine("1|1|1|D|M|1E2|UN").QTD, 100.0);
  EXPECT_EQ(ParsePropostaLine("1|1|1|D|M|10,00|UN|").UNIDADE, "UN|");
  // A return proposal line read as a proposal line.
  EXPECT_EQ(ParsePropostaLine("1|1|1|D|M|10|UN|12,5|125|N\xC3O COTOU").UNIDADE,
            "UN|12,5|125|N\xC3O COTOU");
  // The unit is the last field of a proposal line and is cut at 100 bytes, here from 150.
  const std::string longUnit(150, 'U');
  EXPECT_EQ(ParsePropostaLine("1|1|1|D|M|1|" + longUnit).UNIDADE, longUnit.substr(0, 100));
}

TEST_F(LineFormatTest, AFailedConversionNamesItsText) {
  // A line with no separator leaves the date field empty, so the message names '' even when the
  // line holds a date, as in "012/2008 01/03/2008 CIDADE". Spaces standing between two separators
  // do reach the message. The point serves neither as decimal separator nor as grouping: "2.5" and
  // "1.000" both fail.
  const struct {
    std::string_view line;
    bool pregao;
    const char* message;
  } cases[] = {
      {"", true, "'' is not a valid date"},
      {"   ", true, "'' is not a valid date"},
      {"012/2008 01/03/2008 CIDADE", true, "'' is not a valid date"},
      {"1|31/02/2008|X|Y", true, "'31/02/2008' is not a valid date"},
      {"1|2008-03-01|X|Y", true, "'2008-03-01' is not a valid date"},
      {"", false, "'' is not a valid floating point value"},
      {"1|1|1|D|M", false, "'' is not a valid floating point value"},
      {"1|1|1|D|M|2.5|UN", false, "'2.5' is not a valid floating point value"},
      {"1|1|1|D|M|1.000|UN", false, "'1.000' is not a valid floating point value"},
      {"1|1|1|D|M|   |UN", false, "'   ' is not a valid floating point value"},
      // A pregao line read as a proposal line fails at its quantity.
      {"012/2008|01/03/2008|CIDADE|46.643.466/0001-06", false,
       "'' is not a valid floating point value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ErrorText<ConvertError>([&] {
                if (c.pregao) {
                  ParsePregaoLine(c.line);
                } else {
                  ParsePropostaLine(c.line);
                }
              }),
              c.message);
  }
}

TEST_F(LineFormatTest, WritesARowOfEachTable) {
  Table IBpregao("IBpregao", PregaoFields());
  IBpregao.CreateEmpty();
  IBpregao.Insert();
  IBpregao.SetText(IBpregao.FieldIndex(PregaoField::NUM_PREGAO), "012/2008");
  IBpregao.SetDate(IBpregao.FieldIndex(PregaoField::DATA), MakeDate(2008, 3, 1));
  // The space at the end here and the "|" in the next value must come out as stored, since the
  // line is made without trimming or escaping.
  IBpregao.SetText(IBpregao.FieldIndex(PregaoField::PREFEITURA), "S\xC3O JOS\xC9 ");
  IBpregao.SetText(IBpregao.FieldIndex(PregaoField::CNPJ_PREF), "12345678000199|");
  IBpregao.Post();
  EXPECT_EQ(FormatPregaoLine(IBpregao), "012/2008|01/03/2008|S\xC3O JOS\xC9 |12345678000199|");

  Table IBProposta("IBProposta", PropostaFields());
  IBProposta.CreateEmpty();
  IBProposta.Insert();
  // Writes into the current row, so calls have to stand between Insert or Edit and Post.
  auto set = [&](const char* field, std::string_view text) {
    IBProposta.SetText(IBProposta.FieldIndex(field), text);
  };
  set(PropostaField::NUM_PREGAO, "012/2008");
  set(PropostaField::Nitem, "1");
  set(PropostaField::CODITEM, "000123");
  set(PropostaField::DESCRICAO,
      "A\xC7\xDA"
      "CAR");
  set(PropostaField::MARCA, "UNI\xC3O|X");
  set(PropostaField::UNIDADE, "KG");
  set(PropostaField::STATUS, "N\xC3O COTOU");
  IBProposta.SetNumber(IBProposta.FieldIndex(PropostaField::QTD), 1000);
  IBProposta.SetNumber(IBProposta.FieldIndex(PropostaField::PR_UNITA), 12.5);
  // PERC has no place in the line: the 99 is missing from the text expected below.
  IBProposta.SetNumber(IBProposta.FieldIndex(PropostaField::PERC), 99);
  IBProposta.Post();
  // The unset total is 0; a "|" in the brand makes one field too many.
  EXPECT_EQ(FormatPropostaLine(IBProposta),
            "012/2008|1|000123|A\xC7\xDA"
            "CAR|UNI\xC3O|X|1000|KG|12,5|0|N\xC3O COTOU");
  IBProposta.Edit();
  // A third has no exact decimal form and is written with 15 digits; the total below gets no
  // grouping marks.
  IBProposta.SetNumber(IBProposta.FieldIndex(PropostaField::QTD), 1.0 / 3);
  IBProposta.SetNumber(IBProposta.FieldIndex(PropostaField::PR_TOTAL), 1234567.5);
  // An empty status still keeps its separator, so the line ends in "|".
  IBProposta.SetText(IBProposta.FieldIndex(PropostaField::STATUS), "");
  IBProposta.Post();
  EXPECT_EQ(FormatPropostaLine(IBProposta),
            "012/2008|1|000123|A\xC7\xDA"
            "CAR|UNI\xC3O|X|0,333333333333333|KG|12,5|1234567,5|");
  // Texts of every length go into the line whole (they are moved several bytes at a time).
  for (std::size_t length = 0; length <= 255; length += length < 40 ? 1 : 43) {
    std::string text;
    // The letters run in order, so a block that is lost, repeated or moved changes the text and
    // not just its length.
    for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('a' + i % 26);
    IBProposta.Edit();
    set(PropostaField::DESCRICAO, text);
    set(PropostaField::UNIDADE, text.substr(0, length % 20));
    IBProposta.Post();
    // The unit has length % 20 bytes, from 0 to 19, so the fields after the description start at
    // varied places too; at length 255 it has 15.
    EXPECT_EQ(FormatPropostaLine(IBProposta), "012/2008|1|000123|" + text + "|UNI\xC3O|X|0," +
                                                  "333333333333333|" + text.substr(0, length % 20) +
                                                  "|12,5|1234567,5|")
        << length;
  }

  Table IBFornecedor("IBFornecedor", FornecedorFields());
  IBFornecedor.CreateEmpty();
  IBFornecedor.Insert();
  IBFornecedor.SetText(IBFornecedor.FieldIndex(FornecedorField::Num_pregao), "012/2008");
  IBFornecedor.SetText(IBFornecedor.FieldIndex(FornecedorField::Pessoa), "J");
  IBFornecedor.SetText(IBFornecedor.FieldIndex(FornecedorField::CPF), "   .   .   -  ");
  IBFornecedor.SetText(IBFornecedor.FieldIndex(FornecedorField::CNPJ), "11.222.333/0001-81");
  IBFornecedor.SetText(IBFornecedor.FieldIndex(FornecedorField::RAZAO), "A\xC7O LTDA");
  IBFornecedor.SetText(IBFornecedor.FieldIndex(FornecedorField::Empresa), "N\xC3O");
  // UF is stored in the row but is not part of the line.
  IBFornecedor.SetText(IBFornecedor.FieldIndex(FornecedorField::UF), "SP");
  IBFornecedor.Post();
  // The representative, its CPF and the RG were left unset and give three empty fields, hence four
  // separators in a row. The blank CPF mask is written as it is stored.
  EXPECT_EQ(FormatFornecedorLine(IBFornecedor),
            "012/2008|J|   .   .   -  |11.222.333/0001-81|A\xC7O LTDA||||N\xC3O");
}

// A table whose fields hold more than the working tables allow: a line longer than the one the
// formats put together at once still comes out whole, behind what the string held before.
TEST_F(LineFormatTest, ALongerLineComesOutWhole) {
  using namespace FornecedorField;
  // The order here is that of the fields in the line. The table is built from the same list, so
  // the loop below can use i as the field index.
  const char* names[] = {Num_pregao, Pessoa, CPF, CNPJ, RAZAO, REPRESENTANTE, CPF_RPR, RG, Empresa};
  std::vector<FieldDef> fields;
  for (const char* name : names)
    fields.push_back(FieldDef{name, FieldKind::String, 255, "", "", ""});
  // Nine fields and eight separators make 2258 bytes at length 250 and 2303 at 255.
  for (std::size_t length : {std::size_t{250}, std::size_t{255}}) {
    Table wide("IBFornecedor", fields);
    wide.CreateEmpty();
    wide.Insert();
    std::string expected = "before";
    for (std::size_t i = 0; i < std::size(names); ++i) {
      // Each field has a letter of its own, 'a' to 'i', so a swapped field would show.
      const std::string text(length, static_cast<char>('a' + i));
      wide.SetText(static_cast<int>(i), text);
      expected += (i == 0 ? "" : "|") + text;
    }
    wide.Post();
    std::string line = "before";
    FornecedorLineFormat(wide).Append(line);
    EXPECT_EQ(line, expected) << length;
  }
}

TEST_F(LineFormatTest, NamePart) {
  // The number is split at its first "/" and joined again with "_": "1/2/3" gives "1_2/3". Without
  // a slash the whole number counts as the second half, so "0122008" gives "_0122008". The second
  // half is cut at 15 characters, and the municipality follows with its own slashes and spaces.
  const struct {
    std::string_view number, municipality, part;
  } cases[] = {
      {"012/2008", "CIDADE", "012_2008CIDADE"},
      {"0122008", "CIDADE", "_0122008CIDADE"},
      {"", "", "_"},
      {"/2008", "X", "_2008X"},
      {"12/", "X", "12_X"},
      {"1/2/3", "S\xC3O JOS\xC9 ", "1_2/3S\xC3O JOS\xC9 "},
      {"1/1234567890123456789", "", "1_123456789012345"},
      {"1234567890123456789", "", "_123456789012345"},
      {"012/2008", "A/B", "012_2008A/B"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReturnNamePart(c.number, c.municipality), c.part)
        << c.number << ' ' << c.municipality;
  }
}

TEST_F(LineFormatTest, ReturnProposalLineReadBack) {
  const auto line = ParseReturnPropostaLine("012/2008|1|000123|CAFE|FABER|10|KG|3,25|32,5|COTOU");
  // An assertion and not an expectation, because the checks below dereference the result.
  ASSERT_TRUE(line);
  EXPECT_EQ(line->NUM_PREGAO, "012/2008");
  EXPECT_EQ(line->Nitem, "1");
  EXPECT_EQ(line->CODITEM, "000123");
  EXPECT_EQ(line->DESCRICAO, "CAFE");
  EXPECT_EQ(line->MARCA, "FABER");
  // Quantity and prices stay as text here, with the comma as written, unlike the number that
  // ParsePropostaLine gives.
  EXPECT_EQ(line->QTD, "10");
  EXPECT_EQ(line->UNIDADE, "KG");
  EXPECT_EQ(line->PR_UNITA, "3,25");
  EXPECT_EQ(line->PR_TOTAL, "32,5");
  EXPECT_EQ(line->STATUS, "COTOU");
  // A unit holding a "|" of its own: the prices and the status counted from the end.
  const auto barred = ParseReturnPropostaLine("1|2|3|D|M|4|CX|12|0|0|");
  ASSERT_TRUE(barred);
  // The line has eleven parts for ten fields. The last three are the prices and an empty status,
  // the first six are taken from the start, and the two between them make the unit "CX|12".
  EXPECT_EQ(barred->UNIDADE, "CX|12");
  EXPECT_EQ(barred->PR_UNITA, "0");
  EXPECT_EQ(barred->STATUS, "");
  // Nine parts are one too few, and the result is empty instead of a line with a field missing.
  EXPECT_FALSE(ParseReturnPropostaLine("1|2|3|D|M|4|KG|0|0"));
}

TEST_F(LineFormatTest, ReturnFileNamesRecognised) {
  EXPECT_EQ(ProposedReturnName(ReturnFormat::Proposta, "012_2008CIDADE"),
            "2_Ret_Proposta_012_2008CIDADE");
  EXPECT_TRUE(IsReturnFileName(ReturnFormat::Proposta, "2_Ret_Proposta_012_2008CIDADE"));
  // Case does not matter, and the name may go on freely after the prefix, extension included.
  EXPECT_TRUE(IsReturnFileName(ReturnFormat::Proposta, "2_RET_PROPOSTA_x.txt"));
  EXPECT_FALSE(IsReturnFileName(ReturnFormat::Proposta, "precos.csv"));
  // The prefix must be that of the format asked for, so another kind of return file is refused.
  EXPECT_FALSE(IsReturnFileName(ReturnFormat::Proposta, "1_Ret_Pregao_012_2008CIDADE"));
  EXPECT_TRUE(IsReturnFileName(ReturnFormat::Pregao, "1_Ret_Pregao_012_2008CIDADE"));
}

}  // namespace
}  // namespace pregao
