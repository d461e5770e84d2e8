/*
 * Checks how ExchangeReader splits a file's bytes into lines and how a failed opening is worded.
 * ReadAll and ReadAllViews go through a file in the order the import uses, one with copied lines
 * and the other with views, and both must give the same result. The same bytes are read with
 * different chunk sizes, since a chunk border may fall inside a line or between CR and LF. Other
 * tests cover the fixture files, very long lines and the texts of InOutError.
 */
#include "exchange/line_reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "exchange/in_out_error.h"
#include "support/error_text.h"
#include "support/exchange_helpers.h"
#include "support/temp_dir.h"

namespace pregao {
namespace {

using Lines = std::vector<std::string>;

// The reading order of the import: the first line whatever the file holds, then one line at a
// time while the file holds more.
Lines ReadAll(const std::string& path, std::size_t chunkSize = ExchangeReader::kDefaultChunkSize) {
  ExchangeReader file(path, chunkSize);
  Lines lines{ReadExchangeLine(file)};
  std::string line;
  while (!file.Eof()) {
    ReadExchangeLine(file, line);
    lines.push_back(line);
  }
  return lines;
}

// The same without copies where the reader can give them.
Lines ReadAllViews(const std::string& path, std::size_t chunkSize) {
  ExchangeReader file(path, chunkSize);
  std::string scratch;
  // Each view is copied into a string before the next read, which may reuse the memory the view
  // points to.
  Lines lines{std::string(file.ReadLineView(scratch))};
  while (!file.Eof()) lines.emplace_back(file.ReadLineView(scratch));
  return lines;
}

TEST(LineReaderTest, LineRules) {
  // LF ends a line, and a CR is dropped wherever it stands. A 0x1A ends the text of its line, and
  // the rest up to the LF is skipped. Standing at the start of a later line it ends the file: "a",
  // then a line starting with 0x1A, then "b" gives only "a". On the first line it does not,
  // because that line is read without asking Eof, so "b" still follows an empty line.
  const struct {
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"", {""}},
      {"a|b\r\nc|d\r\n", {"a|b", "c|d"}},
      {"a\nb", {"a", "b"}},
      {"a\r\nb\r\n\r\n", {"a", "b", ""}},
      {"\r\n", {""}},
      {"\n\n", {"", ""}},
      {"  \r\n", {"  "}},
      {"a\rb\r\n", {"ab"}},
      {"a\r", {"a"}},
      {"a\r\r\nb\r\r", {"a", "b"}},
      {"a\r\n\x1A", {"a"}},
      {"a\r\n\x1A\r\nb\r\n", {"a"}},
      {"a\x1A"
       "b|c\r\nd\r\n",
       {"a", "d"}},
      {"a\x1A", {"a"}},
      {"a\x1A\r\n\x1A", {"a"}},
      {"a\r\x1A\nb", {"a", "b"}},
      {"\x1A\r\nb", {"", "b"}},
      {"a|b||\n|", {"a|b||", "|"}},
      {"\xEF\xBB\xBF"
       "a\r\n",
       {"\xEF\xBB\xBF"
        "a"}},
      {"N\xC3O COTOU|\x80\xFF\t\r\n", {"N\xC3O COTOU|\x80\xFF\t"}},
      {std::string("\0a\r\n", 4), {std::string("\0a", 2)}},
  };
  TempDir dir;
  for (const auto& c : cases) {
    const std::string path = dir.Write("case.for", c.bytes);
    // The small chunks put a border between nearly any two bytes, so state such as a CR just seen
    // must carry over to the next chunk.
    for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{5},
                              ExchangeReader::kDefaultChunkSize}) {
      SCOPED_TRACE(::testing::Message() << '"' << c.bytes << "\" in chunks of " << chunk);
      EXPECT_EQ(ReadAll(path, chunk), c.lines);
      EXPECT_EQ(ReadAllViews(path, chunk), c.lines);
    }
  }
}

TEST(LineReaderTest, PublishedFilesKeepTheirBytes) {
  EXPECT_EQ(ReadAll(Fixture("pregao_crlf.for")),
            (Lines{"012/2008|01/03/2008|S\xC3O JOS\xC9 DOS CAMPOS|46.643.466/0001-06",
                   "013/2008|1/4/08|CONCEI\xC7\xC3O DO PAR\xC1|12.345.678/0001-95"}));
  // Nothing is trimmed or converted at this level: the spaces around the 7 and the "|" after PCT
  // stay.
  EXPECT_EQ(ReadAll(Fixture("proposta_lf.for")),
            (Lines{"012/2008|1|000123|CANETA ESFEROGR\xC1"
                   "FICA AZUL|BIC|10,00|CX",
                   "012/2008|2|000124|PAPEL A4 75G (RESMA)||2,5|PCT|",
                   "012/2008|3|000125|A\xC7\xDA"
                   "CAR REFINADO 1KG|UNI\xC3O| 7 |KG"}));
}

