// Files nobody would write by hand, given to the import through the real program path: each ends
// with its error or imports, without a crash or a hang, and leaves the tables browsing with the
// rows of the lines before the failure.
#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "common/cp1252.h"
#include "exchange/line_format.h"
#include "exchange/line_reader.h"
#include "program.h"
#include "support/exchange_helpers.h"

namespace pregao {
namespace {

namespace fs = std::filesystem;
using Kind = ScriptedDesktop::Kind;
using Texts = std::vector<std::string>;
using namespace std::string_view_literals;

// One line that converts, ended with CR LF. Placed after an odd line, it shows that the import
// went on to the next one.
const char* const kPregao = "012/2008|01/03/2008|CIDADE|46.643.466/0001-06\r\n";
const char* const kProposta = "012/2008|1|000123|CANETA|BIC|10,00|CX\r\n";
const char* const kImported = "Arquivo de Preg\xE3o Importado com Sucesso!";
const char* const kNext = "Agora Importe o Arquivo de Proposta!";
const char* const kDone = "Arquivo de Proposta Importado com Sucesso!";

// The field's text in each row, first row first, joined with '|'. An empty table and a single row
// with empty text both give "", so a test that must tell them apart has to check RowCount.
std::string Column(const Table& t, const char* field) {
  std::string out;
  for (std::size_t r = 0; r < t.RowCount(); ++r) {
    if (r > 0) out += "|";
    out += t.TextAt(r, t.FieldIndex(field));
  }
  return out;
}

// The standard fixes the sequence of mt19937, so a seed gives the same bytes with each library,
// and a failing seed can be run again. The mask keeps the low 8 bits, so NULs, separators and line
// ends turn up too.
std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 gen(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(gen() & 0xFF);
  return bytes;
}

// A row left half inserted by a failed import would show here as a state other than Browse.
void ExpectBrowsing(Program& p) {
  for (Table* t : {&p.IBpregao(), &p.IBProposta(), &p.IBFornecedor()}) {
    EXPECT_EQ(t->State(), TableState::Browse) << t->Name();
  }
}

TEST(HostileFiles, EachGivesItsErrorAndKeepsTheRowsBefore) {
  TempDir dir;
  const std::string big(10 * 1024 * 1024, 'X');
#if !defined(_WIN32)
  const std::string fifo = dir.File("pipe.for");
  // Nobody opens the other end of this pipe, so a plain blocking open would wait forever. Mode
  // 0600 lets the owner read and write it, so permissions are not what refuses it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
#endif
  fs::create_directory(dir.File("folder.for"));

  struct Case {
    const char* what;
    // Functions rather than names, because the cases reuse "p" and "q": each file is written just
    // before its own case runs.
    std::function<std::string()> pregao, proposta;  // each gives the name a dialog confirms
    Texts boxes;
    std::string numbers;  // IBpregao's NUM_PREGAO, row by row
    std::string items;    // IBProposta's Nitem
  };
  // The name and the bytes are captured by value, as the parameters are gone when the returned
  // function runs; dir outlives the cases and is captured by reference.
  const auto file = [&](std::string name, std::string bytes) {
    return [&dir, name, bytes] { return dir.Write(name, bytes); };
  };
  const auto path = [](std::string name) { return [name] { return name; }; };
  // The last line read is the first row: in the NUL case the file holds "012\0/2008" and then
  // kPregao, and the column reads "012/2008|012", the odd number cut at its NUL. In its second
  // file the first line gives item "1", then the quantity "2\0" fails and is shown as '2#0', so
  // item 2 leaves no row. A byte-order mark is not skipped but stays at the front of the first
  // number.
  const Case cases[] = {
    {"a line of 10 MB in each file",
     file("p", "012/2008|01/03/2008|" + big + "|46.643.466/0001-06\r\n" + kPregao),
     file("q", "012/2008|1|000123|" + big + "|BIC|10,00|" + big),
     {kImported, kNext, kDone},
     "012/2008|012/2008",
     "1"},
    {"a line of 10 MB without a separator",
     file("p", big + "\r\n"),
     path(""),
     {"'' is not a valid date"},
     "",
     ""},
    {"a quantity of 10 MB",
     file("p", kPregao),
     file("q", "1|2|3|4|5|" + big + "|U"),
     {kImported, kNext, "'" + big + "' is not a valid floating point value"},
     "012/2008",
     ""},
    {"NUL bytes in fields",
     file("p", std::string("012\0/2008|01/03/2008|CID\0ADE|46\0.643|X\r\n"sv) + kPregao),
     file("q", std::string("012/2008|1\0B|C|D|E|2,5|F\0G\n012/2008|2|C|D|E|2\0|U\n"sv)),
     {kImported, kNext, "'2#0' is not a valid floating point value"},
     "012/2008|012",
     "1"},
    {"a byte-order mark",
     file("p", std::string("\xEF\xBB\xBF") + kPregao),
     file("q", std::string("\xEF\xBB\xBF") + kProposta),
     {kImported, kNext, kDone},
     "\xEF\xBB\xBF"
     "012/2008",
     "1"},
    {"a folder for the first file",
     path(dir.File("folder.for")),
     path(""),
     {"Invalid filename"},
     "",
     ""},
    {"a folder for the second file",
     file("p", kPregao),
     path(dir.File("folder.for")),
     {kImported, kNext, "Invalid filename"},
     "012/2008",
     ""},
#if defined(_WIN32)
    // Windows keeps no pipe in a folder; its devices answer to their names in every folder.
    {"the device NUL for the first file", path("NUL"), path(""), {"Invalid filename"}, "", ""},
    {"the device CON for the second file",
     file("p", kPregao),
     path(dir.File("CON")),
     {kImported, kNext, "Invalid filename"},
     "012/2008",
     ""},
    {"the device COM1 for the first file", path("COM1"), path(""), {"Invalid filename"}, "", ""},
#else
    {"a named pipe for the first file", path(fifo), path(""), {"Invalid filename"}, "", ""},
    {"a named pipe for the second file",
     file("p", kPregao),
     path(fifo),
     {kImported, kNext, "Invalid filename"},
     "012/2008",
     ""},
    {"a device for the first file", path("/dev/zero"), path(""), {"Invalid filename"}, "", ""},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new program for each case, so the tables and the boxes hold nothing from the case before.
    Program p;
    const std::string pregao = c.pregao();
    const std::string proposta = c.proposta();
    // Import is to return true just when the last box expected is the final success notice; a case
    // that ends in an error expects false.
    EXPECT_EQ(p.Import(pregao, proposta), c.boxes.back() == kDone);
    EXPECT_EQ(FirstLines(p.desk.Boxes()), c.boxes);
    EXPECT_EQ(Column(p.IBpregao(), "NUM_PREGAO"), c.numbers);
    EXPECT_EQ(Column(p.IBProposta(), "Nitem"), c.items);
    ExpectBrowsing(p);
    // c.what is a plain pointer, so the std::string makes this compare the text and not the
    // addresses.
    if (c.what == std::string("a line of 10 MB in each file")) {
      // The long texts are cut to their field's width without an error: 50 characters here, 255
      // and 100 below. The long line came first in the file, so its row is the second.
      EXPECT_EQ(Column(p.IBpregao(), "PREFEITURA"), "CIDADE|" + std::string(50, 'X'));
      EXPECT_EQ(p.IBProposta().AsText(p.IBProposta().FieldIndex("DESCRICAO")),
                std::string(255, 'X'));
      EXPECT_EQ(p.IBProposta().AsText(p.IBProposta().FieldIndex("UNIDADE")), std::string(100, 'X'));
    }
  }
}

TEST(HostileFiles, AFileRemovedBetweenTheTwoDialogsIsNotFound) {
  TempDir dir;
  const std::string pregao = dir.Write("p.for", kPregao);
  const std::string proposta = dir.Write("q.for", kProposta);
  Program p;
  // The second notice comes up after the first file is imported and before the second is opened,
  // so removing the file here makes it vanish between the two.
  p.desk.onBox = [&](const ScriptedDesktop::Event& e) {
    if (e.text == kNext) fs::remove(proposta);
  };
  EXPECT_FALSE(p.Import(pregao, proposta));
  EXPECT_EQ(FirstLines(p.desk.Boxes()), (Texts{kImported, kNext, "File not found"}));
  EXPECT_EQ(Column(p.IBpregao(), "NUM_PREGAO"), "012/2008");
  EXPECT_EQ(p.IBProposta().RowCount(), 0u);
  // The edit shows the second name, in capitals, even though its file could not be opened.
  EXPECT_EQ(p.Menu().ArquivoEdit.Text(), UpperCase1252(proposta));
  ExpectBrowsing(p);
}

// Random bytes: the rows are those of the lines that convert, up to the first that does not,
// as a plain reading of the same file line by line gives them.
TEST(HostileFiles, RandomBytesImportUpToTheirFirstBadLine) {
  TempDir dir;
  const std::string pregao = dir.Write("p.for", kPregao);
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // A few lines that convert, then noise with more such lines in it.
    std::string bytes = "1|1|3|4|5|6|U\n1|2|3|4|5|6|U\n" + RandomBytes(64 * 1024, seed);
    // The noise is overwritten, not lengthened, at 4096, 8192 and so on up to 61440. The leading
    // line end closes the noise before it, so the planted text stands as a line of its own.
    for (std::size_t at = 4096; at + 64 < bytes.size(); at += 4096) {
      const std::string line = std::string("\n1|2|3|4|5|") + std::to_string(seed) + "|U\n";
      bytes.replace(at, line.size(), line);
    }
    const std::string proposta = dir.Write("q.for", bytes);
    std::size_t lines = 0;
    std::string error;
    {
      ExchangeReader file(proposta);
      try {
        // A line counts only once it has converted, so the one that throws is left out, as it is
        // from the table. The end is tested after a read, so at least one line is tried.
        do {
          ParsePropostaLine(ReadExchangeLine(file));
          ++lines;
        } while (!file.Eof());
      } catch (const ConvertError& e) {
        error = e.what();
      }
    }
    Program p;
    EXPECT_EQ(p.Import(pregao, proposta), error.empty());
    // The notices for the first file come before, so only the last box tells how the second one
    // ended.
    EXPECT_EQ(FirstLines(p.desk.Boxes()).back(), error.empty() ? kDone : error);
    EXPECT_EQ(p.IBProposta().RowCount(), lines);
    ExpectBrowsing(p);
  }
}

TEST(HostileFiles, ANamedPipeToWriteToFailsAtOnce) {
#if defined(_WIN32)
  GTEST_SKIP() << "Windows keeps no named pipe in a folder";
#else
  TempDir dir;
  const std::string fifo = dir.File("pipe.for");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  Program p;
  // The export needs rows to write, and the boxes of this import are cleared below so that only
  // the export's remain.
  ASSERT_TRUE(p.Import(dir.Write("p.for", kPregao), dir.Write("q.for", kProposta)));
  p.desk.events.clear();
  EXPECT_FALSE(p.Export(fifo, dir.File("2.for"), dir.File("3.for")));
  // With no reader at the other end, a non-blocking open for writing fails with ENXIO, which is 6
  // on Linux, where a blocking one would hang. The export stops there, so the second file is never
  // created.
  EXPECT_EQ(FirstLines(p.desk.Boxes()), Texts{"I/O error 6"});
  EXPECT_FALSE(fs::exists(dir.File("2.for")));
#endif
}

}  // namespace
}  // namespace pregao
