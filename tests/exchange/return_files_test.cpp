#include "exchange/return_files.h"

#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#endif
#include <filesystem>
#include <optional>
#include <string>

#include "exchange/file_names.h"
#include "exchange/in_out_error.h"
#include "exchange/line_format.h"
#include "regional/regional.h"
#include "support/error_text.h"
#include "support/exchange_helpers.h"
#include "support/kept_regional.h"
#include "support/temp_dir.h"
#include "tables/definitions.h"
#include "tables/table.h"

namespace pregao {
namespace {

class ExportTest : public ::testing::Test {
 protected:
  // Each row is inserted in front of the one before, as the import does.
  static void AddRow(Table& t,
                     std::initializer_list<std::pair<const char*, std::string_view>> texts,
                     std::initializer_list<std::pair<const char*, double>> numbers = {}) {
    t.Insert();
    for (const auto& [field, text] : texts) t.SetText(t.FieldIndex(field), text);
    for (const auto& [field, number] : numbers) t.SetNumber(t.FieldIndex(field), number);
    t.Post();
  }

  TempDir dir;
  ProgramRegional regional_;
};

TEST_F(ExportTest, WritesEveryRowInTableOrderWithCrLf) {
  Table IBpregao("IBpregao", PregaoFields());
  IBpregao.CreateEmpty();
  for (const char* number : {"012/2008", "013/2008"}) {
    IBpregao.Insert();
    IBpregao.SetText(IBpregao.FieldIndex("NUM_PREGAO"), number);
    IBpregao.SetDate(IBpregao.FieldIndex("DATA"), MakeDate(2008, 3, 1));
    IBpregao.SetText(IBpregao.FieldIndex("PREFEITURA"), "S\xC3O JOS\xC9 ");
    IBpregao.SetText(IBpregao.FieldIndex("CNPJ_PREF"), "46.643.466/0001-06");
    IBpregao.Post();
  }

  Table IBProposta("IBProposta", PropostaFields());
  IBProposta.CreateEmpty();
  AddRow(IBProposta, {{"NUM_PREGAO", "012/2008"}, {"Nitem", "1"}, {"STATUS", "N\xC3O COTOU"}},
         {{"QTD", 10}, {"PR_UNITA", 2.5}, {"PR_TOTAL", 25}});
  AddRow(IBProposta, {{"NUM_PREGAO", "012/2008"}, {"Nitem", "2"}}, {{"QTD", 1}});
  // A row still being composed is settled by the move to the first row, and written.
  IBProposta.Insert();
  IBProposta.SetText(IBProposta.FieldIndex("Nitem"), "3");

  Table IBFornecedor("IBFornecedor", FornecedorFields());
  IBFornecedor.CreateEmpty();

  const struct {
    Table& table;
    ReturnFormat format;
    const char* bytes;
  } cases[] = {
      {IBpregao, ReturnFormat::Pregao,
       "013/2008|01/03/2008|S\xC3O JOS\xC9 |46.643.466/0001-06\r\n"
       "012/2008|01/03/2008|S\xC3O JOS\xC9 |46.643.466/0001-06\r\n"},
      {IBProposta, ReturnFormat::Proposta,
       "|3||||0||0|0|\r\n"
       "012/2008|2||||1||0|0|\r\n"
       "012/2008|1||||10||2,5|25|N\xC3O COTOU\r\n"},
      {IBFornecedor, ReturnFormat::Fornecedor, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table.Name());
    // A file of that name is replaced, whatever it held.
    const std::string path = dir.Write(c.table.Name(), std::string(500, 'x'));
    WriteReturnFile(c.table, path, c.format);
    EXPECT_EQ(ReadBytes(path), c.bytes);
    EXPECT_EQ(c.table.State(), TableState::Browse);
    EXPECT_TRUE(c.table.Eof());
    EXPECT_EQ(c.table.RecNo(), c.table.RowCount() == 0 ? std::size_t{0} : c.table.RowCount() - 1);
  }
}

// The file is written through the line formats' appending path; row by row the plain formats give
// the same bytes, at every chunk size of the writer.
TEST_F(ExportTest, WritesWhatThePlainLineFormatsGive) {
  Table IBProposta("IBProposta", PropostaFields());
  IBProposta.CreateEmpty();
  for (int i = 0; i < 300; ++i) {
    const std::string text(static_cast<std::size_t>(i * 7 % 255), static_cast<char>('a' + i % 26));
    AddRow(IBProposta, {{"NUM_PREGAO", std::to_string(i)}, {"DESCRICAO", text}, {"UNIDADE", "UN"}},
           {{"QTD", i / 3.0}, {"PR_UNITA", i % 2 ? 0.1 * i : 0}});
  }
  std::string reference;
  for (IBProposta.First(); !IBProposta.Eof(); IBProposta.Next()) {
    reference += FormatPropostaLine(IBProposta) + "\r\n";
  }
  for (std::size_t chunk : {std::size_t{1}, std::size_t{100}, ExchangeWriter::kDefaultChunkSize}) {
    const std::string path = dir.File("out" + std::to_string(chunk));
    WriteReturnFile(IBProposta, path, ReturnFormat::Proposta, chunk);
    EXPECT_EQ(ReadBytes(path), reference) << chunk;
  }
}

#if !defined(_WIN32)
// While set, a write past the given size fails (EFBIG) instead of ending the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  void (*previousHandler_)(int);
};
#endif

TEST_F(ExportTest, FailuresKeepWhatWasWrittenBefore) {
  Table IBFornecedor("IBFornecedor", FornecedorFields());
  // A closed table fails before any file is made.
  const std::string never = dir.File("never");
  EXPECT_EQ(ErrorText<DatabaseError>(
                [&] { WriteReturnFile(IBFornecedor, never, ReturnFormat::Fornecedor); }),
            "IBFornecedor: Cannot perform this operation on a closed dataset");
  EXPECT_FALSE(std::filesystem::exists(never));

  IBFornecedor.CreateEmpty();
  for (int i = 0; i < 10; ++i) AddRow(IBFornecedor, {{"RAZAO", std::string(20, 'a' + i)}});
  const std::string whole = dir.File("whole");
  WriteReturnFile(IBFornecedor, whole, ReturnFormat::Fornecedor);
  const std::string lines = ReadBytes(whole);  // ten lines of 30 bytes

#if !defined(_WIN32)
  // A device that fills up on the way: the file keeps the bytes that went out before.
  const std::string partial = dir.File("partial");
  {
    FileSizeLimit limit(100);
    EXPECT_THROW(WriteReturnFile(IBFornecedor, partial, ReturnFormat::Fornecedor, 64), InOutError);
  }
  EXPECT_EQ(ReadBytes(partial), lines.substr(0, 100));
#endif
  EXPECT_TRUE(IBFornecedor.Active());

  const struct {
    std::string name;
    const char* message;
  } cases[] = {
#if !defined(_WIN32)
    {"/dev/full", "Disk full"},
#endif
    {dir.File("missing/x"), "File not found"},
    {whole + "/x", "Path not found"},
    {dir.File("."), "Invalid filename"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorText<InOutError>(
                  [&] { WriteReturnFile(IBFornecedor, c.name, ReturnFormat::Fornecedor); }),
              c.message)
        << c.name;
  }
}

// Each name under the POSIX rules and under the Windows rules, whatever system runs the test.
TEST(ExportNames, APlainFileNameStaysInItsFolder) {
  const struct {
    std::string_view name;
    bool posix, windows;
  } cases[] = {
      {"1_Ret_Pregao_012_2008S\xC3O JOS\xC9", true, true},
      {"1_Ret_Pregao_012_2008S\xC3O JOS\xC9 ", true, false},  // Windows drops the blank
      {"1_Ret_Pregao_012_2008S\xC3O JOS\xC9 .for", true, true},
      {"1_Ret_Pregao_012_2008..", true, false},
      {"1_Ret_Pregao__", true, true},
      {"1_Ret_Pregao_012_2008../../x", false, false},
      {"1_Ret_Pregao_1_2/3X", false, false},
      {"1_Ret_Pregao_012_2008A\\B", false, false},
      {std::string_view("1_Ret_Pregao_A\0B", 16), false, false},
      {"1_Ret_Pregao_A\tB", false, false},
      {"1_Ret_Pregao_A\x1F", false, false},
      {"1_Ret_Pregao_A\x7F\xFF", true, true},
      // NTFS would write "S\xC3O JOS\xC9: CENTRO" into a stream of the file "…S\xC3O JOS\xC9".
      {"1_Ret_Pregao_1_2008S\xC3O JOS\xC9: CENTRO", true, false},
      {"1_Ret_Pregao_1_2008A<B", true, false},
      {"1_Ret_Pregao_1_2008A>B", true, false},
      {"1_Ret_Pregao_1_2008\"A\"", true, false},
      {"1_Ret_Pregao_1_2008A|B", true, false},
      {"1_Ret_Pregao_1_2008A?", true, false},
      {"1_Ret_Pregao_1_2008A*", true, false},
      // Windows' devices, in any case, with an extension or blanks after the name.
      {"NUL", true, false},
      {"con", true, false},
      {"Aux.for", true, false},
      {"PRN  .txt", true, false},
      {"COM1", true, false},
      {"lpt9.for", true, false},
      {"COM0", true, true},
      {"CONSOLE", true, true},
      {"NULL.for", true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsPlainFileName(c.name, FileNameRules::Posix), c.posix) << c.name;
    EXPECT_EQ(IsPlainFileName(c.name, FileNameRules::Windows), c.windows) << c.name;
  }
}

// The name a save dialog gives back, against its preset "P" and the extension "*.for".
TEST(ExportNames, ThePresetAsItStandsWithAnyOfTheSystemsSeparators) {
  const std::optional<std::string> none;
  const struct {
    std::string_view name;
    std::optional<std::string> posix, windows;
  } cases[] = {
      {"P", "P", "P"},
      {"P.for", "P.for", "P.for"},
      {"/home/ana/P", "P", "P"},
      {"/home/ana/P.for", "P.for", "P.for"},
      {"C:\\Users\\Ana\\P.for", none, "P.for"},
      {"C:/Users/Ana/P", "P", "P"},
      {"C:\\Users\\Ana/P", "P", "P"},
      {"XP", none, none},
      {"P.txt", none, none},
      {"/home/ana/Q.for", none, none},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PresetAsItStands(c.name, "P", "*.for", FileNameRules::Posix), c.posix) << c.name;
    EXPECT_EQ(PresetAsItStands(c.name, "P", "*.for", FileNameRules::Windows), c.windows) << c.name;
  }
  EXPECT_EQ(FileNameOf("C:\\Temp\\a.for", FileNameRules::Windows), "a.for");
  EXPECT_EQ(FileNameOf("C:\\Temp\\a.for", FileNameRules::Posix), "C:\\Temp\\a.for");
  EXPECT_EQ(FileNameOf("/tmp/a.for", FileNameRules::Posix), "a.for");
  EXPECT_EQ(FileNameOf("a.for", FileNameRules::Windows), "a.for");
}

