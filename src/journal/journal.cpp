// The recovery journal of a run: its file made at the first import's end, written record by record
// and flushed to the disk, removed at a normal end; and at start-up, the journal a program left
// behind, found, put back, set aside or let be.
#include "journal/journal.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <random>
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
  for (Table* table : tables_) table->SetRowKeeper(nullptr);
  CloseLeft();
  // A run that did not end normally leaves its journal where it is.
  if (file_ != platform::kNoFile) platform::Close(file_);
}

std::string RecoveryJournal::PathOf(std::string_view name) const {
  std::string path = folder_;
  if (!path.empty() && path.back() != '/' && !(platform::kWindows && path.back() == '\\')) {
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
  CloseLeft();
  if (folder_.empty()) return std::nullopt;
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
    const JournalReading reading = ReadJournalFile(file, tables_, false);
    if (reading.condition == JournalCondition::NothingKept) {
      platform::RemoveFile(path);
      platform::Close(file);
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
  // The journal goes on as this run's own, without the bytes of a record cut short.
  if (file_ != platform::kNoFile) {
    platform::RemoveFile(name_);
    platform::Close(file_);
  }
  file_ = left_;
  name_ = leftName_;
  left_ = platform::kNoFile;
  leftName_.clear();
  length_ = reading.keptLength;
  std::fill(inStep_.begin(), inStep_.end(), true);
  if (platform::SetLength(file_, length_) != 0 || platform::FlushToDisk(file_) != 0) {
    TurnOff(errno);
  }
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
    std::vector<std::string> setAside;
    for (const std::string& n : *names) {
      if (IsSetAsideName(n)) setAside.push_back(n);
    }
    std::sort(setAside.begin(), setAside.end());
    for (std::size_t i = 0; i + kSetAsideKept < setAside.size(); ++i) {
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
  if (platform::MakeFolders(folder_) != 0) {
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
  while (!bytes.empty()) {
    const std::ptrdiff_t n = platform::Write(file_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      TurnOff(n < 0 ? errno : EIO);
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
    length_ += static_cast<std::uint64_t>(n);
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
  if (!table.ControlsDisabled()) return Write(record);
  journal::SealRecord(record);
  unflushed_ = true;
  return WriteBytes(record);
}

void RecoveryJournal::ChangesSettled(const Table&) {
  if (!std::exchange(unflushed_, false) || file_ == platform::kNoFile || off_) return;
  Flush();
}

void RecoveryJournal::ImportFinished(std::string_view path) {
  try {
    if (off_) return;
    if (file_ == platform::kNoFile && !Create()) return;
    // The import's rows replace whatever the journal held.
    if (platform::SetLength(file_, 0) != 0) return TurnOff(errno);
    length_ = 0;
    if (!WriteBytes(journal::Header(fingerprint_))) return;
    for (std::size_t t = 0; t < tables_.size(); ++t) {
      const Table& table = *tables_[t];
      std::uint32_t count = 0;
      const auto put = [&] {
        std::string countBytes;
        journal::PutU32(countBytes, count);
        record_.replace(journal::kFrameSize + 2, 4, countBytes);
        journal::SealRecord(record_);
        count = 0;
        return WriteBytes(record_);
      };
      for (std::size_t position = table.RowCount(); position-- > 0;) {
        if (count == 0) {
          journal::StartRecord(record_, journal::Kind::Rows);
          journal::PutU8(record_, static_cast<std::uint8_t>(t));
          journal::PutU32(record_, 0);
        }
        journal::PutRow(record_, table, position);
        ++count;
        if (record_.size() >= journal::kRowsRecord && !put()) return;
      }
      if (count > 0 && !put()) return;
    }
    journal::StartRecord(record_, journal::Kind::Imported);
    journal::PutU8(record_, static_cast<std::uint8_t>(tables_.size()));
    for (const Table* table : tables_) {
      journal::PutU32(record_, static_cast<std::uint32_t>(table->RowCount()));
      journal::PutU32(record_, static_cast<std::uint32_t>(table->NextNumber()));
    }
    const std::string_view shown = path.substr(0, journal::kMaxPayload / 2);
    journal::PutU32(record_, static_cast<std::uint32_t>(shown.size()));
    record_ += shown;
    if (!Write(record_)) return;
    std::fill(inStep_.begin(), inStep_.end(), true);
  } catch (const std::exception&) {
    TurnOff(ENOMEM);
  }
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
