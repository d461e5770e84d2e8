// The recovery journal on its own: what the tables kept comes back byte for byte after every
// change and after a cut at every byte; a journal that cannot be trusted is never put back in
// part; journals held by running programs are left alone; a normal end leaves nothing; a journal
// that cannot be written turns itself off once.
#include "journal/journal.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "exchange/line_reader.h"
#include "exchange/published_files.h"
#include "hardening/failing_device.h"
#include "journal/format.h"
#include "platform/files.h"
#include "platform/system.h"
#include "regional/regional.h"
#include "support/exchange_helpers.h"
#include "support/folders.h"
#include "support/table_image.h"
#include "support/temp_dir.h"
#include "tables/definitions.h"
#include "tables/session.h"

namespace pregao {
namespace {

// The three tables of the program, and what a session does to them.
struct WorkTables : Session {
  // The import: the three emptied, then the two road files read.
  void Import() {
    for (Table* t : Tables()) {
      t->Close();
      t->CreateEmpty();
    }
    ExchangeReader pregoes(Fixture("road_pregao.for"));
    ReadPregaoFile(pregoes, IBpregao);
    ExchangeReader propostas(Fixture("road_proposta.for"));
    ReadPropostaFile(propostas, IBProposta);
  }
  void AddSupplier(const std::string& razao, const char* cnpj) {
    IBFornecedor.Insert();
    IBFornecedor.SetText(IBFornecedor.FieldIndex(FornecedorField::Num_pregao), "045/2026");
    IBFornecedor.SetText(IBFornecedor.FieldIndex(FornecedorField::Pessoa), "J");
    IBFornecedor.SetText(IBFornecedor.FieldIndex(FornecedorField::CNPJ), cnpj);
    IBFornecedor.SetText(IBFornecedor.FieldIndex(FornecedorField::RAZAO), razao);
    IBFornecedor.SetText(IBFornecedor.FieldIndex(FornecedorField::Empresa), "N\xC3O");
    IBFornecedor.Post();
  }
  void Price(std::size_t row, const char* status, double unit, double total) {
    IBProposta.MoveTo(row);
    IBProposta.Edit();
    IBProposta.SetText(IBProposta.FieldIndex(PropostaField::STATUS), status);
    IBProposta.SetNumber(IBProposta.FieldIndex(PropostaField::PR_UNITA), unit);
    IBProposta.SetNumber(IBProposta.FieldIndex(PropostaField::PR_TOTAL), total);
    IBProposta.SetNull(IBProposta.FieldIndex(PropostaField::MARCA));
    IBProposta.Post();
  }
};

std::string JournalIn(const TempDir& dir) {
  for (const std::string& name : FilesIn(dir.File(""))) {
    if (RecoveryJournal::IsJournalName(name)) return dir.File(name);
  }
  return "";
}

// A session of changes, with the journal's bytes and the tables' image after each one.
struct Step {
  std::string bytes;
  std::string image;
};
std::vector<Step> RecordedSession(const TempDir& dir) {
  WorkTables tables;
  RecoveryJournal journal(dir.File(""), tables.Tables());
  std::vector<Step> steps;
  const auto keep = [&] { steps.push_back({ReadBytes(JournalIn(dir)), SessionImage(tables)}); };
  tables.Import();
  journal.ImportFinished("/dados/proposta.for");
  keep();
  tables.AddSupplier("PADARIA S\xC3O JO\xC3O", "11.222.333/0001-81");
  keep();
  tables.Price(1, "COTOU", 8.5, 102);
  keep();
  tables.Price(0, "N\xC3O COTOU", 0, -0.0);
  keep();
  tables.AddSupplier("", "  .   .   /    -  ");  // a second registration, in front of the first
  keep();
  tables.IBFornecedor.Delete();  // the second goes; its number is not given again
  keep();
  tables.IBFornecedor.Insert();  // a new row cancelled is no change
  tables.IBFornecedor.SetText(tables.IBFornecedor.FieldIndex(FornecedorField::RAZAO), "X");
  tables.IBFornecedor.Cancel();
  tables.AddSupplier("MERCADO \xC1GUA LIMPA", "11.222.333/0001-81");
  keep();
  tables.IBProposta.Last();
  tables.IBProposta.Edit();  // an edit still pending is not kept
  tables.IBProposta.SetText(tables.IBProposta.FieldIndex(PropostaField::MARCA), "PENDENTE");
  EXPECT_EQ(ReadBytes(JournalIn(dir)), steps.back().bytes);
  return steps;
}

// The bytes read as a journal is read from its file.
JournalSource SourceOf(std::string bytes) {
  return [bytes = std::move(bytes), pos = std::size_t{0}](char* buffer, std::size_t size) mutable {
    const std::size_t n = std::min(size, bytes.size() - pos);
    std::copy_n(bytes.data() + pos, n, buffer);
    pos += n;
    return static_cast<std::ptrdiff_t>(n);
  };
}

std::optional<std::string> RecoverFrom(const TempDir& dir, WorkTables& tables) {
  RecoveryJournal journal(dir.File(""), tables.Tables());
  if (journal.FindLeft() != JournalCondition::Kept) return std::nullopt;
  return journal.RecoverLeft();
}

// The checksum eight bytes a step gives what the plain one gives, from every start and length
// about the step, and the check value of the polynomial.
TEST(RecoveryJournal, ChecksumsAsThePlainPath) {
  EXPECT_EQ(journal::Crc32("123456789"), 0xCBF43926u);
  std::string bytes;
  for (int i = 0; i < 300; ++i) bytes += static_cast<char>((i * 151 + 7) % 256);
  for (std::size_t start = 0; start < 9; ++start) {
    for (std::size_t size = 0; start + size <= bytes.size(); size += 1 + size / 8) {
      const std::string_view part = std::string_view(bytes).substr(start, size);
      ASSERT_EQ(journal::Crc32(part, 0x12345678u), journal::Crc32Bytewise(part, 0x12345678u))
          << start << " " << size;
    }
  }
}

// A row written from its stored bytes is the row written value by value, for every kind of field,
// values held or not, strings of every length, and the row being inserted.
TEST(RecoveryJournal, RowsAsThePlainPath) {
  Table t{"T",
          {FieldDef{"CODIGO", FieldKind::AutoInc, 0, "", "", ""},
           FieldDef{"A", FieldKind::String, 1, "", "", ""},
           FieldDef{"B", FieldKind::String, 255, "", "", ""},
           FieldDef{"C", FieldKind::Float, 0, "", "", ""},
           FieldDef{"D", FieldKind::Date, 0, "", "", ""},
           FieldDef{"E", FieldKind::String, 20, "", "", ""},
           FieldDef{"F", FieldKind::Float, 0, "", "", ""},
           FieldDef{"G", FieldKind::String, 9, "", "", ""},
           FieldDef{"H", FieldKind::Date, 0, "", "", ""}}};
  t.CreateEmpty();
  std::mt19937 random(11);
  const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  const double numbers[] = {0.0, -0.0, 1.25, -1e300, 5e-324, 123456789.125};
  for (int i = 0; i < 400; ++i) {
    t.MoveTo(static_cast<std::size_t>(pick(static_cast<int>(t.RowCount()) + 1)));
    t.Insert();
    for (int f = 1; f < 9; ++f) {
      if (pick(3) == 0) continue;
      switch (t.Fields()[static_cast<std::size_t>(f)].kind) {
        case FieldKind::String:
          t.SetText(f, std::string(static_cast<std::size_t>(pick(300)),
                                   static_cast<char>('A' + pick(26))));
          break;
        case FieldKind::Float:
          t.SetNumber(f, numbers[pick(6)]);
          break;
        case FieldKind::Date:
          t.SetDate(f, MakeDate(1 + pick(9999), 1 + pick(12), 1 + pick(28)));
          break;
        case FieldKind::AutoInc:
          break;
      }
    }
    t.Post();
  }
  t.MoveTo(7);
  t.Insert();  // a row being inserted has no stored bytes: its values go one by one
  t.SetText(2, "PENDENTE");
  for (std::size_t position = 0; position < t.RowCount(); ++position) {
    std::string fast, plain;
    journal::PutRow(fast, t, position);
    journal::PutRowByFields(plain, t, position);
    ASSERT_EQ(fast, plain) << "row " << position;
  }
}

// Rows changed in one change step of the table (a paste into the price sheet) are
// flushed once at the step's end, and kept all the same.
TEST(RecoveryJournal, KeepsTheRowsOfAChangeStep) {
  TempDir dir;
  std::string bytes, image;
  {
    WorkTables tables;
    RecoveryJournal journal(dir.File(""), tables.Tables());
    tables.Import();
    journal.ImportFinished("/dados/proposta.for");
    {
      const ChangeStep step(tables.IBProposta);
      tables.Price(0, "COTOU", 1, 2);
      tables.Price(1, "COTOU", 3, 4);
    }
    bytes = ReadBytes(JournalIn(dir));
    image = SessionImage(tables);
  }
  TempDir left;
  left.Write("pregao-20260615-101500-00000001.journal", bytes);
  WorkTables tables;
  ASSERT_TRUE(RecoverFrom(left, tables));
  EXPECT_EQ(SessionImage(tables), image);
}

TEST(RecoveryJournal, PutsBackWhatTheTablesKeptAfterEveryChange) {
  TempDir dir;
  const std::vector<Step> steps = RecordedSession(dir);
  ASSERT_EQ(steps.size(), 7u);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    TempDir left;
    left.Write("pregao-20260615-101500-00000001.journal", steps[i].bytes);
    WorkTables tables;
    const std::optional<std::string> path = RecoverFrom(left, tables);
    ASSERT_TRUE(path) << "after change " << i;
    EXPECT_EQ(*path, "/dados/proposta.for");
    EXPECT_EQ(SessionImage(tables), steps[i].image) << "after change " << i;
    for (Table* t : tables.Tables()) {
      EXPECT_EQ(t->State(), TableState::Browse);
      EXPECT_EQ(t->RecNo(), 0u);
      EXPECT_TRUE(t->Bof());
    }
  }
  // The numbering goes on from the recovered codes: the deleted second registration's number
  // is not given again.
  TempDir left;
  left.Write("pregao-20260615-101500-00000001.journal", steps.back().bytes);
  WorkTables tables;
  ASSERT_TRUE(RecoverFrom(left, tables));
  tables.AddSupplier("OUTRA", "");
  EXPECT_EQ(tables.IBFornecedor.TextAt(0, 0), "4");
}

// The records end where a cut leaves them whole: a journal cut at any byte puts back the tables
// as they were after the last record it still holds, and nothing before the import's end.
TEST(RecoveryJournal, CutAtEveryBytePutsBackTheCompleteRecords) {
  TempDir dir;
  const std::vector<Step> steps = RecordedSession(dir);
  const std::string& whole = steps.back().bytes;
  for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
    WorkTables tables;
    const JournalReading reading =
        ReadJournal(SourceOf(whole.substr(0, cut)), tables.Tables(), true);
    const Step* last = nullptr;
    for (const Step& step : steps) {
      if (step.bytes.size() <= cut) last = &step;
    }
    if (last == nullptr) {
      EXPECT_EQ(reading.condition, JournalCondition::NothingKept) << "cut at " << cut;
    } else {
      ASSERT_EQ(reading.condition, JournalCondition::Kept) << "cut at " << cut;
      EXPECT_EQ(reading.keptLength, last->bytes.size()) << "cut at " << cut;
      EXPECT_EQ(SessionImage(tables), last->image) << "cut at " << cut;
    }
  }
}

