/*
 * Checks that ExchangeWriter puts lines into a file with CR LF after each, whichever way they are
 * handed over and however the writer ends. Lines gather as pending bytes and go to the file when a
 * chunk fills, on Close or on destruction, so the tests look at the file only after the writer is
 * closed or gone. A copy made through the reader must match its source, and ReadBack compares a
 * written file with the bytes meant. The rest covers failures on creating, writing and closing.
 */
#include "exchange/line_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/in_out_error.h"
#include "exchange/line_reader.h"
#include "exchange/read_back.h"
#include "support/error_text.h"
#include "support/exchange_helpers.h"
#include "support/temp_dir.h"

namespace pregao {
namespace {

TEST(LineWriterTest, WritesEachLineWithCrLf) {
  TempDir dir;
  // The older content is longer than the new, so bytes left over would show if the file were not
  // emptied on opening.
  const std::string path = dir.Write("out.for", "an older and longer content\r\n");
  {
    ExchangeWriter out(path);
    WriteExchangeLine(out, "012/2008|N\xC3O COTOU|");
    WriteExchangeLine(out, "");
    WriteExchangeLine(out, "  x  ");
    out.Close();
  }
  EXPECT_EQ(ReadBytes(path), "012/2008|N\xC3O COTOU|\r\n\r\n  x  \r\n");
}

TEST(LineWriterTest, NoLineGivesAnEmptyFile) {
  TempDir dir;
  const std::string path = dir.Write("out.for", "old");
  { ExchangeWriter out(path); }
  EXPECT_EQ(ReadBytes(path), "");
}

TEST(LineWriterTest, WritesWhatIsPendingWhenLeftByAnError) {
  TempDir dir;
  const std::string path = dir.File("out.for");
  try {
    ExchangeWriter out(path);
    WriteExchangeLine(out, "written before the failure");
    // Leaving the block destroys the writer without a Close, and its destructor has to write the
    // pending line.
    throw std::runtime_error("failure");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(ReadBytes(path), "written before the failure\r\n");

  // A line whose making fails leaves nothing of itself behind.
  {
    ExchangeWriter out(path);
    WriteExchangeLine(out, "first");
    // The callback adds straight to the pending bytes, so when it throws they must go back to
    // their earlier length; otherwise "half a line" would stand before "last".
    EXPECT_THROW(out.WriteLineWith([](std::string& pending) {
      pending += "half a line";
      throw std::runtime_error("failure");
    }),
                 std::runtime_error);
    out.WriteLineWith([](std::string& pending) { pending += "last"; });
  }
  EXPECT_EQ(ReadBytes(path), "first\r\nlast\r\n");
  ExchangeWriter closed(path);
  closed.Close();
  // Once closed, the writer refuses a line with an error instead of dropping it silently.
  EXPECT_THROW(closed.WriteLineWith([](std::string&) {}), InOutError);
}

TEST(LineWriterTest, ChunkBordersAndLongLines) {
  TempDir dir;
  std::string expected;
  const std::string path = dir.File("out.for");
  {
    // With a chunk of 7, "abc" and its CR LF take 5 bytes, so "defgh" crosses the border, and the
    // 40 L's are longer than several chunks.
    ExchangeWriter out(path, 7);
    bool straight = false;  // every other line put straight into the pending bytes
    for (const std::string& line :
         {std::string("abc"), std::string("defgh"), std::string(40, 'L'), std::string("i"),
          std::string("jk"), std::string(""), std::string(9, 'M')}) {
      if (straight) {
        out.WriteLineWith([&](std::string& pending) { pending += line; });
      } else {
        WriteExchangeLine(out, line);
      }
      straight = !straight;
      expected += line + "\r\n";
    }
    out.Close();
  }
  EXPECT_EQ(ReadBytes(path), expected);
}

TEST(LineWriterTest, AWindows1252FileComesBackByteForByte) {
  const std::string original = ReadBytes(Fixture("retorno_1252.for"));
  // An empty source could not come back the same: the first line is read whatever the file holds,
  // and writing it would add a CR LF.
  ASSERT_FALSE(original.empty());
  TempDir dir;
  const std::string copy = dir.File("copy.for");
  {
    ExchangeReader in(Fixture("retorno_1252.for"));
    ExchangeWriter out(copy);
    // The reader drops line ends and the writer adds CR LF, so the copy can match only because the
    // source ends each of its lines that way.
    WriteExchangeLine(out, ReadExchangeLine(in));
    std::string line;
    while (!in.Eof()) {
      ReadExchangeLine(in, line);
      WriteExchangeLine(out, line);
    }
    out.Close();
  }
  EXPECT_EQ(ReadBytes(copy), original);
}

TEST(LineWriterTest, FilesThatCannotBeCreated) {
  TempDir dir;
  const std::string plain = dir.Write("plain.for", "x");
  const struct {
    std::string name;
    const char* message;
  } cases[] = {
      {"", "File not found"},
      {dir.File("missing/x.for"), "File not found"},
      {plain + "/x.for", "Path not found"},
      {dir.File(""), "Invalid filename"},
      {dir.File(std::string(300, 'n')), "Invalid filename"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The constructor itself creates the file and throws; it does not make missing folders.
    EXPECT_EQ(ErrorText<InOutError>([&] { ExchangeWriter out(c.name); }), c.message);
  }
}

// A file read back holds exactly the bytes meant, given in pieces, or it is the device's error.
TEST(LineWriterTest, AFileReadBackHoldsTheBytesMeant) {
  TempDir dir;
  const std::string path = dir.Write("lido.for", "012/2008|1\r\n013/2008|2\r\n");
  const struct {
    std::vector<std::string> meant;
    const char* error;  // nullptr: the same bytes
  } cases[] = {
      {{"012/2008|1\r\n013/2008|2\r\n"}, nullptr},
      {{"", "012/2008|1\r\n", "", "013/2008|2\r\n"}, nullptr},
      {{"012/2008|1\r\n013/2008|3\r\n"}, "I/O error 5"},      // a byte differs
      {{"012/2008|1\r\n"}, "I/O error 5"},                    // the file goes on
      {{"012/2008|1\r\n013/2008|2\r\n\r\n"}, "I/O error 5"},  // the file ends early
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.meant.size());
    try {
      ReadBack file(path);
      // Each piece is compared from where the one before it ended, and an empty piece changes
      // nothing.
      for (const std::string& bytes : c.meant) file.Expect(bytes);
      // Needed for the file that goes on: all the bytes meant match there, and only this call
      // finds the second line.
      file.ExpectEnd();
      EXPECT_EQ(c.error, nullptr);
    } catch (const InOutError& e) {
      // Should an error come where none is expected, c.error is null, and this comparison fails
      // without reading through it.
      EXPECT_STREQ(e.what(), c.error);
    }
  }
  EXPECT_EQ(ErrorText<InOutError>([&] { ReadBack missing(dir.File("nada.for")); }),
            "File not found");
}

#if !defined(_WIN32)  // Linux's device that is always full
TEST(LineWriterTest, AFullDeviceIsReportedByClose) {
  ExchangeWriter out("/dev/full");
  // One short line stays pending, so the full device is noticed only when Close writes it.
  WriteExchangeLine(out, "x");
  EXPECT_EQ(ErrorText<InOutError>([&] { out.Close(); }), "Disk full");
  // The failure is reported once; a second Close has nothing left to write.
  EXPECT_NO_THROW(out.Close());
}

TEST(LineWriterTest, AFullDeviceFailsALargeWrite) {
  ExchangeWriter out("/dev/full", 16);
  // The line is far over the chunk of 16 bytes, so it is written during this call and the error
  // comes from here, before any Close.
  EXPECT_THROW(WriteExchangeLine(out, std::string(100, 'x')), InOutError);
}
#endif

}  // namespace
}  // namespace pregao
