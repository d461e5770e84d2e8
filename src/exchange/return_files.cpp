// Writing a whole table as a return file, row by row through its line format.
#include "exchange/return_files.h"

#include "exchange/line_format.h"
#include "exchange/read_back.h"
#include "tables/table.h"

namespace pregao {

namespace {

// Reads the file back from the device and compares it with the lines the table gives, made again
// chunk by chunk: nothing of the file is kept in memory meanwhile.
template <class Format>
void CheckRows(Table& table, const Format& format, const std::string& fileName,
               std::size_t chunkSize, const CheckedBytes& checked) {
  ReadBack file(fileName);
  std::string meant;
  meant.reserve(chunkSize);
  table.First();
  while (!table.Eof()) {
    format.Append(meant);
    meant.append("\r\n", 2);
    if (meant.size() >= chunkSize) {
      file.Expect(meant);
      if (checked) {
        checked(meant);
        meant.reserve(chunkSize);  // a string the callback gave in its place
      }
      meant.clear();
    }
    table.Next();
  }
  file.Expect(meant);
  file.ExpectEnd();
  if (checked) checked(meant);
}

template <class Format>
void WriteRows(Table& table, const std::string& fileName, std::size_t chunkSize,
               const FileProgress& progress, const CheckedBytes& checked) {
  // What shows the table follows the walk once, at its end, not row by row.
  const ChangeStep step(table);
  table.First();
  ExchangeWriter out(fileName, chunkSize);
  if (progress) out.OnProgress(progress);
  const Format format(table);
  while (!table.Eof()) {
    out.WriteLineWith([&](std::string& pending) { format.Append(pending); });
    table.Next();
  }
  out.Close();
  // A device or a pipe has nothing to read back.
  if (out.PlainFile()) CheckRows(table, format, fileName, chunkSize, checked);
}

void WriteTable(Table& table, const std::string& fileName, ReturnFormat format,
                std::size_t chunkSize, const FileProgress& progress, const CheckedBytes& checked) {
  switch (format) {
    case ReturnFormat::Pregao:
      WriteRows<PregaoLineFormat>(table, fileName, chunkSize, progress, checked);
      return;
    case ReturnFormat::Proposta:
      WriteRows<PropostaLineFormat>(table, fileName, chunkSize, progress, checked);
      return;
    case ReturnFormat::Fornecedor:
      WriteRows<FornecedorLineFormat>(table, fileName, chunkSize, progress, checked);
      return;
  }
}

}  // namespace

void WriteReturnFile(Table& table, const std::string& fileName, ReturnFormat format,
                     std::size_t chunkSize) {
  WriteTable(table, fileName, format, chunkSize, {}, {});
}

void WriteReturnFile(Table& table, const std::string& fileName, ReturnFormat format,
                     const FileProgress& progress, const CheckedBytes& checked) {
  WriteTable(table, fileName, format, ExchangeWriter::kDefaultChunkSize, progress, checked);
}

}  // namespace pregao