std::string WithU32(std::string bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
  return bytes;
}

// A journal damaged anywhere (a record's bytes, its length, the header), of another version, or not
// ours is judged so whole: the tables stay as they were and the journal is set aside. A damaged
// length that points past the end is damage too, not a cut. Its last record cut short, or zeros
// after it, are the marks of a power cut: what comes before is put back, and the journal as it
// was is set aside first.
TEST(RecoveryJournal, NeverTrustsADamagedJournalInPart) {
  TempDir dir;
  const std::vector<Step> steps = RecordedSession(dir);
  const std::string& whole = steps.back().bytes;
  const std::size_t lastRecord = steps[steps.size() - 2].bytes.size();
  const std::size_t middleRecord = steps[2].bytes.size() + journal::kFrameSize + 3;
  const auto flipped = [&](std::size_t at, int bit = 5) {
    std::string bytes = whole;
    bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit));
    return bytes;
  };
  std::string otherVersion = WithU32(whole, 8, journal::kVersion + 1);
  otherVersion =
      WithU32(otherVersion, 16, journal::Crc32(std::string_view(otherVersion).substr(0, 16)));
  Table other{"IBpregao", {FieldDef{"NUM_PREGAO", FieldKind::String, 20, "", "", ""}}};
  const std::string otherTables =
      journal::Header(journal::Fingerprint({&other})) + whole.substr(20);
  const struct {
    const char* what;
    std::string bytes;
    JournalCondition condition;
    const Step* kept;
  } cases[] = {
      {"a byte of a middle record", flipped(middleRecord), JournalCondition::Damaged, nullptr},
      {"a byte of the import's rows", flipped(journal::kHeaderSize + 20), JournalCondition::Damaged,
       nullptr},
      {"a byte of the last record", flipped(lastRecord + journal::kFrameSize + 5),
       JournalCondition::Damaged, nullptr},
      {"the header's checksum", flipped(17), JournalCondition::Damaged, nullptr},
      {"a record's length", WithU32(whole, steps[1].bytes.size(), 7), JournalCondition::Damaged,
       nullptr},
      {"a middle record's length past the end", flipped(steps[2].bytes.size() + 2, 2),
       JournalCondition::Damaged, nullptr},
      {"the import's first length past the end", flipped(journal::kHeaderSize + 2, 3),
       JournalCondition::Damaged, nullptr},
      {"another version", otherVersion, JournalCondition::OtherVersion, nullptr},
      {"other tables", otherTables, JournalCondition::OtherVersion, nullptr},
      {"not a journal", "NUM_PREGAO|DATA\r\n045/2026|01/03/2026\r\n", JournalCondition::NotOurs,
       nullptr},
      {"the last record cut short", whole.substr(0, whole.size() - 3), JournalCondition::Kept,
       &steps[steps.size() - 2]},
      {"the last frame cut short", whole.substr(0, lastRecord + 5), JournalCondition::Kept,
       &steps[steps.size() - 2]},
      {"zeros after the last record", whole + std::string(4096, '\0'), JournalCondition::Kept,
       &steps.back()},
      {"read whole", whole, JournalCondition::Kept, &steps.back()},
  };
  const std::string name = "pregao-20260615-101500-00000001.journal";
  const std::string setAside = "pregao-20260615-101500-00000001.set-aside";
  for (const auto& c : cases) {
    TempDir left;
    left.Write(name, c.bytes);
    WorkTables tables;
    RecoveryJournal journal(left.File(""), tables.Tables());
    ASSERT_EQ(journal.FindLeft(), c.condition) << c.what;
    if (c.kept != nullptr) {
      ASSERT_TRUE(journal.RecoverLeft()) << c.what;
      EXPECT_EQ(SessionImage(tables), c.kept->image) << c.what;
      // It goes on as this run's journal: what it keeps is what the tables hold.
      WorkTables again;
      const JournalReading reading =
          ReadJournal(SourceOf(ReadBytes(journal.FileName())), again.Tables(), true);
      EXPECT_EQ(reading.condition, JournalCondition::Kept) << c.what;
      EXPECT_FALSE(reading.cut) << c.what;
      EXPECT_EQ(SessionImage(again), c.kept->image) << c.what;
      if (c.bytes.size() == whole.size()) {
        EXPECT_EQ(journal.FileName(), left.File(name)) << c.what;
        EXPECT_EQ(FilesIn(left.File("")), std::set<std::string>{name}) << c.what;
      } else {
        EXPECT_EQ(ReadBytes(left.File(setAside)), c.bytes) << c.what;
        EXPECT_EQ(FilesIn(left.File("")).size(), 2u) << c.what;
      }
      continue;
    }
    EXPECT_EQ(journal.SetAsideLeft(), left.File(setAside));
    EXPECT_EQ(FilesIn(left.File("")), std::set<std::string>{setAside}) << c.what;
    EXPECT_EQ(ReadBytes(left.File(setAside)), c.bytes) << c.what;
    EXPECT_EQ(SessionImage(tables), SessionImage(WorkTables())) << c.what;
  }
}

