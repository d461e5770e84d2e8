// The recovery journal of a run: its file made at the first import's end, written record by record
// and flushed to the disk, removed at a normal end; and at start-up, the journal a program left
// behind, found, put back, set aside or let be.
#include "journal/journal.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <memory>
#include <random>
#include <system_error>
#include <utility>

#include "journal/format.h"
#include "platform/system.h"
#include "platform/user_settings.h"

namespace pregao {

namespace {

constexpr std::string_view kPrefix = "pregao-";
constexpr std::string_view kJournalEnd = ".journal";
constexpr std::string_view kSetAsideEnd = ".set-aside";
// The journals set aside that are kept; older ones are removed.
constexpr std::size_t kSetAsideKept = 3;

bool NamedLike(std::string_view name, std::string_view end) {
  return name.size() > kPrefix.size() + end.size() && name.starts_with(kPrefix) &&
         name.ends_with(end);
}

// A journal's name: the moment it was made, then a random part that sets it apart from the
// journals of programs started in the same second. Names sort by their date.
std::string NewJournalName() {
  const platform::LocalTime now = platform::LocalNow();
  char date[32];
  std::snprintf(date, sizeof date, "%04d%02u%02u-%02u%02u%02u", now.day.year, now.day.month,
                now.day.day, now.hour, now.minute, now.second);
  static std::mt19937 random{std::random_device{}()};
  char tag[16];
  std::snprintf(tag, sizeof tag, "%08x", static_cast<unsigned>(random()));
  return std::string(kPrefix) + date + "-" + tag + std::string(kJournalEnd);
}

// What the records of an import say besides its rows: taken on the program's thread.
struct ImportEnd {
  std::vector<std::uint32_t> rows;
  std::vector<std::int32_t> next;
  std::string path;
};

int WriteAll(platform::FileHandle file, std::string_view bytes, std::uint64_t& length) {
  while (!bytes.empty()) {
    const std::ptrdiff_t n = platform::Write(file, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    bytes.remove_prefix(static_cast<std::size_t>(n));
    length += static_cast<std::uint64_t>(n);
  }
  return 0;
}

// The journal written anew as an import's: the header, the tables' rows, the import's end, on the
// disk. Reads the tables' stored rows alone. 0, or the system's error.
int WriteImport(platform::FileHandle file, const std::vector<Table*>& tables,
                std::uint32_t fingerprint, const ImportEnd& end, std::uint64_t& length) {
  try {
    length = 0;
    if (platform::SetLength(file, 0) != 0) return errno;
    if (const int error = WriteAll(file, journal::Header(fingerprint), length)) return error;
    std::string record;
    for (std::size_t t = 0; t < tables.size(); ++t) {
      const Table& table = *tables[t];
      std::uint32_t count = 0;
      const auto put = [&] {
        std::string countBytes;
        journal::PutU32(countBytes, count);
        record.replace(journal::kFrameSize + 2, 4, countBytes);
        journal::SealRecord(record);
        count = 0;
        return WriteAll(file, record, length);
      };
      for (std::size_t position = end.rows[t]; position-- > 0;) {
        if (count == 0) {
          journal::StartRecord(record, journal::Kind::Rows);
          journal::PutU8(record, static_cast<std::uint8_t>(t));
          journal::PutU32(record, 0);
        }
        journal::PutRow(record, table, position);
        ++count;
        if (record.size() >= journal::kRowsRecord) {
          if (const int error = put()) return error;
        }
      }
      if (count > 0) {
        if (const int error = put()) return error;
      }
    }
    journal::StartRecord(record, journal::Kind::Imported);
    journal::PutU8(record, static_cast<std::uint8_t>(tables.size()));
    for (std::size_t t = 0; t < tables.size(); ++t) {
      journal::PutU32(record, end.rows[t]);
      journal::PutU32(record, static_cast<std::uint32_t>(end.next[t]));
    }
    const std::string_view shown = std::string_view(end.path).substr(0, journal::kMaxPayload / 2);
    journal::PutU32(record, static_cast<std::uint32_t>(shown.size()));
    record += shown;
    journal::SealRecord(record);
    if (const int error = WriteAll(file, record, length)) return error;
    return platform::FlushToDisk(file) != 0 ? errno : 0;
  } catch (const std::exception&) {
    return ENOMEM;
  }
}

}  // namespace

JournalReading ReadJournalFile(platform::FileHandle file, const std::vector<Table*>& tables,
                               bool replay) {
  if (platform::SeekTo(file, 0) != 0) {
    JournalReading reading;
    reading.condition = JournalCondition::Damaged;
    return reading;
  }
  return ReadJournal(
      [file](char* buffer, std::size_t size) { return platform::Read(file, buffer, size); }, tables,
      replay);
}

bool RecoveryJournal::IsJournalName(std::string_view name) {
  return NamedLike(name, kJournalEnd);
}

bool RecoveryJournal::IsSetAsideName(std::string_view name) {
  return NamedLike(name, kSetAsideEnd);
}

RecoveryJournal::RecoveryJournal(std::string folder, std::vector<Table*> tables)
    : folder_(std::move(folder)),
      tables_(std::move(tables)),
      fingerprint_(journal::Fingerprint(tables_)),
      inStep_(tables_.size(), false) {
  for (Table* table : tables_) table->SetRowKeeper(this);
}

RecoveryJournal::~RecoveryJournal() {
  // The import's rows are written whole, for the next start.
  if (writer_.joinable()) writer_.join();
  for (Table* table : tables_) table->SetRowKeeper(nullptr);
  CloseLeft();
  // A run that did not end normally leaves its journal where it is.
  if (file_ != platform::kNoFile) platform::Close(file_);
}

std::string RecoveryJournal::PathOf(std::string_view name) const {
  std::string path = folder_;
  if (!path.empty() && !platform::IsFolderSeparator(path.back())) {
    path += platform::kWindows ? '\\' : '/';
  }
  path += name;
  return path;
}

int RecoveryJournal::IndexOf(const Table& table) const {
  for (std::size_t i = 0; i < tables_.size(); ++i) {
    if (tables_[i] == &table) return static_cast<int>(i);
  }
  return -1;
}

// --- at start-up ---------------------------------------------------------------------------

std::optional<JournalCondition> RecoveryJournal::FindLeft() {
  Settle(true);
  CloseLeft();
  if (folder_.empty() || off_) return std::nullopt;
  // Only the user's own folder is read: one that others may write could hold a journal planted
  // there, and would see every later record.
  if (platform::CheckOwnFolder(folder_) != 0) {
    if (errno == EACCES) TurnOff(EACCES);
    return std::nullopt;
  }
  std::optional<std::vector<std::string>> names = platform::NamesInFolder(folder_);
  if (!names) return std::nullopt;
  std::vector<std::string> journals;
  for (const std::string& name : *names) {
    if (IsJournalName(name)) journals.push_back(name);
  }
  std::sort(journals.rbegin(), journals.rend());  // the latest first
  for (const std::string& name : journals) {
    const std::string path = PathOf(name);
    if (path == name_) continue;
    // A journal that its program still holds is not offered; nor is one that cannot be opened.
    const platform::FileHandle file = platform::OpenHeld(path, platform::Opening::Existing);
    if (file == platform::kNoFile) continue;
    if (platform::CheckOwnFile(file) != 0) {
      platform::Close(file);
      TurnOff(EACCES);
      return std::nullopt;
    }
    const JournalReading reading = ReadJournalFile(file, tables_, false);
    if (reading.condition == JournalCondition::NothingKept) {
      // Read whole, it is only a header and rows without their import's end; one cut short is
      // set aside as it is.
      if (reading.cut) {
        SetAside(file, path);
      } else {
        platform::RemoveFile(path);
        platform::Close(file);
      }
      continue;
    }
    left_ = file;
    leftName_ = path;
    return reading.condition;
  }
  return std::nullopt;
}

std::optional<std::string> RecoveryJournal::RecoverLeft() {
  if (left_ == platform::kNoFile) return std::nullopt;
  const JournalReading reading = ReadJournalFile(left_, tables_, true);
  if (reading.condition != JournalCondition::Kept) {
    for (Table* table : tables_) table->Close();
    return std::nullopt;
  }
  if (file_ != platform::kNoFile) {
    platform::RemoveFile(name_);
    platform::Close(file_);
    file_ = platform::kNoFile;
    name_.clear();
  }
  if (reading.cut) {
    // Not read whole: it is set aside as it is, and this run's journal starts anew from the
    // tables put back.
    SetAsideLeft();
    WriteTables(reading.path);
    return reading.path;
  }
  // Read whole, the journal goes on as this run's own.
  file_ = left_;
  name_ = leftName_;
  left_ = platform::kNoFile;
  leftName_.clear();
  length_ = reading.keptLength;
  std::fill(inStep_.begin(), inStep_.end(), true);
  if (platform::SeekTo(file_, length_) != 0) TurnOff(errno);
  return reading.path;
}

std::string RecoveryJournal::SetAsideLeft() {
  if (left_ == platform::kNoFile) return {};
  const platform::FileHandle file = left_;
  left_ = platform::kNoFile;
  const std::string name = SetAside(file, leftName_);
  leftName_.clear();
  return name;
}

void RecoveryJournal::LeaveLeft() {
  CloseLeft();
}

void RecoveryJournal::CloseLeft() {
  if (left_ != platform::kNoFile) platform::Close(left_);
  left_ = platform::kNoFile;
  leftName_.clear();
}

std::string RecoveryJournal::SetAside(platform::FileHandle file, const std::string& name) {
  // Renamed while still held, so that no other program takes it up meanwhile.
  const std::string setAsideName =
      name.substr(0, name.size() - kJournalEnd.size()) + std::string(kSetAsideEnd);
  const bool renamed = platform::RenameFile(name, setAsideName) == 0;
  platform::Close(file);
  std::optional<std::vector<std::string>> names = platform::NamesInFolder(folder_);
  if (names) {
    // The one set aside now is kept whatever its date, with the latest of the others.
    std::vector<std::string> setAside;
    for (const std::string& n : *names) {
      if (IsSetAsideName(n) && !(renamed && PathOf(n) == setAsideName)) setAside.push_back(n);
    }
    std::sort(setAside.begin(), setAside.end());
    const std::size_t others = renamed ? kSetAsideKept - 1 : kSetAsideKept;
    for (std::size_t i = 0; i + others < setAside.size(); ++i) {
      platform::RemoveFile(PathOf(setAside[i]));
    }
    platform::FlushFolder(folder_);
  }
  return renamed ? setAsideName : name;
}

// --- while the program runs -------------------------------------------------------------------

void RecoveryJournal::TurnOff(int error) {
  if (off_) return;
  off_ = true;
  std::fill(inStep_.begin(), inStep_.end(), false);
  // What was written no longer follows the tables: it is not offered at the next start.
  if (file_ != platform::kNoFile) {
    platform::RemoveFile(name_);
    platform::Close(file_);
    file_ = platform::kNoFile;
  }
  name_.clear();
  length_ = 0;
  if (onTurnedOff) {
    try {
      onTurnedOff(error);
    } catch (...) {
      // Telling the user is all it does; the run goes on either way.
    }
  }
}

bool RecoveryJournal::Create() {
  if (folder_.empty()) {
    TurnOff(ENOENT);
    return false;
  }
  if (platform::MakeFolders(folder_) != 0 || platform::CheckOwnFolder(folder_) != 0) {
    TurnOff(errno);
    return false;
  }
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string name = PathOf(NewJournalName());
    const platform::FileHandle file = platform::OpenHeld(name, platform::Opening::New);
    if (file != platform::kNoFile) {
      file_ = file;
      name_ = name;
      platform::FlushFolder(folder_);
      return true;
    }
    // Another program made that name in the same second: another random part.
    if (errno != EEXIST && errno != EWOULDBLOCK) {
      TurnOff(errno);
      return false;
    }
  }
  TurnOff(EEXIST);
  return false;
}

bool RecoveryJournal::WriteBytes(std::string_view bytes) {
  if (const int error = WriteAll(file_, bytes, length_)) {
    TurnOff(error);
    return false;
  }
  return true;
}

bool RecoveryJournal::Flush() {
  if (platform::FlushToDisk(file_) != 0) {
    TurnOff(errno);
    return false;
  }
  return true;
}

bool RecoveryJournal::Write(std::string& record) {
  journal::SealRecord(record);
  return WriteBytes(record) && Flush();
}

bool RecoveryJournal::WriteChange(std::string& record, const Table& table) {
  if (!table.InStep()) return Write(record);
  journal::SealRecord(record);
  unflushed_ = true;
  return WriteBytes(record);
}

void RecoveryJournal::StepEnded(const Table&) {
  if (!std::exchange(unflushed_, false) || file_ == platform::kNoFile || off_) return;
  Flush();
}

void RecoveryJournal::ImportFinished(std::string_view path) {
  WriteTables(path);
}

void RecoveryJournal::WriteTables(std::string_view path) {
  Settle(true);
  try {
    if (off_) return;
    if (file_ == platform::kNoFile && !Create()) return;
    ImportEnd end;
    std::size_t rows = 0;
    bool editing = false;
    for (const Table* table : tables_) {
      end.rows.push_back(static_cast<std::uint32_t>(table->RowCount()));
      end.next.push_back(table->NextNumber());
      rows += table->RowCount();
      editing = editing || table->Editing();
    }
    end.path.assign(path);
    // A big import's rows are written by a thread of their own while the program goes on: the
    // tables' stored rows do not change until it has ended (a change waits for it, RowsChanging),
    // and the journal follows the tables from then on.
    const auto shared = std::make_shared<const ImportEnd>(std::move(end));
    if (rows >= kRowsWrittenAside && !editing) {
      try {
        writer_ = std::thread([this, shared] {
          writerError_ = WriteImport(file_, tables_, fingerprint_, *shared, writerLength_);
        });
        return;
      } catch (const std::system_error&) {
        // No thread: written here.
      }
    }
    writerError_ = WriteImport(file_, tables_, fingerprint_, *shared, writerLength_);
    Settle(true);
  } catch (const std::exception&) {
    TurnOff(ENOMEM);
  }
}

void RecoveryJournal::Settle(bool tell) {
  if (writer_.joinable()) writer_.join();
  if (writerLength_ == kNoWrite) return;
  const int error = writerError_;
  length_ = writerLength_;
  writerLength_ = kNoWrite;
  writerError_ = 0;
  if (error == 0) {
    std::fill(inStep_.begin(), inStep_.end(), true);
  } else if (tell) {
    TurnOff(error);
  } else {
    off_ = true;  // the run ends: no one to tell
  }
}

void RecoveryJournal::RowsChanging(const Table&) {
  if (writer_.joinable()) Settle(true);
}

void RecoveryJournal::RowStored(const Table& table, std::size_t position, bool added) {
  const int t = IndexOf(table);
  if (t < 0 || file_ == platform::kNoFile || !inStep_[static_cast<std::size_t>(t)]) return;
  try {
    journal::StartRecord(record_, journal::Kind::Stored);
    journal::PutU8(record_, static_cast<std::uint8_t>(t));
    journal::PutU8(record_, added ? 1 : 0);
    journal::PutU32(record_, static_cast<std::uint32_t>(position));
    journal::PutRow(record_, table, position);
    WriteChange(record_, table);
  } catch (const std::exception&) {
    TurnOff(ENOMEM);
  }
}

void RecoveryJournal::RowDeleted(const Table& table, std::size_t position) {
  const int t = IndexOf(table);
  if (t < 0 || file_ == platform::kNoFile || !inStep_[static_cast<std::size_t>(t)]) return;
  try {
    journal::StartRecord(record_, journal::Kind::Deleted);
    journal::PutU8(record_, static_cast<std::uint8_t>(t));
    journal::PutU32(record_, static_cast<std::uint32_t>(position));
    WriteChange(record_, table);
  } catch (const std::exception&) {
    TurnOff(ENOMEM);
  }
}

void RecoveryJournal::TableEmptied(const Table& table) {
  const int t = IndexOf(table);
  if (t >= 0) inStep_[static_cast<std::size_t>(t)] = false;
}

void RecoveryJournal::End() {
  Settle(false);
  CloseLeft();
  std::fill(inStep_.begin(), inStep_.end(), false);
  if (file_ == platform::kNoFile) return;
  // Removed while still held: no other program can take it up in between.
  if (!keep_) platform::RemoveFile(name_);
  platform::Close(file_);
  file_ = platform::kNoFile;
  name_.clear();
  length_ = 0;
}

}  // namespace pregao
