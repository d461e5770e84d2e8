/*
 * Feeds small exchange files to the pregao and proposal readers and checks the table after a good
 * read and after a failed one. Each case puts one doubtful value among lines that convert, so the
 * rows show what was kept before it and whether reading went on past it. ReadInto gives back the
 * conversion error as text, and Column then lists one field over the rows. The fixture sets the
 * regional settings and today's date before each test and undoes both afterwards.
 */
#include "exchange/import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "regional/regional.h"
#include "tables/table.h"
#include "temp_dir.h"

namespace pregao {
namespace {

using Texts = std::vector<std::string>;

class ImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The copy has to be taken before the settings are applied, or TearDown would put back the
    // test's own.
    saved_ = Regional();
    ApplyRegionalSettings();
    // A fixed today keeps the results from depending on the day of the run.
    SetTodayProvider([] { return MakeDate(2024, 6, 15); });
  }
  void TearDown() override {
    Regional() = saved_;
    SetTodayProvider(nullptr);
  }
  static Texts Column(const Table& t, const char* field) {
    // Rows are listed in table order, which after an import is the reverse of the file's.
    Texts out;
    for (std::size_t i = 0; i < t.RowCount(); ++i) out.push_back(t.TextAt(i, t.FindField(field)));
    return out;
  }
  // Reads a file into a fresh table; the error's text, or "" when it read to the end.
  template <class Read>
  std::string ReadInto(Table& t, const std::string& bytes, Read read) {
    t.CreateEmpty();
    ExchangeReader file(dir_.Write("file.for", bytes));
    // Only a conversion error becomes text; anything else thrown leaves here and fails the test.
    try {
      read(file, t);
    } catch (const ConvertError& e) {
      return e.what();
    }
    return "";
  }

  TempDir dir_;
  RegionalProfile saved_;
};

// A date or quantity that does not convert stops the import at its line, naming its text; the
// lines before it stay as rows, last first, and no row is left half made.
TEST_F(ImportTest, APregaoFileStopsAtADateThatDoesNotExist) {
  const struct {
    const char* date;
    const char* error;  // "": the line converts
    const char* stored;
  } dates[] = {
      {"258/01/2008", "'258/01/2008' is not a valid date", ""},
      {"514/5/2008", "'514/5/2008' is not a valid date", ""},
      {"32/01/2008", "'32/01/2008' is not a valid date", ""},
      {"1/65537/2008", "'1/65537/2008' is not a valid date", ""},
      {"0000000001/3/2008", "", "01/03/2008"},
      {"31/1/2008", "", "31/01/2008"},
  };
  for (const auto& c : dates) {
    SCOPED_TRACE(c.date);
    Table IBpregao("IBpregao", PregaoFields());
    // The doubtful date is on the third of four lines, so 004/2008 may show up only when that date
    // converts.
    const std::string error = ReadInto(IBpregao,
                                       "001/2008|01/03/2008|A|1\r\n"
                                       "002/2008|02/03/2008|B|2\r\n"
                                       "003/2008|" +
                                           std::string(c.date) +
                                           "|C|3\r\n"
                                           "004/2008|04/03/2008|D|4\r\n",
                                       ReadPregaoFile);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(IBpregao.State(), TableState::Browse);
    if (*c.error != 0) {
      EXPECT_EQ(Column(IBpregao, "NUM_PREGAO"), (Texts{"002/2008", "001/2008"}));
      EXPECT_EQ(Column(IBpregao, "DATA"), (Texts{"02/03/2008", "01/03/2008"}));
    } else {
      EXPECT_EQ(Column(IBpregao, "DATA"),
                (Texts{"04/03/2008", c.stored, "02/03/2008", "01/03/2008"}));
    }
  }
}

TEST_F(ImportTest, AProposalFileStopsAtAQuantityWithACommaAtItsEdge) {
  const struct {
    const char* quantity;
    const char* error;
    const char* stored;
  } quantities[] = {
      {"10,", "'10,' is not a valid floating point value", ""},
      {",5", "',5' is not a valid floating point value", ""},
      {"-,5", "'-,5' is not a valid floating point value", ""},
      {"1,E2", "'1,E2' is not a valid floating point value", ""},
      {" 10, ", "' 10, ' is not a valid floating point value", ""},
      {"10,5", "", "10,5"},
      {"0,5E1", "", "5"},
  };
  // The comma is the decimal separator and needs a digit on each side: "10," and ",5" fail, while
  // "0,5E1" is 0,5 times 10 and is shown as "5".
  for (const auto& c : quantities) {
    SCOPED_TRACE(c.quantity);
    Table IBProposta("IBProposta", PropostaFields());
    const std::string error = ReadInto(IBProposta,
                                       "001/2008|1|000001|CANETA|BIC|3|CX\n"
                                       "001/2008|2|000002|PAPEL|CHAMEX|" +
                                           std::string(c.quantity) +
                                           "|PCT\n"
                                           "001/2008|3|000003|CLIPS||7|CX\n",
                                       ReadPropostaFile);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(IBProposta.State(), TableState::Browse);
    if (*c.error != 0) {
      // The failing quantity is on the second line, so only the first made a row.
      EXPECT_EQ(Column(IBProposta, "Nitem"), Texts{"1"});
      EXPECT_EQ(Column(IBProposta, "QTD"), Texts{"3"});
    } else {
      EXPECT_EQ(Column(IBProposta, "QTD"), (Texts{"7", c.stored, "3"}));
    }
  }
}

}  // namespace
}  // namespace pregao