// A journal cut before its import's end keeps nothing: read whole, it is removed on the way; cut
// short inside a record, it is set aside as it is.
TEST(RecoveryJournal, SetsAsideAJournalOfNothingCutShort) {
  TempDir dir;
  const std::vector<Step> steps = RecordedSession(dir);
  const std::string& whole = steps.back().bytes;
  const std::string header = whole.substr(0, journal::kHeaderSize);
  const std::string cut = whole.substr(0, journal::kHeaderSize + 40);
  TempDir left;
  left.Write("pregao-20260615-101500-00000001.journal", header);
  left.Write("pregao-20260615-101600-00000001.journal", cut);
  WorkTables tables;
  RecoveryJournal journal(left.File(""), tables.Tables());
  EXPECT_EQ(journal.FindLeft(), std::nullopt);
  EXPECT_EQ(FilesIn(left.File("")),
            std::set<std::string>{"pregao-20260615-101600-00000001.set-aside"});
  EXPECT_EQ(ReadBytes(left.File("pregao-20260615-101600-00000001.set-aside")), cut);
}

// A run that never imports writes nothing; a normal end removes the journal; every program holds
// a journal of its own, and one is offered only once its program has ended.
TEST(RecoveryJournal, BelongsToItsProgramUntilItEnds) {
  TempDir dir;
  const std::string folder = dir.File("state/pregao");
  {
    WorkTables tables;
    RecoveryJournal journal(folder, tables.Tables());
    tables.IBFornecedor.CreateEmpty();
    tables.AddSupplier("SEM IMPORTAR", "");
    journal.End();
  }
  EXPECT_EQ(FilesIn(dir.File("")), std::set<std::string>{});

  WorkTables first;
  std::optional<RecoveryJournal> running(std::in_place, folder, first.Tables());
  first.Import();
  running->ImportFinished("a.for");
  WorkTables second;
  RecoveryJournal other(folder, second.Tables());
  EXPECT_EQ(other.FindLeft(), std::nullopt);  // the first program still holds its journal
  second.Import();
  other.ImportFinished("b.for");
  EXPECT_NE(other.FileName(), running->FileName());
  EXPECT_EQ(FilesIn(folder).size(), 2u);

  const std::string firstJournal = running->FileName();
  running.reset();  // the first program ends without removing its journal
  WorkTables third;
  RecoveryJournal next(folder, third.Tables());
  EXPECT_EQ(next.FindLeft(), JournalCondition::Kept);
  EXPECT_EQ(next.LeftName(), firstJournal);
  next.LeaveLeft();  // unanswered: it stays for the next start
  EXPECT_EQ(next.FindLeft(), JournalCondition::Kept);
  next.LeaveLeft();

  other.End();  // the second ends normally
  EXPECT_EQ(FilesIn(folder).size(), 1u);
  next.End();
}

