#include "exchange/published_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "regional/regional.h"
#include "support/error_text.h"
#include "support/kept_regional.h"
#include "support/temp_dir.h"
#include "tables/definitions.h"
#include "tables/table.h"

namespace pregao {
namespace {

using Texts = std::vector<std::string>;

class ImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetTodayProvider([] { return MakeDate(2024, 6, 15); });
  }
  void TearDown() override { SetTodayProvider(nullptr); }
  static Texts Column(const Table& t, const char* field) {
    Texts out;
    for (std::size_t i = 0; i < t.RowCount(); ++i) out.push_back(t.TextAt(i, t.FindField(field)));
    return out;
  }
  // Reads a file into a fresh table; the error's text, or "" when it read to the end. lines_ is
  // the reader's line count when it stopped.
  template <class Read>
  std::string ReadInto(Table& t, const std::string& bytes, Read read) {
    t.CreateEmpty();
    ExchangeReader file(dir_.Write("file.for", bytes));
    lines_ = 0;
    return ErrorText<ConvertError>([&] { read(file, t, lines_); }).value_or("");
  }
  static void Pregoes(ExchangeReader& file, Table& t, std::size_t& lines) {
    ReadPregaoFile(file, t, lines);
  }
  static void Propostas(ExchangeReader& file, Table& t, std::size_t& lines) {
    ReadPropostaFile(file, t, lines);
  }

  TempDir dir_;
  std::size_t lines_ = 0;
  ProgramRegional regional_;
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
    const std::string error = ReadInto(IBpregao,
                                       "001/2008|01/03/2008|A|1\r\n"
                                       "002/2008|02/03/2008|B|2\r\n"
                                       "003/2008|" +
                                           std::string(c.date) +
                                           "|C|3\r\n"
                                           "004/2008|04/03/2008|D|4\r\n",
                                       Pregoes);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(lines_, *c.error != 0 ? 3u : 4u);  // the line that failed, or all of them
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
  for (const auto& c : quantities) {
    SCOPED_TRACE(c.quantity);
    Table IBProposta("IBProposta", PropostaFields());
    const std::string error = ReadInto(IBProposta,
                                       "001/2008|1|000001|CANETA|BIC|3|CX\n"
                                       "001/2008|2|000002|PAPEL|CHAMEX|" +
                                           std::string(c.quantity) +
                                           "|PCT\n"
                                           "001/2008|3|000003|CLIPS||7|CX\n",
                                       Propostas);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(lines_, *c.error != 0 ? 2u : 3u);
    EXPECT_EQ(IBProposta.State(), TableState::Browse);
    if (*c.error != 0) {
      EXPECT_EQ(Column(IBProposta, "Nitem"), Texts{"1"});
      EXPECT_EQ(Column(IBProposta, "QTD"), Texts{"3"});
    } else {
      EXPECT_EQ(Column(IBProposta, "QTD"), (Texts{"7", c.stored, "3"}));
    }
  }
}

// The count is the reader's own count of lines, whatever the line ends, a lone CR, a Ctrl-Z or
// the chunks a line is read in: the line that failed, or every line read.
TEST_F(ImportTest, TheLineCountIsTheNumberOfTheLineThatFailed) {
  const struct {
    const char* what;
    std::string bytes;
    std::size_t lines;
    bool fails;
  } cases[] = {
      {"empty file", "", 1, true},
      {"CR LF after the last line", "1|1|1|D|M|1|U\r\n1|2|1|D|M|2|U\r\n", 2, false},
      {"Ctrl-Z after the last line end", "1|1|1|D|M|1|U\r\n1|2|1|D|M|2|U\r\n\x1a\r\n", 2, false},
      {"empty line at the end", "1|1|1|D|M|1|U\r\n1|2|1|D|M|2|U\r\n\r\n", 3, true},
      {"lone CR inside the first line", "1|1|1|D|M|1|U\r1|2|1|D|M|2|U\n1|3|1|D|M|x|U\n", 2, true},
      {"Ctrl-Z inside a line", "1|1|1|D|M|1|U\n1|2|1|D|M|2|U\x1aXX\n1|3|1|D|M|3.0|U", 3, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Table IBProposta("IBProposta", PropostaFields());
    IBProposta.CreateEmpty();
    ExchangeReader file(dir_.Write("file.for", c.bytes), 5);  // lines cross the chunks
    std::size_t lines = 0;
    bool failed = false;
    try {
      ReadPropostaFile(file, IBProposta, lines);
    } catch (const ConvertError&) {
      failed = true;
    }
    EXPECT_EQ(failed, c.fails);
    EXPECT_EQ(lines, c.lines);
  }
}

// A big proposal file that stops at a bad line gives back the room made ready ahead of its rows.
TEST_F(ImportTest, ABigFileStoppedEarlyGivesBackItsRoomAhead) {
  std::string bytes;
  for (int i = 1; i <= 300000; ++i) {
    bytes += "012/2008|" + std::to_string(i) +
             "|000123|CANETA ESFEROGR\xC1"
             "FICA AZUL|BIC|" +
             (i == 3000 ? "1,2,3" : "10,00") + "|CX\r\n";
  }
  Table t("IBProposta", PropostaFields());
  EXPECT_NE(ReadInto(t, bytes, Propostas), "");
  EXPECT_EQ(t.RowCount(), 2999u);
  EXPECT_EQ(t.RoomAhead(), 0u);
}

}  // namespace
}  // namespace pregao
