// The two paths of reading a published file's lines (ReadParsedLines): random files of proposal
// lines, good and bad, with CR, byte 26, byte 0, lines longer than a batch and read errors, read
// through chunks and batches of many sizes, give the same stores, estimates, count of lines and
// error on the two-thread path as on the plain one; and every store and progress report comes on
// the caller's thread.
#include "exchange/parsed_lines.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "exchange/line_format.h"
#include "hardening/failing_device.h"
#include "temp_dir.h"

namespace pregao {
namespace {

// Everything a reading gives its caller, in order.
struct Heard {
  std::vector<std::string> stores;
  std::vector<std::string> estimates;
  std::size_t lineNumber = 0;
  std::string error;  // empty: none
  std::size_t progressReports = 0;
  std::uint64_t lastProgress = 0;
  bool allOnCallersThread = true;

  bool operator==(const Heard& o) const {
    return stores == o.stores && estimates == o.estimates && lineNumber == o.lineNumber &&
           error == o.error;
  }
};

void PrintTo(const Heard& h, std::ostream* os) {
  *os << h.stores.size() << " stores, " << h.estimates.size() << " estimates, line " << h.lineNumber
      << ", error \"" << h.error << "\"";
}

// Reads the file on a path; the store fails at its failStore-th row (from 1) when asked.
Heard Read(LinePath path, const std::string& name, std::size_t chunk, LineBatchLimits limits,
           std::size_t failStore = 0) {
  Heard h;
  const std::thread::id caller = std::this_thread::get_id();
  try {
    ExchangeReader file(name, chunk);
    file.OnProgress([&](std::uint64_t bytes, std::uint64_t) {
      ++h.progressReports;
      h.lastProgress = bytes;
      h.allOnCallersThread &= std::this_thread::get_id() == caller;
    });
    ReadParsedLines(
        path, file, h.lineNumber, ParsePropostaLine,
        [&](const PropostaLine& p, ZeroBytes zeros) {
          h.allOnCallersThread &= std::this_thread::get_id() == caller;
          if (h.stores.size() + 1 == failStore) throw std::runtime_error("store failed");
          std::string s;
          for (std::string_view f : {p.NUM_PREGAO, p.Nitem, p.CODITEM, p.DESCRICAO, p.MARCA})
            s.append(f).push_back('|');
          s += std::to_string(p.QTD) + '|';
          s.append(p.UNIDADE);
          s += zeros == ZeroBytes::None ? "" : "|zeros";
          h.stores.push_back(std::move(s));
        },
        [&](std::size_t lines, std::uint64_t position) {
          h.allOnCallersThread &= std::this_thread::get_id() == caller;
          h.estimates.push_back(std::to_string(lines) + "@" + std::to_string(position));
        },
        limits);
  } catch (const std::exception& e) {
    h.error = e.what();
  }
  return h;
}

class ParsedLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Regional();
    ApplyRegionalSettings();
  }
  void TearDown() override { Regional() = saved_; }

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(gen_); }

  // A file of proposal lines: mostly good, with now and then a bad quantity, a CR on its own, a
  // byte 0, a byte 26 in a line or where a line begins, a line of thousands of bytes, no LF at
  // the end.
  std::string RandomFile(int lines, bool withErrors) {
    std::string file;
    for (int i = 0; i < lines; ++i) {
      std::string line = "012/2008|" + std::to_string(i) + "|00012" + std::to_string(Pick(9)) + "|";
      line += std::string(static_cast<std::size_t>(Pick(40)), static_cast<char>('A' + Pick(26)));
      if (Pick(50) == 0) line += std::string(static_cast<std::size_t>(3000 + Pick(3000)), 'L');
      if (Pick(40) == 0) line.push_back('\0');
      if (Pick(60) == 0) line.push_back('\r');
      line += "|BIC|" + std::to_string(Pick(1000)) + "," + std::to_string(Pick(100));
      if (withErrors && Pick(300) == 0) line += "X";  // the quantity no longer a number
      line += "|CX";
      if (Pick(200) == 0)
        line +=
            "\x1A"
            "after";
      file += line;
      file += Pick(3) == 0 ? "\r\n" : "\n";
      if (withErrors && Pick(2000) == 0) file += "\x1A";
    }
    if (Pick(2) == 0 && !file.empty()) file.pop_back();
    return file;
  }

  TempDir dir_;
  std::mt19937 gen_{20261217};

 private:
  RegionalProfile saved_;
};

TEST_F(ParsedLinesTest, TwoThreadsAndThePlainPathAgree) {
  const std::vector<LineBatchLimits> limits = {{1, 1}, {64, 3}, {4096, 100}, {}};
  const std::vector<std::size_t> chunks = {7, 4096, ExchangeReader::kDefaultChunkSize};
  for (int round = 0; round < 16; ++round) {
    const int lines = round < 4 ? round : round < 10 ? Pick(300) : 1000 + Pick(1500);
    const std::string name = dir_.Write("p.for", RandomFile(lines, round % 2 == 1));
    for (const LineBatchLimits& limit : limits) {
      for (std::size_t chunk : chunks) {
        if (chunk < 64 && lines > 300) continue;  // byte by byte only through the small files
        SCOPED_TRACE(::testing::Message() << "round " << round << ", batch " << limit.bytes << "/"
                                          << limit.lines << ", chunk " << chunk);
        const Heard plain = Read(LinePath::Plain, name, chunk, limit);
        const Heard two = Read(LinePath::TwoThreads, name, chunk, limit);
        EXPECT_EQ(two, plain);
        EXPECT_TRUE(two.allOnCallersThread);
        if (plain.error.empty() && plain.lineNumber > 0) {
          EXPECT_GT(two.progressReports, 0u);
        }
      }
    }
  }
}

TEST_F(ParsedLinesTest, AFailedStoreOrReadEndsBothPathsAtTheSameLine) {
  const std::string bytes = RandomFile(2500, false);
  const std::string name = dir_.Write("p.for", bytes);
  for (std::size_t failStore : {1u, 2u, 8u, 1025u, 2500u}) {
    SCOPED_TRACE(::testing::Message() << "store " << failStore);
    const Heard plain = Read(LinePath::Plain, name, 4096, {256, 8}, failStore);
    EXPECT_EQ(plain.error, "store failed");
    EXPECT_EQ(Read(LinePath::TwoThreads, name, 4096, {256, 8}, failStore), plain);
  }
  for (std::size_t at : {std::size_t{0}, std::size_t{5000}, bytes.size() - 1}) {
    SCOPED_TRACE(::testing::Message() << "read fails at byte " << at);
    Heard plain, two;
    {
      FailingDevice device({.readFailsAt = at});
      plain = Read(LinePath::Plain, name, 4096, {256, 8});
    }
    {
      FailingDevice device({.readFailsAt = at});
      two = Read(LinePath::TwoThreads, name, 4096, {256, 8});
    }
    EXPECT_FALSE(plain.error.empty());
    EXPECT_EQ(two, plain);
  }
}

}  // namespace
}  // namespace pregao