// A closing desktop session keeps the journal for the next start; called off, the run goes on and
// a later normal end removes it.
TEST(RecoveryJournal, KeptForAClosingSessionUntilTheSessionGoesOn) {
  for (const bool calledOff : {false, true}) {
    TempDir dir;
    WorkTables tables;
    RecoveryJournal journal(dir.File(""), tables.Tables());
    tables.Import();
    journal.ImportFinished("a.for");
    journal.KeepForNextStart();
    if (calledOff) journal.SessionGoesOn();
    journal.End();
    EXPECT_EQ(FilesIn(dir.File("")).size(), calledOff ? 0u : 1u) << calledOff;
  }
}

// Another program's move played between opening a journal and holding it, once.
class BeforeHold {
 public:
  explicit BeforeHold(std::function<void()> move) {
    platform::BeforeHoldInForce() = [this, move = std::move(move)](const std::string&) {
      if (!played_) {
        played_ = true;
        move();
      }
    };
  }
  ~BeforeHold() { platform::BeforeHoldInForce() = nullptr; }
  BeforeHold(const BeforeHold&) = delete;
  BeforeHold& operator=(const BeforeHold&) = delete;

 private:
  bool played_ = false;
};

// A journal is held only while its name still leads to it: one whose program ended normally, or
// that another program set aside, between the opening and the holding is not offered; a new one
// that another program removed before it was held is made again under another name.
TEST(RecoveryJournal, HoldsAJournalOnlyUnderItsName) {
  if constexpr (platform::kWindows) GTEST_SKIP() << "a file is opened and held in one call";
  TempDir dir;
  const std::string folder = dir.File("pregao");
  {
    WorkTables first;
    std::optional<RecoveryJournal> running(std::in_place, folder, first.Tables());
    first.Import();
    running->ImportFinished("a.for");
    WorkTables second;
    RecoveryJournal other(folder, second.Tables());
    const BeforeHold ends([&] { running->End(); });
    EXPECT_EQ(other.FindLeft(), std::nullopt) << "a journal its program removed";
    EXPECT_EQ(FilesIn(folder), std::set<std::string>{});
  }
  {
    WorkTables first;
    std::optional<RecoveryJournal> running(std::in_place, folder, first.Tables());
    first.Import();
    running->ImportFinished("a.for");
    running.reset();  // left by a run cut short
    WorkTables second;
    RecoveryJournal setsAside(folder, second.Tables());
    ASSERT_EQ(setsAside.FindLeft(), JournalCondition::Kept);
    WorkTables third;
    RecoveryJournal other(folder, third.Tables());
    const BeforeHold answersNo([&] { setsAside.SetAsideLeft(); });
    EXPECT_EQ(other.FindLeft(), std::nullopt) << "a journal another program set aside";
  }
  {
    TempDir fresh;
    WorkTables tables;
    RecoveryJournal journal(fresh.File(""), tables.Tables());
    // Another program takes the new journal for one left empty, and removes it.
    const BeforeHold removes([&] {
      for (const std::string& name : FilesIn(fresh.File("")))
        platform::RemoveFile(fresh.File(name));
    });
    tables.Import();
    journal.ImportFinished("a.for");
    ASSERT_TRUE(journal.On());
    EXPECT_EQ(ReadBytes(journal.FileName()).size(), journal.Length());
    EXPECT_EQ(FilesIn(fresh.File("")).size(), 1u);
  }
}