TEST(LineReaderTest, LinesOfAnyLength) {
  // Longer than several chunks, with line ends and lone CRs near the chunk borders.
  const std::size_t chunk = ExchangeReader::kDefaultChunkSize;
  std::string longLine;
  for (std::size_t i = 0; longLine.size() < 3 * chunk + 17; ++i)
    longLine += static_cast<char>('A' + i % 26);
  std::string bytes = longLine + "\r\n";
  // With a chunk of 1000 bytes, for example, there are 3019 bytes so far; 980 x's then make the CR
  // byte 4000, the last of the fourth chunk, and the LF opens the fifth.
  bytes += std::string(chunk - bytes.size() % chunk - 1, 'x') + "\r\n";  // CR ends a chunk
  bytes += "y\rz";
  TempDir dir;
  const Lines lines = ReadAll(dir.Write("long.for", bytes));
  // The checks below index the lines, so a wrong count has to stop the test here.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], longLine);
  EXPECT_EQ(lines[1], std::string(lines[1].size(), 'x'));
  EXPECT_EQ(lines[2], "yz");
}

TEST(LineReaderTest, LineEndsAndLoneCrsAtEveryPlace) {
  // Lines of many lengths ending in LF or CR LF, some with a lone CR somewhere: the line ends
  // are looked for several bytes at a time.
  std::string bytes;
  Lines expected;
  for (std::size_t length = 0; length <= 150; ++length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('a' + i % 26);
    std::string line = text;
    // One line in three gets the CR, at its middle: "abcd" is written as "ab", CR, "cd" and is
    // expected back without it.
    if (length % 3 == 1) line.insert(length / 2, "\r");
    // Even lengths end in CR LF and odd ones in LF alone, so lines with a lone CR meet both
    // endings.
    bytes += line + (length % 2 == 0 ? "\r\n" : "\n");
    expected.push_back(text);
  }
  // The last line has no line end and must still be given.
  bytes += "end";
  expected.push_back("end");
  TempDir dir;
  const std::string path = dir.Write("ends.for", bytes);
  for (std::size_t chunk : {std::size_t{7}, std::size_t{100}, ExchangeReader::kDefaultChunkSize}) {
    SCOPED_TRACE(chunk);
    EXPECT_EQ(ReadAll(path, chunk), expected);
    EXPECT_EQ(ReadAllViews(path, chunk), expected);
  }
}

TEST(LineReaderTest, FilesThatCannotBeOpened) {
  TempDir dir;
  const std::string plain = dir.Write("plain.for", "x");
  const struct {
    std::string name;
    const char* message;
  } cases[] = {
      {"", "File not found"},
      {dir.File("missing.for"), "File not found"},
      {dir.File("missing/x.for"), "File not found"},
      {plain + "/x.for", "Path not found"},
      {dir.File(""), "Invalid filename"},
      {dir.File(std::string(300, 'n')), "Invalid filename"},
  };
  // A missing folder is worded like a missing file, while a plain file standing where a folder
  // should be gives "Path not found". The name of 300 characters is over the usual system limit of
  // 255.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ErrorText<InOutError>([&] { ExchangeReader file(c.name); }), c.message);
  }
}

TEST(LineReaderTest, WordingOfTheSystemErrors) {
  // Several codes share one wording. EIO has none of its own and takes the general form with its
  // number, 5.
  const struct {
    int error;
    const char* message;
  } cases[] = {
      {ENOENT, "File not found"},
      {EACCES, "Access denied"},
      {EPERM, "Access denied"},
      {EROFS, "Access denied"},
      {ENOSPC, "Disk full"},
      {ENOTDIR, "Path not found"},
      {EISDIR, "Invalid filename"},
      {EINVAL, "Invalid filename"},
      {EMFILE, "Too many open files"},
      {ENFILE, "Too many open files"},
      {EIO, "I/O error 5"},
  };
  for (const auto& c : cases) EXPECT_STREQ(InOutError(c.error).what(), c.message) << c.error;
}

}  // namespace
}  // namespace pregao
