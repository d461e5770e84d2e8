// A program killed with SIGKILL while the price history's writer is in the middle of a big write:
// started again, it finds the database whole, with the history as it was before the write (or, had
// the write ended, all of it), and the recovery journal offers the session the killed run had.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "killed_program.h"
#include "platform/user_settings.h"
#include "store/price_history.h"
#include "tables/definitions.h"

namespace pregao {
namespace {

#if !defined(_WIN32)

namespace fs = std::filesystem;

std::vector<PastBid> Rows(int count, const std::string& description, double price) {
  std::vector<PastBid> rows;
  for (int i = 0; i < count; ++i) {
    PastBid b;
    b.pregao = "1/2026";
    b.municipality = "CIDADE";
    b.pregaoDate = MakeDate(2026, 5, 4);
    b.item = std::to_string(i + 1);
    b.code = std::to_string(1000 + i);
    b.description = description + " " + std::to_string(i);
    b.unit = "UN";
    b.quantity = 10;
    b.status = "COTOU";
    b.unitPrice = price;
    b.totalPrice = price * 10;
    b.recordedOn = MakeDate(2026, 5, 6);
    rows.push_back(std::move(b));
  }
  return rows;
}

std::string PragmaText(Database& db, const char* sql) {
  Statement s(db, sql);
  return s.Step() ? s.Text(0) : std::string();
}

std::uintmax_t SizeOf(const std::string& file) {
  std::error_code ignored;
  const std::uintmax_t size = fs::file_size(PathOf(file), ignored);
  return ignored ? 0 : size;
}

TEST(HistoryKill, ProgramKilledDuringAHistoryWriteFindsItWholeAndItsSessionOffered) {
  constexpr int kBefore = 500;
  constexpr int kBig = 150000;
  TempDir dir;
  StateFolder state(dir.File("estado"));
  const std::string data = dir.File("dados");
  {
    StoreOpening opening = Database::Open(data);
    ASSERT_NE(opening.database, nullptr);
    RecordProposal(*opening.database, Rows(kBefore, "CANETA ANTIGA", 2.5));
  }
  const std::string wal = dir.File("dados/pregao.db-wal");

  Child child([&](const std::function<void()>& waitForTheKill) {
    Program p;
    p.KeepJournal(platform::ProgramStateFolder());
    OpenKeptData(p.app, p.windows, data);
    p.Import(Fixture("road_pregao.for"), Fixture("road_proposta.for"));
    Table& items = p.IBProposta();
    items.Edit();
    items.SetText(items.FieldIndex(PropostaField::STATUS), "COTOU");
    items.Post();
    dir.Write("kept", ImageOf(p));
    // The same pregão exported again, far bigger: its rows replace the ones before.
    p.windows.historyRecording.Write(*p.windows.database, Rows(kBig, "CANETA NOVA", 3.0));
    waitForTheKill();
  });
  ASSERT_TRUE(child.Ready());
  // Killed once the write has put a good part of its pages in the log.
  const std::uintmax_t logged = SizeOf(wal);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (SizeOf(wal) < logged + 4 * 1024 * 1024 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_GE(SizeOf(wal), logged + 4 * 1024 * 1024) << "the write did not get under way";
  ASSERT_TRUE(child.Kill());

  Program p;
  Answer(p, 'S');
  p.KeepJournal(platform::ProgramStateFolder());
  EXPECT_EQ(p.desk.Count(ScriptedDesktop::Kind::Modal), 1);
  EXPECT_EQ(ImageOf(p), ReadBytes(dir.File("kept")));
  p.desk.events.clear();
  OpenKeptData(p.app, p.windows, data);
  EXPECT_TRUE(p.desk.Boxes().empty());  // opened as it was: nothing set aside
  ASSERT_NE(p.windows.database, nullptr);
  Database& db = *p.windows.database;
  EXPECT_EQ(PragmaText(db, "PRAGMA integrity_check"), "ok");
  EXPECT_NO_THROW(
      Statement(db, "INSERT INTO bid_words (bid_words, rank) VALUES ('integrity-check', 1)").Run());
  // The transaction whole or none of it.
  const std::size_t size = HistorySize(db);
  ASSERT_TRUE(size == kBefore || size == kBig) << size;
  const std::size_t old = SearchHistory(db, "antiga", kBig).size();
  const std::size_t fresh = SearchHistory(db, "nova", kBig).size();
  EXPECT_EQ(old + fresh, size);
  EXPECT_TRUE(old == 0 || fresh == 0);
  EXPECT_EQ(size, kBefore) << "the write had ended before the kill";
}

#else

TEST(HistoryKill, ProgramKilledDuringAHistoryWriteFindsItWholeAndItsSessionOffered) {
  GTEST_SKIP() << "a child process is forked, which Windows does not do";
}

#endif

}  // namespace
}  // namespace pregao