// A journal that keeps nothing (cut before its import's end) is removed quietly; set aside, the
// latest three are kept, the one just set aside always among them.
TEST(RecoveryJournal, TidiesItsFolder) {
  TempDir dir;
  dir.Write("pregao-20260615-090000-00000001.journal", std::string(journal::kMagic) + "\x01");
  dir.Write("notas.txt", "not ours, not named like ours");
  for (int i = 0; i < 5; ++i) {
    dir.Write("pregao-2026061" + std::to_string(i) + "-120000-00000002.journal", "damaged");
  }
  WorkTables tables;
  RecoveryJournal journal(dir.File(""), tables.Tables());
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(journal.FindLeft(), JournalCondition::NotOurs);
    journal.SetAsideLeft();
  }
  // The latest first: the last one set aside is the oldest, kept with the two latest.
  EXPECT_EQ(journal.FindLeft(), std::nullopt);
  EXPECT_EQ(FilesIn(dir.File("")),
            (std::set<std::string>{"notas.txt", "pregao-20260610-120000-00000002.set-aside",
                                   "pregao-20260613-120000-00000002.set-aside",
                                   "pregao-20260614-120000-00000002.set-aside"}));
  // One older than the three kept is kept too, under the name the program tells: the oldest of
  // the others goes in its place.
  dir.Write("pregao-20260601-120000-00000003.journal", "damaged");
  ASSERT_EQ(journal.FindLeft(), JournalCondition::NotOurs);
  EXPECT_EQ(journal.SetAsideLeft(), dir.File("pregao-20260601-120000-00000003.set-aside"));
  EXPECT_EQ(FilesIn(dir.File("")),
            (std::set<std::string>{"notas.txt", "pregao-20260601-120000-00000003.set-aside",
                                   "pregao-20260613-120000-00000002.set-aside",
                                   "pregao-20260614-120000-00000002.set-aside"}));
}