// The path a return file is written to: the dialog's name in UTF-8, unless it is the proposed name
// as it stands and that name would leave the folder, under either system's rules.
TEST(ExportNames, TheProposedNameAsItStandsMustStayInItsFolder) {
  EXPECT_EQ(ProposedReturnName(ReturnFormat::Proposta, "7_2009S\xC3O"),
            "2_Ret_Proposta_7_2009S\xC3O");
  const struct {
    std::string_view proposed, name;
    bool posix, windows;  // written (true) or refused
  } cases[] = {
      {"1_Ret_Pregao_1_2CIDADE", "1_Ret_Pregao_1_2CIDADE", true, true},
      {"1_Ret_Pregao_1_2CIDADE", "/home/ana/1_Ret_Pregao_1_2CIDADE.for", true, true},
      {"1_Ret_Pregao_12_/../x", "1_Ret_Pregao_12_/../x", false, false},
      {"1_Ret_Pregao_1_2A:B", "1_Ret_Pregao_1_2A:B", true, false},
      {"1_Ret_Pregao_1_2A\\B", "1_Ret_Pregao_1_2A\\B", false, false},
      {"1_Ret_Pregao_1_2A:B", "/home/ana/outro.for", true, true},  // another name, as chosen
  };
  for (const auto& c : cases) {
    for (const auto& [rules, written] :
         {std::pair{FileNameRules::Posix, c.posix}, std::pair{FileNameRules::Windows, c.windows}}) {
      SCOPED_TRACE(std::string(c.name) + (rules == FileNameRules::Posix ? " posix" : " windows"));
      try {
        EXPECT_EQ(ReturnFilePath(std::string(c.name), c.proposed, "*.for", rules), c.name);
        EXPECT_TRUE(written);
      } catch (const InOutError& e) {
        EXPECT_FALSE(written);
        EXPECT_EQ(e.ErrorNumber(), EINVAL);
      }
    }
  }
  EXPECT_EQ(ReturnFilePath("S\xC3O.for", "P", "*.for"), "S\xC3\x83O.for");  // UTF-8
}

}  // namespace
}  // namespace pregao
