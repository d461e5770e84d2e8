// Reading and writing the exchange files with the feedback of long work.
#include "app/file_work.h"

#include "common/utf8.h"
#include "exchange/file_names.h"

namespace pregao {

namespace {

WorkInfo Work(WorkInfo::Kind kind, std::string_view fileName) {
  // The name is copied into a string of its own, so the WorkInfo does not depend on the caller's
  // buffer.
  return WorkInfo{kind, std::string(FileNameOf(fileName))};
}

}  // namespace

ReadingFeedback::ReadingFeedback(Desktop& desktop, const std::string& fileName)
    : desktop_(desktop), working_(desktop, Work(WorkInfo::Kind::Reading, fileName)) {}

void ReadingFeedback::Follow(ExchangeReader& file) const {
  // Captures the desktop itself, not this object: the callback needs only the desktop to be alive
  // when the reader calls it.
  file.OnProgress([&desktop = desktop_](std::uint64_t bytes, std::uint64_t totalBytes) {
    // 512 bytes of 2048 give 0.25; a total of zero gives 0 instead of a division by zero.
    const double fraction =
        totalBytes > 0 ? static_cast<double>(bytes) / static_cast<double>(totalBytes) : 0;
    desktop.Progress(WorkProgress{bytes, totalBytes, fraction});
  });
}

void WriteReturnFile(Desktop& desktop, Table& table, const std::string& fileName,
                     ReturnFormat format, const CheckedBytes& checked) {
  // Only the name shown is converted, and one that Windows-1252 cannot hold stays in UTF-8; the
  // file is still created from fileName.
  const std::string shown = Utf8ToCp1252(fileName).value_or(fileName);
  const Working working(desktop, Work(WorkInfo::Kind::Writing, shown));
  WriteReturnFile(
      table, fileName, format,
      [&](std::uint64_t bytes, std::uint64_t) {
        // The row being written, of all the table's rows.
        const std::size_t rows = table.RowCount();
        // With four rows, RecNo() 0 gives 0.25 and 3 gives 1; an empty table counts as complete.
        const double fraction =
            rows > 0 ? static_cast<double>(table.RecNo() + 1) / static_cast<double>(rows) : 1;
        desktop.Progress(WorkProgress{bytes, 0, fraction});
      },
      checked);
}

}  // namespace pregao