// The rows of a big import are written by a thread of their own; the first change of the tables
// waits for it, so the journal keeps the import and then the change, whatever the thread met: a
// write that fails is told once, at that change, and the change stands.
TEST(RecoveryJournal, ABigImportIsWrittenAsideAndTheFirstChangeWaitsForIt) {
  const auto big = [](WorkTables& tables) {
    tables.Import();
    Table& p = tables.IBProposta;
    for (std::size_t i = 0; i < RecoveryJournal::kRowsWrittenAside; ++i) {
      const std::string item = std::to_string(100 + i);
      // The row holds views of its texts: each text lives as long as the row.
      const std::string description = "ITEM " + item;
      const NewValue row[] = {NewValue::Text(p.FieldIndex(PropostaField::NUM_PREGAO), "045/2026"),
                              NewValue::Text(p.FieldIndex(PropostaField::Nitem), item),
                              NewValue::Text(p.FieldIndex(PropostaField::DESCRICAO), description)};
      p.InsertRow(row);
    }
  };
  for (const bool fails : {false, true}) {
    TempDir dir;
    std::string after;
    {
      WorkTables tables;
      RecoveryJournal journal(dir.File(""), tables.Tables());
      std::vector<int> told;
      journal.onTurnedOff = [&](int error) { told.push_back(error); };
      big(tables);
      FailingDevice device({fails ? std::size_t{100000} : FailingDevice::kNever, ENOSPC});
      journal.ImportFinished("grande.for");
      tables.Price(3, "COTOU", 1.5, 3);
      tables.AddSupplier("PADARIA", "");
      EXPECT_EQ(told, fails ? std::vector<int>{ENOSPC} : std::vector<int>{}) << fails;
      EXPECT_EQ(journal.On(), !fails);
      EXPECT_EQ(tables.IBProposta.AsText(tables.IBProposta.FieldIndex(PropostaField::STATUS)),
                "COTOU");
      after = SessionImage(tables);
    }  // cut short
    WorkTables recovered;
    const std::optional<std::string> path = RecoverFrom(dir, recovered);
    EXPECT_EQ(path.has_value(), !fails) << fails;
    if (path) {
      EXPECT_EQ(SessionImage(recovered), after);
    }
  }
  // A normal end while the rows are being written leaves nothing.
  TempDir dir;
  WorkTables tables;
  RecoveryJournal journal(dir.File(""), tables.Tables());
  big(tables);
  journal.ImportFinished("grande.for");
  journal.End();
  EXPECT_EQ(FilesIn(dir.File("")), std::set<std::string>{});
}

