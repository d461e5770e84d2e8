#pragma once

// RecoveryJournal: what the tables keep, written to a file in the user's state folder as it
// changes, so that a run cut short (a power cut, a crash, a closed session) can be taken up again
// at the next start. A run that ends normally removes it; a run that never imported writes none.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "journal/reader.h"
#include "platform/files.h"
#include "tables/table.h"

namespace pregao {

// The journal of one run. It keeps the tables it is given (in a fixed order: the order is part of
// the journal) from the end of each import on: the import's rows once, then every row stored or
// deleted, each record checksummed and on the disk before the table's operation returns (a big
// import's rows are written by a thread while the program goes on; the first change of the
// tables waits for them). Each
// running program has a journal of its own, held for it alone until it ends; at start-up the
// journal of a program that has ended without removing it is offered back.
//
// Nothing here throws. The first failure to write turns the journal off for the rest of the run:
// its file is removed and onTurnedOff is told once.
class RecoveryJournal final : private RowKeeper {
 public:
  // folder: where journals are kept (made when the first import ends); empty: recovery is off
  // from the start, and the first import says so. The tables must outlive the journal.
  RecoveryJournal(std::string folder, std::vector<Table*> tables);
  ~RecoveryJournal() override;
  RecoveryJournal(const RecoveryJournal&) = delete;
  RecoveryJournal& operator=(const RecoveryJournal&) = delete;

  // Told once, when recovery turns off: the system's error (errno) that turned it off.
  std::function<void(int error)> onTurnedOff;

  const std::string& Folder() const { return folder_; }
  bool On() const { return !off_; }
  // This run's journal file; empty until the first import has ended.
  const std::string& FileName() const { return name_; }

  // --- at start-up, before the tables are used ----------------------------------------------
  // Looks for the latest journal of a program that is no longer running, and holds it while the
  // caller decides. Journals that keep nothing (cut before their import ended) are removed on the
  // way. Answers its condition: Kept, Damaged, OtherVersion or NotOurs; nullopt when there is
  // none. A folder or a journal that is not the user's alone (someone else's, open to others, a
  // link) is not read: recovery turns off (EACCES), and nullopt.
  std::optional<JournalCondition> FindLeft();
  // The journal held by FindLeft, while it is held.
  const std::string& LeftName() const { return leftName_; }
  // Fills the tables (closed, as at start-up) with what the journal held by FindLeft keeps, each
  // browsing on its first row, and carries on with that journal as this run's own (one that was
  // not read whole, cut short at its end, is set aside as it is, and this run's journal starts
  // anew from the tables put back). Answers the path the import had shown; nullopt when it could
  // not be put back whole: the tables are closed again, and the journal is still held.
  std::optional<std::string> RecoverLeft();
  // Renames the journal held by FindLeft with its date, keeping the last three set aside; answers
  // its new name.
  std::string SetAsideLeft();
  // Lets go of the journal held by FindLeft as it is, for the next start.
  void LeaveLeft();

  // --- while the program runs --------------------------------------------------------------
  // An import ended, whether it read both files or stopped on an error: the tables hold its rows
  // from now on; path is the name of the file it read last, as the path box shows it.
  void ImportFinished(std::string_view path);
  // The run ends normally: the journal is removed (unless the desktop session is closing).
  void End();
  // The desktop session is closing: what the journal keeps stays for the next start.
  void KeepForNextStart() { keep_ = true; }
  // The user goes on working after that closing was called off: a normal end removes the journal
  // again.
  void SessionGoesOn() { keep_ = false; }

  // The bytes written to this run's journal so far, header included (once the import's rows are
  // written: see Settle).
  std::uint64_t Length() const { return length_; }

  // An import of this many rows or more is written by a thread of its own, while the program goes
  // on: the first change of the tables waits for it. Fewer are written at once.
  static constexpr std::size_t kRowsWrittenAside = std::size_t{1} << 15;
  // Waits for the import's rows being written; a failure to write them turns recovery off (told,
  // when tell is true).
  void Settle(bool tell = true);

  // The journal's names in its folder: a run's own, and one set aside.
  static bool IsJournalName(std::string_view name);
  static bool IsSetAsideName(std::string_view name);

 private:
  void RowStored(const Table& table, std::size_t position, bool added) override;
  void RowDeleted(const Table& table, std::size_t position) override;
  void TableEmptied(const Table& table) override;
  void RowsChanging(const Table& table) override;
  void StepEnded(const Table& table) override;

  int IndexOf(const Table& table) const;
  bool Create();
  // The journal written anew: what the tables hold as an import's rows, path as its last file.
  void WriteTables(std::string_view path);
  bool Write(std::string& record);
  // A record of a change to the table: flushed to the disk at once, or, in a change step of the
  // table (many rows changed as one), once when the step ends.
  bool WriteChange(std::string& record, const Table& table);
  bool WriteBytes(std::string_view bytes);
  bool Flush();
  void TurnOff(int error);
  void CloseLeft();
  std::string SetAside(platform::FileHandle file, const std::string& name);
  std::string PathOf(std::string_view name) const;

  std::string folder_;
  std::vector<Table*> tables_;
  std::uint32_t fingerprint_;
  platform::FileHandle file_ = platform::kNoFile;
  std::string name_;
  std::uint64_t length_ = 0;
  std::vector<bool> inStep_;  // the journal holds what the table holds
  bool off_ = false;
  bool keep_ = false;
  bool unflushed_ = false;  // records written that the disk may not hold yet
  std::string record_;
  // The thread that writes a big import's rows, and what it leaves: the journal's length, or
  // kNoWrite when nothing is to be taken up; its error (errno), or 0.
  static constexpr std::uint64_t kNoWrite = ~std::uint64_t{0};
  std::thread writer_;
  std::uint64_t writerLength_ = kNoWrite;
  int writerError_ = 0;
  platform::FileHandle left_ = platform::kNoFile;
  std::string leftName_;
};

// Reads a journal from an open file, from its start (ReadJournal).
JournalReading ReadJournalFile(platform::FileHandle file, const std::vector<Table*>& tables,
                               bool replay);

}  // namespace pregao