// The first failure to write turns recovery off for the run and is told once; what was written
// goes, so that no later start offers tables that no longer follow the run.
TEST(RecoveryJournal, TurnsOffOnceWhenItCannotWrite) {
  TempDir dir;
  dir.Write("ficheiro", "a file where the folder should be");
  struct Case {
    const char* what;
    std::string folder;
    std::size_t failsAt;
    int error;
    int flushFails = -1;
  };
  for (const Case& c :
       {Case{"a folder that cannot be made", dir.File("ficheiro/pregao"), FailingDevice::kNever,
             ENOTDIR},
        Case{"no folder at all", "", FailingDevice::kNever, ENOENT},
        Case{"a disk that fills up", dir.File("cheio"), 1500, ENOSPC},
        Case{"a post whose flush fails", dir.File("falha"), FailingDevice::kNever, EIO, 4}}) {
    WorkTables tables;
    RecoveryJournal journal(c.folder, tables.Tables());
    std::vector<int> told;
    journal.onTurnedOff = [&](int error) { told.push_back(error); };
    {
      FailingDevice device({c.failsAt, ENOSPC, FailingDevice::kNever, -1, c.flushFails});
      for (int i = 0; i < 3; ++i) {
        tables.Import();
        journal.ImportFinished("a.for");
        for (std::size_t row = 0; row < tables.IBProposta.RowCount(); ++row) {
          tables.Price(row, "COTOU", 1, 2);
        }
      }
    }
    EXPECT_EQ(told, std::vector<int>{c.error}) << c.what;
    EXPECT_FALSE(journal.On()) << c.what;
    if (!c.folder.empty() && c.error != ENOTDIR) {
      EXPECT_EQ(FilesIn(c.folder), std::set<std::string>{}) << c.what;
    }
    EXPECT_EQ(tables.IBProposta.AsText(tables.IBProposta.FieldIndex(PropostaField::STATUS)),
              "COTOU")
        << c.what;
  }
}

}  // namespace
}  // namespace pregao
